#pragma once
// A desktop run of the game: the services, the runtime, the window (or none when
// headless), the pacing of the frames, the lifecycle events, screenshots and scripts.
//
// The window's focus and minimising map to the app's "deactivate" and "activate"; closing
// the window (or SIGINT/SIGTERM, or the end of --frames, or a script's exit) delivers
// "exiting" in one last tick and ends the run.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop_platform.h"
#include "platform/frame_geometry.h"
#include "platform/frame_present.h"
#include "platform/script.h"
#include "rt/settings.h"

namespace rt {
class BitmapData;
class Runtime;
class Stage;
struct Services;
}  // namespace rt

namespace platform {

class DesktopWindow;

struct AppOptions {
    rt::Settings settings;
    bool headless = false;   // no window; SDL's dummy video and audio drivers
    bool audio = true;       // false: silent from the start
    int64_t frames = -1;     // run this many ticks, then exit; -1: until closed
    std::string screenshot;  // written at exit
    int screenshotEvery = 0;
    std::string screenshotDir;
    std::vector<ScriptCommand> script;
    bool printEvents = false;  // presses and app events on stdout, for the window test
    std::string title = "kinoko";
};

// The flags of the kinoko binary that are not settings (rt::resolveSettings reads those):
// --headless, --no-audio, --frames N, --screenshot FILE, --screenshot-every N DIR,
// --script FILE, --print-events. Fills the options; returns an error text, empty when all
// flags were understood.
std::string parseAppFlags(const std::vector<std::string>& rest, AppOptions& options);

// How pictures are made; the binary wires the renderer in. Each part may be left empty:
// then the frame is the plain backdrop colour, and without a writer no screenshot can be
// written (the run fails as for any screenshot that cannot be written).
struct FrameHooks {
    // Adds the text layout and the rasterizer to the services before the runtime is built.
    std::function<void(rt::Services&)> installServices;
    // The frame of the visible area (width by height, the stage centred in it at one pixel
    // per unit), opaque premultiplied ARGB; valid until the next call.
    std::function<const rt::BitmapData&(const rt::Stage&, int width, int height)> renderFrame;
    // Writes a picture as a PNG file; false on failure.
    std::function<bool(const std::string& path, const rt::BitmapData&)> writePng;
    // Where the last renderFrame drew again (no pixel changed elsewhere). Without it the
    // window finds what changed by comparing the frame with the one it shows.
    std::function<void(std::vector<PixelBox>&)> frameDamage;
};

// True when there is no display to open a window on.
bool noDisplay();

class DesktopApp : private ScriptHost {
public:
    explicit DesktopApp(AppOptions options);
    ~DesktopApp() override;

    void setFrameHooks(FrameHooks hooks) { hooks_ = std::move(hooks); }

    // Called once the runtime stands, before the first tick: where the game's root is built.
    void setStartHook(std::function<void(rt::Runtime&)> hook) { startHook_ = std::move(hook); }

    // Runs to the end; the process's exit code.
    int run();

    // The frame of a run that has no renderer wired in: the plain colour behind the stage.
    static constexpr uint32_t kBackdrop = 0xFFF3EAD3;

private:
    void setUp();
    void pumpEvents(double waitMs);
    void handleWindowInput(const struct WindowInput& in);
    void tickOnce();
    void renderFrame();
    bool writeScreenshot(const std::string& path);
    void finish();

    // ScriptHost
    void pointerDown(double x, double y) override;
    void pointerMove(double x, double y) override;
    void pointerUp(double x, double y) override;
    void suspend() override;
    void resume() override;
    void away(double ms) override;
    void screenshot(const std::string& path) override;
    void exit() override;
    std::optional<rt::Point> locate(const std::string& path) override;
    std::optional<rt::Point> locateShown(const std::string& path) override;
    void fail(const std::string& message) override;

    AppOptions options_;
    std::optional<DesktopPlatform> platform_;
    std::unique_ptr<rt::Runtime> runtime_;
    std::unique_ptr<DesktopWindow> window_;
    FrameHooks hooks_;
    std::unique_ptr<rt::BitmapData> backdrop_;  // the frame when no renderer is wired in
    const rt::BitmapData* frame_ = nullptr;     // the last frame made
    std::vector<PixelBox> damage_;              // where the renderer drew it, when it tells
    FrameGeometry geometry_;
    std::unique_ptr<ScriptRunner> script_;
    std::function<void(rt::Runtime&)> startHook_;
    bool sdlStarted_ = false;
    bool active_ = true;
    bool exitRequested_ = false;
    bool renderedThisTick_ = false;
    bool shownOnce_ = false;
    int64_t ticks_ = 0;
    int exitCode_ = 0;
};

}  // namespace platform
