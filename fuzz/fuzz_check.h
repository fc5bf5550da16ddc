#pragma once
// What every fuzz target shares: the check that reports a broken invariant, and small
// helpers that cut an input into the pieces a target reads.
//
// A target is one file fuzz/<name>_fuzz.cpp defining LLVMFuzzerTestOneInput. The libFuzzer
// build links it as it is; the replay test (tests/fuzz) compiles the same file with
// KINOKO_FUZZ_REPLAY and LLVMFuzzerTestOneInput renamed to kinoko_fuzz_<name>, so that all
// targets live in one test program and a broken invariant fails one test instead of
// ending the program.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct InvariantBroken : std::logic_error {
    using std::logic_error::logic_error;
};

// Text with every byte outside printable ASCII written as \xNN, cut after `limit` bytes, for
// messages that show an input or a value.
inline std::string show(std::string_view text, std::size_t limit = 200) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (text.size() > limit) out += "...";
    return out;
}

[[noreturn]] inline void invariantBroken(const char* what, const char* file, int line,
                                         const std::string& detail) {
    std::string message = std::string(file) + ":" + std::to_string(line) + ": invariant broken: " + what;
    if (!detail.empty()) message += " [" + detail + "]";
#ifdef KINOKO_FUZZ_REPLAY
    throw InvariantBroken(message);
#else
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
#endif
}

inline std::string_view asText(const uint8_t* data, std::size_t size) {
    return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

// The first line of an input (without its LF) and everything after it. An input without a
// LF is all header and no body.
struct HeaderAndBody {
    std::string_view header;
    std::string_view body;
};
inline HeaderAndBody splitHeader(std::string_view input) {
    std::size_t lf = input.find('\n');
    if (lf == std::string_view::npos) return {input, {}};
    return {input.substr(0, lf), input.substr(lf + 1)};
}

// The words of a header, split at spaces.
inline std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

// A small whole number written in a header word, clamped to [low, high]; `fallback` when the
// word is no number.
inline int smallInt(std::string_view word, int low, int high, int fallback) {
    if (word.empty() || word.size() > 6) return fallback;
    bool negative = word[0] == '-';
    std::size_t i = negative ? 1 : 0;
    if (i >= word.size()) return fallback;
    int v = 0;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') return fallback;
        v = v * 10 + (word[i] - '0');
    }
    if (negative) v = -v;
    return v < low ? low : v > high ? high : v;
}

}  // namespace fuzz

#define FUZZ_CHECK(cond) \
    ((cond) ? static_cast<void>(0) : ::fuzz::invariantBroken(#cond, __FILE__, __LINE__, std::string()))
#define FUZZ_CHECK_MSG(cond, detail) \
    ((cond) ? static_cast<void>(0) : ::fuzz::invariantBroken(#cond, __FILE__, __LINE__, (detail)))
