/*
 * Checks the folder, the font and then the clips, and returns at the first failure. File queries
 * take an error_code, so a failed lookup becomes a message, not an exception.
 */
#include "platform/asset_check.h"

#include <filesystem>

#include "rt/printable.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// A path as a message shows it (a folder given on the command line is outside input).
std::string shown(const fs::path& p) {
    return rt::printablePrefix(p.string(), 200);
}

bool hasClipFile(const fs::path& clips) {
    std::error_code ec;
    // A folder that cannot be opened or read further counts as holding no clip.
    for (fs::directory_iterator it(clips, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        // A separate error code, so one unreadable entry is skipped without ending the scan
        // through ec.
        if (it->path().extension() == ".json" && it->is_regular_file(fileEc)) return true;
    }
    return false;
}

}  // namespace

std::string missingAssets(const std::string& assetDir, const std::string& fontFile) {
    std::error_code ec;
    const fs::path dir(assetDir);
    if (assetDir.empty()) return "no asset folder is set (--asset-dir DIR)";
    if (!fs::is_directory(dir, ec)) {
        return fs::exists(dir, ec) ? "the asset folder " + shown(dir) + " is not a folder"
                                   : "the asset folder " + shown(dir) + " does not exist";
    }
    const fs::path font(fontFile);
    // file_size reports failure as the largest value, not 0, so the closing ec test catches it.
    if (!fs::is_regular_file(font, ec) || fs::file_size(font, ec) == 0 || ec)
        return "the asset folder " + shown(dir) + " has no font: " + shown(font) + " is missing or empty";
    const fs::path clips = dir / "clips";
    if (!fs::is_directory(clips, ec) || !hasClipFile(clips))
        return "the asset folder " + shown(dir) + " has no clip library: no " + shown(clips / "*.json");
    return {};
}

}  // namespace platform
