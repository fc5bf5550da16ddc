// The story's clips as the game's library makes them: every class with the children it
// relies on, the frames of the opening's pieces, and their taps.
#include <gtest/gtest.h>

#include "rt/library.h"
#include "rt/stage.h"
#include "screens/opening_pieces.h"
#include "screens/register_screens.h"
#include "shell/boot_fixture.h"

namespace {

// Boots the game and lets it settle before each test, then puts single clips on the running stage,
// so that their frames advance with the game's own steps.
class StoryClips : public boot::GameBoot {
protected:
    void SetUp() override {
        GameBoot::SetUp();
        start();
        settle();
    }
    template <class T>
    std::shared_ptr<T> staged(const std::string& name) {
        // The result is empty if the library cannot make the class as a T; nothing is staged then,
        // and the caller has to check.
        auto clip = runtime->services().library->createAs<T>(name);
        if (clip) runtime->stage().addChild(clip);
        return clip;
    }
    void tapOn(const rt::DisplayObject& obj) {
        // Bounds are taken relative to the stage because the pointer calls are given stage
        // positions; the tap goes to the middle.
        const auto b = obj.getBounds(&runtime->stage());
        runtime->pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        runtime->pointerUp(b.x + b.width / 2, b.y + b.height / 2);
        step(2);
    }
};

TEST_F(StoryClips, EveryClassIsMadeWithTheChildrenItReliesOn) {
    for (const std::string& name : screenClassNames()) {
        auto clip = runtime->services().library->createAs<LibraryClip>(name);
        ASSERT_TRUE(clip) << name;
        // Each clip class lists the children it needs by path and kind. A child that is there but
        // of the wrong kind fails as well.
        for (const auto& child : clip->namedChildren()) {
            auto found = pieces::childAtPath(*clip, child.path);
            ASSERT_TRUE(found) << name << ": " << child.path;
            EXPECT_TRUE(child.isRightKind(found.get()))
                << name << ": " << child.path << " is not a " << child.kind;
        }
    }
}

TEST_F(StoryClips, TheBubbleAndTheButtonIdleHiddenAndOpenToTheirLastFrame) {
    auto bubble = staged<OpeningFukidashi>("OpeningFukidashi");
    auto button = staged<OpeningButton>("OpeningButton");
    ASSERT_TRUE(bubble && button);
    // Both clips stay on the stage, so they are set well apart: a tap meant for one must not land
    // on the other.
    bubble->setX(320);
    bubble->setY(400);
    button->setX(320);
    button->setY(900);
    ASSERT_TRUE(bubble->textWrite);
    for (rt::MovieClip* clip :
         {static_cast<rt::MovieClip*>(bubble.get()), static_cast<rt::MovieClip*>(button.get())}) {
        step(3);
        EXPECT_EQ(clip->currentFrame(), 2);
        EXPECT_FALSE(clip->visible());
        // Showing the clip and playing from frame 3 opens it. Frame 18 is 15 frames on, so 30
        // steps leave time to see that it stops there.
        clip->setVisible(true);
        clip->gotoAndPlay(3);
        step(30);
        EXPECT_EQ(clip->currentFrame(), 18);
        EXPECT_FALSE(clip->isPlaying());
    }
    EXPECT_FALSE(bubble->tapMC->visible()) << "the prompt waits for a written line";
    EXPECT_FALSE(bubble->fukidashiText->mouseEnabled()) << "the whole bubble takes the tap";
    tapOn(*bubble);
    EXPECT_EQ(bubble->onButtonFlg, 1);
    tapOn(*button);
    EXPECT_EQ(button->onButtonFlg, 1);
}

TEST_F(StoryClips, TheMushroomLoopsEachPoseItIsGiven) {
    auto talker = staged<OpeningChara>("OpeningChara");
    ASSERT_TRUE(talker);
    struct Case {
        const char* label;
        int loopEnd;  // the frame that sends the pose back to its label
    } cases[] = {{"stay2", 40}, {"stay3", 50}, {"stay4", 80}};
    // Time for the entrance to play out; the first pose must then be looping between its label and
    // frame 30.
    step(40);
    const int stay1 = talker->frameOfLabel("stay1");
    EXPECT_GE(talker->currentFrame(), stay1) << "the entrance ends in the first pose";
    EXPECT_LT(talker->currentFrame(), 30);
    for (const auto& c : cases) {
        talker->gotoAndPlay(c.label);
        const int from = talker->frameOfLabel(c.label);
        // Long enough to show the loop: stay2 starts below frame 40, so 70 steps without a jump
        // back would carry it past the limit.
        for (int i = 0; i < 70; ++i) {
            step();
            EXPECT_GE(talker->currentFrame(), from) << c.label;
            EXPECT_LT(talker->currentFrame(), c.loopEnd) << c.label;
        }
    }
    tapOn(*talker);
    EXPECT_EQ(talker->onButtonFlg, 1);
}

}  // namespace
