#pragma once
// The tutorials' props: the two pointing fingers, the sprayer step's caption and the dark
// backdrop of the unlock step. Art: assets/clips/effects_tutorial.json.
#include "pieces/library_clip.h"

// Both fingers: a still pose on frame 1 and a tapping loop over frames 2 to 24.
class PointingFinger : public LibraryClip {
protected:
    PointingFinger();
};

// The finger of the merge tutorial: stands on frame 1 while the game screen glides it from
// piece to piece (its tapping loop 2 to 24 is never started).
class Yubi1 : public PointingFinger {};

// The tapping finger of the sprayer tutorial: stands on frame 1; played from frame 2 it
// taps, looping frames 2 to 24.
class Yubi2 : public PointingFinger {};

// The caption of the sprayer tutorial: no script; started from frame 3 it plays through
// all its frames over and over.
class Moji : public LibraryClip {
public:
    Moji();
};

// The dark backdrop of the unlock tutorial: idles on frame 2; played from frame 3 it
// darkens and stops on frame 16; played from frame 17 it clears and stops on its last
// frame, 28, which shows nothing and stays until the game screen goes.
class TutorialHaikei1 : public LibraryClip {
public:
    TutorialHaikei1();
};
