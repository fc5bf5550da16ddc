#pragma once
// Pictures in and out of the game: the packaged bitmaps it shows by name, and the PNG and
// JPEG bytes of its share pictures and album. The renderer gives the desktop one; a run
// without it shows no packaged bitmaps and encodes nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class BitmapData;

class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    // The packaged bitmap of that name (bitmaps/<name>.png of the install folder); nothing
    // when there is none or the name is not a plain name.
    virtual std::shared_ptr<BitmapData> packagedBitmap(const std::string& name) = 0;
    // PNG bytes (fast: the quick compression level for in-game use); empty on failure.
    virtual std::vector<uint8_t> encodePng(const BitmapData& bitmap, bool fast) = 0;
    // JPEG bytes at a quality of 1 to 100; empty on failure.
    virtual std::vector<uint8_t> encodeJpeg(const BitmapData& bitmap, int quality) = 0;
};

}  // namespace rt
