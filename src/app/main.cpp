// The kinoko desktop build: reads the settings (defaults, the settings file, the flags),
// opens the window (or runs headless) and drives the game's frames.
//
//   kinoko [settings flags] [--headless] [--no-audio] [--frames N] [--screenshot FILE]
//          [--screenshot-every N DIR] [--script FILE] [--print-events]
//
// Settings flags: --data-dir DIR, --asset-dir DIR, --device desktop|ios|android, --lang CODE,
// --seed N, --fps N, --virtual-time, --test, --host-ad/--host-push/--host-switch/--host-web
// URL, --settings FILE. A settings file "settings.txt" in the storage folder is read when
// no --settings is given; flags win over it.
//
// Without a display (no DISPLAY) the run is headless: SDL's dummy video and audio drivers,
// no window. --virtual-time runs on a virtual clock as fast as the machine goes, silent.
// --frames N ends the run after N frames through the same path as closing the window: the
// game hears "exiting". --screenshot writes the picture at exit as PNG; --screenshot-every
// writes DIR/frame_000024.png and so on. --script runs a demo script (platform/script.h has
// the commands). --print-events prints every press as "press X Y" in stage units and every
// app event as "app activate|deactivate|exiting", for the window test.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/asset_check.h"
#include "platform/desktop_app.h"
#include "render/render.h"
#include "rt/bitmap.h"
#include "rt/runtime.h"
#include "rt/settings.h"
#include "shell/game_setup.h"
#include "shell/main.h"
#include "rt/printable.h"

namespace {

constexpr const char* kSettingsFileName = "settings.txt";

void usage() {
    std::fputs(
        "usage: kinoko [--headless] [--no-audio] [--frames N] [--screenshot FILE]\n"
        "              [--screenshot-every N DIR] [--script FILE] [--print-events]\n"
        "              [--data-dir DIR] [--asset-dir DIR] [--device desktop|ios|android]\n"
        "              [--lang CODE] [--seed N] [--fps N] [--virtual-time] [--test]\n"
        "              [--host-ad URL] [--host-push URL] [--host-switch URL] [--host-web URL]\n"
        "              [--settings FILE]\n",
        stderr);
}

bool namesSettingsFile(const std::vector<std::string>& args) {
    for (const auto& a : args) {
        if (a == "--settings" || a.rfind("--settings=", 0) == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        }
    }
    rt::ResolvedSettings resolved = rt::resolveSettings(args);
    // The player's own settings file in the storage folder, under the flags.
    if (resolved.error.empty() && !namesSettingsFile(args)) {
        const auto file = std::filesystem::path(resolved.settings.dataDir) / kSettingsFileName;
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) {
            std::vector<std::string> withFile = {"--settings", file.string()};
            withFile.insert(withFile.end(), args.begin(), args.end());
            resolved = rt::resolveSettings(withFile);
        }
    }
    if (!resolved.error.empty()) {
        std::fprintf(stderr, "kinoko: %s\n", resolved.error.c_str());
        usage();
        return 2;
    }
    platform::AppOptions options;
    options.settings = resolved.settings;
    if (auto err = platform::parseAppFlags(resolved.rest, options); !err.empty()) {
        std::fprintf(stderr, "kinoko: %s\n", err.c_str());
        usage();
        return 2;
    }
    const std::string assetDir = options.settings.assetDir;
    // A run without its font or clip library stops here, having written nothing (the
    // storage folder and the master database come later).
    if (auto missing = platform::missingAssets(assetDir, render::fontFile(assetDir)); !missing.empty()) {
        std::fprintf(stderr, "kinoko: %s\n", missing.c_str());
        return 1;
    }
    std::shared_ptr<render::StageRenderer> renderer;
    try {
        renderer = std::make_shared<render::StageRenderer>(render::sharedTextLayout(assetDir));
    } catch (const std::exception& e) {
        // A font file that holds no font.
        std::fprintf(stderr, "kinoko: %s\n", rt::printablePrefix(e.what(), 300).c_str());
        return 1;
    }
    platform::DesktopApp app(std::move(options));
    app.setFrameHooks(
        {[assetDir](rt::Services& s) { render::installRenderServices(s, assetDir); },
         [renderer](const rt::Stage& stage, int w, int h) -> const rt::BitmapData& {
             return renderer->renderFrame(stage, w, h);
         },
         [](const std::string& path, const rt::BitmapData& b) { return render::writePng(path, b); },
         [renderer](std::vector<platform::PixelBox>& boxes) {
             for (const auto& b : renderer->lastFrameDamage()) boxes.push_back({b.x0, b.y0, b.x1, b.y1});
         }});
    // The root lives as long as the run; the stage holds it, and so does this.
    std::shared_ptr<Main> root;
    app.setStartHook([&root](rt::Runtime& runtime) { root = startGame(runtime); });
    const int code = app.run();
    return code;
}
