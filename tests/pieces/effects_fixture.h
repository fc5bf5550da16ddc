#pragma once
// The effect, marker and tutorial clips on the virtual runtime: the pieces' fixture (root,
// bitmap cache, tap manager, characters and holders) with the effect classes registered and
// the effect art loaded, together with the shared building blocks it nests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pieces/library_clip.h"
#include "pieces/register_controls.h"
#include "pieces/register_effects.h"
#include "pieces_fixture.h"
#include "rt/bitmap.h"
#include "rt/movie_clip.h"
#include "rt/text_field.h"

namespace effects_test {

// The effect art files, in load order.
inline std::vector<std::string> effectFiles() {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(std::string(KINOKO_SOURCE_DIR) + "/assets/clips")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("effects", 0) == 0 && entry.path().extension() == ".json")
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class EffectsTest : public pieces_test::PiecesTest {
protected:
    EffectsTest() {
        registerEffectClasses(*library);
        registerControlClasses(*library);
        library->loadFile(std::string(KINOKO_SOURCE_DIR) + "/assets/clips/common.json");
        for (const std::string& file : effectFiles()) library->loadFile(file);
    }

    // A clip of the library by class name, on the stage.
    template <class T = LibraryClip>
    std::shared_ptr<T> staged(const std::string& name) {
        auto clip = make<T>(name);
        if (clip) onStage(clip);
        return clip;
    }
};

// Whether anything below `obj` (itself included) would show: a visible object with some
// opacity and scale that draws vector art, a bitmap or a text. Hidden boxes and hit areas
// draw nothing.
inline bool drawsSomething(const rt::DisplayObject& obj, double alpha = 1) {
    if (!obj.visible() || obj.scaleX() == 0 || obj.scaleY() == 0) return false;
    alpha *= obj.alpha();
    if (alpha <= 0.01) return false;
    if (const auto* text = dynamic_cast<const rt::TextField*>(&obj)) return !text->text().empty();
    if (const auto* bitmap = dynamic_cast<const rt::Bitmap*>(&obj)) return bitmap->bitmapData() != nullptr;
    if (!obj.localContentBounds().isEmpty()) return true;
    if (const auto* c = obj.asContainer()) {
        for (const auto& child : c->children())
            if (drawsSomething(*child, alpha)) return true;
    }
    return false;
}

}  // namespace effects_test
