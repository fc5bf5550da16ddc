#pragma once
// The popups on the virtual runtime: the placed controls' fixture (root, bitmap cache, tap
// manager, characters, effects, controls) with the popup classes registered, their art
// loaded, the root's sound registry on the recording sound system, and an owner scene with
// its two layer markers on the stage.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pieces/controls_fixture.h"
#include "popups/popup.h"
#include "popups/popup_host.h"
#include "popups/register_popups.h"
#include "sound/sound_master.h"

namespace popups_test {

class PopupsTest : public controls_test::ControlsTest {
protected:
    PopupsTest() {
        registerPopupClasses(*library);
        for (const std::string& file : controls_test::clipFiles({"popups"})) library->loadFile(file);
        main->soundMaster = std::make_shared<SoundMaster>(main.get());
        owner->addChild(layerPopDummy);
        owner->addChild(layerEnsyutsuDummy);
        onStage(owner);
    }

    // How often a sound was played since the test began.
    int played(const std::string& name) const {
        int n = 0;
        for (const auto& e : platform.sound->log())
            if (e.kind == rt::SoundLogEntry::Kind::play && e.name == name) ++n;
        return n;
    }

    // The owner's row for the kind, then one frame.
    template <class T, class Answer>
    void frame(std::shared_ptr<T>& field, Answer&& answer) {
        step();
        popups::drive(field, answer);
    }
    template <class T>
    void frame(std::shared_ptr<T>& field) {
        frame(field, [](T&) {});
    }

    // Taps the centre of a display object.
    void tap(const rt::DisplayObject& obj) {
        rt::Rectangle r = obj.getBounds(&runtime.stage());
        tapAt(r.x + r.width / 2, r.y + r.height / 2);
    }

    std::shared_ptr<rt::Sprite> owner = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Sprite> layerPopDummy = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Sprite> layerEnsyutsuDummy = std::make_shared<rt::Sprite>();
};

}  // namespace popups_test
