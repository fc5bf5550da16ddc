#pragma once
// The placed controls on the virtual runtime: the pieces' fixture (root, bitmap cache, tap
// manager, characters and holders) with the effect and control classes registered and the
// art they are built from loaded: the shared blocks, the effect files (the invisible box)
// and the controls' own files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pieces/placed_control.h"
#include "pieces/register_controls.h"
#include "pieces/register_effects.h"
#include "pieces_fixture.h"
#include "rt/movie_clip.h"

namespace controls_test {

// The clip files whose names start with one of the prefixes, in load order.
inline std::vector<std::string> clipFiles(const std::vector<std::string>& prefixes) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(std::string(KINOKO_SOURCE_DIR) + "/assets/clips")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json") continue;
        for (const auto& p : prefixes)
            if (name.rfind(p, 0) == 0) files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class ControlsTest : public pieces_test::PiecesTest {
protected:
    ControlsTest() {
        registerEffectClasses(*library);
        registerControlClasses(*library);
        for (const std::string& file : clipFiles({"common", "effects", "controls"})) library->loadFile(file);
    }

    template <class T = rt::MovieClip>
    std::shared_ptr<T> staged(const std::string& name) {
        auto clip = make<T>(name);
        if (clip) onStage(clip);
        return clip;
    }

    // A press and a release at one stage point, delivered (and the tap handlers run) in the
    // next tick.
    void tapAt(double x, double y) {
        runtime.pointerDown(x, y);
        runtime.pointerUp(x, y);
        step();
    }

    // Steps until the clip stops (at most `limit` ticks); the ticks taken.
    int runUntilStopped(rt::MovieClip& clip, int limit = 400) {
        int n = 0;
        while (clip.isPlaying() && n < limit) {
            step();
            ++n;
        }
        return n;
    }
};

}  // namespace controls_test
