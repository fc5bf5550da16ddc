/*
 * Assembles the game around a runtime: finds the asset folder, builds the clip library, sets the
 * helper hooks and starts the root. startGame runs installGame before it makes the root, because
 * scenes look the library up in the runtime's services when they build their clips.
 */
#include "shell/game_setup.h"

#include <filesystem>

#include "rt/image_codec.h"
#include "rt/library.h"
#include "rt/runtime.h"
#include "rt/settings.h"
#include "rt/virtual_platform.h"
#include "services/my_tweet.h"
#include "shell/loading.h"
#include "shell/log_scene.h"
#include "shell/main.h"
#include "util/util_hooks.h"

#include "pieces/register_characters.h"
#include "pieces/register_controls.h"
#include "pieces/register_effects.h"
#include "popups/register_popups.h"
#include "game/screen_parts.h"
#include "screens/register_screens.h"

std::string gameAssetDir(rt::Runtime& runtime) {
    const auto& settings = runtime.services().settings;
    if (settings && !settings->assetDir.empty()) return settings->assetDir;
    return rt::defaultAssetDir();
}

void registerGameClasses(rt::Library& library) {
    registerLoadingClass(library);
    registerLogSceneClasses(library);
    registerCharacterClasses(library);
    registerEffectClasses(library);
    registerControlClasses(library);
    registerPopupClasses(library);
    registerGameScreenClasses(library);
    registerScreenClasses(library);
}

std::shared_ptr<rt::Library> makeGameLibrary(const std::string& assetDir,
                                             std::shared_ptr<rt::ImageCodec> images) {
    auto library = std::make_shared<rt::Library>();
    registerGameClasses(*library);
    const auto clips = std::filesystem::path(assetDir) / "clips";
    // With the error code a missing or unreadable folder does not throw here; the library then has
    // the classes but no clips from the folder.
    std::error_code ec;
    if (std::filesystem::is_directory(clips, ec)) library->loadFolder(clips.string());
    if (images) {
        // The lambda holds its own share of the codec, so bitmaps can still be asked for after the
        // caller has let go of it.
        library->setBitmapSource([images](const std::string& name) { return images->packagedBitmap(name); });
    }
    return library;
}

void installGame(rt::Runtime& runtime) {
    std::shared_ptr<rt::ImageCodec> images = runtime.services().imageCodec;
    // A library that is already in the services is kept, so a caller can supply its own
    // beforehand. The hooks below are set in either case.
    if (!runtime.services().library)
        runtime.services().library = makeGameLibrary(gameAssetDir(runtime), images);
    UtilHooks& hooks = utilHooks();
    // The hook is set even without a codec and then returns nothing. An empty encoding also gives
    // nothing, so a caller never gets an empty string as a PNG.
    hooks.encodePng = [images](const rt::BitmapData& bitmap) -> std::optional<std::string> {
        if (!images) return std::nullopt;
        auto bytes = images->encodePng(bitmap, true);
        if (bytes.empty()) return std::nullopt;
        return std::string(bytes.begin(), bytes.end());
    };
    hooks.sendTweetPhoto = [](const std::string& text, std::shared_ptr<rt::BitmapData> picture) {
        // The root is looked up when the hook runs and not captured, because the hooks are set
        // before startGame makes the root.
        if (Main* main = Main::getInstance(); main && main->myTW) main->myTW->_send_for_image(text, picture);
    };
}

std::shared_ptr<Main> startGame(rt::Runtime& runtime) {
    installGame(runtime);
    auto root = std::make_shared<Main>();
    runtime.stage().addChild(root);
    // Runs only after the root is on the stage, so the start-up finds it already in the display
    // tree.
    root->startUp();
    return root;
}
