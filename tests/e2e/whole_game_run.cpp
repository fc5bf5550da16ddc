#include "whole_game_run.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace e2e {

namespace {

// The tutorial bits of tutorialEvent.
constexpr int kOpening = 1, kMerge = 2, kSprayer = 4, kUnlock = 8, kUnits = 16, kFever = 32, kOrder = 64;

// Every sprayer charge at desk ranks below 14.
constexpr int kSprayerCharges = 40;

// Each stage's virtual clock starts at the real time, behind the departure stamp that the
// last stage's faster clock left: the game would read a clock set back and make the next
// customer wait that much longer. Where a stage is to see no time away, the save is given no
// departure at all.
const std::pair<const std::string, std::string> kNoDeparture{"chudanTimeOther", "none"};

// The tab-separated rows of one of the game's data files, line ends and the byte-order mark
// taken off.
std::vector<std::vector<std::string>> dataRows(const std::string& file) {
    std::ifstream in(std::string(KINOKO_SOURCE_DIR) + "/assets/textfile/" + file);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (rows.empty() && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        std::vector<std::string> fields;
        std::stringstream fs(line);
        for (std::string f; std::getline(fs, f, '\t');) fields.push_back(f);
        rows.push_back(std::move(fields));
    }
    return rows;
}

double field(const std::vector<std::vector<std::string>>& rows, std::size_t row, std::size_t column) {
    if (row >= rows.size() || column >= rows[row].size() || rows[row][column].empty()) return 0;
    return std::stod(rows[row][column]);
}

int rowOf(int n) { return (n - 1) / 5 + 1; }
int columnOf(int n) { return (n - 1) % 5 + 1; }

// The pieces of `rank` joined to cell `start` through their sides (start counted when it
// holds that rank).
int joined(const SavedBoard& b, int start, int rank) {
    std::set<int> seen;
    std::vector<int> todo{start};
    while (!todo.empty()) {
        const int n = todo.back();
        todo.pop_back();
        if (n < 1 || n > 25 || b.rank[n] != rank || !seen.insert(n).second) continue;
        if (rowOf(n) > 1) todo.push_back(n - 5);
        if (rowOf(n) < 5) todo.push_back(n + 5);
        if (columnOf(n) > 1) todo.push_back(n - 1);
        if (columnOf(n) < 5) todo.push_back(n + 1);
    }
    return static_cast<int>(seen.size());
}

int roomForAMerge(const SavedBoard& b, int best) {
    // The piece to feed when the board is full and nothing merges: one whose cell, once a
    // kind-1 piece is sprayed there, joins two or more kind-1 pieces; else the one with the
    // most kind-1 neighbours; never the best kind, which the snail refuses.
    int pick = 0, pickScore = -1;
    for (int n = 1; n <= 25; ++n) {
        if (b.rank[n] == 0 || b.rank[n] >= best) continue;
        SavedBoard sprayed = b;
        sprayed.rank[n] = 1;
        const int around = joined(sprayed, n, 1) - 1;
        const int score = around >= 2 ? 100 + around : around * 10 - b.rank[n];
        if (score > pickScore) pick = n, pickScore = score;
    }
    return pick;
}

std::string str(int n) { return std::to_string(n); }

// Where a finger takes a piece: its mushroom's picture. (The piece's own bounds also hold
// the coin that rises from it now and then, which moves their centre off the mushroom.)
std::string piece(int n) { return "kinoko_" + str(n) + ".kinoko.kinoko"; }

// The title: its promotion page closed when the advert server put one up, then the start
// button, which takes taps once its lettering has come in.
const char* const kThroughTheTitle = "wait 100\ntapif ad_waku.close_btn\nwait 30\ntap startButton\nwait 100\n";

// The interstitial advert, where the advert server put one up (on a return to the game, after
// a card), closed by its button.
const char* const kCloseAdvert = "tapif houchiAd.close_btn\nwait 20\n";

// Taps on whatever card or notice stands open once a merge has settled: the new-kind card,
// the desk rank-up card, the unlock notices and tutorial pages, each when shown.
// `picture`: a further picture once the merge has settled, the first card up.
std::string answerCards(const std::string& picture) {
    const std::string advert = kCloseAdvert;
    return "wait 300\nscreenshot " + picture + "\ntapif matome.ok.okButton\nwait 200\n" + advert +
           "tapif okButton\nwait 120\n" + advert + "tapif matome.ok.okButton\nwait 120\n" + advert +
           "tapif okButton\nwait 60\n" + advert;
}

}  // namespace

int SavedBoard::pieces() const {
    int n = 0;
    for (int i = 1; i <= 25; ++i) n += rank[i] > 0;
    return n;
}

int SavedBoard::count(int r) const {
    int n = 0;
    for (int i = 1; i <= 25; ++i) n += rank[i] == r;
    return n;
}

std::optional<MergeDrag> findMerge(const SavedBoard& board, int onlyRank) {
    std::optional<MergeDrag> best;
    for (int to = 1; to <= 25; ++to) {
        const int r = board.rank[to];
        if (r == 0 || (onlyRank > 0 && r != onlyRank)) continue;
        for (int from = 1; from <= 25; ++from) {
            if (from == to || board.rank[from] != r) continue;
            SavedBoard lifted = board;
            lifted.rank[from] = 0;
            const int gathered = joined(lifted, to, r) + 1;
            if (gathered < 3) continue;
            if (!best || r < best->rank || (r == best->rank && gathered > best->gathered))
                best = MergeDrag{from, to, r, gathered};
        }
    }
    return best;
}

double kindOutput(int rank) { return field(dataRows("kinokoData.txt"), rank, 2); }
double kindPrice(int rank) { return field(dataRows("kinokoData.txt"), rank, 3); }

double nextExp(int bookRank) { return field(dataRows("mapData.txt"), (bookRank - 1) * 7, 1); }

std::vector<int> openCells(int bookRank) {
    const auto rows = dataRows("mapData.txt");
    std::vector<int> open;
    for (int row = 1; row <= 5; ++row)
        for (int column = 1; column <= 5; ++column)
            if (field(rows, (bookRank - 1) * 7 + row + 1, column) > 0) open.push_back((row - 1) * 5 + column);
    return open;
}

SavedBoard WholeGameRun::board() const {
    SavedBoard b;
    std::stringstream in(saved("kinokoRank").value_or(""));
    std::string line;
    for (int n = 0; n <= 25 && std::getline(in, line); ++n) b.rank[n] = line.empty() ? 0 : std::stoi(line);
    return b;
}

double WholeGameRun::boardOutput() const {
    const SavedBoard b = board();
    double sum = 0;
    for (int n = 1; n <= 25; ++n)
        if (b.rank[n] > 0) sum += kindOutput(b.rank[n]);
    return sum;
}

std::string WholeGameRun::inStage(const std::string& what) const {
    char number[16];
    std::snprintf(number, sizeof number, "%02d_", stageNo_ + 1);
    return shot(number + what).string();
}

void WholeGameRun::play(const std::string& name, const std::string& script) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d_", ++stageNo_);
    // Through the title onto the game screen; arriving with a minute or more since the last
    // stamp (a slow machine) opens the idle bonus: a player takes it first.
    rawStage(number + name,
             std::string(kThroughTheTitle) + kCloseAdvert + "wait 80\ntapif pop.closeButton\nwait 30\n" + script,
             extraArgs_, std::chrono::seconds(180));
}

std::string WholeGameRun::fillBoard(int most) const {
    const int free = static_cast<int>(openCells(savedInt("bookRank")).size()) - board().pieces();
    std::string s;
    for (int i = 0; i < std::min(free, most); ++i) s += "tap footer.kirifukiButton\nwait 8\n";
    return s + "wait 30\n";
}

void WholeGameRun::mergeUntil(const std::string& name, bool (WholeGameRun::*done)() const, int most,
                              int onlyRank) {
    for (int k = 1; k <= most && !(this->*done)(); ++k) {
        SCOPED_TRACE(name + " " + str(k));
        const std::string stageName = name + "_" + str(k);
        const auto merge = findMerge(board(), onlyRank);
        if (!merge) {
            // Nothing merges yet: a few sprays (the sprayed pieces are known only once they
            // stand, so the merge is planned in the next stage), or with the sprayer empty
            // the half minute that brings the next piece by itself.
            const int free = static_cast<int>(openCells(savedInt("bookRank")).size()) - board().pieces();
            if (free == 0) {
                // A full board that cannot merge: the snail makes room.
                const int fed = roomForAMerge(board(), savedInt("kinokoMaxRank"));
                ASSERT_NO_FATAL_FAILURE(feedSnail(stageName + "_snail", fed));
                continue;
            }
            const std::string more = savedInt("kirifuki") > 0 ? fillBoard(4) : "wait 760\n";
            ASSERT_NO_FATAL_FAILURE(play(stageName + "_spray", more + answerCards(inStage(stageName + "_spray_settled"))));
            continue;
        }
        const int maxRank = savedInt("kinokoMaxRank"), merges = savedInt("kinokoMergeJisseki");
        ASSERT_NO_FATAL_FAILURE(play(stageName, "drag " + piece(merge->from) + " cell_" + str(merge->to) + " 8\n" +
                                                    answerCards(inStage(stageName + "_settled"))));
        EXPECT_GT(savedInt("kinokoMergeJisseki"), merges) << "the drop merged";
        EXPECT_GE(savedInt("kinokoMaxRank"), std::max(maxRank, merge->rank + 1));
    }
    ASSERT_TRUE((this->*done)()) << name << " not reached in " << most << " stages";
}

bool WholeGameRun::hasKind3() const { return savedInt("kinokoMaxRank") >= 3; }
bool WholeGameRun::deskRanked() const { return savedInt("bookRank") >= 2; }
bool WholeGameRun::holdsOrder() const {
    const int wanted = savedInt("orderKinoko1Max") - savedInt("orderKinoko1Num");
    return board().count(savedInt("orderKinoko1Rank")) >= wanted;
}

// ---------------------------------------------------------------- the stages

void WholeGameRun::openingAndMergeTutorial() {
    // The title, then the game screen of a new game: the opening story starts, nothing is
    // told yet, but the new game is saved.
    ASSERT_NO_FATAL_FAILURE(play("new_game", "wait 20"));
    EXPECT_EQ(savedInt("ini"), 1);
    EXPECT_EQ(savedInt("tutorialEvent") & kOpening, 0) << "the story has not been told";
    EXPECT_EQ(savedInt("kinokoMaxRank"), 1);

    // The opening story: a tap on the mushroom, a tap on each line's prompt, the answer.
    std::string story = "tap 320 420\n";
    for (int i = 0; i < 6; ++i) story += "wait 90\ntap 316 612\n";
    story += "wait 60\ntap 321 835\nwait 60";
    ASSERT_NO_FATAL_FAILURE(play("opening_story", story));
    EXPECT_EQ(savedInt("tutorialEvent") & kOpening, kOpening) << "the story is told once";

    // The merge tutorial: its page, three mushrooms, the third dragged onto the other two;
    // the first merge makes kind 2, and the OK of its card ends the tutorial.
    ASSERT_NO_FATAL_FAILURE(
        play("merge_tutorial", "wait 160\ndrag " + piece(19) + " cell_13 8\nwait 300\ntapif matome.ok.okButton\nwait 60"));
    EXPECT_EQ(savedInt("kinokoMaxRank"), 2) << "the merge made kind 2";
    EXPECT_EQ(savedInt("tutorialEvent") & kMerge, kMerge) << "the card's OK ends the merge tutorial";
    const std::string b = saved("kinokoRank").value_or("");
    EXPECT_EQ(b, "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n2\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n")
        << "the new kind stands where the third mushroom was dropped, the other cells empty";
}

void WholeGameRun::sprayerTutorial() {
    // The sprayer tutorial: the board is locked, a spray brings a mushroom, until every open
    // cell holds one; then its two pages, each closed by its OK.
    const std::vector<int> open = openCells(1);
    const int sprays = static_cast<int>(open.size()) - board().pieces();
    ASSERT_GT(sprays, 0);
    ASSERT_NO_FATAL_FAILURE(
        play("sprayer_tutorial", fillBoard() + "wait 40\ntap pop.okButton\nwait 40\ntap pop.okButton\nwait 40"));
    EXPECT_EQ(savedInt("tutorialEvent") & kSprayer, kSprayer) << "both pages read";
    EXPECT_EQ(savedInt("kirifuki"), kSprayerCharges - sprays) << "one charge a spray";
    const SavedBoard b = board();
    for (int n = 1; n <= 25; ++n) {
        const bool isOpen = std::find(open.begin(), open.end(), n) != open.end();
        EXPECT_EQ(b.rank[n] > 0, isOpen) << "cell " << n;
        if (isOpen && n != 13) {
            EXPECT_EQ(b.rank[n], 1) << "a spray at spawn level 1 brings kind 1";
        }
    }
    EXPECT_EQ(b.rank[13], 2) << "the tutorial's kind 2 stays where it was made";
}

void WholeGameRun::mergesIntoNewKinds() {
    // Merges of the full board until kind 3 is made: its card, then the fever notice.
    const double money = savedNumber("money");
    ASSERT_NO_FATAL_FAILURE(mergeUntil("merges", &WholeGameRun::hasKind3, 30));
    EXPECT_EQ(savedInt("tutorialEvent") & kFever, kFever) << "kind 3 opens the fever, its notice read";
    EXPECT_GT(savedNumber("money"), money) << "the pieces earn";
}

void WholeGameRun::fever() {
    // The fever: pressed when ready, pieces spawn two at a time on every half-second tick
    // while it runs, at spawn level 1 all of kind 1, so a few seconds in every open cell is
    // taken and the board is known: a merge on it counts for the fever; its result card
    // pays the bonus.
    ASSERT_EQ(savedInt("feverInterval"), 0) << "ready";
    ASSERT_EQ(savedInt("pageNo"), 1);
    const double moneyBefore = savedNumber("money");
    const double outputBefore = boardOutput();
    SavedBoard filled = board();
    for (int n : openCells(savedInt("bookRank")))
        if (filled.rank[n] == 0) filled.rank[n] = 1;
    const auto merge = findMerge(filled);
    std::string script = "tap feverButton\nwait 300\nscreenshot " + inStage("fever_running") + "\n";
    if (merge) script += "drag " + piece(merge->from) + " cell_" + str(merge->to) + " 8\n";
    const std::string card = inStage("fever_result_card");
    // A new kind made by the merge has its card first; the result card waits for it.
    // A touch on the bare floor now and then, as a player's finger does: a minute without one
    // brings up the idle advert where the advert server answers.
    script += "wait 450\ntap 20 480\nwait 500\ntapif matome.ok.okButton\nwait 200\nscreenshot " + card +
              "\ntapif matome.ok.art.okButton\nwait 60";
    ASSERT_NO_FATAL_FAILURE(play("fever", script));
    EXPECT_EQ(savedInt("feverNumJisseki"), 1);
    EXPECT_EQ(savedInt("feverTime"), 0) << "the fever is over";
    const int interval = savedInt("feverInterval");
    EXPECT_GT(interval, 3500) << "its cool-down runs";
    EXPECT_LT(interval, 3599);
    EXPECT_EQ(savedNumber("feverBonus"), 0) << "the result card paid its bonus";
    const int merged = savedInt("feverKinokoMergeNum"), spawned = savedInt("feverKinokoSyutsugenNum");
    EXPECT_GT(spawned, 0) << "the fever brought pieces";
    ASSERT_TRUE(merge) << "the filled board offers a merge";
    EXPECT_GE(merged, merge->gathered) << "the merge during the fever counted";
    EXPECT_EQ(savedInt("feverKinokoSyutsugenMax"), spawned) << "the first fever sets the records";
    // The bonus is (merged + spawned) x output x 6, the output at the end being at least the
    // output before (pieces were only added and merged).
    EXPECT_GE(savedNumber("money"), moneyBefore + (merged + spawned) * outputBefore * 6)
        << "merged " << merged << ", spawned " << spawned << ", output before " << outputBefore;
}

void WholeGameRun::deskRankUp() {
    // Merges until the experience fills the desk's meter: the rank-up card, a bigger desk.
    const std::size_t cells = openCells(1).size();
    ASSERT_NO_FATAL_FAILURE(mergeUntil("rank_up", &WholeGameRun::deskRanked, 80));
    EXPECT_EQ(savedInt("bookRank"), 2);
    EXPECT_GT(openCells(2).size(), cells) << "the new desk has more cells";
    EXPECT_LT(savedInt("exp"), nextExp(2)) << "the meter counts toward the next rank again";
}

void WholeGameRun::idleBonus() {
    // Ten minutes away: the app resumes on the game screen, which offers the idle bonus at
    // once, the full output for every second away, paid when its popup closes; the time
    // away also runs the fever's cool-down and brings back sprayer charges.
    {
        const double money = savedNumber("money"), output = boardOutput();
        const int feverWait = savedInt("feverInterval"), charges = savedInt("kirifuki");
        ASSERT_GT(feverWait, 600);
        ASSERT_NO_FATAL_FAILURE(play("away_ten_minutes", "suspend\naway 600000\nresume\nwait 60\n" + std::string(kCloseAdvert) +
                                                             "wait 20\nscreenshot " +
                                                             inStage("resumed_idle_bonus") +
                                                             "\ntapif pop.closeButton\nwait 30"));
        const double paid = savedNumber("money") - money;
        // The bonus, and the few seconds of play in the stage at the output the time away's
        // pieces have raised.
        EXPECT_GE(paid, 600 * output) << "output " << output;
        EXPECT_LE(paid, 600 * output + 20 * boardOutput());
        const int fever = savedInt("feverInterval");
        EXPECT_LE(fever, feverWait - 600) << "the fever's cool-down ran while away";
        EXPECT_GE(fever, feverWait - 620);
        if (charges > 0) {
            EXPECT_EQ(savedInt("kirifuki"), std::min(kSprayerCharges, charges + 26)) << "a charge every 22.5 s away";
        }
    }

    // Two hours away: the app comes back through the title, and the game pays the idle bonus
    // on the curve (full output the first hour, less and less after) when its popup closes.
    const double money = savedNumber("money");
    const int feverWait = savedInt("feverInterval");
    ASSERT_NO_FATAL_FAILURE(play("away_two_hours", "suspend\naway 7200000\nresume\n" + std::string(kThroughTheTitle) +
                                                   kCloseAdvert + "wait 180\nscreenshot " +
                                                       inStage("idle_bonus_popup") +
                                                       "\ntapif pop.closeButton\nwait 30"));
    const double output = boardOutput();  // at the bonus: the pieces the time away spawned stand
    // 1 h at the full output, then the second hour's falling share: 7010 x output at 2 h.
    const double paid = savedNumber("money") - money;
    EXPECT_GE(paid, 7000 * output) << "output " << output;
    EXPECT_LE(paid, 7020 * output + 60 * output) << "the bonus and at most a minute of play";
    EXPECT_EQ(savedInt("feverInterval"), std::max(0, feverWait - 7200)) << "the fever's cool-down ran while away";
    EXPECT_EQ(board().pieces(), static_cast<int>(openCells(savedInt("bookRank")).size()))
        << "a piece every 30 s away fills the board";
}

void WholeGameRun::kindBought() {
    // The chooser with money for kind 2: the unlock tutorial's page, the unlock and its
    // confirmation, the completion, the chooser closed on the new top level.
    const double price = kindPrice(2);
    const double money = savedNumber("money");
    ASSERT_GE(money, price) << "the idle bonus pays for kind 2";
    ASSERT_NO_FATAL_FAILURE(play("kind_bought", "tap kinokoSyutsugenButton\nwait 60\ntapif pop.okButton\nwait 40\n"
                                                "tapif pop.yesButton\nwait 140\ntapif pop.okButton\nwait 40\n"
                                                "tapif pop.closeButton\nwait 40"));
    EXPECT_EQ(savedInt("pageNoMax"), 2) << "kind 2 bought";
    EXPECT_EQ(savedInt("pageNo"), 2) << "the chooser stood on the top level and moved to the new one";
    EXPECT_EQ(savedInt("tutorialEvent") & kUnlock, kUnlock);
    const double after = savedNumber("money");
    EXPECT_LT(after, money - price + 30 * boardOutput()) << "paid the price";
    EXPECT_GE(after, money - price);
}

void WholeGameRun::orderAcceptedFilledPaid() {
    // Customers come once kind 6 has been made, which takes some hundreds of merges more:
    // the save is prepared to that point (the best kind only; the board stays as played).
    ASSERT_NO_FATAL_FAILURE(setSaved({{"kinokoMaxRank", "6"}, kNoDeparture}));
    ASSERT_NO_FATAL_FAILURE(play("order_accepted", "tapif pop.okButton\nwait 60\ntap footer.orderButton\nwait 30\n"
                                                   "tapif pop.orderButton\nwait 60"));
    EXPECT_EQ(savedInt("tutorialEvent") & kOrder, kOrder) << "the order notice read";
    ASSERT_EQ(savedInt("orderFlg"), 1) << "the order accepted";
    const int rank = savedInt("orderKinoko1Rank"), wanted = savedInt("orderKinoko1Max");
    EXPECT_EQ(rank, 2) << "with two spawn kinds unlocked, customers want kind 2";
    EXPECT_GE(wanted, 1);
    EXPECT_EQ(savedInt("orderKinoko2Max"), 0) << "one line";
    const double reward = savedNumber("orderHousyuu");
    EXPECT_GT(reward, 0);

    // Pieces of the wanted kind made by merging kind 1, then carried into the basket one by
    // one, the order's OK, and the coins paid.
    ASSERT_NO_FATAL_FAILURE(mergeUntil("order_pieces", &WholeGameRun::holdsOrder, 40, 1));
    const double money = savedNumber("money");
    const SavedBoard b = board();
    std::string drags;
    int need = wanted - savedInt("orderKinoko1Num");
    // After each delivery the basket stays open a second, its panel over the desk's front
    // row, and then closes: the next piece is taken once it has gone.
    for (int n = 1; n <= 25 && need > 0; ++n)
        if (b.rank[n] == rank) {
            drags += "press " + piece(n) + "\nmove 320 740\nwait 6\nmove 123 880\nwait 1\nrelease 123 880\nwait 48\n";
            --need;
        }
    ASSERT_NO_FATAL_FAILURE(play("order_filled_paid", drags + "wait 30\ntapif pop.okButton\nwait 160"));
    EXPECT_EQ(savedInt("orderFlg"), 0) << "the order is done";
    EXPECT_EQ(savedInt("orderTasseiJisseki"), 1);
    EXPECT_EQ(board().count(rank), b.count(rank) - (wanted - 0)) << "the delivered pieces left the board";
    EXPECT_GE(savedNumber("money"), money + reward) << "the reward paid by the coins";
}

void WholeGameRun::feedSnail(const std::string& name, int fed) {
    // The piece on `fed` (0: the lowest kind on the board, never the best one, which the
    // snail refuses) dragged onto the snail: it eats it. A page up first (the units page)
    // is read and closed.
    const SavedBoard b = board();
    const int best = savedInt("kinokoMaxRank");
    if (fed == 0)
        for (int n = 1; n <= 25; ++n)
            if (b.rank[n] > 0 && b.rank[n] < best && (!fed || b.rank[n] < b.rank[fed])) fed = n;
    ASSERT_GT(fed, 0) << "a piece the snail takes";
    const int eaten = savedInt("gomiUseJisseki");
    ASSERT_NO_FATAL_FAILURE(play(name, "tapif pop.okButton\nwait 40\npress " + piece(fed) +
                                           "\nmove 320 740\nwait 4\nmove gomi.dummy2\nwait 2\n"
                                           "release gomi.dummy2\nwait 60"));
    EXPECT_EQ(savedInt("gomiUseJisseki"), eaten + 1) << "the snail ate";
    EXPECT_EQ(board().rank[fed], 0) << "the piece is gone from its cell";
}

void WholeGameRun::snailFed() {
    // The order's reward took the money past a million: the units page comes first.
    ASSERT_NO_FATAL_FAILURE(feedSnail("snail_fed"));
    EXPECT_EQ(savedInt("tutorialEvent") & kUnits, kUnits) << "the units page read";
}

void WholeGameRun::restartKeepsTheGame() {
    // Exit, and a restart over that save: every saved key comes back as it was (the money and
    // the board among them), only the clock stamps of the leaving are new.
    ASSERT_NO_FATAL_FAILURE(setSaved({kNoDeparture}));
    const auto before = everyRow();
    // Through the title and out again as soon as the game screen stands: no second of play.
    char name[32];
    std::snprintf(name, sizeof name, "%02d_restart", ++stageNo_);
    ASSERT_NO_FATAL_FAILURE(rawStage(name, "wait 100\ntapif ad_waku.close_btn\nwait 30\ntap startButton\nwait 30", extraArgs_));
    const auto after = everyRow();
    const std::set<std::string> moving = {"lastAppData", "chudanTimeMoney", "chudanTimeOther"};
    for (const auto& [key, value] : before) {
        if (moving.count(key)) continue;
        EXPECT_EQ(after.count(key) ? after.at(key) : "(gone)", value) << key << " after the restart";
    }
    EXPECT_EQ(after.size(), before.size());
}

void WholeGameRun::playWholeGame(const std::vector<std::string>& extraArgs) {
    extraArgs_ = extraArgs;
    stageNo_ = 0;
    ASSERT_NO_FATAL_FAILURE(openingAndMergeTutorial());
    ASSERT_NO_FATAL_FAILURE(sprayerTutorial());
    ASSERT_NO_FATAL_FAILURE(mergesIntoNewKinds());
    ASSERT_NO_FATAL_FAILURE(fever());
    ASSERT_NO_FATAL_FAILURE(deskRankUp());
    ASSERT_NO_FATAL_FAILURE(idleBonus());
    ASSERT_NO_FATAL_FAILURE(kindBought());
    ASSERT_NO_FATAL_FAILURE(orderAcceptedFilledPaid());
    ASSERT_NO_FATAL_FAILURE(snailFed());
    ASSERT_NO_FATAL_FAILURE(restartKeepsTheGame());
}

}  // namespace e2e
