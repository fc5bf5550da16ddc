// Every class the characters' file registers keeps the library clip contract: made by its
// class name, shown its first frame, its named children there with the right kind, touch
// input off unless the clip itself takes taps, and a teardown that leaves nothing behind and
// may be repeated.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "pieces/chara.h"
#include "pieces/kinoko.h"
#include "pieces/library_clip.h"
#include "pieces_fixture.h"
#include "rt/library.h"

namespace {

using pieces_test::PiecesTest;

struct FirstFrame {
    int frame;
    bool playing;
    bool takesTaps;
    // A character holder takes its touches as one, wherever its character is shown.
    bool takesTapsAsOne = false;
};

// How each class stands once made; characters and customers by their family.
FirstFrame expectedFor(const std::string& name) {
    static const std::map<std::string, FirstFrame> named = {
        {"Kinoko", {1, false, true}},         {"KinokoGomiOchiru", {2, false, false}},
        {"Chara", {1, false, true, true}},    {"OrderChara", {1, false, true, true}},
        {"BookRankMC", {1, true, false}},     {"ComboNumMC", {1, true, false}},
        {"KinokoRankMC", {1, true, false}},   {"NewKinokoRankMC", {1, true, false}},
        {"JissekiPicture", {1, true, false}}, {"OrderCharaPicture", {1, true, false}},
    };
    if (auto it = named.find(name); it != named.end()) return it->second;
    if (name.rfind("OrderChara", 0) == 0) return {1, true, false};  // customers play their stretches
    return {1, false, false};                                       // Chara1..Chara99
}

class ContractTest : public PiecesTest {
protected:
    ContractTest() { loadEffectStandIns(); }
};

TEST_F(ContractTest, TheFamiliesAreAllThere) {
    rt::Library fresh;
    registerCharacterClasses(fresh);
    auto names = fresh.classNames();
    EXPECT_EQ(names.size(), 10u + 99u + 5u);
    for (int rank = 1; rank <= 99; ++rank)
        EXPECT_TRUE(fresh.hasClass("Chara" + std::to_string(rank))) << rank;
    for (int no = 1; no <= 5; ++no) EXPECT_TRUE(fresh.hasClass("OrderChara" + std::to_string(no))) << no;
}

TEST_F(ContractTest, EveryRegisteredClassKeepsTheContract) {
    for (const std::string& name : library->classNames()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(library->hasSymbol(name)) << "the art has a symbol for the class";
        auto clip = make<LibraryClip>(name);
        ASSERT_TRUE(clip);
        const FirstFrame want = expectedFor(name);
        EXPECT_TRUE(clip->initialFrameShown());
        EXPECT_EQ(clip->currentFrame(), want.frame);
        EXPECT_EQ(clip->isPlaying(), want.playing);
        EXPECT_EQ(clip->mouseEnabled(), want.takesTaps);
        EXPECT_EQ(clip->mouseChildren(), want.takesTaps && !want.takesTapsAsOne);
        for (const pieces::NamedChild& child : clip->namedChildren()) {
            auto found = pieces::childAtPath(*clip, child.path);
            ASSERT_TRUE(found) << child.path;
            EXPECT_TRUE(child.isRightKind(found.get())) << child.path << " is not a " << child.kind;
            if (want.takesTaps) {
                EXPECT_FALSE(found->asInteractive() && found->asInteractive()->mouseEnabled())
                    << child.path << " must not take the clip's taps";
            }
        }

        // Teardown: every clip below stops, every tap wrapper below goes, no child is left.
        auto inner = std::make_shared<rt::MovieClip>();
        clip->addChild(inner);
        inner->play();
        main->myClickManager->addEventListener(*inner, [](rt::MouseEvent&) {});
        clip->_delete();
        EXPECT_FALSE(inner->isPlaying());
        EXPECT_FALSE(main->myClickManager->hitCheck(*inner));
        EXPECT_EQ(clip->numChildren(), 0);
        EXPECT_NO_THROW(clip->_delete());
        EXPECT_EQ(clip->numChildren(), 0);
    }
}

TEST_F(ContractTest, ATornDownClipThatPlaysOnBringsNothingBack) {
    for (const char* name : {"Kinoko", "Chara", "Chara7", "OrderChara3", "KinokoGomiOchiru"}) {
        auto clip = make<LibraryClip>(name);
        onStage(clip);
        clip->_delete();
        clip->gotoAndPlay(1);
        step(40);
        EXPECT_EQ(clip->numChildren(), 0) << name;
    }
}

}  // namespace
