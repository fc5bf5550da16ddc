// The clip contact sheets: clips of the library made by class name, played to chosen
// frames, drawn with the game's renderer and laid out as one PNG per sheet in
// <build>/gallery/.
//
// Adding sheets: write a new .cpp file in this folder (the folder is globbed) with one list,
//
//     namespace {
//     const clipsheet::SheetSource kSheets{"effects", [] {
//         std::vector<clipsheet::Sheet> sheets;
//         clipsheet::Sheet& s = sheets.emplace_back();
//         s.file = "effects.png";
//         s.title = "effects";
//         s.shots.push_back({"ComboMC", [] { return clipsheet::create("ComboMC"); }, {0, 6, 12}});
//         return sheets;
//     }};
//     }
//
// A shot makes the object to photograph; the runtime steps it on the stage, and it is
// photographed after each tick count of its list (one cell each). `clipsheet --only effects`
// writes only that file's sheets.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rt/display_object.h"
#include "rt/movie_clip.h"

namespace clipsheet {

struct Shot {
    Shot(std::string caption, std::function<std::shared_ptr<rt::DisplayObject>()> make,
         std::vector<int> ticks = {0}, std::vector<std::string> tickCaptions = {})
        : caption(std::move(caption)),
          make(std::move(make)),
          ticks(std::move(ticks)),
          tickCaptions(std::move(tickCaptions)) {}

    std::string caption;
    // The object to photograph; it is put on the stage and stepped there.
    std::function<std::shared_ptr<rt::DisplayObject>()> make;
    // Photograph after this many ticks (ascending), one cell each.
    std::vector<int> ticks;
    // Said under each cell after the caption (e.g. the frame shown); none when empty.
    std::vector<std::string> tickCaptions;
};

struct Sheet {
    std::string file;  // in the gallery folder
    std::string title;
    int columns = 8;
    int cellWidth = 120, cellHeight = 120;  // stage units
    double originX = 60, originY = 60;      // where a shot's origin lies in its cell
    double scale = 1;                       // pixels per unit
    bool checker = false;
    std::vector<Shot> shots;
};

// One source file's sheets, registered at start-up.
struct SheetSource {
    SheetSource(std::string name, std::function<std::vector<Sheet>()> make);
};

// A clip by class name (the library's registered classes included); throws when the
// library has none, so a misspelt name shows at once.
std::shared_ptr<rt::MovieClip> create(const std::string& name);
// A packaged bitmap, its centre on the origin.
std::shared_ptr<rt::DisplayObject> packagedBitmap(const std::string& name);
// The kinds' names from the data file, by rank (empty when the file is missing).
const std::map<int, std::string>& kindNames();

// `clipsheet faces`: prints the mushrooms' eye and foot values for the characters' art.
int printFaces(const std::string& assetDir);

}  // namespace clipsheet
