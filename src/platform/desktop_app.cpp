#include "platform/desktop_app.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/desktop_window.h"
#include "rt/bitmap.h"
#include "rt/events.h"
#include "rt/name_path.h"
#include "rt/runtime.h"
#include "rt/stage.h"
#include "rt/printable.h"

namespace platform {

namespace {

bool parseCount(const std::string& text, int64_t& out, int64_t min) {
    if (text.empty()) return false;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (!end || *end != '\0' || v < min) return false;
    out = v;
    return true;
}

// Makes the folder if need be and writes and removes a file in it; why it cannot take
// files, empty when it can.
std::string folderTakesFiles(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return ec.message();
    if (!fs::is_directory(dir, ec)) return "not a folder";
    const fs::path probe = fs::path(dir) / ".kinoko-write-test";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out || !(out << "ok").flush()) return "the folder takes no files";
    }
    fs::remove(probe, ec);
    return {};
}

// Whether SDL's video driver shows windows anywhere.
bool showsOnScreen(const char* videoDriver) {
    if (!videoDriver) return false;
    for (const char* none : {"offscreen", "dummy", "evdev"})
        if (std::strcmp(videoDriver, none) == 0) return false;
    return true;
}

}  // namespace

bool noDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (!x || !*x) && (!wayland || !*wayland);
}

std::string parseAppFlags(const std::vector<std::string>& rest, AppOptions& o) {
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& a = rest[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= rest.size()) return false;
            out = rest[++i];
            return true;
        };
        std::string v, w;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--no-audio") {
            o.audio = false;
        } else if (a == "--print-events") {
            o.printEvents = true;
        } else if (a == "--frames") {
            if (!value(v) || !parseCount(v, o.frames, 0)) return "--frames needs a number of frames";
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty()) return "--screenshot needs a file";
        } else if (a == "--screenshot-every") {
            int64_t n = 0;
            if (!value(v) || !parseCount(v, n, 1) || n > 1000000 || !value(w) || w.empty())
                return "--screenshot-every needs a number of frames and a folder";
            o.screenshotEvery = static_cast<int>(n);
            o.screenshotDir = w;
        } else if (a == "--script") {
            if (!value(v)) return "--script needs a file";
            std::ifstream in(v, std::ios::binary);
            if (!in) return "cannot read the script " + rt::printablePrefix(v, 200);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            auto folder = std::filesystem::path(v).parent_path().string();
            auto parsed = parseScript(text, folder.empty() ? "." : folder);
            if (!parsed.error.empty()) return rt::printablePrefix(v, 200) + ": " + parsed.error;
            o.script = std::move(parsed.commands);
        } else {
            return "unknown argument " + rt::printablePrefix(a);
        }
    }
    return {};
}

DesktopApp::DesktopApp(AppOptions options) : options_(std::move(options)) {}

DesktopApp::~DesktopApp() {
    // The game and its sounds go before the devices they use.
    runtime_.reset();
    window_.reset();
    platform_.reset();
    if (sdlStarted_) SDL_Quit();
}

void DesktopApp::setUp() {
    if (options_.headless || noDisplay()) {
        options_.headless = true;
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Touches arrive as the primary mouse, in the renderer's logical units.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_EVENTS | (options_.headless ? 0 : SDL_INIT_VIDEO)) != 0)
        throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
    sdlStarted_ = true;
    if (!options_.headless && !showsOnScreen(SDL_GetCurrentVideoDriver())) {
        // The display named cannot be reached, and SDL fell back to a driver that shows
        // nothing (and can only wait for events a millisecond at a time): headless, as
        // without a display.
        std::fprintf(stderr, "kinoko: no display to open a window on, running headless\n");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        options_.headless = true;
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    platform_.emplace(makeDesktopPlatform(options_.settings, options_.audio));
    if (platform_->sound.silent && options_.audio && !options_.settings.virtualTime)
        std::fprintf(stderr, "kinoko: no audio device, playing silent\n");

    if (hooks_.installServices) hooks_.installServices(platform_->services);
    runtime_ = std::make_unique<rt::Runtime>(platform_->services);
    for (auto& p : platform_->pollables()) runtime_->addPollable(p);
    rt::Stage& stage = runtime_->stage();
    stage.setFrameRate(options_.settings.fps);

    const rt::DeviceInfo& device = *platform_->services.device;
    geometry_ =
        frameGeometry(device, static_cast<int>(stage.stageWidth()), static_cast<int>(stage.stageHeight()));
    if (device.isDesktop()) {
        stage.setDisplaySize(geometry_.width, geometry_.height);
    } else {
        stage.setDisplaySize(device.screenWidth, device.screenHeight);
    }
    backdrop_ = std::make_unique<rt::BitmapData>(geometry_.width, geometry_.height, false, kBackdrop);
    frame_ = backdrop_.get();

    if (!options_.headless) window_ = std::make_unique<DesktopWindow>(options_.title, geometry_);

    if (options_.printEvents) {
        stage.addEventListener(rt::MouseEvent::MOUSE_DOWN, [](rt::MouseEvent& e) {
            std::printf("press %.1f %.1f\n", e.stageX(), e.stageY());
            std::fflush(stdout);
        });
        for (const char* type : {rt::Event::ACTIVATE, rt::Event::DEACTIVATE, rt::Event::EXITING}) {
            runtime_->application().addEventListener(type, [](rt::Event& e) {
                std::printf("app %s\n", e.type().c_str());
                std::fflush(stdout);
            });
        }
    }
    runtime_->setRenderHook([this] {
        const bool shotDue = options_.screenshotEvery > 0 && (ticks_ + 1) % options_.screenshotEvery == 0;
        if (window_ || shotDue) renderFrame();
        if (window_) window_->present(*frame_, hooks_.renderFrame && hooks_.frameDamage ? &damage_ : nullptr);
    });
    if (!options_.script.empty()) script_ = std::make_unique<ScriptRunner>(options_.script);
    if (!options_.screenshotDir.empty()) {
        // A folder that cannot take the pictures fails the run now, not after it has played.
        if (auto why = folderTakesFiles(options_.screenshotDir); !why.empty())
            throw std::runtime_error("cannot write screenshots into " +
                                     rt::printablePrefix(options_.screenshotDir, 200) + ": " + why);
    }
    if (startHook_) startHook_(*runtime_);
}

void DesktopApp::renderFrame() {
    if (hooks_.renderFrame) {
        frame_ = &hooks_.renderFrame(runtime_->stage(), geometry_.width, geometry_.height);
        if (hooks_.frameDamage) {
            damage_.clear();
            hooks_.frameDamage(damage_);
        }
    } else {
        frame_ = backdrop_.get();
    }
    renderedThisTick_ = true;
}

bool DesktopApp::writeScreenshot(const std::string& path) {
    if (!renderedThisTick_) renderFrame();
    if (hooks_.writePng && hooks_.writePng(path, *frame_)) return true;
    std::fprintf(stderr, "kinoko: cannot write the screenshot %s\n", path.c_str());
    exitCode_ = 1;
    return false;
}

void DesktopApp::handleWindowInput(const WindowInput& in) {
    using K = WindowInput::Kind;
    switch (in.kind) {
        case K::pointerDown:
            runtime_->pointerDown(geometry_.toStageX(in.x), geometry_.toStageY(in.y));
            break;
        case K::pointerMove:
            runtime_->pointerMove(geometry_.toStageX(in.x), geometry_.toStageY(in.y));
            break;
        case K::pointerUp:
            runtime_->pointerUp(geometry_.toStageX(in.x), geometry_.toStageY(in.y));
            break;
        case K::pointerLeave:
            runtime_->pointerLeave();
            break;
        case K::focusLost:
        case K::minimized:
            suspend();
            break;
        case K::focusGained:
        case K::restored:
            resume();
            break;
        case K::closeRequested:
            exitRequested_ = true;
            break;
        case K::exposed:
            if (window_) window_->redraw();
            break;
    }
}

void DesktopApp::pumpEvents(double waitMs) {
    SDL_Event e;
    auto handle = [&] {
        WindowInput in{};
        if (window_) {
            if (window_->translate(e, in)) handleWindowInput(in);
        } else if (isQuitEvent(e)) {
            exitRequested_ = true;
        }
    };
    // Wait for the next tick (timers, HTTP and sound completions are all serviced in it),
    // waking for input so it is queued as it comes. The window's wait sleeps in the X
    // connection until an event or the time, and takes what is queued first; without a
    // window SDL could only poll every millisecond, so the run sleeps the whole wait and
    // looks for a quit signal after it.
    const uint64_t until = SDL_GetTicks64() + static_cast<uint64_t>(std::ceil(waitMs > 0 ? waitMs : 0));
    if (!window_ || SDL_GetTicks64() >= until) {
        while (SDL_PollEvent(&e)) handle();
    }
    while (!exitRequested_) {
        const uint64_t now = SDL_GetTicks64();
        if (now >= until) break;
        if (!window_) {
            SDL_Delay(static_cast<uint32_t>(until - now));
            while (SDL_PollEvent(&e)) handle();
            break;
        }
        if (SDL_WaitEventTimeout(&e, static_cast<int>(until - now))) handle();
    }
}

void DesktopApp::tickOnce() {
    renderedThisTick_ = false;
    if (options_.settings.virtualTime) {
        runtime_->step(1);
    } else {
        runtime_->tickRealTime();
    }
    ++ticks_;
    if (options_.screenshotEvery > 0 && ticks_ % options_.screenshotEvery == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(ticks_));
        writeScreenshot((std::filesystem::path(options_.screenshotDir) / name).string());
    }
    if (window_ && !shownOnce_) {
        shownOnce_ = true;
        if (options_.printEvents) {
            std::printf("window %d %d frame %d %d\n", window_->windowWidth(), window_->windowHeight(),
                        geometry_.width, geometry_.height);
            std::fflush(stdout);
        }
    }
}

void DesktopApp::finish() {
    if (!options_.screenshot.empty()) writeScreenshot(options_.screenshot);
    // The game hears "exiting" in one last tick, as when the window closes.
    runtime_->postApplicationEvent(rt::Event::EXITING);
    renderedThisTick_ = false;
    if (options_.settings.virtualTime) {
        runtime_->step(1);
    } else {
        runtime_->tick();
    }
}

int DesktopApp::run() {
    try {
        setUp();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kinoko: %s\n", e.what());
        return 1;
    }
    while (!exitRequested_) {
        if (options_.frames >= 0 && ticks_ >= options_.frames) break;
        if (script_) script_->beforeFrame(*this);
        if (exitRequested_) break;
        tickOnce();
        pumpEvents(options_.settings.virtualTime ? 0 : runtime_->msUntilNextTick());
        // On virtual time the clock runs as fast as the frames do, but never ahead of the
        // network: while a request is out, a frame waits for it up to a frame's real
        // length. A server's quick reply is then never "late" for the game's own time
        // limits, and one that does not answer costs the run its real time.
        if (options_.settings.virtualTime && platform_ && platform_->http)
            platform_->http->waitForActivity(1000.0 / options_.settings.fps);
    }
    finish();
    return exitCode_;
}

// ---- what a script does ----

void DesktopApp::pointerDown(double x, double y) {
    runtime_->pointerDown(x, y);
}
void DesktopApp::pointerMove(double x, double y) {
    runtime_->pointerMove(x, y);
}
void DesktopApp::pointerUp(double x, double y) {
    runtime_->pointerUp(x, y);
}

// The game hears the suspension (and stamps its time) at once, before anything else: a
// script's time away comes after it, as it does for a player.
void DesktopApp::suspend() {
    if (!active_) return;
    active_ = false;
    runtime_->deliverApplicationEvent(rt::Event::DEACTIVATE);
}

void DesktopApp::resume() {
    if (active_) return;
    active_ = true;
    runtime_->deliverApplicationEvent(rt::Event::ACTIVATE);
}

void DesktopApp::away(double ms) {
    if (platform_->virtualClock) {
        runtime_->jump(ms);
    } else {
        platform_->realClock->skip(ms);
    }
}

void DesktopApp::screenshot(const std::string& path) {
    writeScreenshot(path);
}

void DesktopApp::exit() {
    exitRequested_ = true;
}

std::optional<rt::Point> DesktopApp::locate(const std::string& path) {
    return rt::namePathCentre(runtime_->stage(), path);
}

std::optional<rt::Point> DesktopApp::locateShown(const std::string& path) {
    return rt::shownNamePathCentre(runtime_->stage(), path);
}

void DesktopApp::fail(const std::string& message) {
    std::fprintf(stderr, "kinoko: script: %s\n", message.c_str());
    exitCode_ = 1;
    exitRequested_ = true;
}

}  // namespace platform
