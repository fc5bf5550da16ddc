/*
 * Writes a frame to disk as an 8-bit RGB PNG through libpng, one row at a time, and returns true
 * only if every step including the close succeeded. libpng reports errors by jumping back to the
 * setjmp point, where the partial file is removed.
 */
#include "platform/png_file.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "rt/bitmap.h"

namespace platform {

bool writePng(const std::string& path, const rt::BitmapData& frame) {
    // Checked before fopen, whose "wb" mode would empty an existing file.
    if (frame.disposed() || frame.width() < 1 || frame.height() < 1) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    const int w = frame.width();
    const int h = frame.height();
    // Allocated before setjmp, because a longjmp out of libpng runs no destructors for objects
    // created after it.
    std::vector<png_byte> row(static_cast<size_t>(w) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::remove(path.c_str());
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t argb = frame.getPixel32(x, y);  // straight colour
            // Each cast keeps the low byte: 0xFF336699 gives 0x33, 0x66, 0x99, and alpha is
            // dropped.
            row[static_cast<size_t>(x) * 3 + 0] = static_cast<png_byte>(argb >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(argb >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(argb);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a full disk may show only here.
    return std::fclose(f) == 0;
}

}  // namespace platform
