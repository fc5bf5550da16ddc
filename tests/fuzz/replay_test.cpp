// Every fuzz target of fuzz/, run without libFuzzer: each seed of its corpus, then a fixed
// series of pseudo-random mutations of the seeds (the same series every run), through the
// target's own LLVMFuzzerTestOneInput. A target checks its invariants itself and throws
// fuzz::InvariantBroken here; a crash ends the test program, which fails the test too.
// Inputs that fail are written under <build>/fuzz-failures/ to be kept as seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_check.h"

#define KINOKO_FUZZ_TARGET(name) extern "C" int kinoko_fuzz_##name(const uint8_t* data, size_t size);
#include "fuzz_targets.inc"
#undef KINOKO_FUZZ_TARGET

namespace {

namespace fs = std::filesystem;

using TargetFunction = int (*)(const uint8_t*, size_t);
struct Target {
    const char* name;
    TargetFunction run;
};

void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

const std::vector<Target>& targets() {
    static const std::vector<Target> all = {
#define KINOKO_FUZZ_TARGET(name) Target{#name, &kinoko_fuzz_##name},
#include "fuzz_targets.inc"
#undef KINOKO_FUZZ_TARGET
    };
    return all;
}

const fs::path kFuzzDir = fs::path(KINOKO_SOURCE_DIR) / "fuzz";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The corpus of a target, in name order.
std::vector<std::pair<std::string, std::string>> seeds(const std::string& name) {
    std::vector<std::pair<std::string, std::string>> out;
    const fs::path dir = kFuzzDir / "corpus" / name;
    if (!fs::is_directory(dir)) return out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file())
            out.emplace_back(entry.path().filename().string(), readFile(entry.path()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The tokens of a libFuzzer dictionary (fuzz/<name>.dict): one "quoted" token a line, with
// \\, \" and \xNN escapes; comments and anything else are skipped.
std::vector<std::string> dictionary(const std::string& name) {
    std::vector<std::string> out;
    std::istringstream lines(readFile(kFuzzDir / (name + ".dict")));
    auto hex = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    for (std::string line; std::getline(lines, line);) {
        std::size_t open = line.find('"');
        std::size_t close = line.rfind('"');
        if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
        std::string token;
        for (std::size_t i = open + 1; i < close; ++i) {
            if (line[i] == '\\' && i + 1 < close) {
                char e = line[++i];
                if (e == 'x' && i + 2 < close) {
                    token += static_cast<char>(hex(line[i + 1]) * 16 + hex(line[i + 2]));
                    i += 2;
                } else {
                    token += e;
                }
            } else {
                token += line[i];
            }
        }
        out.push_back(token);
    }
    return out;
}

// A deterministic source of mutations (splitmix64).
class Mutator {
public:
    Mutator(uint64_t seed, std::vector<std::string> corpus, std::vector<std::string> tokens)
        : state_(seed), corpus_(std::move(corpus)), tokens_(std::move(tokens)) {
        for (const auto& s : corpus_) maxSize_ = std::max(maxSize_, s.size() * 2);
    }

    std::string next() {
        std::string input = corpus_[below(corpus_.size())];
        const int steps = 1 + static_cast<int>(below(4));
        for (int i = 0; i < steps; ++i) mutate(input);
        if (input.size() > maxSize_) input.resize(maxSize_);
        return input;
    }

private:
    uint64_t random() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(random() % n); }

    void mutate(std::string& s) {
        static const char kBytes[] = {'\0', '\xFF', '\x80', '\xC3', '\n', '\r', '\t', ' ', '<', '>',
                                      '&',  ';',    '"',    '\'',   '{',  '}',  '[',  ']', ',', ':',
                                      '#',  '=',    '.',    '-',    'e',  '0',  '9',  'x'};
        static const char* const kNumbers[] = {
            "0",   "-1",   "1e308", "-1e999", "2147483648", "1e-400",     "4294967296", "9007199254740993",
            "NaN", "1e10", "0.1",   "-0",     "65536",      "99999999999"};
        const std::size_t at = below(s.size() + 1);
        switch (below(9)) {
            case 0:  // flip a bit
                if (!s.empty()) s[at % s.size()] ^= static_cast<char>(1 << below(8));
                break;
            case 1:  // overwrite a byte
                if (!s.empty()) s[at % s.size()] = kBytes[below(sizeof kBytes)];
                break;
            case 2:  // insert bytes
                s.insert(at, 1 + below(3), kBytes[below(sizeof kBytes)]);
                break;
            case 3:  // delete a stretch
                if (!s.empty()) s.erase(at % s.size(), 1 + below(std::min<std::size_t>(s.size(), 16)));
                break;
            case 4: {  // copy a stretch elsewhere
                if (s.empty()) break;
                std::size_t from = below(s.size());
                std::string piece = s.substr(from, 1 + below(32));
                s.insert(below(s.size() + 1), piece);
                break;
            }
            case 5:  // a token of the target's dictionary
                if (!tokens_.empty()) s.insert(at, tokens_[below(tokens_.size())]);
                break;
            case 6: {  // a number where a digit was
                std::size_t digit = s.find_first_of("0123456789", at);
                if (digit == std::string::npos) digit = at;
                std::size_t end = digit;
                while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
                s.replace(digit, end - digit, kNumbers[below(std::size(kNumbers))]);
                break;
            }
            case 7: {  // the start of this input with the end of another seed
                const std::string& other = corpus_[below(corpus_.size())];
                s = s.substr(0, at) + other.substr(below(other.size() + 1));
                break;
            }
            default:  // cut short, as a file written during a crash would be
                s.resize(at);
                break;
        }
    }

    uint64_t state_;
    std::vector<std::string> corpus_;
    std::vector<std::string> tokens_;
    std::size_t maxSize_ = 64;
};

// Runs one input; the broken invariant or escaped exception, or "" when all held.
std::string runOne(const Target& target, const std::string& input) {
    try {
        target.run(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    } catch (const fuzz::InvariantBroken& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("exception escaped the parser: ") + e.what();
    } catch (...) {
        return "unknown exception escaped the parser";
    }
    return {};
}

void keepFailure(const std::string& name, const std::string& label, const std::string& input) {
    const fs::path dir = fs::path(KINOKO_BINARY_DIR) / "fuzz-failures" / name;
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::ofstream(dir / label, std::ios::binary) << input;
}

// How many mutations each target runs: the slower targets build more per input.
int mutationsFor(const std::string& name) {
    if (name == "tables") return 3000;
    return 20000;
}

class FuzzReplay : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, EverySeedHoldsTheInvariants) {
    const Target& target = GetParam();
    const auto corpus = seeds(target.name);
    ASSERT_FALSE(corpus.empty()) << "no seeds in fuzz/corpus/" << target.name;
    for (const auto& [file, input] : corpus) {
        const std::string failure = runOne(target, input);
        EXPECT_EQ(failure, "") << "fuzz/corpus/" << target.name << "/" << file;
    }
}

TEST_P(FuzzReplay, MutatedSeedsHoldTheInvariants) {
    const Target& target = GetParam();
    std::vector<std::string> corpus;
    for (auto& [file, input] : seeds(target.name)) corpus.push_back(std::move(input));
    ASSERT_FALSE(corpus.empty()) << "no seeds in fuzz/corpus/" << target.name;
    uint64_t seed = 1469598103934665603ull;  // the target's name, hashed (FNV-1a)
    for (const char* c = target.name; *c; ++c)
        seed = (seed ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    Mutator mutator(seed, std::move(corpus), dictionary(target.name));

    int failures = 0;
    const int count = mutationsFor(target.name);
    for (int i = 0; i < count && failures < 3; ++i) {
        const std::string input = mutator.next();
        const std::string failure = runOne(target, input);
        if (failure.empty()) continue;
        ++failures;
        const std::string label = "mutation-" + std::to_string(i);
        keepFailure(target.name, label, input);
        ADD_FAILURE() << label << " of " << target.name << ": " << failure
                      << "\ninput: " << fuzz::show(input, 400) << "\n(kept as " << KINOKO_BINARY_DIR
                      << "/fuzz-failures/" << target.name << "/" << label << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
