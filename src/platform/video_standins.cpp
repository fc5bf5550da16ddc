/*
 * Plays pretend video adverts for three networks whose behaviour is set by one shared Control.
 * Asking for a video starts a delay, after which it is ready; showing it uses it up and opens a
 * VideoPanel on the stage. The panel counts down on its own timer, and pressing close or the
 * application exiting both end in finish(), which passes a watched flag back through the callback
 * to the network's handlers. Delayed callbacks hold weak pointers, so a video or panel that has
 * been dropped is skipped.
 */
#include "platform/video_standins.h"

#include <cmath>

#include "rt/runtime.h"
#include "rt/text_field.h"
#include "rt/timer.h"

namespace platform {

namespace {

// One tick is about 41.7 ms, 24 to the second.
constexpr double kTickMs = 1000.0 / 24;

// Weak, so that remembering the panel does not keep it alive; lock() gives null once the panel is
// gone.
std::weak_ptr<VideoPanel>& panelOnScreen() {
    static std::weak_ptr<VideoPanel> panel;
    return panel;
}

std::shared_ptr<rt::TextField> label(const std::string& text, double size, uint32_t color, double y) {
    auto t = std::make_shared<rt::TextField>();
    rt::TextFormat f;
    f.size = size;
    f.color = color;
    f.bold = true;
    f.align = rt::TextAlign::Center;
    t->setDefaultTextFormat(f);
    t->setWidth(640);
    t->setHeight(size * 1.6);
    t->setText(text);
    t->setY(y);
    return t;
}

// Shows a panel for one video and calls back with whether it was watched.
void play(const std::shared_ptr<VideoStandIns::Control>& control, const std::string& network,
          std::function<void(bool)> done) {
    // done is dropped uncalled here, so a video that has already reported opened never reports
    // closed.
    if (control->neverClose) return;
    auto panel = std::make_shared<VideoPanel>(network, control->lengthMs, std::move(done));
    panelOnScreen() = panel;
    panel->open();
}

// One load serves one show: load() sets loaded_ after the delay and show() clears it. Objects must
// be owned by a shared_ptr, since the callbacks take weak_from_this().
class StandInVideo final : public rt::VideoAdObject, public std::enable_shared_from_this<StandInVideo> {
public:
    StandInVideo(std::shared_ptr<VideoStandIns::Control> control, std::string network, bool rewarded,
                 bool* fill)
        : control_(std::move(control)), network_(std::move(network)), rewarded_(rewarded), fill_(fill) {}
    void setHandlers(Handlers h) override { h_ = std::move(h); }
    void load(const std::string&, bool) override {
        std::weak_ptr<StandInVideo> self = weak_from_this();
        // The delay holds only a weak pointer, so a video dropped while waiting reports nothing.
        rt::callLater(control_->readyAfterMs, [self] {
            auto v = self.lock();
            if (!v) return;
            // The fill switch is read when the delay ends, not when load() is called, so a change
            // made in between counts.
            if (!*v->fill_) {
                if (v->h_.error) v->h_.error();
                return;
            }
            v->loaded_ = true;
            if (v->h_.loaded) v->h_.loaded();
        });
    }
    // Turning the fill off also takes back a video that was already loaded.
    bool isLoaded() const override { return loaded_ && *fill_; }
    void show() override {
        if (!isLoaded()) return;
        // Cleared before any handler runs, so a show() called from inside opened finds nothing
        // loaded and returns.
        loaded_ = false;
        if (h_.opened) h_.opened();
        std::weak_ptr<StandInVideo> self = weak_from_this();
        play(control_, network_, [self](bool watched) {
            auto v = self.lock();
            if (!v) return;
            // A rewarded video watched to the end reports completed, reward, closed, in that
            // order. An early close, or an interstitial, reports closed alone.
            if (watched && v->rewarded_) {
                if (v->h_.completed) v->h_.completed();
                if (v->h_.reward) v->h_.reward();
            }
            if (v->h_.closed) v->h_.closed();
        });
    }

private:
    std::shared_ptr<VideoStandIns::Control> control_;
    std::string network_;
    bool rewarded_;
    // Points into the Control, which control_ keeps alive for as long as this video exists.
    bool* fill_;
    Handlers h_;
    bool loaded_ = false;
};

// Unlike the video objects, this keeps a single ready_ flag for the whole network: a show in one
// zone uses up the video for every zone, and the next is prepared without being asked for.
class StandInMaio final : public rt::MaioNetwork, public std::enable_shared_from_this<StandInMaio> {
public:
    explicit StandInMaio(std::shared_ptr<VideoStandIns::Control> control) : control_(std::move(control)) {}
    bool start(const std::string& mediaId) override {
        // An empty id is refused before anything is started, so canShow() stays false.
        if (mediaId.empty()) return false;
        started_ = true;
        prepare();
        return true;
    }
    bool canShow(const std::string&) override { return started_ && ready_ && control_->maioFill; }
    void show(const std::string& zone) override {
        if (!canShow(zone)) return;
        ready_ = false;
        std::weak_ptr<StandInMaio> self = weak_from_this();
        play(control_, "maio", [self, zone](bool watched) {
            auto m = self.lock();
            if (!m) return;
            // The third value is true when the video was closed early. finished goes out before
            // closed, and only then does the next video begin its delay, so canShow() is still
            // false inside both handlers.
            if (m->listener_.finished) m->listener_.finished(zone, watched ? 5 : 1, !watched, "");
            if (m->listener_.closed) m->listener_.closed(zone);
            m->prepare();
        });
    }
    void setListener(Listener l) override { listener_ = std::move(l); }

private:
    // maio keeps its own videos: the next is ready a moment after the last.
    void prepare() {
        std::weak_ptr<StandInMaio> self = weak_from_this();
        // Sets the flag whatever the fill switch says; canShow() looks at the switch each time it
        // is asked.
        rt::callLater(control_->readyAfterMs, [self] {
            if (auto m = self.lock()) m->ready_ = true;
        });
    }
    std::shared_ptr<VideoStandIns::Control> control_;
    Listener listener_;
    bool started_ = false;
    bool ready_ = false;
};

class StandInNend final : public rt::NendNetwork {
public:
    explicit StandInNend(std::shared_ptr<VideoStandIns::Control> c) : control_(std::move(c)) {}
    std::shared_ptr<rt::VideoAdObject> createRewarded(const std::string& spot,
                                                      const std::string& key) override {
        return make(spot, key, true);
    }
    std::shared_ptr<rt::VideoAdObject> createInterstitial(const std::string& spot,
                                                          const std::string& key) override {
        return make(spot, key, false);
    }

private:
    std::shared_ptr<rt::VideoAdObject> make(const std::string& spot, const std::string& key, bool rewarded) {
        // Both kinds are made here, so a missing spot or key throws at creation rather than
        // failing later at load.
        if (spot.empty() || key.empty()) throw std::runtime_error("nend: spot id and api key are needed");
        return std::make_shared<StandInVideo>(control_, "nend", rewarded, &control_->nendFill);
    }
    std::shared_ptr<VideoStandIns::Control> control_;
};

// Takes no ids and ignores the one given to initialise(); its two kinds differ only in the
// rewarded flag and share one fill switch.
class StandInAdmob final : public rt::AdmobKit {
public:
    explicit StandInAdmob(std::shared_ptr<VideoStandIns::Control> c) : control_(std::move(c)) {}
    bool isSupported() const override { return true; }
    bool isRewardedSupported() const override { return true; }
    bool isInterstitialSupported() const override { return true; }
    void initialise(const std::string&) override {}
    std::shared_ptr<rt::VideoAdObject> createRewarded() override {
        return std::make_shared<StandInVideo>(control_, "AdMob", true, &control_->admobFill);
    }
    std::shared_ptr<rt::VideoAdObject> createInterstitial() override {
        return std::make_shared<StandInVideo>(control_, "AdMob", false, &control_->admobFill);
    }

private:
    std::shared_ptr<VideoStandIns::Control> control_;
};

}  // namespace

// Builds the whole picture but neither shows it nor starts the countdown; open() does both.
VideoPanel::VideoPanel(std::string network, double lengthMs, std::function<void(bool)> done)
    : done_(std::move(done)), lengthMs_(lengthMs), leftMs_(lengthMs) {
    setName("videoPanel");
    // The whole window, letterbox included.
    graphics().beginGradientFill(rt::GradientType::linear, {0x1B2A3A, 0x0B1118}, {1, 1}, {0, 255},
                                 rt::GradientStyle::createGradientBox(1040, 1720, M_PI / 2, -200, -300));
    // Reaches 200 units past each side and 300 past the top and bottom of the 640 by 1120 stage: x
    // from -200 to 840, y from -300 to 1420.
    graphics().drawRect(-200, -300, 1040, 1720);
    graphics().endFill();
    auto screen = std::make_shared<rt::Sprite>();
    screen->graphics().beginGradientFill(rt::GradientType::linear, {0x7FD0F0, 0xB8E7A0}, {1, 1}, {0, 255},
                                         rt::GradientStyle::createGradientBox(600, 340, M_PI / 2, 20, 330));
    screen->graphics().drawRoundRect(20, 330, 600, 340, 28, 28);
    screen->graphics().endFill();
    screen->graphics().beginFill(0xFFFFFF, 0.85);
    screen->graphics().drawCircle(320, 500, 64);
    screen->graphics().endFill();
    screen->graphics().beginFill(0x1B2A3A, 0.85);
    screen->graphics().moveTo(300, 462);
    screen->graphics().lineTo(352, 500);
    screen->graphics().lineTo(300, 538);
    screen->graphics().endFill();
    addChild(screen);
    addChild(label("動画広告", 34, 0xFFFFFF, 250));
    addChild(label(network + " (デスクトップの見本)", 20, 0xB8C8D8, 292));
    bar_ = std::make_shared<rt::Sprite>();
    addChild(bar_);
    count_ = label("", 30, 0xFFE08A, 700);
    addChild(count_);
    closeButton = std::make_shared<rt::Sprite>();
    closeButton->setName("close");
    closeButton->graphics().lineStyle(4, 0x0B1118);
    closeButton->graphics().beginFill(0xFFFFFF, 0.92);
    closeButton->graphics().drawCircle(0, 0, 30);
    closeButton->graphics().endFill();
    closeButton->graphics().lineStyle(6, 0x1B2A3A);
    closeButton->graphics().moveTo(-10, -10);
    closeButton->graphics().lineTo(10, 10);
    closeButton->graphics().moveTo(10, -10);
    closeButton->graphics().lineTo(-10, 10);
    closeButton->setPosition(580, 200);
    // Captures a plain this: a shared pointer would make the panel own itself through its button,
    // and shared_from_this() cannot be used in a constructor anyway.
    closeButton->addEventListener(rt::MouseEvent::MOUSE_UP, [this](rt::MouseEvent&) { pressClose(); });
    addChild(closeButton);
    // Must come after count_ and bar_ are made, as it writes to both.
    redrawCount();
}

VideoPanel::~VideoPanel() {
    if (timer_) timer_->stop();
}

// The panel must already be held by a shared_ptr, because shared_from_this() is used here. Without
// a runtime nothing is shown and no timer starts.
void VideoPanel::open() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (!runtime) return;
    runtime->stage().addChild(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()));
    std::weak_ptr<VideoPanel> self = std::static_pointer_cast<VideoPanel>(shared_from_this());
    // The id is kept so that finish() can take the listener off the application again.
    exitingListener_ = runtime->application().addEventListener(rt::Event::EXITING, [self](rt::Event&) {
        if (auto p = self.lock()) p->abandon();
    });
    // The app's frames stop while a video plays; the panel runs on the timers and asks for
    // its own redraws.
    timer_ = std::make_shared<rt::Timer>(kTickMs, 0);
    timer_->addEventListener(rt::TimerEvent::TIMER, [self](rt::Event&) {
        if (auto p = self.lock()) p->tick();
    });
    timer_->start();
    runtime->renderNow();
}

// Takes a fixed step off for each tick instead of reading a clock, so 5000 ms last about 120
// ticks. The timer goes on after zero, until the panel is closed.
void VideoPanel::tick() {
    leftMs_ = std::max(0.0, leftMs_ - kTickMs);
    redrawCount();
    if (rt::Runtime* runtime = rt::Runtime::currentOrNull()) runtime->renderNow();
}

void VideoPanel::redrawCount() {
    // Rounded up, so the text never says 0 seconds while time is left: 4001 ms shows 5 and 4000 ms
    // shows 4.
    const int sec = static_cast<int>(std::ceil(leftMs_ / 1000.0));
    count_->setText(leftMs_ > 0 ? "あと " + std::to_string(sec) + " 秒" : "見おわったよ！ ×でとじてね");
    // Cleared first, or each tick would draw another bar on top of the last.
    bar_->graphics().clear();
    bar_->graphics().beginFill(0x34485C);
    bar_->graphics().drawRoundRect(40, 680, 560, 12, 12, 12);
    bar_->graphics().endFill();
    bar_->graphics().beginFill(0xFFB347);
    // Grows from the left as time runs down: with 2500 of 5000 ms left it is 280 of 560 units
    // wide.
    bar_->graphics().drawRoundRect(40, 680, 560 * (1 - leftMs_ / lengthMs_), 12, 12, 12);
    bar_->graphics().endFill();
}

void VideoPanel::pressClose() {
    finish(countdownOver());
}

// Counts as not watched even when the countdown has already run out.
void VideoPanel::abandon() {
    finish(false);
}

// The single way out of the panel. finished_ is set before anything else is called, so a second
// close, or an exit that arrives during the first, cannot run done_ twice.
void VideoPanel::finish(bool watched) {
    if (finished_) return;
    finished_ = true;
    if (timer_) timer_->stop();
    if (rt::Runtime* runtime = rt::Runtime::currentOrNull()) {
        if (exitingListener_) runtime->application().removeEventListener(exitingListener_);
        runtime->renderNow();
    }
    // Leaving the stage may drop the last other reference, so this one keeps the panel alive until
    // done_ has returned.
    auto keep = shared_from_this();
    if (parent()) parent()->removeChild(*this);
    // Called last, when the timer is stopped and the panel is off its parent, so the callback may
    // open another one.
    if (done_) done_(watched);
}

// The three networks copy the same control pointer. Changing the fields of *control reaches all of
// them at once; putting a new Control in the struct would not.
VideoStandIns makeVideoStandIns() {
    VideoStandIns s;
    s.networks.maio = std::make_shared<StandInMaio>(s.control);
    s.networks.nend = std::make_shared<StandInNend>(s.control);
    s.networks.admob = std::make_shared<StandInAdmob>(s.control);
    s.currentPanel = [] { return panelOnScreen().lock(); };
    return s;
}

}  // namespace platform
