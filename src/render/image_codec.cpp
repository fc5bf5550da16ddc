/*
 * Turns bitmaps into PNG and JPEG bytes and PNG bytes back into bitmaps, and serves the packaged
 * pictures by name. Bitmaps hold premultiplied colour while PNG holds straight colour, so
 * encodePng divides alpha out and decodePng multiplies it back in. writePng encodes the whole
 * picture in memory before writeFile touches the disk, so a failed encode leaves an existing file
 * alone. A packaged name goes through rt::resolveName, loadPng and decodePng in turn. Failures
 * come back as an empty vector, a null pointer or false.
 */
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <turbojpeg.h>

#include <bit>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "render/render.h"
#include "rt/files.h"
#include "rt/virtual_platform.h"

namespace render {

namespace {

// Our pixels are 0xAARRGGBB words; in memory that is B, G, R, A on a little-endian machine.
constexpr bool kLittle = std::endian::native == std::endian::little;
constexpr png_uint_32 kWordFormat = kLittle ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

// Larger than any picture of the game (the biggest are full-screen captures).
constexpr png_uint_32 kMaxSide = 16384;
// Both limits apply, since two sides within kMaxSide can still make too large a picture: 16384 x
// 4096 is exactly 67108864 pixels and passes, 16384 x 4097 does not.
constexpr uint64_t kMaxPixels = 64ull * 1024 * 1024;
constexpr std::uintmax_t kMaxFileBytes = 256ull * 1024 * 1024;

// Writes every byte to an open descriptor; false on any error (a full device included).
bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the bytes, so each round goes on from `done`; a signal that
        // arrives before anything was written just repeats the call.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

// Opens without waiting (a pipe with no reader fails at once instead of hanging), then
// writes in the ordinary blocking way.
int openForWriting(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | flags, 0644);
    if (fd < 0) return -1;
    // Only O_NONBLOCK is taken off and the other status flags stay. Left on, a full pipe would
    // make write fail with EAGAIN, which writeAll takes for an error.
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) < 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Opens with neither O_CREAT nor O_TRUNC, so a target that has vanished since it was looked at
// makes this fail instead of creating a file.
bool writeInto(const std::string& path, const std::vector<uint8_t>& bytes) {
    const int fd = openForWriting(path, 0);
    if (fd < 0) return false;
    const bool ok = writeAll(fd, bytes);
    // close comes first in the test so that the descriptor is released even after a failed write;
    // an error it reports late counts as failure too.
    return ::close(fd) == 0 && ok;
}

// A regular file (or a missing one) is replaced whole through a temporary file beside it, so
// a reader never sees half a picture. Anything else already there (a pipe, a device, a link)
// is written into as it stands, never replaced by a file; a folder is refused.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    // symlink_status looks at the link itself, not at what it points to, which is how a link ends
    // up in writeInto.
    const auto target = std::filesystem::symlink_status(path, ec);
    // A missing file may also set ec, and that is a normal case here; any other error ends the
    // write.
    if (ec && target.type() != std::filesystem::file_type::not_found) return false;
    if (target.type() == std::filesystem::file_type::directory) return false;
    if (target.type() != std::filesystem::file_type::not_found &&
        target.type() != std::filesystem::file_type::regular)
        return writeInto(path, bytes);

    const std::string temp = path + ".tmp";
    const int fd = openForWriting(temp, O_CREAT | O_TRUNC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Something not ours sits at the temporary name: leave it be.
        ::close(fd);
        return false;
    }
    const bool written = writeAll(fd, bytes);
    if (::close(fd) != 0 || !written) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // A separate code keeps the rename's error in ec for the return value.
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
    }
    return !ec;
}

}  // namespace

std::vector<uint8_t> encodePng(const rt::BitmapData& bitmap, bool fast) {
    if (bitmap.disposed() || bitmap.width() < 1 || bitmap.height() < 1) return {};
    const auto& pixels = bitmap.pixels();
    bool alpha = false;
    for (uint32_t p : pixels) {
        if ((p >> 24) != 0xFF) {
            alpha = true;
            break;
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(bitmap.width());
    image.height = png_uint_32(bitmap.height());
    image.flags = fast ? PNG_IMAGE_FLAG_FAST : 0;
    std::vector<uint8_t> rows;
    png_int_32 stride;
    if (alpha) {
        // PNG keeps straight colour.
        image.format = kWordFormat;
        rows.resize(pixels.size() * 4);
        auto* out = reinterpret_cast<uint32_t*>(rows.data());
        for (std::size_t i = 0; i < pixels.size(); ++i) out[i] = rt::unpremultiply(pixels[i]);
        stride = png_int_32(bitmap.width() * 4);
    } else {
        image.format = PNG_FORMAT_RGB;
        rows.resize(pixels.size() * 3);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            rows[i * 3] = uint8_t(pixels[i] >> 16);
            rows[i * 3 + 1] = uint8_t(pixels[i] >> 8);
            rows[i * 3 + 2] = uint8_t(pixels[i]);
        }
        stride = png_int_32(bitmap.width() * 3);
    }
    // The macro gives an upper bound for the encoded size. The write call then puts the real
    // length in `size`, and the resize below cuts the buffer to it.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<uint8_t> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rows.data(), stride, nullptr)) {
        png_image_free(&image);
        return {};
    }
    png.resize(size);
    return png;
}

bool writePng(const std::string& path, const rt::BitmapData& bitmap, bool fast) {
    std::vector<uint8_t> png = encodePng(bitmap, fast);
    return !png.empty() && writeFile(path, png);
}

std::shared_ptr<rt::BitmapData> decodePng(const void* data, std::size_t size) {
    if (!data || size == 0) return nullptr;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return nullptr;
    // Only the header has been read at this point, so an oversized picture is refused before
    // memory for its pixels is taken. The product is formed in 64 bits so it cannot wrap.
    if (image.width < 1 || image.height < 1 || image.width > kMaxSide || image.height > kMaxSide ||
        uint64_t(image.width) * image.height > kMaxPixels) {
        png_image_free(&image);
        return nullptr;
    }
    image.format = kWordFormat;
    auto bitmap = std::make_shared<rt::BitmapData>(int(image.width), int(image.height), true, 0);
    auto& pixels = bitmap->pixels();
    if (!png_image_finish_read(&image, nullptr, pixels.data(), png_int_32(image.width * 4), nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    for (uint32_t& p : pixels) p = rt::premultiply(p);
    bitmap->markChanged();
    return bitmap;
}

std::shared_ptr<rt::BitmapData> loadPng(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    if (ec || bytes == 0 || bytes > kMaxFileBytes) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<char> data(bytes);
    if (!in.read(data.data(), std::streamsize(bytes))) return nullptr;
    return decodePng(data.data(), data.size());
}

std::vector<uint8_t> encodeJpeg(const rt::BitmapData& bitmap, int quality, uint32_t background) {
    if (bitmap.disposed() || bitmap.width() < 1 || bitmap.height() < 1) return {};
    const auto& pixels = bitmap.pixels();
    // JPEG has no alpha: the picture is laid over the background colour.
    const uint32_t bg[3] = {(background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF};
    std::vector<unsigned char> rgb(pixels.size() * 3);
    // Premultiplied colour already carries its alpha, so only the background is scaled, by the
    // alpha left over, with +127 rounding to nearest. For 0x80800000 over white, rest is 127 and
    // the background adds (255 * 127 + 127) / 255 = 127: red becomes 128 + 127 = 255, green and
    // blue 127. The min holds a colour larger than its alpha to 255.
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = pixels[i], rest = 255 - (p >> 24);
        for (int c = 0; c < 3; ++c) {
            const uint32_t v = (p >> (16 - 8 * c)) & 0xFF;
            rgb[i * 3 + std::size_t(c)] =
                (unsigned char)std::min<uint32_t>(255, v + (bg[c] * rest + 127) / 255);
        }
    }
    tjhandle handle = tjInitCompress();
    if (!handle) return {};
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int q = std::clamp(quality, 1, 100);
    std::vector<uint8_t> out;
    // A pitch of 0 means rows packed without padding, as `rgb` is. `jpeg` starts null, so
    // TurboJPEG allocates the output itself, and it must be released with tjFree, on failure too.
    if (tjCompress2(handle, rgb.data(), bitmap.width(), 0, bitmap.height(), TJPF_RGB, &jpeg, &size,
                    TJSAMP_420, q, TJFLAG_ACCURATEDCT) == 0) {
        out.assign(jpeg, jpeg + size);
    }
    tjFree(jpeg);
    tjDestroy(handle);
    return out;
}

rt::Library::BitmapSource packagedBitmaps(const std::string& assetDir) {
    const std::string folder = (assetDir.empty() ? rt::defaultAssetDir() : assetDir) + "/bitmaps/";
    return [folder](const std::string& name) -> std::shared_ptr<rt::BitmapData> {
        // Names come from the art and the game; none may reach outside the folder.
        const auto path = rt::resolveName(folder, name);
        return path ? loadPng(*path + ".png") : nullptr;
    };
}

namespace {
class RenderImageCodec : public rt::ImageCodec {
public:
    explicit RenderImageCodec(rt::Library::BitmapSource bitmaps) : bitmaps_(std::move(bitmaps)) {}
    std::shared_ptr<rt::BitmapData> packagedBitmap(const std::string& name) override {
        return bitmaps_(name);
    }
    // The render:: prefix matters in these overrides: the bare name would find the member itself
    // and recurse.
    std::vector<uint8_t> encodePng(const rt::BitmapData& bitmap, bool fast) override {
        return render::encodePng(bitmap, fast);
    }
    // No background is passed, so transparent parts come out over the default white.
    std::vector<uint8_t> encodeJpeg(const rt::BitmapData& bitmap, int quality) override {
        return render::encodeJpeg(bitmap, quality);
    }

private:
    rt::Library::BitmapSource bitmaps_;
};
}  // namespace

std::shared_ptr<rt::ImageCodec> makeImageCodec(const std::string& assetDir) {
    return std::make_shared<RenderImageCodec>(packagedBitmaps(assetDir));
}

}  // namespace render
