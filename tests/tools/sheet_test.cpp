// Contact sheets: the pictures land in the grid and a sheet that cannot be written says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "sheet.h"

namespace {

// Solid squares of known colours go through gallery::writeSheet into a PNG, which is loaded back
// and searched pixel by pixel. Looking for colours and comparing sizes keeps the tests free of
// exact margins and label shapes. Each test builds its art::Font from this path and skips when the
// file is absent.
const char* kFont = "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf";

// Destroying the context drops only its own reference, so the surface is still alive to be handed
// over.
art::Surface square(uint32_t rgb, int size) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    art::setColor(cr, art::hex(rgb));
    cairo_paint(cr);
    cairo_destroy(cr);
    return art::Surface(s);
}

template <typename Match>
bool anyPixel(cairo_surface_t* s, Match match) {
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // Rows are stepped by stride in bytes, since cairo may pad them. The mask drops alpha, so
    // opaque red 0xFFFF0000 is matched as 0xFF0000.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (match(reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF)) return true;
    return false;
}

bool contains(cairo_surface_t* s, uint32_t rgb) {
    return anyPixel(s, [rgb](uint32_t p) { return p == rgb; });
}

TEST(ContactSheet, LaysEveryPictureOutInRowsOfTheGivenWidth) {
    if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "font not installed";
    art::Font font(kFont);
    auto red = square(0xFF0000, 20), green = square(0x00FF00, 20), blue = square(0x0000FF, 20);
    const std::string path = (std::filesystem::temp_directory_path() / "kinoko_sheet_test.png").string();
    gallery::SheetStyle style;
    style.columns = 2;
    gallery::writeSheet({{red.get(), "r"}, {green.get(), "g"}, {blue.get(), "b"}}, style, font, path);
    art::Surface sheet = art::loadPng(path);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(contains(sheet.get(), 0xFF0000));
    EXPECT_TRUE(contains(sheet.get(), 0x00FF00));
    EXPECT_TRUE(contains(sheet.get(), 0x0000FF));
    // Two columns of three pictures make two rows: the sheet is taller than one row is wide.
    const int w = cairo_image_surface_get_width(sheet.get()), h = cairo_image_surface_get_height(sheet.get());
    EXPECT_GT(h, w / 2 + 20);

    // Three columns fit the same pictures in one row, so the sheet must grow wider and lose height
    // against the first one.
    style.columns = 3;
    gallery::writeSheet({{red.get(), "r"}, {green.get(), "g"}, {blue.get(), "b"}}, style, font, path);
    art::Surface wide = art::loadPng(path);
    ASSERT_TRUE(wide);
    EXPECT_GT(cairo_image_surface_get_width(wide.get()), w);
    EXPECT_LT(cairo_image_surface_get_height(wide.get()), h);
    std::filesystem::remove(path);
}

TEST(ContactSheet, ThrowsWhenTheSheetCannotBeWritten) {
    if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "font not installed";
    art::Font font(kFont);
    auto red = square(0xFF0000, 8);
    // Picture and font are valid here, which leaves the absent folder as the cause of the throw.
    EXPECT_THROW(gallery::writeSheet({{red.get(), "r"}}, {}, font, "/nonexistent-folder/sheet.png"),
                 std::runtime_error);
}

TEST(ContactSheet, MarksAMissingPictureInsteadOfSkippingIt) {
    if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "font not installed";
    art::Font font(kFont);
    const std::string path = (std::filesystem::temp_directory_path() / "kinoko_sheet_missing.png").string();
    // A null surface stands for a picture that could not be loaded.
    gallery::writeSheet({{nullptr, "gone"}}, {}, font, path);
    art::Surface sheet = art::loadPng(path);
    ASSERT_TRUE(sheet);
    // The red cross of a missing picture.
    EXPECT_TRUE(anyPixel(sheet.get(), [](uint32_t p) {
        // The thresholds allow for blended edges: 0xE02020 passes with 224, 32 and 32, while white
        // fails on its green of 255.
        return (p >> 16) > 200 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80;
    }));
    std::filesystem::remove(path);
}

}  // namespace
