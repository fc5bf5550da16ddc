// The opening story on the game screen: a new game's first telling, line by line, with its
// cries; the replay from the menu with its skip; what the replay leaves of the game.
#include "story_fixture.h"

#include "data/tables.h"
#include "game/screen_parts.h"
#include "rt/text_field.h"
#include "screens/opening_pieces.h"

namespace {

using story_test::StoryScreen;

// Plays the opening story on the game screen frame by frame, once as a new game tells it and once
// as a replay. The helpers look the mushroom, bubble and answer button up from the current screen
// at each call, so they follow a switch to a new screen. The tests read the story's progress from
// `tutorialOpening`: 2 while the mushroom waits for its tap, then rising with the taps and lines,
// up to 14 where the answer button is due. The text expected in the bubble comes from the data
// table, with its line marks turned into carriage returns.
class Opening : public StoryScreen {
protected:
    std::shared_ptr<OpeningChara> talker() { return story::as<OpeningChara>(screen()->openingChara); }
    std::shared_ptr<OpeningFukidashi> bubble() {
        return story::as<OpeningFukidashi>(screen()->openingFukidashi);
    }
    std::shared_ptr<OpeningButton> answer() { return story::as<OpeningButton>(screen()->openingButton); }
    bool promptShown() { return bubble()->tapMC->visible(); }
    std::string lineOf(int n) {
        std::string line = main()._tables->getOpeningData(n, 1);
        // The 2 is the length of "Θ" in UTF-8 bytes, not in characters; replacing a single byte
        // would leave half of the mark in the text.
        for (std::size_t at; (at = line.find("Θ")) != std::string::npos;) line.replace(at, 2, "\r");
        return line;
    }
    // From the title into a new game's first screen, up to the tap on the mushroom.
    void untilTheMushroomWaits() {
        start();
        settle();
        controller().toScene(sceneClass<MainScene>());
        stepUntil([&] { return screen() && screen()->openingChara; });
        ASSERT_TRUE(talker()) << "the game screen's layout has its board layer";
        ASSERT_FALSE(curtainOpen());
        // A tap latched while the curtain still covers the desk is dropped.
        talker()->onButtonFlg = 1;
        step();
        settle();
        step(2);
        // State 2 and nothing later shows that the early tap did not start the first line.
        ASSERT_EQ(screen()->tutorialOpening, 2);
    }
};

TEST_F(Opening, ANewGameTellsEveryLineAndTheAnswerEndsIt) {
    untilTheMushroomWaits();
    auto s = screen();
    EXPECT_FALSE(s->openingSkipButton && s->openingSkipButton->parent()) << "the first telling has no skip";
    EXPECT_FALSE(s->header->visible());
    EXPECT_FALSE(s->footer->visible());

    tap(*talker());
    for (int n = 1; n <= 4; ++n) {
        ASSERT_LT(stepUntil([&] { return promptShown(); }), 400) << "line " << n;
        EXPECT_EQ(bubble()->fukidashiText->text(), lineOf(n));
        // The state is read anew for each line, so the checks rest on the step a tap makes and not
        // on absolute numbers: one up for the tap itself, one more once the next line is being
        // written.
        const int state = s->tutorialOpening;
        tap(*bubble());
        EXPECT_EQ(s->tutorialOpening, state + 1) << "the tap on the prompt moves on";
        step(3);
        tap(*bubble());  // while the next line is being written
        EXPECT_FALSE(promptShown());
        EXPECT_EQ(s->tutorialOpening, state + 2) << "a tap while writing changes nothing";
    }
    ASSERT_LT(stepUntil([&] { return s->tutorialOpening == 14; }), 400);
    EXPECT_EQ(bubble()->fukidashiText->text(), lineOf(5));
    EXPECT_NE(bubble()->textWrite->tag_start.find("SIZE=\"32\""), std::string::npos);
    EXPECT_DOUBLE_EQ(bubble()->fukidashiText->x(), -147);
    EXPECT_DOUBLE_EQ(bubble()->fukidashiText->y(), -25);
    EXPECT_FALSE(promptShown()) << "after the plea only the answer button";
    EXPECT_TRUE(answer()->visible());
    tap(*bubble());
    EXPECT_EQ(s->tutorialOpening, 14);

    step(20);
    tap(*answer());
    step();
    settle();
    auto next = screen();
    // `s` still holds the old screen, so a new one cannot turn up at the same address and pass for
    // it.
    ASSERT_NE(next, s) << "the answer switches to a new game screen";
    EXPECT_EQ(next->tutorialEvent & MainScene::TUTORIAL_OPENING, MainScene::TUTORIAL_OPENING);
    EXPECT_FALSE(next->openingChara) << "the story is not told again";
    EXPECT_EQ(store().data.get("tutorialEvent").toInt32() & 1, 1) << "saved with the game";
}

TEST_F(Opening, TheMushroomCriesEvery36FramesWhileItSpeaks) {
    untilTheMushroomWaits();
    auto s = screen();
    tap(*talker());
    ASSERT_LT(stepUntil([&] { return promptShown(); }), 400);
    tap(*bubble());  // on to line 2: the cry starts with it
    std::vector<int> cries;
    // Cries are due at 1, 1 + 36 = 37, 73 and 109, so 110 frames take in four of them and one
    // frame beyond; a fifth would come at 145.
    for (int frame = 1; frame <= 110; ++frame)
        if (stepPlays("se_openingCry")) cries.push_back(frame);
    EXPECT_EQ(cries, (std::vector<int>{1, 37, 73, 109})) << "the first as line 2 begins, then every 1.5 s";
    EXPECT_EQ(s->tutorialOpening, 7);
}

TEST_F(Opening, AReplayCanBeSkippedAndLeavesTheGameAsItWas) {
    toGame([](MySqlLite& so) {
        so.data.set("loadOK", Value(int32_t{1}));
        so.data.set("tutorialEvent", Value(int32_t{255}));
        so.data.set("money", Value(123456.0));
        so.data.set("pageNoMax", Value(int32_t{4}));
    });
    // Kept as the text the store gives after loading, so the comparison at the end does not depend
    // on how a number is written out.
    const std::string money = store().data.get("money").text();
    // The save has its tutorial bits set, so it is this flag that asks for the story again; it
    // must stand before the scene switch that builds the screen.
    main().pro->setPlayOpening(1);
    controller().toScene(sceneClass<MainScene>());
    settle();
    auto s = screen();
    ASSERT_TRUE(talker());
    ASSERT_TRUE(s->openingSkipButton && s->openingSkipButton->parent()) << "a replay has its skip";
    step(2);
    EXPECT_EQ(s->tutorialOpening, 2);

    // An order's detail panel does not stay over the story.
    auto waku = std::make_shared<rt::MovieClip>();
    s->mc->addChild(waku);
    s->orderSyousaiWaku = waku;
    // Back at state 0 the story's start runs once more, this time with a panel on the screen.
    s->tutorialOpening = 0;
    step();
    EXPECT_FALSE(s->orderSyousaiWaku);
    // The local `waku` keeps the clip alive after the screen lets go of it, so its missing parent
    // can still be checked.
    EXPECT_FALSE(waku->parent());
    step(2);

    const uint64_t button = playSeq("se_button");
    tap(*s->openingSkipButton);
    step();
    EXPECT_GT(playSeq("se_button"), button);
    // The request has to be cleared before the next screen is built, or that screen would tell the
    // story again.
    EXPECT_EQ(main().pro->getPlayOpening(), 0);
    settle();
    auto after = screen();
    ASSERT_NE(after, s);
    EXPECT_FALSE(after->openingChara);
    EXPECT_EQ(after->tutorialEvent, 255) << "no tutorial starts again";
    EXPECT_EQ(store().data.get("money").text(), money);
    EXPECT_EQ(after->pageNoMax, 4);
}

}  // namespace
