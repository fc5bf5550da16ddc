#pragma once
// The loading curtain that closes over every scene switch (and over the interstitials the
// game screen asks for). Its art is the library symbol "Loading" of 18 frames; the scene
// controller relies on these frames:
//
//   1      stands here, hidden, off the stage (x -3000): a new curtain
//   2      shown at the centre of the stage (320, 560); closing from here
//   10     closed: the controller swaps the scenes on the frame it stands here
//   11     the closed pose the controller holds while it waits
//   12-17  opening
//   18     the last frame: it stops and takes itself off its parent
//
// Its child `_in` (2 frames) stands on frame 1 for a plain switch and on frame 2 when an
// interstitial is to follow.
#include <memory>

#include "rt/movie_clip.h"

namespace rt {
class Library;
}

class Loading : public rt::MovieClip {
public:
    static constexpr int FRAME_MAX = 18;
    static constexpr int FRAME_CLOSED = 10;
    static constexpr int FRAME_HOLD = 11;

    Loading();

    // The curtain from the library, or a bare one of the right frames when the library has
    // no art for it.
    static std::shared_ptr<Loading> create(rt::Library* library);

    std::shared_ptr<rt::MovieClip> _in;

private:
    void findParts();
};

// Makes the library build the curtain's frame scripts with its art.
void registerLoadingClass(rt::Library& library);
