#pragma once
// The mushroom piece: the one object of a mushroom on the board (one per cell), as a merge
// ghost, as the piece held in a drag, at the trash snail, and as the picture of a kind in
// the order screens, the picture book, the spawn chooser, the staging cards and share
// pictures. It also carries the data of a board piece (rank, cell, output timer); setting
// those changes nothing on screen, the owner redraws.
//
// Its look lives in one inner clip `kinoko`, the same on every frame of the piece's
// timeline, so what change() builds stays while the piece plays:
//   board form (change()):    picture `kinoko` (flip-book, scale 0.95, y -30), output
//                             sparkle `kinokoEne` (y -55), rank label `rankHyouji`;
//   large form (changeBig()): the picture alone, scale 1, on the origin.
// Timeline: 1 rest; 2..18 the output pulse (stops at 18); 20..31 the pop-in of a mushroom
// coming into its cell (stops at 31); 32..54 a happy wobble (stops at 54).
#include <memory>

#include "pieces/library_clip.h"
#include "pieces/my_sprite.h"

namespace pieces {
// A flip-book over the 99 mushroom pictures showing rank 1, centred on its origin.
std::shared_ptr<MySprite> makeKinokoSprite(Main* main);
}  // namespace pieces

class Kinoko : public LibraryClip {
public:
    Kinoko();

    // The board form; rebuilding drops the earlier look without its teardown.
    void change();
    // The large form: the picture alone.
    void changeBig();

    std::vector<pieces::NamedChild> namedChildren() const override;

    // The parts inside the inner clip (null while not built).
    std::shared_ptr<MySprite> picture() const;
    std::shared_ptr<rt::MovieClip> kinokoEne() const;
    std::shared_ptr<rt::MovieClip> rankHyouji() const;

    // The look of the piece (the placed inner clip); null after _delete.
    std::shared_ptr<rt::MovieClip> kinoko;
    // The invisible box the game screen gives the piece (hit area, overlap box); torn
    // down with the piece.
    std::shared_ptr<rt::MovieClip> dummyMC;
    // The new-best-kind hint the game screen attaches while a drag lasts; its owner tears
    // it down.
    std::shared_ptr<rt::MovieClip> newKinokoMC;
    int rank = 0;    // 0 an empty cell, 1..99 the mushroom's rank
    int placeX = 0;  // board column 1..5, 0 off the board
    int placeY = 0;  // board row 1..5
    int time = 0;    // seconds since the piece's last output pulse

protected:
    void releaseNamedChildren() override;

private:
    void bindInner();
    // Empties the inner clip and puts a fresh picture into it.
    std::shared_ptr<MySprite> buildPicture();

    bool bound_ = false;
};
