// The state viewer of test builds: reached from the game screen's header button, it lists
// the saved values and goes back to the game screen; release builds never reach it.
#include <gtest/gtest.h>

#include <cmath>

#include "boot_fixture.h"
#include "game/main_scene.h"
#include "game/screen_parts.h"
#include "rt/text_field.h"
#include "shell/log_scene.h"

namespace {

using boot::GameBoot;

TEST(LogSceneValues, EachKindOfKeyHasItsText) {
    using K = LogScene::Kind;
    auto list = std::make_shared<IntVector>(IntVector{0, 12, -3});
    struct Case {
        const char* what;
        Value value;
        K kind;
        const char* text;
    } cases[] = {
        {"an integer", Value(int32_t{42}), K::Int, "42"},
        {"a negative integer", Value(int32_t{-7}), K::Int, "-7"},
        {"an integer read back as text", Value("15"), K::Int, "15"},
        {"no integer", Value(), K::Int, "0"},
        {"a real", Value(12.5), K::Real, "12.5"},
        {"a large real", Value(1e21), K::Real, "1e+21"},
        {"a time stamp", Value(1798761600123.0), K::Real, "1798761600123"},
        {"a real read back as text", Value("0.25"), K::Real, "0.25"},
        {"no real", Value(), K::Real, "NaN"},
        {"a list from slot 0", Value(list), K::IntList, "0,12,-3"},
        {"no list", Value(), K::IntList, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LogScene::valueText(c.value, c.kind), c.text);
    }
    ASSERT_EQ(LogScene::keys().size(), 59u);
    EXPECT_STREQ(LogScene::keys()[0].name, "kinokoRank");
    EXPECT_STREQ(LogScene::keys()[58].name, "chudanTimeOther");
}

class StateViewer : public GameBoot {
protected:
    void onGameScreen() {
        start();
        settle();
        if (beforeGameScreen) beforeGameScreen();
        controller().toScene(sceneClass<MainScene>());
        settle();
    }
    std::function<void()> beforeGameScreen;
    void tap(const rt::DisplayObject& obj) {
        const auto b = obj.getBounds(&runtime->stage());
        const double x = b.x + b.width / 2, y = b.y + b.height / 2;
        runtime->pointerDown(x, y);
        runtime->pointerUp(x, y);
        step();
    }
    std::shared_ptr<rt::DisplayObject> appButton() {
        auto game = std::dynamic_pointer_cast<MainScene>(controller().targetScene);
        return game && game->header ? game->header->getChildByName("jisyaButton") : nullptr;
    }
};

TEST_F(StateViewer, ListsTheSavedValuesAndGoesBackToTheGameScreen) {
    testFlag = true;
    // A saved game, which the game screen loads and saves again when it is left.
    beforeGameScreen = [this] {
        auto board = std::make_shared<IntVector>(26, 0);
        for (int i = 1; i <= 25; ++i) (*board)[i] = i;
        store().data.set("loadOK", Value(int32_t{1}));
        store().data.set("kinokoRank", Value(board));
        store().data.set("money", Value(1e21));
        store().data.set("bookRank", Value(int32_t{3}));
        // Past every tutorial: a game without the opening seen would tell the story first,
        // with the heads-up display hidden.
        store().data.set("tutorialEvent", Value(int32_t{255}));
        store().flush();
    };
    onGameScreen();

    auto button = appButton();
    ASSERT_TRUE(button);
    tap(*button);
    step();
    EXPECT_EQ(controller().targetClass, sceneClass<LogScene>());
    settle();
    auto viewer = std::dynamic_pointer_cast<LogScene>(controller().targetScene);
    ASSERT_TRUE(viewer);
    ASSERT_EQ(viewer->contentList.size(), 100u);
    for (int n = 1; n <= 99; ++n) EXPECT_EQ(viewer->contentList[n]->rankText->text(), std::to_string(n));
    // The text as read: the zero-width spaces after commas only let the lines wrap there.
    auto value = [&](int row) {
        std::string text = viewer->contentList[row]->rankMaxText->text();
        for (std::size_t at; (at = text.find("\u200B")) != std::string::npos;) text.erase(at, 3);
        return text;
    };
    std::string boardText = "0";
    for (int i = 1; i <= 25; ++i) boardText += "," + std::to_string(i);
    EXPECT_EQ(value(1), boardText);
    EXPECT_EQ(value(3), "1e+21");
    EXPECT_EQ(value(5), "3");
    EXPECT_EQ(value(6), "0") << "an integer key with no value";
    EXPECT_EQ(value(58), "NaN") << "never suspended";
    EXPECT_EQ(value(60), "-") << "the rows past the keys keep the art's text";
    // The rows follow one another without a gap.
    EXPECT_EQ(viewer->contentList[2]->y() - viewer->contentList[1]->y(), viewer->contentList[1]->height());
    // The board's 26 numbers wrap: the field holds every line and its row grows around it.
    {
        auto& row = *viewer->contentList[1];
        const auto& field = *row.rankMaxText;
        EXPECT_GT(field.numLines(), 1);
        // Each line after the first starts after a comma, never inside a number.
        const auto& lines = field.lastLayout().lines;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i].firstRun, 0u);
            ASSERT_GE(lines[i].firstByte, 4u);
            EXPECT_EQ(field.text().substr(lines[i].firstByte - 4, 4), ",\u200B") << "line " << i;
        }
        EXPECT_GE(field.height(), field.textHeight());
        const rt::Rectangle text = field.getBounds(&row), panel = row.getChildByName("back")->getBounds(&row);
        EXPECT_LE(text.bottom(), panel.bottom());
        EXPECT_GT(row.height(), viewer->contentList[5]->height()) << "a one-line row keeps the art's height";
        EXPECT_EQ(viewer->contentList[5]->rankMaxText->numLines(), 1);
        for (int n = 2; n <= 99; ++n) {
            EXPECT_EQ(viewer->contentList[n]->y(),
                      std::trunc(viewer->contentList[n - 1]->y() + viewer->contentList[n - 1]->height()));
        }
    }

    auto close = viewer->mc->getChildByName("closeButton");
    ASSERT_TRUE(close);
    tap(*close);
    tap(*close);  // a second tap before the switch does nothing: the taps are gone
    settle();
    EXPECT_EQ(controller().targetClass, sceneClass<MainScene>());
    EXPECT_EQ(viewer->parent(), nullptr);
    EXPECT_TRUE(viewer->contentList.empty());
}

TEST_F(StateViewer, AReleaseBuildNeverOpensIt) {
    testFlag = false;
    onGameScreen();
    auto game = controller().targetScene;
    tap(*appButton());
    step(30);
    EXPECT_EQ(controller().targetScene, game);
    EXPECT_TRUE(sceneStarted());
}

TEST_F(StateViewer, AfterASuspensionItsHandlerStillRunsOncePerFrame) {
    testFlag = true;
    onGameScreen();
    controller().toScene(sceneClass<LogScene>());
    settle();
    const auto listeners = runtime->frameListenerCount();
    runtime->postApplicationEvent("deactivate");
    step();
    runtime->postApplicationEvent("activate");
    step(2);
    EXPECT_EQ(runtime->frameListenerCount(), listeners);
}

}  // namespace
