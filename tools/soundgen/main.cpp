// soundgen: synthesises every packaged sound of the game into <out>/<asset>.wav.
//
//   soundgen --out DIR [--expect NAME...] [--only NAME...] [--report] [--layers]
//
// --expect lists the assets the build declares; soundgen fails unless its catalogue holds exactly
// those, so the build's outputs and the catalogue cannot drift apart. --only makes a few assets.
// --report prints each asset's length and levels; --layers also each music layer's levels.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "catalog.h"
#include "music.h"

namespace {

using soundgen::Asset;
using soundgen::gain_db;
using soundgen::Pcm;

// One line of the report: duration, asset peak, loudness after the offset, the peak as heard at
// the game's channel volume and, for loops, the seam against a typical large sample step.
std::string describe(const Asset& a, const Pcm& pcm) {
    const size_t ch = static_cast<size_t>(pcm.channels);
    const size_t frames = pcm.samples.size() / ch;
    const size_t lead = static_cast<size_t>(a.offset_ms) * static_cast<size_t>(pcm.rate) / 1000;
    double top = 0.0, sum = 0.0;
    for (size_t i = 0; i < pcm.samples.size(); ++i) {
        const double v = pcm.samples[i] / 32768.0;
        top = std::max(top, std::abs(v));
        if (i / ch >= lead) sum += v * v;
    }
    const double rms = std::sqrt(sum / static_cast<double>((frames - lead) * ch));
    char line[256];
    std::snprintf(line, sizeof line,
                  "%-28s %s %5.2f s  peak %6.1f dBFS  rms %6.1f dBFS  heard peak %6.1f dBFS", a.name.c_str(),
                  ch == 2 ? "st" : "mo", static_cast<double>(frames) / pcm.rate, gain_db(top), gain_db(rms),
                  gain_db(top * a.volume));
    std::string out = line;
    if (a.loops) {
        int seam = 0, seam_head = 0;
        std::vector<int> steps;
        for (size_t c = 0; c < ch; ++c) {
            auto at = [&](size_t f) { return static_cast<int>(pcm.samples[f * ch + c]); };
            seam = std::max(seam, std::abs(at(frames - 1) - at(lead)));
            seam_head = std::max(seam_head, std::abs(at(frames - 1) - at(0)));
            for (size_t f = 1; f < frames; ++f) steps.push_back(std::abs(at(f) - at(f - 1)));
        }
        std::sort(steps.begin(), steps.end());
        std::snprintf(line, sizeof line, "  seam %d/%d (p99.5 step %d)", seam, seam_head,
                      steps[steps.size() * 995 / 1000]);
        out += line;
    }
    return out;
}

std::vector<std::string> names_after(int& i, int argc, char** argv) {
    std::vector<std::string> out;
    while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) out.push_back(argv[++i]);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out_dir;
    std::vector<std::string> expect, only;
    bool have_expect = false, report = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out_dir = argv[++i];
        } else if (arg == "--expect") {
            expect = names_after(i, argc, argv);
            have_expect = true;
        } else if (arg == "--only") {
            only = names_after(i, argc, argv);
        } else if (arg == "--report") {
            report = true;
        } else if (arg == "--layers") {
            report = true;
            soundgen::set_layer_report(true);
        } else {
            std::fprintf(stderr, "soundgen: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (out_dir.empty()) {
        std::fprintf(stderr,
                     "usage: soundgen --out DIR [--expect NAME...] [--only NAME...] [--report] [--layers]\n");
        return 2;
    }

    const auto& assets = soundgen::catalog();
    if (have_expect) {
        std::set<std::string> declared(expect.begin(), expect.end()), made;
        for (const Asset& a : assets) made.insert(a.name);
        if (declared != made) {
            for (const auto& n : declared)
                if (!made.count(n))
                    std::fprintf(stderr, "soundgen: the build declares %s, which is not made\n", n.c_str());
            for (const auto& n : made)
                if (!declared.count(n))
                    std::fprintf(stderr, "soundgen: %s is made but not declared\n", n.c_str());
            return 1;
        }
    }
    std::vector<const Asset*> todo;
    for (const Asset& a : assets) {
        if (only.empty() || std::find(only.begin(), only.end(), a.name) != only.end()) todo.push_back(&a);
    }
    for (const auto& n : only) {
        if (!soundgen::find_asset(n)) {
            std::fprintf(stderr, "soundgen: no asset %s\n", n.c_str());
            return 2;
        }
    }

    std::filesystem::create_directories(out_dir);
    // Layer levels are printed as they are rendered, so keep to one worker when asked for them.
    const unsigned workers =
        report && only.size() == 1 ? 1u : std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::string> lines(todo.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex err_mutex;
    auto work = [&] {
        for (size_t i; (i = next++) < todo.size();) {
            try {
                const Pcm pcm = soundgen::render(*todo[i]);
                soundgen::write_wav(out_dir + "/" + todo[i]->name + ".wav", pcm);
                if (report) lines[i] = describe(*todo[i], pcm);
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(err_mutex);
                std::fprintf(stderr, "soundgen: %s: %s\n", todo[i]->name.c_str(), e.what());
                failed = true;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
    for (const std::string& l : lines) {
        if (!l.empty()) std::printf("%s\n", l.c_str());
    }
    return failed ? 1 : 0;
}
