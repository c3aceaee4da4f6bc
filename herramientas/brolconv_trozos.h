// The chunks of a PNG that make its picture, gathered without reading the others, so that a
// PNG costs the time of its picture whatever else it holds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace brolconv {

// From just after the signature: the critical chunks and tRNS as they are, up to the image
// data; the image data as one IDAT, each IDAT's CRC checked and the joined one's made afresh;
// then IEND. Other chunks are passed over by their length, unread, and nothing after the
// image data is read. `comprueba(ancho, alto)` sees the header's size before any image data
// is read, and may refuse it; image data far larger than that picture can take is refused.
std::vector<uint8_t> lee_trozos_png(FILE* f, const std::string& ruta,
                                    const std::function<void(int, int)>& comprueba);

}  // namespace brolconv
