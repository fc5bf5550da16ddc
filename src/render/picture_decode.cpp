/*
 * Tells PNG from JPEG by the first bytes, not by any name or type, and hands PNG data to decodePng
 * while decoding JPEG here with TurboJPEG. The result is null unless the whole decode succeeds.
 */
#include <turbojpeg.h>

#include <cstring>

#include "render/html_engine.h"
#include "rt/bitmap.h"

namespace render {

namespace {
// Applies to the JPEG path only; a full 4096 x 4096 picture takes 64 MiB at four bytes a pixel.
constexpr int kMaxSide = 4096;
}

std::shared_ptr<rt::BitmapData> decodePicture(const void* data, std::size_t size) {
    static const unsigned char kPng[] = {0x89, 'P', 'N', 'G'};
    if (size >= 4 && std::memcmp(data, kPng, 4) == 0) return decodePng(data, size);
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (size < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8) return nullptr;
    tjhandle tj = tjInitDecompress();
    if (!tj) return nullptr;
    int w = 0, h = 0, sub = 0, space = 0;
    std::shared_ptr<rt::BitmapData> out;
    // The header gives the size first, so the limits are checked before the bitmap is allocated.
    if (tjDecompressHeader3(tj, bytes, static_cast<unsigned long>(size), &w, &h, &sub, &space) == 0 &&
        w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide) {
        auto bitmap = std::make_shared<rt::BitmapData>(w, h, false, 0xFFFFFFFF);
        // Opaque pixels: 0xFFRRGGBB words are B, G, R, A bytes in memory (little-endian).
        if (tjDecompress2(tj, bytes, static_cast<unsigned long>(size),
                          reinterpret_cast<unsigned char*>(bitmap->pixels().data()), w, w * 4, h, TJPF_BGRA,
                          0) == 0) {
            for (auto& p : bitmap->pixels()) p |= 0xFF000000u;
            bitmap->markChanged();
            out = bitmap;
        }
    }
    tjDestroy(tj);
    return out;
}

}  // namespace render
