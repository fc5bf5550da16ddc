#pragma once
// The board's tiles and the marks a piece carries: the cells and their two guide marks,
// the invisible box, a piece's rank label, its output sparkle and the new-best-kind hint.
// The art is in assets/clips/effects_board.json; the classes add the frame scripts, switch
// touch off for everything below them and tear down in the one way (LibraryClip).
#include <memory>
#include <vector>

#include "pieces/library_clip.h"
#include "pieces/picture_holders.h"

// An invisible box, centred on its origin (100 by 100 before the owner sizes it): the hit
// area of the board pieces and the placed buttons, the drop box of a cell and of the
// snail, and the box of the held piece in the drag's overlap test. It takes no touch
// itself; as another object's hit area it still lends that object its shape.
class DummyMC : public LibraryClip {
public:
    DummyMC();
};

// One board cell. Its drop box `dummy2` is tested against the held piece's box.
class Cell : public LibraryClip {
public:
    Cell();
    std::vector<pieces::NamedChild> namedChildren() const override;
};

// The merge-guide mark of a cell; the game screen blinks every mark by one alpha.
class CellMark : public LibraryClip {
public:
    CellMark();
};

// The mark of the held piece's cell and of the cell it would drop on.
class CellMark2 : public LibraryClip {
public:
    CellMark2();
};

// A piece's rank label: frame 1 the normal look, frame 2 the look of a rank at or above
// the best made so far. It has no stop of its own: the game screen always sets its frame
// with a stop and places and fills the three digit holders.
class RankHyouji : public LibraryClip {
public:
    RankHyouji();
    std::vector<pieces::NamedChild> namedChildren() const override;

    // The digit holders placed in the art (null once torn down).
    std::shared_ptr<BookRankMC> rank1, rank2, rank3;

protected:
    void releaseNamedChildren() override;

private:
    void bind();
};

// The output sparkle above a piece: idles on frame 2; played from frame 3 with each output
// pulse, it stands on frame 47 until the next one.
class KinokoEne : public LibraryClip {
public:
    KinokoEne();
};

// The hint on the pieces whose merge could make a new best kind: stands on frame 1;
// played from frame 2 it loops frames 2 to 24 until the drag ends.
class NewKinokoMC : public LibraryClip {
public:
    NewKinokoMC();
};
