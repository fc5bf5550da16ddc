#pragma once
// The sprayer refill's water jar and its splash on the sprayer button. Art:
// assets/clips/effects_sprayer.json.
#include <memory>
#include <vector>

#include "pieces/library_clip.h"

// The water jar: idles on frame 2; played from frame 3 it rises out of the gauge, tips and
// stops on its last frame, 50, for its flight. Its child `water` is the anchor the splash
// starts from; it stands still from frame 40 on, when the popup aims the flight by it.
class WaterMC1 : public LibraryClip {
public:
    WaterMC1();
    std::vector<pieces::NamedChild> namedChildren() const override;

    std::shared_ptr<rt::MovieClip> water;

protected:
    void releaseNamedChildren() override;
};

// The splash on the sprayer button: stands on frame 1; played from frame 2 it stops on its
// last frame, 26.
class WaterMC2 : public LibraryClip {
public:
    WaterMC2();
};
