// `clipsheet faces <asset-dir>`: where each mushroom picture has its eyes, its sides and its
// foot, printed as the family values of CharaArt{n} and Chara{n} in
// assets/clips/characters.json. The characters blink with lids laid over the picture's eyes
// and wave little arms from its sides, so when the mushroom art changes, print these again
// and paste them over the old lists (the art test of tests/pieces checks the lids).
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "clipsheet.h"
#include "mushroom.h"
#include "mushroom_parts.h"

namespace clipsheet {
namespace {

constexpr double kPicture = 100;                          // the packaged picture's size
constexpr double kUnit = kPicture / art::mushroom::kBox;  // layout units to picture pixels

struct Eye {
    bool open = false;
    double rx = 0, ry = 0;
};

// The open eyes of a face (closed and happy eyes need no lid).
void openEyes(art::Eyes kind, double s, Eye& left, Eye& right) {
    auto both = [&](double rx, double ry) { left = right = Eye{true, rx * s, ry * s}; };
    switch (kind) {
        case art::Eyes::Dot:
            both(3.4, 4.4);
            break;
        case art::Eyes::Shiny:
            both(4.4, 5.6);
            break;
        case art::Eyes::Oval:
            both(2.9, 5.3);
            break;
        case art::Eyes::Star:
            both(4.5, 5.7);
            break;
        case art::Eyes::Wink:
            left = Eye{true, 3.8 * s, 4.9 * s};
            break;
        case art::Eyes::Happy:
        case art::Eyes::Sleepy:
            break;
    }
}

std::string hexColor(uint32_t rgb) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", rgb & 0xFFFFFF);
    return buf;
}

// The colour of the skin between the eyes (0xRRGGBB), straight from the packaged picture.
uint32_t skinAt(cairo_surface_t* png, double x, double y) {
    if (!png) return 0xF4E4CC;
    cairo_surface_flush(png);
    const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
    const int stride = cairo_image_surface_get_stride(png);
    const unsigned char* data = cairo_image_surface_get_data(png);
    double r = 0, g = 0, b = 0, n = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int px = std::clamp(int(x) + dx, 0, w - 1), py = std::clamp(int(y) + dy, 0, h - 1);
            uint32_t v = *reinterpret_cast<const uint32_t*>(data + py * stride + px * 4);
            double a = ((v >> 24) & 0xFF) / 255.0;
            if (a < 0.5) continue;
            r += ((v >> 16) & 0xFF) / a, g += ((v >> 8) & 0xFF) / a, b += (v & 0xFF) / a, n += 1;
        }
    if (n == 0) return 0xF4E4CC;
    auto c = [&](double v) { return std::min(255u, unsigned(v / n + 0.5)); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

std::string list(const std::vector<double>& v) {
    std::string s = "[";
    for (std::size_t i = 0; i < v.size(); ++i) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s%.2f", i ? ", " : "", v[i]);
        s += buf;
    }
    return s + "]";
}

std::string list(const std::vector<std::string>& v) {
    std::string s = "[";
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", \"" : "\"") + v[i] + "\"";
    return s + "]";
}

}  // namespace

int printFaces(const std::string& assetDir) {
    // The character's art stands on its feet: the picture's stem foot is its origin.
    const double footX = 80 * kUnit, footY = 147 * kUnit;
    // The lid shape of characters.json is 10 by 12; each eye scales it to a little more
    // than its own size, so no rim of the eye peeps out.
    const double lidW = 10, lidH = 12;
    std::vector<double> armY, armLx, armRx, eyeY, eyeLx, eyeRx, lidLsx, lidLsy, lidRsx, lidRsy, lidL, lidR;
    std::vector<double> footLx, footRx, feet;
    std::vector<std::string> lid, armLine;
    for (int rank = 1; rank <= 99; ++rank) {
        const art::MushroomLook look = art::mushroomLook(rank);
        const art::mushroom::Layout l = art::mushroom::layoutFor(look);
        const double s = l.faceScale;
        const double ex = look.face.eyeGap * s;
        Eye left, right;
        // The hide-and-seek kind keeps its face behind a leaf: nothing to blink.
        if (look.accessory != art::Accessory::HideLeaf) openEyes(look.face.eyes, s, left, right);
        auto lidScale = [&](const Eye& e, std::vector<double>& sx, std::vector<double>& sy) {
            sx.push_back((e.rx * 2 + 2.4) * kUnit / lidW);
            sy.push_back((e.ry * 2 + 2.4) * kUnit / lidH);
        };
        eyeY.push_back(l.faceY * kUnit - footY);
        eyeLx.push_back((l.faceX - ex) * kUnit - footX);
        eyeRx.push_back((l.faceX + ex) * kUnit - footX);
        lidScale(left, lidLsx, lidLsy);
        lidScale(right, lidRsx, lidRsy);
        lidL.push_back(left.open ? 1 : 0);
        lidR.push_back(right.open ? 1 : 0);
        art::Surface png = art::loadPng(assetDir + "/bitmaps/kinoko_" + std::to_string(rank) + ".png");
        const uint32_t skin = skinAt(png.get(), l.faceX * kUnit, (l.faceY - 1.5 * s) * kUnit);
        lid.push_back(hexColor(skin));
        const art::Rgb outline = art::outlineOf(art::hex(skin));
        auto channel = [](double v) { return uint32_t(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
        armLine.push_back(
            hexColor((channel(outline.r) << 16) | (channel(outline.g) << 8) | channel(outline.b)));
        // The little arms start at the body's sides a little below the eyes: the stem's
        // edges, or the cap's for kinds whose face is on the cap.
        double ay = l.faceY + 9 * s, armLeft, armRight;
        if (l.faceOnCap) {
            const double hw = look.cap == art::CapShape::Dango ? 22 : l.cap.w * 0.8;
            armLeft = l.cap.cx - hw, armRight = l.cap.cx + hw;
        } else {
            const double hw = l.stem.halfWidthAt(ay) * 0.82;
            armLeft = l.stem.xAt(ay) - hw, armRight = l.stem.xAt(ay) + hw;
        }
        armY.push_back(ay * kUnit - footY);
        armLx.push_back(armLeft * kUnit - footX);
        armRx.push_back(armRight * kUnit - footX);
        // Two shoes under the stem's foot; a ghost floats and has none.
        const double apart = std::max(l.stem.baseW * kUnit, 12.0) * 0.3;
        footLx.push_back(l.stem.baseX * kUnit - footX - apart);
        footRx.push_back(l.stem.baseX * kUnit - footX + apart);
        feet.push_back(l.hasStem ? 1 : 0);
    }
    auto print = [](const char* name, const auto& values, bool last = false) {
        std::printf("\"%s\": %s%s\n", name, list(values).c_str(), last ? "" : ",");
    };
    std::printf("CharaArt{n} values:\n");
    print("armY", armY);
    print("armLx", armLx);
    print("armRx", armRx);
    print("armLine", armLine);
    print("eyeY", eyeY);
    print("eyeLx", eyeLx);
    print("eyeRx", eyeRx);
    print("lidLsx", lidLsx);
    print("lidLsy", lidLsy);
    print("lidRsx", lidRsx);
    print("lidRsy", lidRsy);
    print("lidL", lidL);
    print("lidR", lidR);
    print("lid", lid, true);
    std::printf("Chara{n} values:\n");
    print("footLx", footLx);
    print("footRx", footRx);
    print("feet", feet, true);
    return 0;
}

}  // namespace clipsheet
