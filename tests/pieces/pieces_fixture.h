#pragma once
// A runtime on the virtual platform with the application root, its bitmap cache, a tap
// manager, and a clip library holding the characters' file with the classes registered.
// Bitmaps come from a fake source (plain bitmaps of a given size, every request logged) or,
// for the art's own tests, from the build's packaged pictures.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pieces/bitmap_data_master.h"
#include "pieces/register_characters.h"
#include "render/render.h"
#include "rt/bitmap.h"
#include "rt/library.h"
#include "rt/runtime.h"
#include "rt/virtual_platform.h"
#include "shell/main.h"
#include "shell/my_click_manager.h"

namespace pieces_test {

inline std::string assetDir() {
    return rt::defaultAssetDir();
}

inline std::string charactersFile() {
    return std::string(KINOKO_SOURCE_DIR) + "/assets/clips/characters.json";
}

// Plain bitmaps, one per name (made once), every request logged; names listed in `missing`
// make nothing.
struct FakeBitmaps {
    std::vector<std::string> asked;
    std::set<std::string> missing;
    std::map<std::string, std::pair<int, int>> sizes;  // default 10 by 10
    std::map<std::string, std::shared_ptr<rt::BitmapData>> made;

    std::shared_ptr<rt::BitmapData> make(const std::string& name) {
        asked.push_back(name);
        if (missing.count(name)) return nullptr;
        auto it = made.find(name);
        if (it != made.end()) return it->second;
        auto size = sizes.count(name) ? sizes[name] : std::make_pair(10, 10);
        return made[name] = std::make_shared<rt::BitmapData>(size.first, size.second, true, 0xFF000000);
    }
};

// Classes made here use the root of the test; the library has no stand-ins for the effect
// clips a board piece adds unless a test loads them.
inline rt::Services withLibrary(rt::Services services, std::shared_ptr<rt::Library> library) {
    services.library = std::move(library);
    return services;
}

class PiecesTest : public ::testing::Test {
protected:
    // Tests of the sprite and the bitmap cache alone go without the characters' file.
    explicit PiecesTest(bool withCharacters = true) {
        registerCharacterClasses(*library);
        if (withCharacters) library->loadFile(charactersFile());
        useFakeBitmaps();
        main->bitmapDataMaster = std::make_shared<BitmapDataMaster>(main.get());
        main->myClickManager = std::make_shared<MyClickManager>(-0.3);
    }

    void useFakeBitmaps() {
        library->setBitmapSource([this](const std::string& name) { return fake.make(name); });
    }
    void usePackagedBitmaps() { library->setBitmapSource(render::packagedBitmaps(assetDir())); }

    // A tiny stand-in for the sparkle and the rank label a board piece adds (the effect
    // clips' own file is not part of these tests).
    void loadEffectStandIns() {
        library->loadString(R"({"symbols": [
            {"name": "KinokoEne", "frames": 47},
            {"name": "RankHyouji", "frames": 2, "layers": [
                {"name": "rank1", "symbol": "BookRankMC"},
                {"name": "rank2", "symbol": "BookRankMC"},
                {"name": "rank3", "symbol": "BookRankMC"}]},
            {"name": "DummyMC", "layers": [{"name": "box", "hitBox": {"x": -5, "y": -5, "width": 10, "height": 10}}]}
        ]})",
                            "stand-ins");
    }

    template <class T = rt::MovieClip>
    std::shared_ptr<T> make(const std::string& name) {
        return std::dynamic_pointer_cast<T>(library->create(name));
    }

    // Puts the clip on the stage and steps the runtime n frames.
    void onStage(const std::shared_ptr<rt::DisplayObject>& obj) { runtime.stage().addChild(obj); }
    void step(int n = 1) { runtime.step(n); }

    FakeBitmaps fake;
    rt::VirtualPlatform platform = rt::makeVirtualPlatform();
    std::shared_ptr<rt::Library> library = std::make_shared<rt::Library>();
    rt::Runtime runtime{withLibrary(platform.services, library)};
    std::shared_ptr<Main> main = std::make_shared<Main>();
};

}  // namespace pieces_test
