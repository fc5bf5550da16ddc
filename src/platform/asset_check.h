#pragma once
// What a run needs of its asset (install) folder before anything starts: the folder itself,
// the game's font and the clip library. Without the font no text can be laid out; without
// the clips the game has nothing to show. Either way the run stops at once with a message
// that names what is missing, before the storage folder or the asset folder is written to.
#include <string>

namespace platform {

// The first thing missing from the asset folder, as a message for the player ("the asset
// folder /x has no font: /x/fonts/ipaexg.ttf is missing"); empty when all is there.
// fontFile: where the renderer reads the font from.
std::string missingAssets(const std::string& assetDir, const std::string& fontFile);

}  // namespace platform
