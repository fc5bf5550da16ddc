// clipsheet: contact sheets of the clip library's clips, drawn by the game's own renderer.
//
//   clipsheet <asset-dir> <out-dir> --font <gothic.ttf> [--only <source>]
//   clipsheet faces <asset-dir>
//
// See clipsheet.h for how to add a sheet.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "clipsheet.h"
#include "pieces/bitmap_data_master.h"
#include "pieces/library_clip.h"
#include "pieces/register_characters.h"
#include "render/render.h"
#include "rt/library.h"
#include "rt/runtime.h"
#include "rt/virtual_platform.h"
#include "sheet.h"
#include "shell/main.h"

namespace clipsheet {
namespace {

// Turns registered sheet factories into picture files. Other files add a factory to the sources()
// list through a SheetSource object before main() starts, and run() calls the factories once the
// asset path, the clip library and the runtime are in place. writeSheet() then puts one object at
// a time on the runtime's stage, steps it to the wanted ticks and draws its cells. One runtime
// serves the whole run, so its clock carries on from shot to shot. An exception from a factory or
// a shot ends the run with exit code 1, while a clip file that fails to load is skipped.
struct Source {
    std::string name;
    std::function<std::vector<Sheet>()> make;
};

// The list lives inside the function so that it is built on first use. SheetSource objects are
// globals in other files, and C++ sets no order for such globals across files, so a plain global
// vector here might not exist yet when they register.
std::vector<Source>& sources() {
    static std::vector<Source> list;
    return list;
}

// Set by run() before a factory is called; kindNames() reads it too.
std::string g_assetDir;

// A premultiplied ARGB bitmap as a Cairo image (the same pixel layout).
art::Surface toSurface(const rt::BitmapData& bitmap) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width(), bitmap.height());
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Copied row by row because Cairo's stride may be wider than the picture, while the bitmap's
    // rows follow each other without padding.
    for (int y = 0; y < bitmap.height(); ++y)
        std::copy_n(bitmap.pixels().data() + std::size_t(y) * bitmap.width(), bitmap.width(),
                    reinterpret_cast<uint32_t*>(data + y * stride));
    // Cairo must be told that its pixels were written directly, or it may go on using what it held
    // before.
    cairo_surface_mark_dirty(s);
    return art::Surface(s);
}

void writeSheet(rt::Runtime& runtime, const Sheet& sheet, const art::Font& font, const std::string& outDir) {
    // Owns the surfaces that items points to by raw pointer, so it has to live until
    // gallery::writeSheet returns.
    std::vector<art::Surface> pictures;
    std::vector<gallery::SheetItem> items;
    const int w = int(sheet.cellWidth * sheet.scale), h = int(sheet.cellHeight * sheet.scale);
    for (const Shot& shot : sheet.shots) {
        std::shared_ptr<rt::DisplayObject> obj = shot.make ? shot.make() : nullptr;
        if (obj) runtime.stage().addChild(obj);
        // Ticks count from the moment the shot joins the stage, and `at` is how far it has been
        // stepped. With ticks {6, 16} the runtime steps 6, then 10 more. A tick of 0, or one not
        // above `at`, draws the object as it stands.
        int at = 0;
        for (std::size_t i = 0; i < shot.ticks.size(); ++i) {
            if (shot.ticks[i] > at) runtime.step(shot.ticks[i] - at);
            at = std::max(at, shot.ticks[i]);
            std::string caption = shot.caption;
            if (i < shot.tickCaptions.size() && !shot.tickCaptions[i].empty())
                caption += " " + shot.tickCaptions[i];
            // A shot with no object still gets its captioned cell, so the gap shows on the sheet.
            if (!obj) {
                items.push_back({nullptr, caption});
                continue;
            }
            rt::BitmapData cell(w, h, true, 0);
            // Scales the object and moves its origin to the sheet's origin within the cell: origin
            // (260, 300) at scale 0.6 lands on pixel (156, 180).
            rt::Matrix m{
                sheet.scale, 0, 0, sheet.scale, sheet.originX * sheet.scale, sheet.originY * sheet.scale};
            cell.draw(*obj, &m);
            pictures.push_back(toSurface(cell));
            items.push_back({pictures.back().get(), caption});
        }
        // The object must leave the stage before the next shot, or it would be stepped along with
        // it. The parent is looked up after deleteDisplay, in case that has already detached the
        // object.
        if (obj) {
            pieces::deleteDisplay(*obj);
            if (obj->parent()) obj->parent()->removeChild(*obj);
        }
    }
    gallery::SheetStyle style;
    style.title = sheet.title;
    style.columns = sheet.columns;
    style.checker = sheet.checker;
    gallery::writeSheet(items, style, font, outDir + "/" + sheet.file);
    std::printf("clipsheet: %s (%zu cells)\n", sheet.file.c_str(), items.size());
}

int run(int argc, char** argv) {
    // Tested first because this form takes no font and would fail the check below.
    if (argc >= 3 && std::string(argv[1]) == "faces") return printFaces(argv[2]);
    if (argc < 5 || std::string(argv[3]) != "--font") {
        std::fprintf(stderr,
                     "usage: clipsheet <asset-dir> <out-dir> --font <gothic.ttf> [--only <source>]\n"
                     "       clipsheet faces <asset-dir>\n");
        return 2;
    }
    g_assetDir = argv[1];
    const std::string outDir = argv[2];
    art::Font font(argv[4]);
    std::string only = argc >= 7 && std::string(argv[5]) == "--only" ? argv[6] : "";
    std::filesystem::create_directories(outDir);

    rt::VirtualOptions options;
    options.settings.assetDir = g_assetDir;
    rt::VirtualPlatform platform = rt::makeVirtualPlatform(options);
    render::installRenderServices(platform.services, g_assetDir);
    auto library = std::make_shared<rt::Library>();
    // Shared with the services before the files are loaded: both pointers name the same library,
    // so clips loaded below are there when the runtime is made.
    platform.services.library = library;
    library->setBitmapSource(render::packagedBitmaps(g_assetDir));
    registerCharacterClasses(*library);
    // Each file on its own: a file that fails to load is reported, and the others still
    // make their sheets.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(g_assetDir + "/clips"))
        if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    // Directory order is unspecified; sorting makes the load order the same from run to run.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        try {
            library->loadFile(file);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "clipsheet: %s\n", e.what());
        }
    }
    rt::Runtime runtime(platform.services);
    auto root = std::make_shared<Main>();
    root->bitmapDataMaster = std::make_shared<BitmapDataMaster>(root.get());

    for (const Source& source : sources()) {
        if (!only.empty() && source.name != only) continue;
        for (const Sheet& sheet : source.make()) writeSheet(runtime, sheet, font, outDir);
    }
    return 0;
}

}  // namespace

// Runs during static initialisation, so it just stores the factory. The asset path and the runtime
// do not exist yet.
SheetSource::SheetSource(std::string name, std::function<std::vector<Sheet>()> make) {
    sources().push_back({std::move(name), std::move(make)});
}

// Throws instead of returning null, so sheet code can use the clip without a check.
std::shared_ptr<rt::MovieClip> create(const std::string& name) {
    auto clip = pieces::createClip(name);
    if (!clip) throw std::runtime_error("clipsheet: the library has no clip named \"" + name + "\"");
    return clip;
}

// Shifts the picture by half its size inside a holder, so the holder's origin is the picture's
// centre: a 75 pixel width gives x = -37.5. Needs a current runtime. Without data the holder is
// still returned, with the view left unshifted.
std::shared_ptr<rt::DisplayObject> packagedBitmap(const std::string& name) {
    auto data = rt::Runtime::current().services().library->bitmap(name);
    auto view = std::make_shared<rt::Bitmap>(data, true);
    if (data) view->setPosition(-data->width() / 2.0, -data->height() / 2.0);
    auto holder = std::make_shared<rt::Sprite>();
    holder->addChild(view);
    return holder;
}

// The first call reads the table and keeps it for the process, so it must come after run() has set
// g_assetDir.
const std::map<int, std::string>& kindNames() {
    static const std::map<int, std::string> names =
        gallery::dataColumn(g_assetDir + "/textfile/kinokoData.txt", 1);
    return names;
}

}  // namespace clipsheet

int main(int argc, char** argv) {
    try {
        return clipsheet::run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "clipsheet: %s\n", e.what());
        return 1;
    }
}
