// The packaged bitmaps the build draws: every name the game loads is there, each set shares one
// size, nothing is blank, and the pictures of a set can be told apart.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

std::string assetDir() {
    const char* env = std::getenv("KINOKO_ASSET_DIR");
    return env ? env : KINOKO_BINARY_DIR "/assets";
}

Surface load(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    return Surface(s);
}

Surface loadBitmap(const std::string& name) {
    return load(assetDir() + "/bitmaps/" + name + ".png");
}

// A picture read back into plain numbers: ARGB32, premultiplied.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
    static int alpha(uint32_t p) { return static_cast<int>(p >> 24); }
};

Pixels pixelsOf(cairo_surface_t* s) {
    Pixels p;
    p.width = cairo_image_surface_get_width(s);
    p.height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    p.argb.resize(static_cast<size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.argb[static_cast<size_t>(y) * p.width + x] =
                reinterpret_cast<const uint32_t*>(data + y * stride)[x];
    return p;
}

// A numbered set as the game names it: prefix + index from 1.
struct Set {
    const char* prefix;
    int count;
    int width, height;
    bool transparentCorners;
};

// The names and counts the game's bitmap cache loads, and the sizes the layouts are built on.
const Set kSets[] = {
    {"kinoko_", 99, 100, 100, true},       {"bookRank_", 10, 22, 28, true},
    {"kinokoRank_", 10, 26, 34, true},     {"comboNum_", 10, 30, 38, true},
    {"newKinokoRank_", 10, 44, 56, true},  {"orderCharaPicture_", 5, 120, 120, true},
    {"jissekiPicture_", 24, 48, 48, true}, {"JishaHikei", 1, 640, 1280, false},
    {"JishaCloseBtn", 1, 88, 88, true},    {"JishaTitle", 1, 440, 96, true},
};

std::string nameOf(const Set& s, int i) {
    return s.count == 1 ? s.prefix : s.prefix + std::to_string(i);
}

class BitmapSet : public testing::TestWithParam<Set> {};

TEST_P(BitmapSet, EveryPictureIsThereAtTheSetsSizeAndNotBlank) {
    const Set& set = GetParam();
    for (int i = 1; i <= set.count; ++i) {
        const std::string name = nameOf(set, i);
        SCOPED_TRACE(name);
        Surface s = loadBitmap(name);
        ASSERT_TRUE(s) << "missing or unreadable: " << name;
        Pixels p = pixelsOf(s.get());
        EXPECT_EQ(p.width, set.width);
        EXPECT_EQ(p.height, set.height);
        const auto solid =
            std::count_if(p.argb.begin(), p.argb.end(), [](uint32_t v) { return Pixels::alpha(v) > 200; });
        // A picture covers a fair part of its box, never a stray pixel or two.
        EXPECT_GT(solid, static_cast<long>(p.argb.size() / 20));
        if (set.transparentCorners) {
            for (auto [x, y] :
                 {std::pair{0, 0}, {p.width - 1, 0}, {0, p.height - 1}, {p.width - 1, p.height - 1}})
                EXPECT_EQ(Pixels::alpha(p.at(x, y)), 0) << "corner " << x << "," << y;
        } else {
            EXPECT_EQ(solid, static_cast<long>(p.argb.size())) << "a background covers its whole box";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Packaged, BitmapSet, testing::ValuesIn(kSets),
                         [](const testing::TestParamInfo<Set>& info) {
                             std::string n = info.param.prefix;
                             n.erase(std::remove(n.begin(), n.end(), '_'), n.end());
                             return n;
                         });

// A small, blurred thumbnail of a picture: premultiplied RGBA averaged over a grid of cells.
std::vector<double> signature(const Pixels& p, int grid) {
    std::vector<double> sig(static_cast<size_t>(grid) * grid * 4, 0.0);
    std::vector<int> n(static_cast<size_t>(grid) * grid, 0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const size_t cell = static_cast<size_t>(y * grid / p.height) * grid + x * grid / p.width;
            const uint32_t v = p.at(x, y);
            for (int c = 0; c < 4; ++c) sig[cell * 4 + c] += (v >> (8 * c)) & 0xFF;
            ++n[cell];
        }
    for (size_t cell = 0; cell < n.size(); ++cell)
        for (int c = 0; c < 4; ++c) sig[cell * 4 + c] /= std::max(1, n[cell]);
    return sig;
}

double distance(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
    return sum / a.size();
}

struct Distinct {
    const char* prefix;
    int count;
    int grid;
    double minDistance;  // mean difference per channel, 0 to 255
};

class DistinctPictures : public testing::TestWithParam<Distinct> {};

TEST_P(DistinctPictures, NoTwoPicturesOfASetLookAlike) {
    const Distinct& d = GetParam();
    std::vector<std::vector<double>> sigs;
    for (int i = 1; i <= d.count; ++i) {
        Surface s = loadBitmap(d.prefix + std::to_string(i));
        ASSERT_TRUE(s) << d.prefix << i;
        sigs.push_back(signature(pixelsOf(s.get()), d.grid));
    }
    double closest = 1e9;
    int ca = 0, cb = 0;
    for (int a = 0; a < d.count; ++a)
        for (int b = a + 1; b < d.count; ++b) {
            double dist = distance(sigs[a], sigs[b]);
            EXPECT_GT(dist, d.minDistance)
                << d.prefix << a + 1 << " and " << d.prefix << b + 1 << " look alike";
            if (dist < closest) closest = dist, ca = a + 1, cb = b + 1;
        }
    RecordProperty("closest_pair", std::to_string(ca) + "," + std::to_string(cb));
    RecordProperty("closest_distance", std::to_string(closest));
}

INSTANTIATE_TEST_SUITE_P(
    Packaged, DistinctPictures,
    // Medals share their rim and ribbons and digits their style, so only their
    // motif or glyph tells them apart: their bar is lower than the mushrooms'.
    testing::Values(Distinct{"kinoko_", 99, 10, 6.0}, Distinct{"orderCharaPicture_", 5, 10, 10.0},
                    Distinct{"jissekiPicture_", 24, 8, 5.0}, Distinct{"bookRank_", 10, 6, 4.0},
                    Distinct{"kinokoRank_", 10, 6, 4.0}, Distinct{"comboNum_", 10, 6, 4.0},
                    Distinct{"newKinokoRank_", 10, 6, 4.0}),
    [](const testing::TestParamInfo<Distinct>& info) {
        std::string n = info.param.prefix;
        n.erase(std::remove(n.begin(), n.end(), '_'), n.end());
        return n;
    });

// A digit holder centres its sprite once, on the glyph 0, and later digits keep that corner:
// every glyph must therefore sit centred in its box, or numbers would wobble as they change.
TEST(DigitGlyphs, EveryGlyphIsCentredInItsBox) {
    for (const char* prefix : {"bookRank_", "kinokoRank_", "comboNum_", "newKinokoRank_"}) {
        int narrowest = 0, narrowestWidth = 1 << 30;
        for (int i = 1; i <= 10; ++i) {
            const std::string name = prefix + std::to_string(i);
            SCOPED_TRACE(name);
            Surface s = loadBitmap(name);
            ASSERT_TRUE(s);
            Pixels p = pixelsOf(s.get());
            int left = p.width, right = -1, top = p.height, bottom = -1;
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x)
                    if (Pixels::alpha(p.at(x, y)) > 128) {
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                    }
            ASSERT_GE(right, 0) << "empty glyph";
            if (right - left < narrowestWidth) narrowestWidth = right - left, narrowest = i;
            EXPECT_NEAR((left + right) / 2.0, (p.width - 1) / 2.0, p.width * 0.12);
            EXPECT_NEAR((top + bottom) / 2.0, (p.height - 1) / 2.0, p.height * 0.1);
            // Inside its box: the outline never touches the edge, so nothing is cut off.
            EXPECT_GT(left, 0);
            EXPECT_LT(right, p.width - 1);
            EXPECT_GT(top, 0);
            EXPECT_LT(bottom, p.height - 1);
        }
        // Digit d is at index d + 1: the slim "1" is the second picture of every set.
        EXPECT_EQ(narrowest, 2) << prefix;
    }
}

// The pictures are shown whole: glows, wings and sparkles fade out before the edge of the box.
TEST(MushroomPictures, NothingIsCutOffAtTheEdges) {
    for (int i = 1; i <= 99; ++i) {
        const std::string name = "kinoko_" + std::to_string(i);
        SCOPED_TRACE(name);
        Surface s = loadBitmap(name);
        ASSERT_TRUE(s);
        Pixels p = pixelsOf(s.get());
        int worst = 0;
        for (int k = 0; k < p.width; ++k)
            worst = std::max({worst, Pixels::alpha(p.at(k, 0)), Pixels::alpha(p.at(k, p.height - 1))});
        for (int k = 0; k < p.height; ++k)
            worst = std::max({worst, Pixels::alpha(p.at(0, k)), Pixels::alpha(p.at(p.width - 1, k))});
        EXPECT_LT(worst, 48);
    }
}

// ---------------------------------------------------------------------------------------------
// The tool itself

const std::string kArtgen = KINOKO_BINARY_DIR "/tools/artgen/artgen";
const std::string kFont = "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf";

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("kinoko_artgen_" + std::to_string(std::rand()) + "_" +
                                            std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int run(const std::string& cmd) {
    return std::system((cmd + " >/dev/null 2>&1").c_str());
}

TEST(Artgen, DrawsTheSamePicturesOnEveryRun) {
    if (!fs::exists(kFont)) GTEST_SKIP() << "font not installed";
    TempDir out;
    ASSERT_EQ(run(kArtgen + " " + out.path.string() + " --font " + kFont), 0);
    int compared = 0;
    for (const auto& e : fs::directory_iterator(out.path)) {
        const fs::path packaged = fs::path(assetDir()) / "bitmaps" / e.path().filename();
        ASSERT_TRUE(fs::exists(packaged)) << e.path().filename() << " is drawn but not in the build";
        EXPECT_EQ(slurp(e.path()), slurp(packaged)) << e.path().filename() << " differs between runs";
        ++compared;
    }
    EXPECT_EQ(compared, 171) << "99 mushrooms, 40 digits, 5 portraits, 24 medals and 3 wall pictures";
}

TEST(Artgen, ReportsFailureInsteadOfWritingNothingQuietly) {
    TempDir tmp;
    const fs::path blocker = tmp.path / "not_a_folder";
    std::ofstream(blocker) << "x";
    EXPECT_NE(run(kArtgen + " " + (blocker / "bitmaps").string() + " --font " + kFont), 0) << "output folder";
    EXPECT_NE(
        run(kArtgen + " " + (tmp.path / "out").string() + " --font " + (tmp.path / "none.ttf").string()), 0)
        << "missing font";
    EXPECT_NE(run(kArtgen), 0) << "no arguments";
}

}  // namespace
