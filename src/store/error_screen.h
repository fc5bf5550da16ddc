#pragma once
// The save store's blocking message: a full-display pale sheet with the message and, for
// the failures the player can mend, one button. Once shown it rises above everything on the
// root every frame (scenes, the loading curtain and advert overlays come and go beneath it),
// except while the app is suspended, so the player cannot go on playing a game that would
// never be saved.
#include <functional>
#include <memory>
#include <string>

#include "rt/events.h"

namespace rt {
class DisplayObjectContainer;
class Shape;
class Sprite;
class TextField;
}  // namespace rt

class ErrorScreen {
public:
    // Builds the parts; nothing is shown yet.
    ErrorScreen();
    ~ErrorScreen();
    ErrorScreen(const ErrorScreen&) = delete;
    ErrorScreen& operator=(const ErrorScreen&) = delete;

    // Shows the message (the screen's mark-up: "<br>" breaks a line) on top of the root;
    // with a label the button shows and a tap on it runs `action`. A later call replaces
    // the message, the button and the action of an earlier one.
    void show(const std::string& message, const std::string& buttonLabel, std::function<void()> action);
    bool shown() const { return shown_; }

    // Every frame while shown: back to the top of the root, sized to the display.
    void play_loop();

    // The parts, as the store has always named them.
    std::shared_ptr<rt::Sprite> mc;             // the container
    std::shared_ptr<rt::Shape> bitmap;          // the backdrop, 0xFAFAD2
    std::shared_ptr<rt::TextField> textF;       // the message
    std::shared_ptr<rt::Sprite> errBtn;         // the button
    std::shared_ptr<rt::Shape> errBtnBitMap;    // its backdrop, 0x66CCFF
    std::shared_ptr<rt::TextField> errBtnText;  // its label

private:
    // The application root (the stage before the root exists).
    static rt::DisplayObjectContainer* host();
    void layOut();

    std::function<void()> errLastFunc;
    bool shown_ = false;
    rt::ListenerId frameListener_ = 0;
};
