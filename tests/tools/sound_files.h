// Reading the packaged sounds the build synthesises, for the sound tool's tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace soundtest {

// Turns a packaged WAV file into interleaved 16-bit samples that can be measured in frames and
// milliseconds. A path from asset_dir and sound_path goes to read_wav, which loads the bytes,
// decodes them and returns a Wav. Bad input is reported in the error field instead of thrown, so
// check that it is empty before measuring: rate and channels may still be zero.
inline std::filesystem::path asset_dir() {
    const char* env = std::getenv("KINOKO_ASSET_DIR");
    return env && *env ? std::filesystem::path(env) : std::filesystem::path(KINOKO_BINARY_DIR) / "assets";
}

inline std::filesystem::path sound_path(const std::filesystem::path& dir, const std::string& asset) {
    return dir / "sounds" / (asset + ".wav");
}

// A file that cannot be opened gives an empty vector, which read_wav then rejects as not RIFF.
inline std::vector<uint8_t> read_bytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0, block = 0;
    uint32_t byte_rate = 0;
    std::vector<int16_t> samples;  // interleaved
    std::string error;

    size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
    // Full scale maps to -1.0 up to just under 1.0. In stereo, frame 3 of channel 1 is samples[7];
    // the caller keeps both indexes in range.
    double at(size_t frame, int ch) const {
        return samples[frame * static_cast<size_t>(channels) + ch] / 32768.0;
    }
    size_t frame_of_ms(double ms) const { return static_cast<size_t>(std::llround(ms * rate / 1000.0)); }
    double duration_ms() const { return 1000.0 * static_cast<double>(frames()) / rate; }
    // The range excludes its end and is clipped to the sound; an empty one gives 0.
    double peak(size_t from, size_t to) const {
        double p = 0.0;
        for (size_t f = from; f < std::min(to, frames()); ++f)
            for (int c = 0; c < channels; ++c) p = std::max(p, std::abs(at(f, c)));
        return p;
    }
    double peak() const { return peak(0, frames()); }
};

// Little-endian, so it reads from the last byte down: 0x44 0xAC becomes 0xAC44, or 44100. At most
// four bytes fit the result.
inline uint32_t le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

// Walks the RIFF chunks rather than assuming a fixed header.
inline Wav read_wav(const std::filesystem::path& p) {
    Wav w;
    const std::vector<uint8_t> b = read_bytes(p);
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        w.error = "not a RIFF/WAVE file";
        return w;
    }
    // The stored size leaves out the first 8 bytes: a 1044-byte file holds 1036.
    if (le(b, 4, 4) + 8 != b.size()) {
        w.error = "RIFF size does not match the file";
        return w;
    }
    bool have_fmt = false, have_data = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<std::ptrdiff_t>(at),
                             b.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const size_t size = le(b, at + 4, 4);
        const size_t body = at + 8;
        // Checked before the body is touched, so the reads below stay inside the buffer.
        if (body + size > b.size()) {
            w.error = "chunk " + id + " runs past the end";
            return w;
        }
        // The six fields end at byte 16; any extension after them is skipped.
        if (id == "fmt " && size >= 16) {
            w.format = static_cast<int>(le(b, body, 2));
            w.channels = static_cast<int>(le(b, body + 2, 2));
            w.rate = static_cast<int>(le(b, body + 4, 4));
            w.byte_rate = le(b, body + 8, 4);
            w.block = static_cast<int>(le(b, body + 12, 2));
            w.bits = static_cast<int>(le(b, body + 14, 2));
            have_fmt = true;
        } else if (id == "data") {
            if (size % 2 != 0) {
                w.error = "odd data size";
                return w;
            }
            for (size_t i = 0; i < size; i += 2)
                w.samples.push_back(static_cast<int16_t>(le(b, body + i, 2)));
            have_data = true;
        }
        // Chunks are padded to even length, so a size of 5 advances 6. Unknown chunks are passed
        // over here too.
        at = body + size + (size & 1);
    }
    if (!have_fmt || !have_data) w.error = "missing fmt or data chunk";
    // Keeps an earlier error, and avoids a modulo by zero channels.
    if (w.error.empty() && w.channels > 0 && w.samples.size() % static_cast<size_t>(w.channels) != 0) {
        w.error = "data holds a partial frame";
    }
    return w;
}

}  // namespace soundtest
