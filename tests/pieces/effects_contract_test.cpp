// The effect, marker and tutorial clips keep the library clip contract: each is made by its
// class name from the art, stands where its frame-1 script puts it, has every named child it
// declares with the right kind, takes no touch, and tears down completely, twice if need be.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "clip_contract.h"
#include "effects_fixture.h"
#include "pieces/board_marks.h"
#include "pieces/fever_effects.h"
#include "pieces/merge_effects.h"
#include "pieces/notice_effects.h"
#include "pieces/order_chara_n.h"
#include "pieces/picture_holders.h"
#include "pieces/register_characters.h"
#include "pieces/register_controls.h"
#include "pieces/sprayer_effects.h"
#include "rt/runtime.h"
#include "rt/virtual_platform.h"
#include "shell/main.h"

namespace {

using effects_test::EffectsTest;

struct Catalogued {
    int frames;      // the frame count owners rely on; 0 where the art may choose
    int atLeast;     // otherwise at least this many frames (the highest scripted frame)
    int firstFrame;  // where the clip stands when the library hands it out
    bool playing;    // whether it plays on from there
};

// Every clip of the catalogue as the game screen and the popups expect it.
const std::map<std::string, Catalogued>& catalogue() {
    static const std::map<std::string, Catalogued> table = {
        {"BookJouka", {28, 0, 1, false}},
        {"BookJoukaEnsyutsu", {32, 0, 2, false}},
        {"Cell", {0, 1, 1, false}},
        {"CellMark", {0, 1, 1, false}},
        {"CellMark2", {0, 1, 1, false}},
        {"CharaHa", {0, 1, 1, false}},
        {"CharaTicket", {0, 2, 1, false}},
        {"CharaWater", {0, 2, 1, false}},
        {"ComboBonus", {27, 0, 2, false}},
        {"ComboMC", {36, 0, 2, false}},
        {"DummyMC", {0, 1, 1, false}},
        {"FeverEf", {0, 32, 2, false}},
        {"FeverNokoriFive", {0, 27, 2, false}},
        {"FeverNokoriMC", {21, 0, 2, false}},
        {"JissekiOshirase", {127, 0, 2, false}},
        {"KinokoEne", {47, 0, 2, false}},
        {"KinokoMergeMC", {0, 25, 2, false}},
        {"Kiri", {56, 0, 2, false}},
        {"Moji", {0, 3, 1, true}},
        {"NewKinokoHikari", {76, 0, 2, false}},
        {"NewKinokoMC", {0, 24, 1, false}},
        {"OrderEne", {28, 0, 1, false}},
        {"OrderStart", {68, 0, 2, false}},
        {"RankHyouji", {0, 2, 1, true}},
        {"TutorialHaikei1", {28, 0, 2, false}},
        {"WaterMC1", {50, 0, 2, false}},
        {"WaterMC2", {26, 0, 1, false}},
        {"WindowKey", {39, 0, 2, false}},
        {"Yubi1", {0, 24, 1, false}},
        {"Yubi2", {0, 24, 1, false}},
    };
    return table;
}

TEST_F(EffectsTest, EveryCatalogueClassIsRegisteredAndOnlyThose) {
    std::vector<std::string> expected;
    for (const auto& [name, c] : catalogue()) expected.push_back(name);
    std::vector<std::string> registered = effectClassNames();
    std::sort(registered.begin(), registered.end());
    EXPECT_EQ(registered, expected);
    // With the customers of the characters' file the catalogue is complete.
    for (int no = 1; no <= OrderCharaN::ORDER_CHARA_MAX; ++no)
        EXPECT_TRUE(make(OrderCharaN::className(no))) << no;
}

// The game loads every file of the clip folder into one library: the effect art must sit
// beside everyone else's without a clash of names and find the shared blocks it nests.
TEST(EffectsFolderTest, TheWholeClipFolderMakesEveryEffect) {
    clip_contract::expectTheWholeClipFolderMakes(effectClassNames());
}

TEST_F(EffectsTest, EachClipIsMadeFromItsArtAndStandsOnItsFirstFrame) {
    for (const auto& [name, want] : catalogue()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(library->hasSymbol(name)) << "the art draws the class";
        auto clip = make<LibraryClip>(name);
        ASSERT_TRUE(clip) << "made as its class";
        EXPECT_TRUE(clip->initialFrameShown());
        if (want.frames) {
            EXPECT_EQ(clip->totalFrames(), want.frames);
        } else {
            EXPECT_GE(clip->totalFrames(), want.atLeast);
        }
        EXPECT_EQ(clip->currentFrame(), want.firstFrame);
        if (clip->totalFrames() > 1) {
            EXPECT_EQ(clip->isPlaying(), want.playing);
        }
        EXPECT_FALSE(clip->mouseEnabled()) << "takes no touch";
        EXPECT_FALSE(clip->mouseChildren()) << "nothing below it takes a touch";
        ASSERT_NO_FATAL_FAILURE(clip_contract::expectNamedChildrenOfTheirKind(*clip));
    }
}

TEST_F(EffectsTest, TeardownStopsReleasesAndEmptiesAndMayBeRepeated) {
    for (const auto& [name, want] : catalogue()) {
        SCOPED_TRACE(name);
        auto clip = staged(name);
        ASSERT_TRUE(clip);
        if (clip->totalFrames() >= 3) clip->gotoAndPlay(3);
        step(2);
        // A playing clip and a tap wrapper somewhere below the clip.
        auto inner = std::make_shared<rt::MovieClip>();
        inner->setTotalFrames(4);
        auto holder = std::make_shared<rt::Sprite>();
        holder->addChild(inner);
        clip->addChild(holder);
        main->myClickManager->addEventListener(*inner, [](rt::MouseEvent&) {});
        ASSERT_TRUE(main->myClickManager->hitCheck(*inner));

        clip->_delete();
        EXPECT_FALSE(clip->isPlaying());
        EXPECT_FALSE(inner->isPlaying());
        EXPECT_FALSE(main->myClickManager->hitCheck(*inner));
        EXPECT_EQ(clip->numChildren(), 0);
        EXPECT_TRUE(clip->parent()) << "the owner takes it off its parent, not the teardown";

        EXPECT_NO_THROW(clip->_delete());
        EXPECT_EQ(clip->numChildren(), 0);
        step(3);
        EXPECT_EQ(clip->numChildren(), 0) << "a torn-down clip stays empty on the stage";
    }
}

TEST_F(EffectsTest, TheRankLabelTearsDownItsDigitHolders) {
    auto label = make<RankHyouji>("RankHyouji");
    ASSERT_TRUE(label && label->rank1 && label->rank2 && label->rank3);
    std::vector<std::shared_ptr<BookRankMC>> holders{label->rank1, label->rank2, label->rank3};
    for (auto& h : holders) {
        h->change();
        ASSERT_TRUE(h->rank);
    }
    label->_delete();
    for (auto& h : holders) {
        EXPECT_FALSE(h->rank) << "the holder's own teardown ran";
        EXPECT_EQ(h->numChildren(), 0);
    }
    EXPECT_FALSE(label->rank1 || label->rank2 || label->rank3);
    EXPECT_NO_THROW(label->_delete());
}

TEST_F(EffectsTest, TheRankLabelSkipsADigitHolderAlreadyGone) {
    auto label = make<RankHyouji>("RankHyouji");
    ASSERT_TRUE(label);
    auto first = label->rank1, third = label->rank3;
    first->change();
    third->change();
    label->rank2.reset();
    label->removeChild(*label->getChildByName("rank2"));
    EXPECT_NO_THROW(label->_delete());
    EXPECT_FALSE(first->rank);
    EXPECT_FALSE(third->rank);
}

// The three clips whose inner clip the teardown empties by name.
TEST_F(EffectsTest, InnerClipsAreEmptiedAndLetGo) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<rt::MovieClip>&(LibraryClip&)> field;
    };
    const Case cases[] = {
        {"FeverNokoriMC",
         [](LibraryClip& c) -> std::shared_ptr<rt::MovieClip>& { return static_cast<FeverNokoriMC&>(c).mc; }},
        {"WindowKey",
         [](LibraryClip& c) -> std::shared_ptr<rt::MovieClip>& { return static_cast<WindowKey&>(c).mc; }},
        {"WaterMC1",
         [](LibraryClip& c) -> std::shared_ptr<rt::MovieClip>& { return static_cast<WaterMC1&>(c).water; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = make<LibraryClip>(c.name);
        ASSERT_TRUE(clip);
        std::shared_ptr<rt::MovieClip> inner = c.field(*clip);
        ASSERT_TRUE(inner) << "bound to the placed child";
        EXPECT_EQ(inner, clip->getChildByName(inner->name()));
        ASSERT_GT(inner->numChildren(), 0);
        clip->_delete();
        EXPECT_EQ(inner->numChildren(), 0);
        EXPECT_FALSE(c.field(*clip));
    }
}

}  // namespace
