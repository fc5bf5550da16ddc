#pragma once
// What the game needs around its root, in one place for the binary and the scenario tests
// (which boot exactly what the binary boots, on the virtual platform): the clip library of
// the asset folder with the game's classes registered, the helpers' hooks, and the root on
// the stage with its start-up run.
#include <memory>
#include <string>

namespace rt {
class ImageCodec;
class Library;
class Runtime;
}  // namespace rt
class Main;

// The asset folder of the run: the settings' asset folder, else the build's.
std::string gameAssetDir(rt::Runtime& runtime);

// Registers every C++ class of the game's clips with the library.
void registerGameClasses(rt::Library& library);

// The clip library of an asset folder: every file of clips/, the game's classes, and the
// packaged bitmaps through the platform's image service (none without one).
std::shared_ptr<rt::Library> makeGameLibrary(const std::string& assetDir,
                                             std::shared_ptr<rt::ImageCodec> images);

// Puts the library of the run's asset folder into the runtime's services (unless one is
// there already) and plugs the helpers' hooks in (the PNG encoder of the platform's image
// service, tweets with a picture).
void installGame(rt::Runtime& runtime);

// installGame, then the root: made, put on the stage and started. The root is the one the
// stage holds; the returned pointer shares it.
std::shared_ptr<Main> startGame(rt::Runtime& runtime);
