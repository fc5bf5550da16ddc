#pragma once
// The game's sound registry on the recording sound system: a runtime on the virtual
// platform (so channel positions follow the virtual clock and pass ends arrive at its
// poll), the application root with its SoundMaster, and helpers to read the sound log.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/root_fixture.h"
#include "rt/runtime.h"
#include "rt/virtual_platform.h"
#include "shell/main.h"
#include "sound/my_sound.h"
#include "sound/my_sound_manager.h"
#include "sound/sound_master.h"
#include "store/my_sql_lite.h"
#include "store/one_sql.h"

namespace sound_test {

using Kind = rt::SoundLogEntry::Kind;

inline rt::VirtualOptions optionsIn(const std::string& dir) {
    rt::VirtualOptions o;
    o.settings.dataDir = dir + "/storage";
    // No sounds folder here: every length is the one the test gives.
    o.settings.assetDir = dir + "/install";
    return o;
}

class SoundTest : public common_test::RootTest {
protected:
    // Every asset lasts this long unless a test says otherwise.
    static constexpr double kDefaultLengthMs = 3000;

    SoundTest() : RootTest("kinoko-sound-", [](const std::string& folder) { return optionsIn(folder); }) {
        for (auto& p : platform.pollables()) runtime.addPollable(p);
        platform.sound->setUnknownLength(kDefaultLengthMs);
        main->soundMaster = std::make_shared<SoundMaster>(main.get());
    }

    SoundMaster& master() { return *main->soundMaster; }
    MySoundManager& sm() { return *main->soundMaster->sm; }
    // The player of a registered name (effects first).
    MySound& player(const std::string& name) {
        auto& se = sm().mySoundSEArr;
        if (auto it = se.find(name); it != se.end()) return *it->second;
        return *sm().mySoundBGMArr.at(name);
    }
    void setLength(const std::string& asset, double ms) { platform.sound->setLength(asset, ms); }

    // Frames covering at least `ms` of virtual time.
    void stepMs(double ms) { runtime.step(static_cast<int>(std::ceil(ms / runtime.frameIntervalMs()))); }
    double now() const { return platform.clock->nowMs(); }

    std::vector<rt::SoundLogEntry> entries(Kind kind, const std::string& asset = "") const {
        std::vector<rt::SoundLogEntry> out;
        for (const auto& e : platform.sound->log())
            if (e.kind == kind && (asset.empty() || e.name == asset)) out.push_back(e);
        return out;
    }
    std::vector<rt::SoundLogEntry> plays(const std::string& asset = "") const {
        return entries(Kind::play, asset);
    }
    std::vector<rt::SoundLogEntry> stops(const std::string& asset = "") const {
        return entries(Kind::stop, asset);
    }
    // The volumes handed to one channel after it started.
    std::vector<double> volumesOf(int channel) const {
        std::vector<double> out;
        for (const auto& e : platform.sound->log())
            if (e.kind == Kind::volume && e.channel == channel) out.push_back(e.volume);
        return out;
    }
    // The channel of the latest play of an asset (0 when it never played).
    int lastChannel(const std::string& asset) const {
        auto p = plays(asset);
        return p.empty() ? 0 : p.back().channel;
    }
};

}  // namespace sound_test
