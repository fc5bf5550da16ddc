// The progress popups with the real binary, headless on virtual time: the fever from its
// button to its paid result, a kind bought through the chooser, the sprayer window rubbed,
// the picture book paged, the idle bonus after two hours away and, from a save one kind
// short of the last, the last kind bought and the ending. Each run starts from a save that
// a first short stage made and plain SQL then prepared (tutorials done, money, kinds, a
// board), and reads the save after each stage.
//
// The pictures stay in build/e2e/popups_<run>/ to be looked at.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game_run.h"

namespace {

namespace fs = std::filesystem;

std::string runName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("popups_") + (info ? info->name() : "run");
}

// The board's 26 stored ranks (slot 0 unused, then cell n = (row - 1) * 5 + column).
std::string board(const std::map<int, int>& cells) {
    std::string out;
    for (int n = 0; n <= 25; ++n) out += std::to_string(cells.count(n) ? cells.at(n) : 0) + "\n";
    return out;
}

// The rows of the three middle lines of the board (the cells open at desk rank 1), full:
// kinds 3 to 10, then 3 to 9, nothing two of a kind side by side in a row.
std::map<int, int> fullMiddle() {
    std::map<int, int> cells;
    int rank = 3;
    for (int n = 6; n <= 20; ++n) {
        cells[n] = rank;
        rank = rank == 10 ? 3 : rank + 1;
    }
    return cells;
}

// A kind's output a second: 3 to the power of (kind - 1).
double output(const std::map<int, int>& cells) {
    double sum = 0;
    for (const auto& [cell, rank] : cells) sum += std::pow(3.0, rank - 1);
    return sum;
}

std::vector<int> listOf(const std::string& text) {
    std::vector<int> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(std::stoi(line));
    return out;
}

class PopupRuns : public e2e::GameRun {
protected:
    PopupRuns() : GameRun(runName()) {}

    // The save of a new game after its first frames, then made a player's well into the
    // game: every tutorial done, so none interrupts, and kinds 1 to 10 bought.
    void newPlayer(const std::map<std::string, std::string>& rows) {
        ASSERT_NO_FATAL_FAILURE(stage("00_new_game", "wait 2"));
        std::map<std::string, std::string> all = {{"tutorialEvent", "255"}, {"kinokoMaxRank", "10"},
                                                  {"pageNoMax", "10"},       {"pageNo", "10"},
                                                  {"money", "1000000"},      {"kinokoRank", board({})}};
        for (const auto& [key, value] : rows) all[key] = value;
        ASSERT_NO_FATAL_FAILURE(setSaved(all));
        ASSERT_NO_FATAL_FAILURE(backNow());
    }

    // The player left a moment ago: the departure stamps are now, so the next stage comes
    // back from no time away whatever time has passed between the runs.
    void backNow() const {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
        setSaved({{"chudanTimeMoney", std::to_string(ms)},
                  {"chudanTimeOther", std::to_string(ms)},
                  {"lastAppData", std::to_string(ms / 1000)}});
    }

    // The kept save put back, its player just back.
    void restoreSave() const {
        GameRun::restoreSave();
        backNow();
    }
};

// The fever button starts a fever of 30 s at desk rank 1; it runs, its result card opens
// with the bonus, and the card's OK adds the bonus to the money. Play stands still while
// the card is up, so the money at the card is the money before the OK: the run that stops
// at the card and the run that takes the OK start alike and go alike (virtual time, one
// seed), and the second one's money is the first one's plus the bonus.
TEST_F(PopupRuns, AFeverFromItsButtonRunsToItsResultCardAndPays) {
    const std::map<int, int> cells = {{7, 3}, {8, 4}, {12, 5}, {13, 6}, {17, 7}};
    ASSERT_NO_FATAL_FAILURE(newPlayer({{"kinokoRank", board(cells)}}));
    keepSave();

    const std::string fever = "tap feverButton\nwait 400\n" + picture("01_fever_running") + "wait 600\n";
    ASSERT_NO_FATAL_FAILURE(stage("02_fever_result_card", fever));
    const double bonus = savedNumber("feverBonus");
    const double moneyAtTheCard = savedNumber("money");
    const int spawned = savedInt("feverKinokoSyutsugenNum");
    const int merged = savedInt("feverKinokoMergeNum");
    EXPECT_GT(spawned, 0) << "pieces spawn during the fever";
    EXPECT_EQ(savedInt("feverNumJisseki"), 1);
    EXPECT_GT(savedInt("feverInterval"), 3500) << "the cool-down starts when the fever ends";
    // The bonus is the pieces merged and spawned times a tenth of a minute of the output of
    // the board as the fever left it (play stands still under the card).
    const std::vector<int> ranks = listOf(saved("kinokoRank").value_or(""));
    std::map<int, int> after;
    for (std::size_t n = 1; n < ranks.size(); ++n)
        if (ranks[n] > 0) after[static_cast<int>(n)] = ranks[n];
    EXPECT_GT(after.size(), cells.size());
    EXPECT_DOUBLE_EQ(bonus, (merged + spawned) * output(after) * 60 / 10) << "unpaid while the card is up";

    ASSERT_NO_FATAL_FAILURE(restoreSave());
    ASSERT_NO_FATAL_FAILURE(stage("03_fever_paid", fever + "tap matome.ok\nwait 3"));
    EXPECT_DOUBLE_EQ(savedNumber("money"), moneyAtTheCard + bonus) << "the OK pays the bonus once";
    EXPECT_EQ(savedNumber("feverBonus"), 0);
}

// With 3000 s of cool-down left the skip button is offered; its popup's video cannot play on
// the desktop: the no-video notice opens, no fever starts and the cool-down runs on.
TEST_F(PopupRuns, TheFeverSkipVideoWithNoVideoStartsNothing) {
    ASSERT_NO_FATAL_FAILURE(newPlayer({{"kinokoRank", board({{7, 3}, {8, 4}})}, {"feverInterval", "3000"}}));
    ASSERT_NO_FATAL_FAILURE(stage("03_no_video", "tap feverDougaButton\nwait 30\n" + picture("01_fever_video_popup") +
                                                   "tap pop.dougaButton\nwait 30\n" + picture("02_no_video_notice") +
                                                   "tap 320 672\nwait 30"));
    EXPECT_EQ(savedInt("feverNumJisseki"), 0) << "no fever started";
    EXPECT_EQ(savedInt("dougaJisseki"), 0);
    EXPECT_LT(savedInt("feverInterval"), 3000);
    EXPECT_GT(savedInt("feverInterval"), 2970) << "the cool-down ran on by the seconds played";
}

// A fever left for 299 s goes on when the game comes back; one left for 300 s is lost and
// its cool-down starts, already 300 s short (less than 15 minutes: no title between).
TEST_F(PopupRuns, AFeverLeftFor299SecondsGoesOnAndFor300IsLost) {
    ASSERT_NO_FATAL_FAILURE(newPlayer({{"kinokoRank", board({{7, 3}, {8, 4}, {12, 5}})}}));
    keepSave();
    constexpr int coolDown = 3599;
    for (const int away : {299, 300}) {
        SCOPED_TRACE(away);
        ASSERT_NO_FATAL_FAILURE(restoreSave());
        const std::string name = "0" + std::to_string(away - 298) + "_away_" + std::to_string(away) + "_s";
        ASSERT_NO_FATAL_FAILURE(stage(name, "tap feverButton\nwait 200\nsuspend\naway " + std::to_string(away * 1000) +
                                              "\nresume\nwait 100"));
        if (away < 300) {
            EXPECT_GT(savedInt("feverTime"), 0) << "the fever goes on";
            EXPECT_EQ(savedInt("feverInterval"), 0);
        } else {
            EXPECT_EQ(savedInt("feverTime"), 0) << "the fever is lost";
            EXPECT_LE(savedInt("feverInterval"), coolDown - away);
            EXPECT_GT(savedInt("feverInterval"), coolDown - away - 10) << "only the seconds played since";
        }
    }
}

// Two pieces of kind 10 and a third dragged onto them during the fever make kind 11, a new
// best: its card comes first and holds everything, the merge is counted once the card is
// closed, the fever runs on, and the result card counts the three merged with their mark.
TEST_F(PopupRuns, ANewKindMadeDuringAFeverHasItsCardFirstAndItsMergeCounts) {
    ASSERT_NO_FATAL_FAILURE(newPlayer({{"kinokoRank", board({{7, 10}, {8, 10}, {12, 10}})}}));
    const std::string play = "tap feverButton\nwait 150\ndrag kinoko_12 cell_13 8\nwait 300\n" +
                             picture("01_new_kind_card_in_the_fever") + "tap matome.ok\nwait 900\n";
    ASSERT_NO_FATAL_FAILURE(stage("02_fever_result_with_the_merge", play));
    EXPECT_EQ(savedInt("kinokoMaxRank"), 11);
    EXPECT_EQ(savedInt("feverKinokoMergeNum"), 3) << "the three merged count when the card has closed";
    EXPECT_EQ(savedInt("feverKinokoMergeMax"), 3) << "a new record";
    EXPECT_GT(savedNumber("feverBonus"), 0) << "the result card is up, its bonus not yet paid";
}

// Kind 11 has been made on the board; the chooser's OK asks, yes buys it at its price
// (29,250,000,000) and the done popup shows it; the chooser then spawns up to it.
TEST_F(PopupRuns, AKindBoughtThroughTheChooser) {
    ASSERT_NO_FATAL_FAILURE(newPlayer({{"kinokoMaxRank", "11"}, {"money", "100000000000"}}));
    const std::string play = "tap kinokoSyutsugenButton\nwait 30\n" + picture("01_chooser") +
                             "tap pop.okButton\nwait 30\n" + picture("02_confirmation") +
                             "tap pop.yesButton\nwait 100\n" + picture("03_unlocked") +
                             // The done popup's OK, then the chooser's close.
                             "tap okButton.art.okButton\nwait 30\n" + picture("04_chooser_after") +
                             "tap pop.closeButton\nwait 30";
    ASSERT_NO_FATAL_FAILURE(stage("05_kind_bought", play));
    // The board is empty: no income, the money is down by the price alone.
    EXPECT_DOUBLE_EQ(savedNumber("money"), 100000000000.0 - 29250000000.0);
    EXPECT_EQ(savedInt("pageNoMax"), 11);
    EXPECT_EQ(savedInt("pageNo"), 11) << "the chooser stood on the new top level when it closed";
}

// The sprayer is empty and refilling, 50 s to go. The window opens from the balloon; one
// stroke over each row of droplets takes them, 2 s each, the wait is over, the jar flies
// and the sprayer is full again. The same stage without a stroke leaves it refilling: the
// time the stage plays is shorter than the wait.
TEST_F(PopupRuns, TheSprayerWindowRubbedForDroplets) {
    ASSERT_NO_FATAL_FAILURE(stage("00_new_game", "wait 2"));
    const int full = savedInt("kirifuki");
    ASSERT_GT(full, 0);
    ASSERT_NO_FATAL_FAILURE(setSaved({{"tutorialEvent", "255"},
                                      {"kinokoMaxRank", "10"},
                                      {"kirifuki", "0"},
                                      {"kirifukiKaifukuTime", "850"},
                                      {"kinokoRank", board({})}}));
    ASSERT_NO_FATAL_FAILURE(backNow());
    keepSave();

    const std::string open = "tap footer.kirifukiFukidashi\nwait 120\n";
    const std::string rest = "wait 20\nwait 150";
    ASSERT_NO_FATAL_FAILURE(stage("01_window_left_alone", open + "wait 60\n" + rest));
    EXPECT_EQ(savedInt("kirifuki"), 0) << "still refilling without droplets";
    EXPECT_EQ(savedInt("suitekiKaisyuuJisseki"), 0);

    ASSERT_NO_FATAL_FAILURE(restoreSave());
    const std::string rub = "drag suiteki1 suiteki7 12\ndrag suiteki8 suiteki13 12\n" + picture("02_window_rubbed") +
                            "drag suiteki14 suiteki20 12\ndrag suiteki21 suiteki26 12\ndrag suiteki27 suiteki33 12\n";
    ASSERT_NO_FATAL_FAILURE(stage("03_sprayer_refilled", open + picture("02_window_open") + rub + rest));
    EXPECT_EQ(savedInt("kirifuki"), full) << "the droplets ended the wait and the jar filled the sprayer";
    EXPECT_EQ(savedInt("kirifukiKaifukuTime"), 0);
    EXPECT_GE(savedInt("suitekiKaisyuuJisseki"), 10) << "each droplet that arrived counts";
}

// The quick recovery from the window: with tickets it spends one, the wait is over at once
// and the one jar fills the sprayer, no video counted; without a ticket it offers a video,
// which the desktop cannot play: the no-video notice opens and the wait goes on.
TEST_F(PopupRuns, TheQuickRecoveryTakesATicketOrTellsThereIsNoVideo) {
    ASSERT_NO_FATAL_FAILURE(stage("00_new_game", "wait 2"));
    const int full = savedInt("kirifuki");
    ASSERT_NO_FATAL_FAILURE(setSaved({{"tutorialEvent", "255"},
                                      {"kinokoMaxRank", "10"},
                                      {"kirifuki", "0"},
                                      {"kirifukiKaifukuTime", "0"},
                                      {"kirifukiTicket", "3"},
                                      {"kinokoRank", board({})}}));
    ASSERT_NO_FATAL_FAILURE(backNow());
    keepSave();

    const std::string quick = "tap footer.kirifukiFukidashi\nwait 120\ntap art.dougaButton\nwait 30\n";
    ASSERT_NO_FATAL_FAILURE(stage("02_ticket_spent", quick + picture("01_quick_recovery_with_tickets") +
                                                         "tap pop.dougaButton\nwait 160"));
    EXPECT_EQ(savedInt("kirifukiTicket"), 2);
    EXPECT_EQ(savedInt("kirifuki"), full);
    EXPECT_EQ(savedInt("dougaJisseki"), 0) << "a ticket is not a video";

    ASSERT_NO_FATAL_FAILURE(restoreSave());
    ASSERT_NO_FATAL_FAILURE(setSaved({{"kirifukiTicket", "0"}}));
    ASSERT_NO_FATAL_FAILURE(stage("04_no_video", quick + picture("03_quick_recovery_by_video") +
                                                     "tap pop.dougaButton\nwait 30"));
    EXPECT_EQ(savedInt("kirifuki"), 0) << "nothing granted without a video";
    EXPECT_EQ(savedInt("dougaJisseki"), 0);
    EXPECT_LT(savedInt("kirifukiKaifukuTime"), 900) << "the wait goes on";
}

// The book of a player who has made kinds 1 to 11: two pages, paged on and back, an entry
// opened on the second page, and the book's badge gone once it has been opened.
TEST_F(PopupRuns, ThePictureBookOpenedAndPaged) {
    ASSERT_NO_FATAL_FAILURE(newPlayer({{"kinokoMaxRank", "11"}, {"zukanBikkuriVisibleFlg", "1"}}));
    const std::string play = "tap zukanButton\nwait 40\n" + picture("01_book_page_1") +
                             "tap pop.nextButton\nwait 20\n" + picture("02_book_page_2") +
                             "tap zukan2\nwait 30\n" + picture("03_kind_11") +
                             "tap pop.closeButton\nwait 30\ntap pop.prevButton\nwait 20\n" +
                             picture("04_book_back_to_page_1") + "tap pop.closeButton\nwait 30";
    ASSERT_NO_FATAL_FAILURE(stage("05_book_closed", play));
    EXPECT_EQ(savedInt("zukanBikkuriVisibleFlg"), 0) << "the badge goes once the book is opened";
}

// Two goals reached and not yet looked at: the board opens from the footer with their
// marks, the first one chosen shows its picture and text and is seen from then on; the
// other keeps its mark.
TEST_F(PopupRuns, TheGoalsBoardOpenedAndAGoalChosen) {
    std::string flags = "0\n";
    for (int no = 1; no <= 48; ++no) flags += (no == 3 || no == 11 ? "1" : "0") + std::string("\n");
    ASSERT_NO_FATAL_FAILURE(newPlayer({{"jissekiFlg", flags}}));
    const std::string play = "tap footer.mokuhyouButton\nwait 30\n" + picture("01_board") +
                             "tap pop.jissekiMC3\nwait 20\n" + picture("02_goal_chosen") +
                             "tap pop.closeButton\nwait 30";
    ASSERT_NO_FATAL_FAILURE(stage("03_board_closed", play));
    const std::vector<int> seen = listOf(saved("jissekiFlg").value_or(""));
    ASSERT_EQ(seen.size(), 49u);
    EXPECT_EQ(seen[3], 2) << "the goal chosen is seen";
    EXPECT_EQ(seen[11], 1) << "the other waits to be looked at";
}

// Two hours away send the game back to the title (15 minutes or more); its start brings
// the idle bonus, which pays on taking it (a video that cannot play changes nothing), and
// only once: a restart after pays nothing more.
TEST_F(PopupRuns, TwoHoursAwayBringTheIdleBonusAndTakingItPays) {
    const std::map<int, int> cells = fullMiddle();
    ASSERT_NO_FATAL_FAILURE(newPlayer({{"kinokoRank", board(cells)}}));
    const double before = savedNumber("money");
    const double perSecond = output(cells);

    // The doubling video first: the desktop has none, the no-video notice opens over the
    // popup and its close (the notice's own button, at 320 672) leaves the popup as it was.
    const std::string play = "wait 24\nsuspend\naway 7200000\nresume\nwait 120\n" + picture("01_back_at_the_title") +
                             "tap startButton\nwait 100\n" + picture("02_idle_bonus") +
                             "tap pop.dougaButton\nwait 30\n" + picture("03_no_video") + "tap 320 672\nwait 30\n" +
                             picture("04_idle_bonus_again") + "tap pop.closeButton\nwait 20";
    ASSERT_NO_FATAL_FAILURE(stage("05_idle_bonus_taken", play));
    const double gain = savedNumber("money") - before;
    // The first hour away pays the full output, the second less: more than an hour's worth
    // and less than two hours' (the stage itself plays under half a minute).
    EXPECT_GT(gain, perSecond * 3600) << "the bonus was paid";
    EXPECT_LT(gain, perSecond * (7200 + 30)) << "no more than two hours at the full output, not doubled";
    EXPECT_EQ(savedInt("dougaJisseki"), 0) << "no video was watched";
    EXPECT_EQ(saved("kinokoRank").value_or(""), board(cells)) << "a full board gets no pieces while away";

    const double taken = savedNumber("money");
    ASSERT_NO_FATAL_FAILURE(backNow());
    ASSERT_NO_FATAL_FAILURE(stage("06_restart", "wait 24"));
    EXPECT_LT(savedNumber("money") - taken, perSecond * 30) << "the bonus is paid once";
}

// The clock was set back an hour since the player left: the departure lies in the future.
// That counts as no time away: no idle bonus, no money taken, the sprayer's wait and the
// fever's cool-down neither run back nor jump.
TEST_F(PopupRuns, AClockSetBackAnHourCountsAsNoTimeAway) {
    const std::map<int, int> cells = fullMiddle();
    ASSERT_NO_FATAL_FAILURE(newPlayer({{"kinokoRank", board(cells)},
                                       {"kirifuki", "0"},
                                       {"kirifukiKaifukuTime", "600"},
                                       {"feverInterval", "1000"}}));
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() + 3600 * 1000;
    ASSERT_NO_FATAL_FAILURE(setSaved({{"chudanTimeMoney", std::to_string(ms)},
                                      {"chudanTimeOther", std::to_string(ms)},
                                      {"lastAppData", std::to_string(ms / 1000)}}));
    const double before = savedNumber("money");
    const double perSecond = output(cells);

    ASSERT_NO_FATAL_FAILURE(stage("01_clock_set_back", "wait 24"));
    const double gain = savedNumber("money") - before;
    EXPECT_GE(gain, 0) << "no money taken";
    EXPECT_LT(gain, perSecond * 30) << "no idle bonus: only the seconds played pay";
    const int refill = savedInt("kirifukiKaifukuTime");
    EXPECT_GE(refill, 600);
    EXPECT_LT(refill, 630) << "the sprayer's wait moved only by the seconds played";
    const int coolDown = savedInt("feverInterval");
    EXPECT_LE(coolDown, 1000);
    EXPECT_GT(coolDown, 970) << "the cool-down moved only by the seconds played";
}

// A save one kind short of the last: kind 99 made, 98 bought, money for the last price
// (3.41169e72). The chooser buys it, the done popup's OK plays the ending card, and the save
// keeps the 99th kind and the goal for every kind bought, which the goals board then shows.
TEST_F(PopupRuns, TheLastKindBoughtPlaysTheEnding) {
    ASSERT_NO_FATAL_FAILURE(
        newPlayer({{"kinokoMaxRank", "99"}, {"pageNoMax", "98"}, {"pageNo", "98"}, {"money", "4e72"}}));
    const std::string play = "tap kinokoSyutsugenButton\nwait 30\n" + picture("01_chooser_at_98") +
                             "tap pop.okButton\nwait 30\ntap pop.yesButton\nwait 100\n" + picture("02_kind_99") +
                             "tap okButton.art.okButton\nwait 150\n" + picture("03_ending_card") +
                             "tap matome.ok\nwait 30\n" + picture("04_chooser_every_kind_bought") +
                             "tap pop.closeButton\nwait 30";
    ASSERT_NO_FATAL_FAILURE(stage("05_after_the_ending", play));
    EXPECT_EQ(savedInt("pageNoMax"), 99);
    EXPECT_EQ(savedInt("pageNo"), 99);
    EXPECT_NEAR(savedNumber("money"), 4e72 - 3.41169e72, 1e60);
    EXPECT_EQ(savedInt("kinokoKaihouJisseki"), 1);
    const std::vector<int> goals = listOf(saved("jissekiFlg").value_or(""));
    ASSERT_GT(goals.size(), 23u);
    EXPECT_EQ(goals[23], 1) << "the goal for every kind bought is reached, not yet seen";

    // The goals board shows it; a tap on its mark has it seen.
    ASSERT_NO_FATAL_FAILURE(backNow());
    ASSERT_NO_FATAL_FAILURE(stage("07_goal_seen", "tap footer.mokuhyouButton\nwait 40\ntap jissekiMC23\nwait 20\n" +
                                                    picture("06_goals_board") + "tap pop.closeButton\nwait 30"));
    const std::vector<int> seen = listOf(saved("jissekiFlg").value_or(""));
    ASSERT_GT(seen.size(), 23u);
    EXPECT_EQ(seen[23], 2);
}

}  // namespace
