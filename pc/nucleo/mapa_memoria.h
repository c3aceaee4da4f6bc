// Where things lie in the machine's address space, as linear addresses: the real-mode
// megabyte of a PC with a VGA, and the 64 KB above it that the A20 line opens.
#pragma once

#include <cstdint>

namespace pc::mapa {

constexpr uint32_t datos_bios = 0x00400;  // 0040:0000, the BIOS data area
constexpr uint32_t video = 0xA0000;  // A000:0000, the graphics window; conventional memory ends
constexpr uint32_t tam_video = 0x10000;
constexpr uint32_t texto = 0xB8000;  // B800:0000, the colour text pages
constexpr uint32_t tam_texto = 0x8000;
constexpr uint32_t fin_video = 0xC0000;  // the adapter's ROM begins
constexpr uint32_t fin_real = 0x100000;  // what a real-mode segment:offset can name, A20 off
constexpr uint32_t fin_a20 = 0x110000;   // FFFF:FFFF and below, with the A20 line on

}  // namespace pc::mapa
