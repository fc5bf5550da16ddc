// A new player's first session with the real binary, headless on virtual time, over one
// fresh storage folder: each stage is a run of the binary with its own script (launched,
// through the title, played, closed the way the window closes), a picture at its end, and
// then the save file read with plain SQL. Every run after the first is also a restart over
// the save the last one left.
//
// The pictures stay in build/e2e/whole_game/ to be looked at.
#include <string>

#include "game_run.h"

namespace {

class WholeGame : public e2e::GameRun {
protected:
    WholeGame() : GameRun("whole_game") {}
};

// The tutorial bits of tutorialEvent.
constexpr int kOpening = 1, kMerge = 2;

TEST_F(WholeGame, ANewPlayersFirstSessionStageByStage) {
    // The title, then the game screen of a new game: the opening story starts, nothing is
    // told yet, but the new game is saved.
    ASSERT_NO_FATAL_FAILURE(stage("01_new_game", "wait 20"));
    EXPECT_EQ(savedInt("ini"), 1);
    EXPECT_EQ(savedInt("tutorialEvent") & kOpening, 0) << "the story has not been told";
    EXPECT_EQ(savedInt("kinokoMaxRank"), 1);

    // The opening story: a tap on the mushroom, a tap on each line's prompt, the answer.
    std::string story = "tap 320 420\n";
    for (int i = 0; i < 6; ++i) story += "wait 90\ntap 316 612\n";
    story += "wait 60\ntap 321 835\nwait 60";
    ASSERT_NO_FATAL_FAILURE(stage("02_opening_story", story));
    EXPECT_EQ(savedInt("tutorialEvent") & kOpening, kOpening) << "the story is told once";

    // The merge tutorial: its page, three mushrooms, the third dragged onto the other two;
    // the first merge makes kind 2, and the OK of its card ends the tutorial.
    ASSERT_NO_FATAL_FAILURE(
        stage("03_merge_tutorial", "wait 160\ndrag kinoko_19 cell_13 8\nwait 300\ntap 320 830\nwait 60"));
    EXPECT_EQ(savedInt("kinokoMaxRank"), 2) << "the merge made kind 2";
    EXPECT_EQ(savedInt("tutorialEvent") & kMerge, kMerge) << "the card's OK ends the merge tutorial";
    const std::string board = saved("kinokoRank").value_or("");
    EXPECT_EQ(board, "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n2\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n")
        << "the new kind stands where the third mushroom was dropped, the other cells empty";

    // A restart over that save comes back to the same board and keeps what the player has
    // reached, and money is never less than it was.
    const auto before = everyRow();
    ASSERT_NO_FATAL_FAILURE(stage("04_restart", "wait 2"));
    const auto after = everyRow();
    for (const char* key : {"kinokoRank", "kinokoMaxRank", "tutorialEvent", "bookRank", "ini", "loadOK"}) {
        ASSERT_TRUE(before.count(key)) << key << " was never saved";
        EXPECT_EQ(after.count(key) ? after.at(key) : "(gone)", before.at(key)) << key << " after the restart";
    }
    ASSERT_TRUE(before.count("money") && after.count("money"));
    EXPECT_GE(std::stod(after.at("money")), std::stod(before.at("money")));
}

}  // namespace
