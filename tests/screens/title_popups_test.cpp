// The title's two popups: the chat-friend invitation and the share popup, opened by their
// buttons at the title's popup marker, answered by the title's frame loop and freed after
// their closing.
#include <gtest/gtest.h>

#include "rt/bitmap.h"
#include "rt/text_field.h"
#include "screens/share_pop.h"
#include "screens/story_popups.h"
#include "screens/title_scene.h"
#include "shell/boot_fixture.h"
#include "sound/my_sound.h"
#include "sound/my_sound_manager.h"
#include "sound/sound_master.h"

namespace {

class TitlePopups : public boot::GameBoot {
protected:
    void SetUp() override {
        GameBoot::SetUp();
        start();
        settle();
        // The tests work on the title scene itself, so SetUp fails if the settled game shows
        // another scene.
        title = std::dynamic_pointer_cast<TitleScene>(controller().targetScene);
        ASSERT_TRUE(title);
    }
    void tap(const rt::DisplayObject& obj) {
        const auto b = obj.getBounds(&runtime->stage());
        runtime->pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        runtime->pointerUp(b.x + b.width / 2, b.y + b.height / 2);
        step();
    }
    // A number that rises when the sound is played. Tests read it before a tap and expect a higher
    // one after; at() throws for a name that is not registered.
    uint64_t playSeq(const char* name) { return main().soundMaster->sm->mySoundSEArr.at(name)->playSeq; }
    template <class P>
    rt::DisplayObject& button(P& popup, const char* name) {
        auto child = popup.pop->getChildByName(name);
        EXPECT_TRUE(child) << name;
        return *child;
    }
    // The popup stands below the marker, above what was there before it.
    template <class P>
    void expectAtMarker(const std::shared_ptr<P>& popup) {
        ASSERT_TRUE(popup);
        auto* layer = title->layerPopDummy->parent();
        ASSERT_EQ(popup->parent(), layer);
        // The popup sits directly under the marker in the drawing order: with the marker at index
        // 5 it must be at 4, so nothing lies between them.
        EXPECT_EQ(layer->getChildIndex(*popup) + 1, layer->getChildIndex(*title->layerPopDummy));
    }

    std::shared_ptr<TitleScene> title;
};

TEST_F(TitlePopups, TheFriendInvitationOpensOnceAnswersAndGoes) {
    tap(*title->friendButton);
    // The tap has already run one step; this one gives the title's frame loop time to answer the
    // press.
    step();
    // The test keeps its own pointer, so the popup can still be looked at after the title has let
    // go of it.
    auto pop = title->linePop;
    expectAtMarker(pop);
    EXPECT_EQ(pop->stat, 1);
    // Set by hand instead of by a tap, so the request reaches the title's loop even with the popup
    // standing over the title.
    title->onButtonFlg = TitleScene::BUTTON_FRIEND;  // a second press while it stands
    step();
    EXPECT_EQ(title->linePop, pop) << "the open invitation stays the only one";

    step(20);  // the open pose
    tap(button(*pop, "friendButton"));
    step();
    ASSERT_EQ(platform.browser->opened().size(), 1u);
    EXPECT_NE(platform.browser->opened()[0].find("/qv-friend?"), std::string::npos);
    EXPECT_EQ(title->linePop, pop) << "the invitation stays open over the friend page";

    const uint64_t closeSound = playSeq("se_closeButton");
    tap(button(*pop, "closeButton"));
    step();
    EXPECT_GT(playSeq("se_closeButton"), closeSound);
    // The closing takes several frames. The wait gives up after 40 steps, so the check that
    // follows is what fails if the popup never goes.
    stepUntil([&] { return !title->linePop; }, 40);
    EXPECT_FALSE(title->linePop);
    // The title dropping its pointer is not enough: the clip must also have left the display list,
    // or it would stay on screen.
    EXPECT_FALSE(pop->parent()) << "taken off the title once its closing ended";
}

TEST_F(TitlePopups, TheShareShowsTheGamesOwnLineAndStaysOpenForAnotherShare) {
    tap(*title->shareButton);
    step();
    auto pop = title->sharePop;
    expectAtMarker(pop);
    // Built from the running game's own values, so the test does not depend on a particular name
    // or domain.
    const std::string expected = main().appName + "\r" + "アプリ→" + main().domain + "/" +
                                 main().push_app_id + "\n" + "#" + main().appName;
    EXPECT_EQ(pop->str, expected) << "the first break a CR, the second an LF";
    auto field = pop->pop->getChildByNameAs<rt::TextField>("shareText");
    ASSERT_TRUE(field);
    // The field reads every line break back as CR, so the LF of pop->str appears here as a second
    // CR.
    EXPECT_EQ(field->text(), main().appName + "\rアプリ→" + main().domain + "/" + main().push_app_id + "\r#" +
                                 main().appName);
    ASSERT_TRUE(pop->photoBitmapData);
    EXPECT_EQ(pop->photoBitmapData->width(), 200);
    EXPECT_EQ(pop->photoBitmapData->height(), 200);

    step(20);
    for (const char* name : {"twitterButton", "lineButton", "shareButton"}) {
        // Read again for each button, so that every tap has to play the sound itself.
        const uint64_t sound = playSeq("se_button");
        tap(button(*pop, name));
        step();
        EXPECT_GT(playSeq("se_button"), sound) << name;
        EXPECT_EQ(title->sharePop, pop) << name << ": the popup stays for another share";
        // The state is 1 as it was after opening, so the next button can be tapped without
        // waiting.
        EXPECT_EQ(pop->stat, 1);
    }
    tap(button(*pop, "closeButton"));
    stepUntil([&] { return !title->sharePop; }, 40);
    EXPECT_FALSE(title->sharePop);
}

}  // namespace
