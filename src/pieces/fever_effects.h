#pragma once
// The fever's clips: the window key, the mist, the time-left banner, the big count of the
// last five seconds and the sparkles around the open board. Art:
// assets/clips/effects_fever.json.
#include <memory>
#include <vector>

#include "pieces/library_clip.h"

// A sparkle beside the open board: idles on frame 2; played from frame 3 it flashes and
// frame 32 puts it back on frame 2.
class FeverEf : public LibraryClip {
public:
    FeverEf();
};

// The big count of the fever's last five seconds. It idles hidden on frame 2: arriving
// there always hides it, so a count the owner does not show again stays out of sight.
// Played from frame 3 it pops the number and frame 27 sends it back to frame 2. `mc` shows
// the seconds left on its frames 1 to 5.
class FeverNokoriFive : public LibraryClip {
public:
    FeverNokoriFive();
    std::vector<pieces::NamedChild> namedChildren() const override;
};

// The fever banner with the seconds left (`mc.nokoriText`): idles on frame 2; played from
// frame 3 it comes in and stops on frame 14; played from frame 15 it goes out and stops on
// its last frame, 21.
class FeverNokoriMC : public LibraryClip {
public:
    FeverNokoriMC();
    std::vector<pieces::NamedChild> namedChildren() const override;

    std::shared_ptr<rt::MovieClip> mc;

protected:
    void releaseNamedChildren() override;
};

// The fever mist: idles on frame 2; played from frame 3 it rolls in and stops on frame
// 43; played from frame 44 it clears and stops on frame 56.
class Kiri : public LibraryClip {
public:
    Kiri();
};

// The key turned in the window before the fever's window opens and after it closes:
// idles on frame 2; played from frame 3 (its `mc` too) it stops on its last frame, 39.
class WindowKey : public LibraryClip {
public:
    WindowKey();
    std::vector<pieces::NamedChild> namedChildren() const override;

    std::shared_ptr<rt::MovieClip> mc;

protected:
    void releaseNamedChildren() override;
};
