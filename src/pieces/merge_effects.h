#pragma once
// What a merge shows: the group's sparkle, the glow of a new best kind, the experience
// particles flying to the desk-rank meter, the moss burst of a desk-rank rise, and the
// combo count and bonus mark. Art: assets/clips/effects_merge.json.
#include <cstdint>
#include <memory>
#include <vector>

#include "pieces/library_clip.h"

// An experience particle: stands on frame 1 while the game screen flies it to the meter;
// played from frame 2 it bursts there, and frame 28 puts it back on frame 1 by itself
// (the owner catches the end on frame 27 or on frame 1). The experience a merge earns is
// the game screen's to count: the particle only shows the flight.
class BookJouka : public LibraryClip {
public:
    BookJouka();

    // Launch place within its group of five, 0 to 4, set by the owner; the clip never
    // reads it.
    int32_t haichi = 0;
};

// The clearing burst on a moss patch when the desk rank rises: idles on frame 2; played
// from frame 3 it stops on its last frame, 32.
class BookJoukaEnsyutsu : public LibraryClip {
public:
    BookJoukaEnsyutsu();
};

// The sparkle of a merge group: idles on frame 2; played from frame 3 it bursts and frame
// 25 puts it back on frame 2, ready for the group's next merge.
class KinokoMergeMC : public LibraryClip {
public:
    KinokoMergeMC();
};

// The glow on a merge that makes a new best kind: idles on frame 2; played from frame 3 it
// shines up and then loops frames 8 to 76 until the owner frees it (the owner waits for
// frame 75, never for the jumping frame 76).
class NewKinokoHikari : public LibraryClip {
public:
    NewKinokoHikari();
};

// The combo count above a merge: idles on frame 2; played from frame 3 it pops up and
// stops on its last frame, 36. `mc` holds the two digit holders `combo1` and `combo2`.
class ComboMC : public LibraryClip {
public:
    ComboMC();
    std::vector<pieces::NamedChild> namedChildren() const override;
};

// The bonus mark where a combo's extra piece lands: idles on frame 2; played from frame 3
// it stops on its last frame, 27.
class ComboBonus : public LibraryClip {
public:
    ComboBonus();
};
