// Code page 437, the PC's character set: what each byte means in Unicode.
#pragma once

namespace pc {

extern const char32_t cp437_a_unicode[256];

}  // namespace pc
