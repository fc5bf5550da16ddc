// Every class of the placed controls and shared blocks keeps the clip contract: made from
// the art by its class name, standing on its resting frame with the visibility its owner
// expects, its named children there with the right kind, a button's hit box taken as its
// hit area and hidden, and a teardown that leaves nothing behind and may be repeated.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clip_contract.h"
#include "controls_fixture.h"
#include "pieces/hud_controls.h"
#include "pieces/placed_buttons.h"
#include "pieces/staging_controls.h"
#include "rt/library.h"
#include "rt/virtual_platform.h"

namespace {

using controls_test::ControlsTest;

struct Resting {
    int frame;
    bool playing;  // checked for clips of more than one frame
    bool visible;
    bool takesTaps;
    std::string hitOwner;  // "" none; "." the control itself; else the child that owns the box
};

const std::map<std::string, Resting>& catalogue() {
    static const std::map<std::string, Resting> table = {
        // the game screen
        {"Gomi", {1, false, true, true, "."}},
        {"GomiFukidashi", {2, false, false, true, "fukidashi"}},
        {"GomiFukidashiTicket", {1, false, true, true, "."}},
        {"KirifukiButton", {1, false, true, true, "."}},
        {"KirifukiFukidashi", {2, false, false, true, ""}},
        {"KirifukiFukidashiMC", {1, false, true, true, ""}},
        {"OrderButton", {1, false, true, true, "."}},
        {"MokuhyouButton", {1, true, true, true, "."}},
        {"KinokoSyutsugenButton", {1, true, true, true, "."}},
        {"KinokoSyutsugenRankMaxButton", {2, false, false, true, ""}},
        {"FeverButton", {2, false, true, true, "."}},
        {"FeverButtonMC", {1, false, true, true, ""}},
        {"FeverButtonWaku", {1, false, true, true, ""}},
        {"FeverDougaButton", {2, false, false, true, ""}},
        {"BookRankUpMC", {2, false, false, false, ""}},
        {"CharaFukidashi", {2, false, false, false, ""}},
        // the new-kind card's summary
        {"NewKinokoMatome", {1, false, true, true, ""}},
        {"MatomeRogo", {1, false, true, true, ""}},
        {"MatomeKinoko", {1, false, true, true, ""}},
        {"MatomeHikari", {1, false, true, false, ""}},
        {"MatomeSyea", {1, false, true, true, ""}},
        {"MatomeOk", {2, false, true, true, ""}},
        {"MatomeShareButton", {1, true, true, true, "."}},
        {"MatomeOkButton", {1, true, true, true, "."}},
        // the title
        {"TitleMC", {1, false, true, false, ""}},
        {"TitleRogo", {1, false, true, false, ""}},
        {"TitleStart", {1, false, true, false, ""}},
        // popups
        {"FriendButton", {1, true, true, true, "."}},
        {"OrderPopButton", {1, false, true, true, "."}},
        {"DougaButton", {1, true, true, true, "."}},
        {"KirifukiDougaButton", {1, false, true, true, "."}},
        // no code refers to these
        {"HouchiAme", {2, true, true, false, ""}},
        {"AmeTsubu", {2, false, true, false, ""}},
        {"AdGuide", {1, true, false, false, ""}},
        {"Ad600x500Guide", {1, true, false, false, ""}},
        {"HaikeiGuide", {1, true, false, false, ""}},
        // shared blocks
        {"Bikkuri", {2, true, true, false, ""}},
        {"CommonPillOrange", {1, false, true, true, ""}},
        {"CommonPillGreen", {1, false, true, true, ""}},
        {"CommonPillBlue", {1, false, true, true, ""}},
        {"CommonPillPink", {1, false, true, true, ""}},
        {"CommonPillGray", {1, false, true, true, ""}},
        {"CommonRoundOrange", {1, false, true, true, ""}},
        {"CommonRoundGreen", {1, false, true, true, ""}},
        {"CommonRoundBlue", {1, false, true, true, ""}},
        {"CommonRoundPink", {1, false, true, true, ""}},
        {"CommonCloseButton", {1, false, true, true, ""}},
    };
    return table;
}

TEST(ControlsRegistryTest, TheCatalogueCoversEveryRegisteredClass) {
    std::vector<std::string> expected;
    for (const auto& [name, r] : catalogue()) expected.push_back(name);
    EXPECT_EQ(controlClassNames(), expected);
}

TEST_F(ControlsTest, EachClassIsMadeFromItsArtAndRestsAsItsOwnerExpects) {
    for (const auto& [name, want] : catalogue()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(library->hasSymbol(name)) << "the art draws the class";
        auto clip = make<LibraryClip>(name);
        ASSERT_TRUE(clip) << "made as its class";
        EXPECT_TRUE(clip->initialFrameShown());
        EXPECT_EQ(clip->currentFrame(), want.frame);
        if (clip->totalFrames() > 1) {
            EXPECT_EQ(clip->isPlaying(), want.playing);
        }
        EXPECT_EQ(clip->visible(), want.visible);
        EXPECT_EQ(clip->mouseEnabled() && clip->mouseChildren(), want.takesTaps);
        ASSERT_NO_FATAL_FAILURE(clip_contract::expectNamedChildrenOfTheirKind(*clip));
        if (want.hitOwner.empty()) {
            EXPECT_FALSE(clip->hitArea()) << "no hit box";
            continue;
        }
        auto owner = want.hitOwner == "." ? std::static_pointer_cast<rt::DisplayObject>(clip)
                                          : pieces::childAtPath(*clip, want.hitOwner);
        ASSERT_TRUE(owner && owner->asInteractive());
        auto box = owner->asContainer()->getChildByName("dummy");
        ASSERT_TRUE(box) << "the button has its box";
        EXPECT_TRUE(std::dynamic_pointer_cast<DummyMC>(box)) << "the box is the invisible box clip";
        EXPECT_EQ(owner->asInteractive()->hitArea(), box) << "the box is the hit area";
        EXPECT_FALSE(box->visible());
        EXPECT_GT(box->width(), 0);
        EXPECT_GT(box->height(), 0);
    }
}

TEST_F(ControlsTest, TeardownStopsReleasesAndEmptiesAndMayBeRepeated) {
    for (const auto& [name, want] : catalogue()) {
        SCOPED_TRACE(name);
        auto clip = staged<PlacedControl>(name);
        ASSERT_TRUE(clip);
        if (clip->totalFrames() >= 3) clip->gotoAndPlay(3);
        step(2);
        auto inner = std::make_shared<rt::MovieClip>();
        inner->setTotalFrames(4);
        clip->addChild(inner);
        inner->play();
        main->myClickManager->addEventListener(*clip, [](rt::MouseEvent&) {});
        main->myClickManager->addEventListener(*inner, [](rt::MouseEvent&) {});

        clip->_delete();
        EXPECT_FALSE(clip->isPlaying());
        EXPECT_FALSE(inner->isPlaying());
        EXPECT_FALSE(main->myClickManager->hitCheck(*clip));
        EXPECT_FALSE(main->myClickManager->hitCheck(*inner));
        EXPECT_EQ(clip->numChildren(), 0);
        EXPECT_FALSE(clip->hitArea());
        for (const pieces::NamedChild& child : clip->namedChildren())
            EXPECT_FALSE(pieces::childAtPath(*clip, child.path)) << child.path;
        EXPECT_NO_THROW(clip->_delete());
        EXPECT_EQ(clip->numChildren(), 0);

        // Played again after its teardown, it brings none of its art back.
        clip->gotoAndPlay(1);
        step(clip->totalFrames() + 2);
        EXPECT_EQ(clip->numChildren(), 0);
    }
}

// The game loads every file of the clip folder into one library: the controls must sit
// beside everyone else's art without a clash of names and find everything they nest.
TEST(ControlsFolderTest, TheWholeClipFolderMakesEveryControl) {
    clip_contract::expectTheWholeClipFolderMakes(controlClassNames());
}

}  // namespace
