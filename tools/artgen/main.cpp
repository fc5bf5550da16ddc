// artgen: draws every packaged bitmap of the game into <out-dir>/<name>.png.
//
//   artgen <out-dir> --font <gothic.ttf>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bitmap_sets.h"
#include "digits.h"
#include "mushroom.h"
#include "pictures.h"

namespace {

using art::Canvas;

// One bitmap to write. The callback runs later, on a fresh canvas of this size, so whatever it
// captures by reference must still exist then.
struct Job {
    std::string name;
    int width, height;
    std::function<void(cairo_t*)> draw;
};

// Each digit set has its own look: plain white rank labels on the pieces and the desk, green
// for the spawn chooser, a hot slanted yellow for combos, and gold for a new kind.
art::DigitStyle digitStyle(const art::NumberedSet& set) {
    art::DigitStyle s;
    // Sets are told apart by address, not by content. A copy of a set would fall through to the
    // gold style of the last branch.
    if (&set == &art::kBookRankSet) {
        s.top = art::hex(0xFFFFFF), s.bottom = art::hex(0xFFE6B0), s.outline = art::hex(0x5A3418);
        s.outlineWidth = 2.2, s.weight = 0.24;
    } else if (&set == &art::kKinokoRankSet) {
        s.top = art::hex(0xD8FF80), s.bottom = art::hex(0x5CBF2A), s.outline = art::hex(0x1F5A14);
        s.outlineWidth = 2.4, s.weight = 0.24;
    } else if (&set == &art::kComboNumSet) {
        s.top = art::hex(0xFFF27A), s.bottom = art::hex(0xFF7A1C), s.outline = art::hex(0xA8201A);
        s.outlineWidth = 2.4, s.outer = art::hex(0xFFFFFF), s.outerWidth = 1.8, s.slant = 0.14,
        s.weight = 0.26;
    } else {
        s.top = art::hex(0xFFF0A0), s.bottom = art::hex(0xF5A623), s.outline = art::hex(0x7A3E0A);
        s.outlineWidth = 3.2, s.outer = art::hex(0xFFFFFF), s.outerWidth = 2.6, s.weight = 0.23;
    }
    return s;
}

std::vector<Job> catalogue(const art::Font& font) {
    std::vector<Job> jobs;
    const auto& m = art::kMushroomSet;
    for (int i = 1; i <= m.count; ++i)
        jobs.push_back({m.name(i), m.width, m.height,
                        [i, &m](cairo_t* cr) { art::drawMushroom(cr, art::mushroomLook(i), m.width); }});
    for (const art::NumberedSet* set : art::digitSets())
        for (int i = 1; i <= set->count; ++i)
            jobs.push_back({set->name(i), set->width, set->height, [i, set](cairo_t* cr) {
                                // Images count from 1 and digits from 0, so image 1 shows a 0 and
                                // image 10 shows a 9. The loop variables are captured by value,
                                // because they are gone when the callback runs.
                                art::drawDigit(cr, i - 1, 0, 0, set->width, set->height, digitStyle(*set));
                            }});
    const auto& c = art::kCustomerSet;
    for (int i = 1; i <= c.count; ++i)
        jobs.push_back(
            {c.name(i), c.width, c.height, [i, &c](cairo_t* cr) { art::drawCustomer(cr, i, c.width); }});
    const auto& a = art::kAchievementSet;
    for (int i = 1; i <= a.count; ++i)
        jobs.push_back(
            {a.name(i), a.width, a.height, [i, &a](cairo_t* cr) { art::drawAchievement(cr, i, a.width); }});
    const auto& bg = art::kWallBackground;
    jobs.push_back({bg.name, bg.width, bg.height,
                    [&bg](cairo_t* cr) { art::drawWallBackground(cr, bg.width, bg.height); }});
    const auto& close = art::kWallCloseButton;
    jobs.push_back({close.name, close.width, close.height,
                    [&close](cairo_t* cr) { art::drawWallCloseButton(cr, close.width); }});
    const auto& title = art::kWallTitle;
    // This callback keeps a reference to the font, so the font must outlive the job list. In main
    // it is created before the list and destroyed after it.
    jobs.push_back({title.name, title.width, title.height, [&title, &font](cairo_t* cr) {
                        art::drawWallTitle(cr, font, title.width, title.height);
                    }});
    return jobs;
}

}  // namespace

// Exits with 0 when all bitmaps are written, 1 when drawing or writing throws, and 2 on wrong
// usage.
int main(int argc, char** argv) {
    std::string out, fontPath;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // The option counts only with a value after it, and a repeated one replaces the earlier
        // path. The first other argument is the output folder; further ones are ignored.
        if (a == "--font" && i + 1 < argc)
            fontPath = argv[++i];
        else if (out.empty())
            out = a;
    }
    if (out.empty() || fontPath.empty()) {
        std::fprintf(stderr, "usage: artgen <out-dir> --font <gothic.ttf>\n");
        return 2;
    }
    try {
        // Creates parent folders too and accepts a folder that already exists.
        std::filesystem::create_directories(out);
        art::Font font(fontPath);
        for (const Job& job : catalogue(font)) {
            Canvas canvas(job.width, job.height);
            job.draw(canvas.cr());
            // A cairo context keeps its first error and ignores later drawing calls, so one check
            // after the callback covers the whole picture. The throw ends the run, but bitmaps
            // written before it stay on disk.
            if (cairo_status(canvas.cr()) != CAIRO_STATUS_SUCCESS)
                throw std::runtime_error(job.name + ": " + cairo_status_to_string(cairo_status(canvas.cr())));
            canvas.writePng(out + "/" + job.name + ".png");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
