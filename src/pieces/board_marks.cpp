/*
 * Sets up the board clips' frame scripts and named children. The rank label binds its digit
 * holders on frame 1 and tears them down itself, while the sparkle and the hint are pure
 * timelines.
 */
#include "pieces/board_marks.h"

DummyMC::DummyMC() = default;

Cell::Cell() = default;

std::vector<pieces::NamedChild> Cell::namedChildren() const {
    return {pieces::namedChild<DummyMC>("dummy2", "DummyMC")};
}

CellMark::CellMark() = default;

CellMark2::CellMark2() = default;

RankHyouji::RankHyouji() {
    // Only takes the digit holders; the frame is always the game screen's choice.
    addFrameScript(1, [this] { bind(); });
}

void RankHyouji::bind() {
    // A field that is already filled is kept, so passing frame 1 again does not replace a holder.
    pieces::bindChild(rank1, *this, "rank1");
    pieces::bindChild(rank2, *this, "rank2");
    pieces::bindChild(rank3, *this, "rank3");
}

std::vector<pieces::NamedChild> RankHyouji::namedChildren() const {
    return {pieces::namedChild<BookRankMC>("rank1", "BookRankMC"),
            pieces::namedChild<BookRankMC>("rank2", "BookRankMC"),
            pieces::namedChild<BookRankMC>("rank3", "BookRankMC")};
}

void RankHyouji::releaseNamedChildren() {
    // Walks the addresses of the fields, so reset clears the members themselves and a second call
    // finds nothing to delete.
    for (std::shared_ptr<BookRankMC>* holder : {&rank1, &rank2, &rank3}) {
        if (!*holder) continue;
        (*holder)->_delete();
        holder->reset();
    }
}

KinokoEne::KinokoEne() {
    addGotoAndPlay(1, 2);
    addStops({2, 47});
}

NewKinokoMC::NewKinokoMC() {
    addStops({1});
    // Jumps to 2, past the stop on 1, so the loop never halts by itself.
    addGotoAndPlay(24, 2);
}
