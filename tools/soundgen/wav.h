// 16-bit PCM WAV files, written byte by byte so the output is the same on every machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

struct Pcm {
    int channels = 1;
    int rate = 44100;
    std::vector<int16_t> samples;  // interleaved
};

std::vector<uint8_t> encode_wav(const Pcm& pcm);
// Writes through a temporary file and a rename, so an interrupted build leaves no half file.
void write_wav(const std::string& path, const Pcm& pcm);

}  // namespace soundgen
