/*
 * Turns interleaved 16-bit samples into a complete WAV image in memory, then puts it on disk. The
 * put helpers append to one vector, so the order of calls is the file layout. Malformed channel
 * counts or partial frames throw before any file is opened.
 */
#include "wav.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace soundgen {
namespace {

// Shifts emit the low byte first whatever the host's byte order: 0x1234 becomes 34 12.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

void put_tag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> encode_wav(const Pcm& pcm) {
    if (pcm.channels < 1 || pcm.channels > 2) throw std::invalid_argument("wav: one or two channels");
    if (pcm.samples.size() % static_cast<size_t>(pcm.channels) != 0)
        throw std::invalid_argument("wav: partial frame");
    // Bytes per frame: stereo gives 4, so 44100 Hz yields a byte rate of 176400.
    const uint32_t block = 2u * static_cast<uint32_t>(pcm.channels);
    const uint32_t data_bytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + data_bytes);
    put_tag(out, "RIFF");
    // Counts what follows this field: the 44-byte header less the first 8, plus the samples.
    put32(out, 36 + data_bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, static_cast<uint32_t>(pcm.channels));
    put32(out, static_cast<uint32_t>(pcm.rate));
    put32(out, static_cast<uint32_t>(pcm.rate) * block);
    put16(out, block);
    put16(out, 16);
    put_tag(out, "data");
    put32(out, data_bytes);
    // The cast keeps the two's complement bits: -2 is stored as FE FF.
    for (int16_t s : pcm.samples) put16(out, static_cast<uint16_t>(s));
    return out;
}

void write_wav(const std::string& path, const Pcm& pcm) {
    const std::vector<uint8_t> bytes = encode_wav(pcm);
    const std::string tmp = path + ".part";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!f) throw std::runtime_error("cannot write " + tmp);
    }
    std::filesystem::rename(tmp, path);
}

}  // namespace soundgen
