#pragma once
// What every popup and staging card of the game shares. A popup only shows itself, fills its
// panel from its owner scene's state and remembers which of its buttons was pressed; the
// owner scene creates it, drives it once a frame, carries out the press on its own state,
// closes it and frees it (see popup_host.h for the owner's side).
//
// The timeline, as most popups draw it:
//   1        goes on to 2 and stops (a popup just made stands still)
//   2        idle
//   3..15    the opening, started by _start
//   16       stops: the open pose
//   17..27   the closing, started by the owner
//   28       the last frame: _loop hides the popup, sets stat to 0 and takes it off its parent
// A class with other frames says so in its Frames (the cards, the book, the board, the
// sprayer window).
//
// Buttons are taps without a press tint; a tap only latches its code in onButtonFlg (and, in
// a row of like buttons, its number in onButtonNo). The art of every popup covers the whole
// stage with a shade that takes every touch, so nothing under an open popup can be pressed.
#include <cstdint>
#include <memory>
#include <string>

#include "pieces/placed_control.h"

class MainScene;

// Where a popup's timeline opens, stops, closes and ends.
struct PopupFrames {
    int open = 3;            // _start plays from here (0: _start does not move the clip)
    int pose = 16;           // the open pose, where the timeline stops (0: no stop)
    int close = 17;          // the owner plays from here to close it
    int last = 0;            // the last frame (0: the timeline's last)
    bool idleOnTwo = true;   // frame 1 goes on to frame 2 and stops there
    bool stopAtLast = true;  // the timeline stops on its last frame
};

class Popup : public PlacedControl {
public:
    using Frames = PopupFrames;

    // 0 when made; 1 from _start until the clip shows its last frame; 0 again from then on.
    int32_t stat = 0;
    // The code of the last button pressed since the owner's previous frame; 0 for none.
    int32_t onButtonFlg = 0;
    // Which of a row of like buttons was pressed (the board's slots, the book's entries).
    int32_t onButtonNo = 0;
    // Frames counted for timed reveals, by the classes that use it.
    int32_t keikaFrame = 0;
    // The panel the owner disables on close (`pop`, the cards' `matome`, the window `waku`).
    std::shared_ptr<rt::MovieClip> pop;

    // Keeps the owner, stands the popup at the owner's origin, shows it, plays the opening,
    // sets stat to 1, fills the panel and sets which buttons take touches.
    virtual void _start(rt::DisplayObject& owner);
    // The popup's own work for one frame, then, on its last frame, the ending: hidden,
    // stat 0, taken off its parent. Called by the owner once a frame while stat is 1.
    virtual void _loop();
    // The owner's close: plays from the close frame and makes the panel take no touch.
    virtual void close();
    // What the close switches off (the panel; the OK of the cards).
    virtual std::shared_ptr<rt::DisplayObject> closedPanel() const { return pop; }

    int lastFrame() const;
    bool atLastFrame() const { return currentFrame() == lastFrame(); }
    const Frames& frames() const { return frames_; }

    // The panel's child `name` as T, or null.
    template <class T = rt::MovieClip>
    std::shared_ptr<T> panelChild(const std::string& name) const {
        return pop ? pop->getChildByNameAs<T>(name) : nullptr;
    }

    // The owner passed to _start (null before it and after _delete).
    rt::DisplayObject* owner() const { return owner_; }
    // The owner as the game screen, or null when a popup stands on another scene.
    MainScene* mainScene() const;

protected:
    explicit Popup(Frames frames = {}, std::string panelName = "pop");

    // The classes' part of _start (after the standard start) and of _loop (before the
    // ending check).
    virtual void fill() {}
    virtual void step() {}
    // Registers the buttons; runs once, when the art is in place (frame 1).
    virtual void wireButtons() {}

    // A tap on `button` latches `code` (and `no` in onButtonNo when not 0); no press tint.
    void latch(rt::DisplayObject& button, int32_t code, int32_t no = 0);
    // The same for the panel's child `name`, when the art has it.
    void latchChild(const std::string& name, int32_t code);
    // The ending: hidden, stat 0, off its parent.
    void finish();

    void linkChildren(pieces::ChildLinker& link) override;
    void releaseNamedChildren() override;

private:
    Frames frames_;
    std::string panelName_;
    rt::DisplayObject* owner_ = nullptr;
};

// Sound of the game's registry by name; nothing without a root or registry (tests of a
// popup alone).
namespace popups {
void playSE(const std::string& name);
void playBGM(const std::string& name);
// The owner's plain close: the sound, then the close.
void closeWith(Popup& popup, const char* sound);
// Takes touches or not, the clip and everything in it; nothing for a missing clip.
void enable(const std::shared_ptr<rt::DisplayObject>& clip, bool enabled);
}  // namespace popups
