// The CRT look's numbers, those of the window's (pc/ventana/crt.h): the 400 lines a VGA
// monitor scans, an odd line's brightness against an even one's, and the shadow mask's share,
// in triads of red, green and blue columns. The pair of lines keeps the picture's average: the
// even line is brighter by what the odd one is darker.
export const lineas_crt = 400;
export const oscura_crt = 0.7;
export const mascara_crt = 0.15;

// Below the top of the range, an even line's brightness and an odd one's, against the
// picture's own.
export const clara_crt = 2 / (1 + oscura_crt);
export const oscurecida_crt = 2 * oscura_crt / (1 + oscura_crt);
