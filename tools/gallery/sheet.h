// Contact sheets: a grid of pictures with a label under each, written as one PNG. Used by the
// gallery tool for every set of art, so new kinds of art only need a list of pictures.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "artkit.h"

namespace gallery {

struct SheetItem {
    cairo_surface_t* image = nullptr;  // borrowed; nullptr shows an empty, marked cell
    std::string label;
};

struct SheetStyle {
    std::string title;
    int columns = 10;
    double scale = 1.0;  // pictures are drawn at this scale
    int padding = 10;    // around each picture
    art::Rgb background = art::hex(0xF4EFE6);
    art::Rgb cell = art::hex(0xFFFFFF);
    bool checker = false;  // a checkerboard under each picture shows its transparency
    double labelSize = 13;
};

// Lays the pictures out row by row, every cell as large as the largest picture, and writes the
// sheet; throws std::runtime_error when the file cannot be written.
void writeSheet(const std::vector<SheetItem>& items, const SheetStyle& style, const art::Font& font,
                const std::string& path);

// Cell `column` of every line of a tab-separated data file, by line number (the kinds', the
// customers' and the achievements' names label the sheets); empty when the file is not there.
std::map<int, std::string> dataColumn(const std::string& path, int column);

}  // namespace gallery
