// The shared scenario harness itself: a save prepared with plain SQL is what the game
// reads, the game's own writes land in the file as the store tags them, named objects are
// tapped at their centres, and scripts run on the booted app with the binary's runner.
#include <gtest/gtest.h>

#include "common/scenario.h"
#include "game/main_scene.h"
#include "rt/movie_clip.h"
#include "screens/title_scene.h"
#include "shell/scene_class.h"

namespace {

class Harness : public scenario::AppTest {
protected:
    void onTitle() {
        start();
        settle();
        ASSERT_EQ(controller().targetClass, sceneClass<TitleScene>());
        // The start button takes taps once the title's lettering has come in.
        ASSERT_LE(stepUntil([this] {
                      auto* b = find("startButton");
                      return b && b->asInteractive()->mouseEnabled();
                  }),
                  400);
    }
};

TEST_F(Harness, APreparedSaveIsWhatTheGameReads) {
    prepareSave({
        {"ini", Value(int32_t(1))},  // a game started before: the first start sets nothing
        {"loadOK", Value(int32_t(1))},
        {"money", Value(123456789.5)},
        {"name", Value(std::string("きのこ"))},
        {"soundOff", Value(true)},
        {"orderCharaFriendPoint", Value(std::make_shared<IntVector>(IntVector{0, 8, 3}))},
        {"gone", Value::null()},
    });
    start();
    EXPECT_EQ(saved("loadOK").number(), 1);
    EXPECT_EQ(saved("money").number(), 123456789.5);
    EXPECT_EQ(saved("name").text(), "きのこ");
    EXPECT_EQ(saved("soundOff").asBool(), std::optional<bool>(true));
    auto points = saved("orderCharaFriendPoint");
    ASSERT_TRUE(points.intVector());
    EXPECT_EQ(*points.intVector(), (IntVector{0, 8, 3}));
    EXPECT_TRUE(saved("gone").isNone());

    // What the game writes is in the file as the store tags it.
    store().data.set("money", Value(42.25));
    store().data.set("hand", Value(std::make_shared<IntVector>(IntVector{4, 5})));
    store().flush();
    auto money = savedRow("money");
    ASSERT_TRUE(money);
    EXPECT_EQ(money->value, "42.25");
    EXPECT_EQ(money->type, "P");
    auto hand = savedRow("hand");
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->value, "4\n5\n");
    EXPECT_EQ(hand->type, "VI");
    EXPECT_FALSE(savedRow("never"));
    EXPECT_THROW(prepareSave({{"late", Value(1.0)}}), std::logic_error) << "the app holds the file";
}

TEST_F(Harness, TappingANamedObjectHitsItsCentre) {
    onTitle();
    rt::DisplayObject* button = find("startButton");
    ASSERT_TRUE(button);
    const rt::Point centre = centreOf("startButton");
    const rt::Rectangle bounds = button->getBounds(&stage());
    EXPECT_DOUBLE_EQ(centre.x, bounds.x + bounds.width / 2);
    EXPECT_DOUBLE_EQ(centre.y, bounds.y + bounds.height / 2);
    EXPECT_THROW(centreOf("noSuchButton"), std::runtime_error);

    tap("startButton");
    settle();
    EXPECT_EQ(controller().targetClass, sceneClass<MainScene>());
}

TEST_F(Harness, ScriptsRunOnTheBootedAppWithTheBinarysRunner) {
    onTitle();
    EXPECT_EQ(runScript("wait 2\ntap nowhere\n"), "line 2: no \"nowhere\" on the stage");
    EXPECT_EQ(controller().targetClass, sceneClass<TitleScene>());
    EXPECT_EQ(runScript("tap startButton\nwait 100\n"), "");
    EXPECT_EQ(controller().targetClass, sceneClass<MainScene>());
}

TEST_F(Harness, TimeAwayComesAfterTheSuspensionsStamp) {
    onTitle();
    tap("startButton");
    settle();
    const double before = runtime->clock().wallMs();
    suspend();
    EXPECT_EQ(main().chudanFlg, 1) << "heard before suspend() returns";
    EXPECT_EQ(saved("lastAppData").number(), std::floor(before / 1000));
    away(900 * 1000);
    resume();
    EXPECT_EQ(main().chudanFlg, 0);
    EXPECT_EQ(controller().targetClass, sceneClass<TitleScene>()) << "fifteen minutes away";
}

}  // namespace
