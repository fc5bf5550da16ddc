// gallery: contact sheets of the packaged bitmaps, for looking the art over.
//
//   gallery <asset-dir> <out-dir> --font <gothic.ttf>
//
// Reads <asset-dir>/bitmaps/*.png (and the names in <asset-dir>/textfile/ when present) and
// writes mushrooms.png, board.png, digits.png, customers.png, achievements.png and wall.png.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bitmap_sets.h"
#include "sheet.h"

namespace {

using art::Surface;

struct Library {
    std::string dir;
    std::map<std::string, Surface> loaded;
    cairo_surface_t* get(const std::string& name) {
        auto it = loaded.find(name);
        if (it == loaded.end())
            it = loaded.emplace(name, art::loadPng(dir + "/bitmaps/" + name + ".png")).first;
        return it->second.get();
    }
};

std::vector<gallery::SheetItem> setItems(Library& lib, const art::NumberedSet& set,
                                         const std::map<int, std::string>& names, bool digits = false) {
    std::vector<gallery::SheetItem> items;
    for (int i = 1; i <= set.count; ++i) {
        std::string label = digits ? std::to_string(i) + " → " + std::to_string(i - 1) : std::to_string(i);
        if (auto it = names.find(i); it != names.end()) label += " " + it->second;
        items.push_back({lib.get(set.name(i)), label});
    }
    return items;
}

// The stage's board with pieces of 25 kinds on it, laid out as the game screen places them,
// to judge the pictures at their real size.
void writeBoard(Library& lib, const art::Font& font, const std::string& path) {
    const int width = 640, height = 620, top = 300;
    art::Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, height);
    art::addStop(g, 0, art::hex(0xC89A62));
    art::addStop(g, 1, art::hex(0xA87A48));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    auto cellX = [](int i, int j) { return 254 + (i - 1) * -45.7 + (j - 1) * 79.1; };
    auto cellY = [&](int i, int j) { return 418 + (i - 1) * 63.9 + (j - 1) * 25 - top; };
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j) {
            cairo_new_path(cr);
            art::ellipsePath(cr, cellX(i, j), cellY(i, j) + 8, 40, 24);
            cairo_set_source_rgba(cr, 0.35, 0.22, 0.1, 0.25);
            cairo_fill(cr);
        }
    const int kinds[25] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 13, 18,
                           24, 25, 31, 35, 44, 52, 60, 67, 75, 83, 91, 99};
    cairo_surface_t* digit[10];
    for (int d = 0; d < 10; ++d) digit[d] = lib.get(art::kBookRankSet.name(d + 1));
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j) {
            int rank = kinds[(i - 1) * 5 + j - 1];
            cairo_surface_t* pic = lib.get(art::kMushroomSet.name(rank));
            if (!pic) continue;
            const double x = cellX(i, j), y = cellY(i, j);
            const double w = cairo_image_surface_get_width(pic), h = cairo_image_surface_get_height(pic);
            cairo_save(cr);
            cairo_translate(cr, x, y - 30);
            cairo_scale(cr, 0.95, 0.95);
            cairo_set_source_surface(cr, pic, -w / 2, -h / 2);
            cairo_paint(cr);
            cairo_restore(cr);
            // The rank label under the piece, with the digits' own spacing.
            std::string n = std::to_string(rank);
            const double offsets[3][3] = {{0}, {-8, 8}, {-16, 0, 16}};
            for (size_t k = 0; k < n.size(); ++k) {
                cairo_surface_t* dg = digit[n[k] - '0'];
                if (!dg) continue;
                double dw = cairo_image_surface_get_width(dg), dh = cairo_image_surface_get_height(dg);
                cairo_set_source_surface(cr, dg, x + offsets[n.size() - 1][k] - dw / 2, y + 22 - dh / 2);
                cairo_paint(cr);
            }
        }
    art::TextStyle ts;
    ts.top = ts.bottom = art::hex(0xFFFFFF);
    ts.outline = art::hex(0x4A2A14);
    ts.outlineWidth = 2;
    art::drawText(cr, font, "board preview (stage 640 wide, piece scale 0.95)", 16, width / 2.0, 24, ts);
    canvas.writePng(path);
}

// The wall as it shows on a 640 x 1120 stage: background, title and close button, with the
// page's box (the display less 20 by 120) outlined.
void writeWall(Library& lib, const std::string& path) {
    const double scale = 0.5;
    const int width = 640 * scale, height = 1120 * scale;
    art::Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    cairo_scale(cr, scale, scale);
    if (cairo_surface_t* bg = lib.get(art::kWallBackground.name)) {
        cairo_set_source_surface(cr, bg, 0, -(art::kWallBackground.height - 1120) / 2.0);
        cairo_paint(cr);
    }
    cairo_rectangle(cr, 10, 110, 620, 1000);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_fill(cr);
    if (cairo_surface_t* t = lib.get(art::kWallTitle.name)) {
        cairo_set_source_surface(cr, t, (640 - art::kWallTitle.width) / 2.0, 8);
        cairo_paint(cr);
    }
    if (cairo_surface_t* b = lib.get(art::kWallCloseButton.name)) {
        cairo_set_source_surface(cr, b, 640 - art::kWallCloseButton.width - 8, 10);
        cairo_paint(cr);
    }
    canvas.writePng(path);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    std::string fontPath;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--font" && i + 1 < argc)
            fontPath = argv[++i];
        else
            args.push_back(a);
    }
    if (args.size() != 2 || fontPath.empty()) {
        std::fprintf(stderr, "usage: gallery <asset-dir> <out-dir> --font <gothic.ttf>\n");
        return 2;
    }
    try {
        Library lib{args[0], {}};
        const std::string out = args[1];
        std::filesystem::create_directories(out);
        art::Font font(fontPath);
        const std::string text = args[0] + "/textfile/";

        gallery::SheetStyle mushrooms;
        mushrooms.title = "kinoko_1 - kinoko_99";
        mushrooms.columns = 10;
        mushrooms.checker = true;
        const auto kinds = setItems(lib, art::kMushroomSet, gallery::dataColumn(text + "kinokoData.txt", 1));
        gallery::writeSheet(kinds, mushrooms, font, out + "/mushrooms.png");
        // The same at full size, a page of 30 at a time, for a close look.
        for (size_t first = 0, page = 1; first < kinds.size(); first += 30, ++page) {
            std::vector<gallery::SheetItem> part(kinds.begin() + first,
                                                 kinds.begin() + std::min(first + 30, kinds.size()));
            gallery::SheetStyle s = mushrooms;
            s.columns = 6;
            s.title = "kinoko, page " + std::to_string(page);
            gallery::writeSheet(part, s, font, out + "/mushrooms_" + std::to_string(page) + ".png");
        }
        writeBoard(lib, font, out + "/board.png");

        // Digits: every set at its own size and at three times, on light and on dark ground.
        std::vector<gallery::SheetItem> digits;
        for (const art::NumberedSet* set : art::digitSets())
            for (auto& it : setItems(lib, *set, {}, true)) {
                it.label = std::string(set->prefix) + it.label;
                digits.push_back(it);
            }
        gallery::SheetStyle digitStyle;
        digitStyle.title = "digit sets (index → digit), 3x";
        digitStyle.columns = 10;
        digitStyle.scale = 3;
        digitStyle.checker = true;
        digitStyle.labelSize = 12;
        gallery::writeSheet(digits, digitStyle, font, out + "/digits.png");
        digitStyle.title = "digit sets, real size on a dark ground";
        digitStyle.scale = 1;
        digitStyle.checker = false;
        digitStyle.cell = art::hex(0x3A4A3A);
        gallery::writeSheet(digits, digitStyle, font, out + "/digits_dark.png");

        gallery::SheetStyle customers;
        customers.title = "orderCharaPicture_1 - 5";
        customers.columns = 3;
        customers.scale = 2.5;
        customers.checker = true;
        gallery::writeSheet(
            setItems(lib, art::kCustomerSet, gallery::dataColumn(text + "irainushiData.txt", 1)), customers,
            font, out + "/customers.png");

        gallery::SheetStyle medals;
        medals.title = "jissekiPicture_1 - 24 (3x)";
        medals.columns = 8;
        medals.scale = 3;
        medals.checker = true;
        gallery::writeSheet(
            setItems(lib, art::kAchievementSet, gallery::dataColumn(text + "jissekiData.txt", 1)), medals,
            font, out + "/achievements.png");
        medals.title = "jissekiPicture_1 - 24, real size";
        medals.scale = 1;
        medals.columns = 12;
        gallery::writeSheet(setItems(lib, art::kAchievementSet, {}), medals, font,
                            out + "/achievements_1x.png");

        gallery::SheetStyle wall;
        wall.title = "promotion wall pictures";
        wall.columns = 3;
        wall.scale = 0.5;
        wall.checker = true;
        std::vector<gallery::SheetItem> wallItems;
        for (const art::Picture* p : {&art::kWallBackground, &art::kWallTitle, &art::kWallCloseButton})
            wallItems.push_back({lib.get(p->name), p->name});
        gallery::writeSheet(wallItems, wall, font, out + "/wall_pictures.png");
        writeWall(lib, out + "/wall.png");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gallery: %s\n", e.what());
        return 1;
    }
    return 0;
}
