#pragma once
// The video ad networks of the desktop build, shaped as the three networks the game's
// mediator drives (maio with zones, nend and AdMob with one video object per kind). They
// are set up from the fetched configuration like the real ones; each gets its videos ready
// a moment after it is asked (a network's fill can be switched off). A show puts the
// platform's own video panel over the whole window: a few seconds with a countdown and a
// close button. Closing it after the countdown reports the video watched; an earlier close,
// or closing the window, reports it not watched.
#include <functional>
#include <memory>
#include <string>

#include "rt/phone.h"
#include "rt/sprite.h"

namespace rt {
class TextField;
class Timer;
}  // namespace rt

namespace platform {

class VideoPanel : public rt::Sprite {
public:
    // `done(watched)` runs once, when the panel closes.
    VideoPanel(std::string network, double lengthMs, std::function<void(bool watched)> done);
    ~VideoPanel() override;
    void open();
    // The close button: watched once the countdown has run out.
    void pressClose();
    // The window closed under it.
    void abandon();
    bool countdownOver() const { return leftMs_ <= 0; }
    std::shared_ptr<rt::Sprite> closeButton;

private:
    void tick();
    void finish(bool watched);
    void redrawCount();
    std::function<void(bool)> done_;
    std::shared_ptr<rt::TextField> count_;
    std::shared_ptr<rt::Sprite> bar_;
    std::shared_ptr<rt::Timer> timer_;
    double lengthMs_;
    double leftMs_;
    bool finished_ = false;
    uint64_t exitingListener_ = 0;
};

struct VideoStandIns {
    // How the stand-ins behave; a test or the settings change it.
    struct Control {
        bool maioFill = true, nendFill = true, admobFill = true;
        double readyAfterMs = 800;  // a network's video is ready this long after it is asked
        double lengthMs = 5000;     // the panel's countdown
        bool neverClose = false;    // the network shows nothing and never reports a close
    };
    std::shared_ptr<Control> control = std::make_shared<Control>();
    rt::VideoNetworks networks;
    // The panel on screen, if any.
    std::function<std::shared_ptr<VideoPanel>()> currentPanel;
};

VideoStandIns makeVideoStandIns();

}  // namespace platform
