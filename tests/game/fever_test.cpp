// The fever: its length, its bonus and records at the end of its running state, and a whole
// fever from the button to its paid result.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "pieces/fever_effects.h"
#include "pieces/hud_controls.h"
#include "popups/fever_popups.h"
#include "popups/panel_parts.h"
#include "popups/popup_host.h"
#include "progress_fixture.h"

namespace {

using progress_test::ProgressGame;

class Fever : public ProgressGame {};

TEST_F(Fever, LengthGrowsWithTheDeskRankUpToAMinute) {
    for (auto [rank, seconds] : {std::pair{1, 30}, {3, 40}, {4, 45}, {7, 60}, {24, 60}}) {
        game().bookRank = rank;
        EXPECT_EQ(game().feverLength(), seconds) << "desk rank " << rank;
    }
}

// The end of the running state: the bonus (six seconds of output per piece merged or
// spawned, added to one still owed) and the records (only a count above the best marks).
TEST_F(Fever, TheEndPaysSixSecondsOfOutputPerPieceAndMarksOnlyBeatenRecords) {
    struct Case {
        int merged, spawned;
        double boardOutput, owed;
        int best, combo;
        double bonus;
        int mergeMark, bestAfter;
    } cases[] = {
        {40, 80, 1000, 0, 40, 0, 720000, 0, 40},  // a count equal to its record sets no mark
        {41, 80, 1000, 0, 40, 0, 726000, 1, 41},
        {10, 20, 3, 0, 0, 0, 540, 1, 10},
        {0, 0, 1000, 0, 0, 0, 0, 0, 0},
        {40, 80, 1000, 500, 99, 0, 720500, 0, 99},  // an unpaid bonus is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.merged << "+" << c.spawned << " owed " << c.owed);
        MainScene& g = game();
        g.feverEvent = 5;
        g.feverTime = 0;
        g.feverKinokoMergeNum = c.merged;
        g.feverKinokoSyutsugenNum = c.spawned;
        g.feverComboNum = c.combo;
        g.feverKinokoMergeMax = c.best;
        g.feverKinokoMergeNew = 0;
        g.boardOutput = c.boardOutput;
        g.feverBonus = c.owed;
        g.loopFever();
        EXPECT_EQ(g.feverEvent, 6);
        EXPECT_DOUBLE_EQ(g.feverBonus, c.bonus);
        EXPECT_EQ(g.feverKinokoMergeNew, c.mergeMark);
        EXPECT_EQ(g.feverKinokoMergeMax, c.bestAfter);
        EXPECT_EQ(g.feverInterval, MainScene::FEVER_INTERVAL_MAX);
    }
}

TEST_F(Fever, FromTheButtonToItsPaidResult) {
    MainScene& g = game();
    g.kinokoMaxRank = 3;
    g.bookRank = 1;
    g.feverInterval = 0;
    g.money = 100;
    g.feverButtonAction();
    EXPECT_EQ(g.feverEvent, 1);
    EXPECT_EQ(g.feverTime, 30);
    EXPECT_EQ(g.feverNumJisseki, 1);

    // The entrance, then thirty seconds of play counting down.
    EXPECT_LE(stepUntil([&] { return g.feverEvent == 5; }, 400), 400);
    g.feverKinokoMergeNum = 4;
    EXPECT_LE(stepUntil([&] { return g.feverEvent >= 6; }, 24 * 40), 24 * 40);
    // Pieces spawned at every half-second tick; the bonus is six seconds of the board's
    // output for each piece merged or spawned.
    EXPECT_GT(g.feverKinokoSyutsugenNum, 0);
    EXPECT_GT(g.boardOutput, 0);
    EXPECT_DOUBLE_EQ(g.feverBonus, (g.feverKinokoMergeNum + g.feverKinokoSyutsugenNum) * g.boardOutput * 60 / 10);
    EXPECT_LE(stepUntil([&] { return g.feverResult != nullptr; }, 600), 600);
    const double bonus = g.feverBonus;
    EXPECT_EQ(g.feverEvent, 8);
    // The cool-down has begun while the fever closed.
    EXPECT_LE(g.feverInterval, MainScene::FEVER_INTERVAL_MAX);
    EXPECT_GT(g.feverInterval, MainScene::FEVER_INTERVAL_MAX - 10);

    // Its OK shows 72 frames into the open pose, and pays.
    auto card = popups::as<FeverResult>(g.feverResult);
    ASSERT_TRUE(card);
    EXPECT_LE(stepUntil([&] { return card->ok() && card->ok()->currentFrame() >= 3; }, 200), 200);
    step(12);
    const double before = g.money;
    tapOn(*popups::findChild(*card, "okButton"));
    EXPECT_DOUBLE_EQ(g.money, before + bonus);
    EXPECT_EQ(g.feverBonus, 0);
    EXPECT_LE(stepUntil([&] { return g.feverEvent == 0; }, 100), 100);
    EXPECT_FALSE(g.feverResult);
    if (g.feverButton) {
        EXPECT_TRUE(g.feverCoolDownShown());
    }
}

TEST_F(Fever, APaidVideoStartsTheFeverAndItsFlagLetsGoWithThePopup) {
    MainScene& g = game();
    g.kinokoMaxRank = 3;
    g.feverInterval = 3000;
    g.feverCoolDownLook();
    popups::openAs<FeverDougaPop>(g.feverDougaPop, g, *g.layerPopDummy);
    step(20);
    g.setRewardFever();
    EXPECT_EQ(g.getRewardFever, 1);
    EXPECT_EQ(g.feverInterval, 0);
    EXPECT_EQ(g.feverEvent, 1);
    EXPECT_EQ(g.dougaJisseki, 1);
    // The popup closes; once it is freed the flag no longer holds later idle bonuses back.
    EXPECT_LE(stepUntil([&] { return !g.feverDougaPop; }, 100), 100);
    step();
    EXPECT_EQ(g.getRewardFever, 0);
}

// The fever button shows one face at a time: the word while a fever is ready, the count
// and its caption while the cool-down runs. Booted from saves, where no earlier look was
// set, and through the second that ends the cool-down.
class FeverButtonFace : public scenario::AppTest {
protected:
    std::shared_ptr<MainScene> boot(int32_t feverInterval) {
        prepareSave({{"ini", Value(1)},
                     {"loadOK", Value(1)},
                     {"tutorialEvent", Value(255)},
                     {"kinokoMaxRank", Value(6)},
                     {"pageNoMax", Value(6)},
                     {"feverInterval", Value(feverInterval)}});
        start();
        settle();
        controller().toScene(sceneClass<MainScene>());
        settle();
        return std::dynamic_pointer_cast<MainScene>(controller().targetScene);
    }
    // What the button shows: "word", "count", both, or nothing.
    static std::string face(const FeverButton& b) {
        const bool word = b.fever && b.fever->visible() && b.hikari && b.hikari->visible();
        const bool count = b.feverIntervalText && b.feverIntervalText->visible() && b.nokoriText &&
                           b.nokoriText->visible();
        const bool anyWord = (b.fever && b.fever->visible()) || (b.hikari && b.hikari->visible());
        const bool anyCount = (b.feverIntervalText && b.feverIntervalText->visible()) ||
                              (b.nokoriText && b.nokoriText->visible());
        if (anyWord && anyCount) return "both";
        if (word && !anyCount) return "word";
        if (count && !anyWord) return "count";
        return "part";
    }
};

TEST_F(FeverButtonFace, EachStateShowsOnlyItsOwnFace) {
    for (auto [interval, want, text] : {std::tuple{1200, "count", "20:00"}, {0, "word", ""}}) {
        SCOPED_TRACE(interval);
        auto g = boot(interval);
        ASSERT_TRUE(g && g->feverButton);
        EXPECT_EQ(face(*g->feverButton), want);
        if (*text) {
            EXPECT_EQ(g->feverButton->feverIntervalText->text(), text);
        }
        step(30);
        EXPECT_EQ(face(*g->feverButton), want) << "a second later";
        stop();
    }
}

TEST_F(FeverButtonFace, TheLastSecondOfTheCoolDownTurnsTheCountIntoTheWord) {
    auto g = boot(2);
    ASSERT_TRUE(g && g->feverButton);
    EXPECT_EQ(face(*g->feverButton), "count");
    g->feverTimerStep();
    EXPECT_EQ(face(*g->feverButton), "count");
    g->feverTimerStep();
    EXPECT_EQ(face(*g->feverButton), "word");
    step(60);
    EXPECT_EQ(face(*g->feverButton), "word") << "while its word bounces";
}

}  // namespace
