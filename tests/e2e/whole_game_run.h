#pragma once
// A new player's whole game with the real binary, stage by stage over one fresh storage
// folder: the title and the opening story, the merge and sprayer tutorials, merges into new
// kinds, a desk rank-up, a fever to its paid result, two hours away and the idle bonus, a kind
// bought through the chooser, an order accepted, filled and paid, a piece fed to the snail,
// and a restart that comes back to the same game. The save is read with plain SQL after each
// stage, and each stage leaves its picture in build/e2e/<folder>/.
//
// The board is played the way a player plays it: between stages the test reads the board from
// the save and picks a drag that merges; the script then sprays, drags and taps by name.
//
// Reuse: derive a fixture from WholeGameRun with its own picture folder and call
// playWholeGame(extraArgs); the extra arguments go to every launch (a server address, a
// device profile).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game_run.h"

namespace e2e {

// The board as saved: rank by cell n = (row - 1) * 5 + column, 0 where no piece stands.
struct SavedBoard {
    std::array<int, 26> rank{};

    int pieces() const;
    int count(int r) const;
};

// A drop that merges: the piece on `from` dropped on `to`, where `gathered` pieces of `rank`
// (the dropped one among them) stand joined.
struct MergeDrag {
    int from = 0, to = 0, rank = 0, gathered = 0;
};

// The merge of the lowest rank the board offers (`onlyRank` > 0: of that rank only); among
// those, the one that gathers the most pieces. Nothing when no drop merges.
std::optional<MergeDrag> findMerge(const SavedBoard& board, int onlyRank = 0);

// What the game's data files say (assets/textfile): a kind's output per second and
// unlocking price, the open cells of a desk rank and the experience it takes to leave it.
double kindOutput(int rank);
double kindPrice(int rank);
double nextExp(int bookRank);
std::vector<int> openCells(int bookRank);

class WholeGameRun : public GameRun {
protected:
    explicit WholeGameRun(std::string shotsFolder) : GameRun(std::move(shotsFolder)) {}

    // The whole run; each launch gets `extraArgs` after the usual arguments.
    void playWholeGame(const std::vector<std::string>& extraArgs = {});

    SavedBoard board() const;
    // The board's output per second, from the saved pieces and the kinds' outputs.
    double boardOutput() const;

private:
    void play(const std::string& name, const std::string& script);
    // The path of a further picture taken inside the next stage.
    std::string inStage(const std::string& what) const;
    // Sprays until every open cell of the desk holds a piece (at most `most` sprays).
    std::string fillBoard(int most = 25) const;
    // Stages of play until `done` holds (at most `most` stages): each one merge and the cards
    // it brings, or a few sprays when nothing merges; `onlyRank` as for findMerge.
    void mergeUntil(const std::string& name, bool (WholeGameRun::*done)() const, int most, int onlyRank = 0);
    bool hasKind3() const;
    bool deskRanked() const;
    bool holdsOrder() const;

    void openingAndMergeTutorial();
    void sprayerTutorial();
    void mergesIntoNewKinds();
    void fever();
    void deskRankUp();
    void idleBonus();
    void kindBought();
    void orderAcceptedFilledPaid();
    void snailFed();
    // One stage: the piece on `fed` fed to the snail (0: the lowest kind on the board).
    void feedSnail(const std::string& name, int fed = 0);
    void restartKeepsTheGame();

    std::vector<std::string> extraArgs_;
    int stageNo_ = 0;
};

}  // namespace e2e
