// A headless desktop run with the renderer's hooks: the services are completed before the
// runtime is built, every screenshot is of the frame the renderer made, at the size of the
// visible area.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/desktop_app.h"
#include "render/render.h"
#include "rt/bitmap.h"
#include "rt/fixed_text_layout.h"
#include "rt/runtime.h"
#include "rt/stage.h"

namespace {

namespace fs = std::filesystem;

// Runs the whole desktop application without a window and watches it through the hooks it calls.
// The first test supplies a text layout, a fixed bitmap as every rendered frame, and a PNG writer
// that only records file names; the start hook then looks at the finished runtime. Comparing
// addresses shows that screenshots get the renderer's own bitmap. The second test uses the real
// PNG writer on an impossible path and expects the exit code to tell. Hooks must be set before
// run(), and the captured locals must outlive it.
TEST(DesktopApp, FramesAndScreenshotsComeFromTheRendererHooks) {
    // The process id keeps runs at the same time apart, and the removal clears what an earlier run
    // with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("kinoko-app-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    platform::AppOptions o;
    o.settings.dataDir = (dir / "data").string();
    o.settings.assetDir = (dir / "assets").string();
    o.settings.device = "android";
    o.settings.virtualTime = true;
    o.headless = true;
    o.frames = 3;
    o.screenshotEvery = 1;
    o.screenshotDir = (dir / "shots").string();
    o.screenshot = (dir / "end.png").string();

    auto layout = std::make_shared<rt::FixedTextLayout>();
    bool layoutSeenByRuntime = false;
    std::vector<std::pair<int, int>> frameSizes;
    // Lives outside the hook because renderFrame returns a reference to it, which must stay valid
    // after the call.
    rt::BitmapData rendered(640, 1422, false, 0xFFFF0000);
    std::vector<std::string> written;

    platform::FrameHooks hooks;
    hooks.installServices = [&](rt::Services& s) { s.textLayout = layout; };
    hooks.renderFrame = [&](const rt::Stage&, int w, int h) -> const rt::BitmapData& {
        frameSizes.emplace_back(w, h);
        return rendered;
    };
    hooks.writePng = [&](const std::string& path, const rt::BitmapData& frame) {
        EXPECT_EQ(&frame, &rendered);
        written.push_back(fs::path(path).filename().string());
        return true;
    };
    platform::DesktopApp app(o);
    app.setFrameHooks(hooks);
    // Called with a runtime that is already built, so finding the layout here proves
    // installServices ran early enough.
    app.setStartHook(
        [&](rt::Runtime& runtime) { layoutSeenByRuntime = runtime.services().textLayout == layout; });
    EXPECT_EQ(app.run(), 0);

    EXPECT_TRUE(layoutSeenByRuntime);
    ASSERT_FALSE(frameSizes.empty());
    for (const auto& size : frameSizes) EXPECT_EQ(size, std::make_pair(640, 1422));
    // With screenshotEvery at 1 and three frames, each frame gives a file numbered from 1, and the
    // closing screenshot comes after them.
    EXPECT_EQ(written, (std::vector<std::string>{"frame_000001.png", "frame_000002.png", "frame_000003.png",
                                                 "end.png"}));
    fs::remove_all(dir);
}

TEST(DesktopApp, AScreenshotThatCannotBeWrittenFailsTheRun) {
    const fs::path dir = fs::temp_directory_path() / ("kinoko-app-fail-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    platform::AppOptions o;
    o.settings.dataDir = (dir / "data").string();
    o.settings.assetDir = (dir / "assets").string();
    o.settings.virtualTime = true;
    o.headless = true;
    o.frames = 1;
    // The parent folder is never created, so the PNG cannot be opened for writing.
    o.screenshot = (dir / "no-such-folder" / "end.png").string();
    platform::DesktopApp app(o);
    platform::FrameHooks hooks;
    hooks.writePng = [](const std::string& path, const rt::BitmapData& b) {
        return render::writePng(path, b);
    };
    app.setFrameHooks(hooks);
    EXPECT_EQ(app.run(), 1);
    fs::remove_all(dir);
}

}  // namespace
