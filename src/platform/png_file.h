#pragma once
// Screenshots of the desktop build: a frame written as an 8-bit RGB PNG file.
#include <string>

namespace rt {
class BitmapData;
}

namespace platform {

// Writes the frame's colours (alpha dropped; the frame is opaque) to path, replacing it.
// False when the file cannot be written.
bool writePng(const std::string& path, const rt::BitmapData& frame);

}  // namespace platform
