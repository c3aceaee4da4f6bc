# The rooms of the PC layer, and for each the rooms whose headers its files may include; the
# public headers (publico/pc/) are everyone's. Declared once: the build gives each room only
# these include roots, and the include test (comprueba_salas.cmake) reads the same lists.
set(PC_SALAS nucleo hardware bios dos controladores equipo salidas entradas configuracion
             presentacion sin_ventana ventana web arranque)
set(PC_VE_nucleo)
set(PC_VE_hardware nucleo)
set(PC_VE_bios nucleo hardware)
set(PC_VE_dos nucleo hardware bios)
set(PC_VE_controladores nucleo hardware)
set(PC_VE_equipo nucleo hardware bios dos controladores)
set(PC_VE_salidas nucleo entradas)
set(PC_VE_entradas nucleo)
set(PC_VE_configuracion nucleo entradas salidas)
set(PC_VE_presentacion nucleo)
set(PC_VE_sin_ventana nucleo salidas entradas configuracion presentacion)
set(PC_VE_ventana nucleo salidas entradas configuracion presentacion)
set(PC_VE_web nucleo salidas entradas configuracion presentacion)
set(PC_VE_arranque nucleo hardware bios dos controladores equipo salidas entradas configuracion
                   presentacion sin_ventana ventana web)
# The rooms that may include a host's own APIs (SDL, X11, Emscripten): the backends.
set(PC_SALAS_CON_ANFITRION ventana web)
set(PC_APIS_ANFITRION "SDL" "X11/" "emscripten")
