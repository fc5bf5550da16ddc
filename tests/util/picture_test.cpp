// Picture copies of clips, album and camera files, filters and slicing. A stand-in
// rasterizer marks where the source's origin lands, so the placement can be checked
// without the real renderer.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rt/bitmap.h"
#include "rt/movie_clip.h"
#include "rt/rasterizer.h"
#include "util/my_file.h"
#include "util/my_util.h"
#include "util/sutility.h"
#include "util/tutility.h"
#include "util/utility.h"
#include "util_fixture.h"

namespace {

// Opaque red as 0xAARRGGBB. It differs from the transparent, black and white backgrounds used
// below, so a marked pixel cannot be mistaken for an untouched one.
constexpr uint32_t kMark = 0xFFFF0000;

// Paints a single pixel for each draw and records the call. Tests read the target when the origin
// falls inside the picture, and the recorded matrix when it falls outside or when fractions
// matter.
class OriginMarker : public rt::Rasterizer {
public:
    struct Call {
        std::optional<bool> bitmapSmoothing;  // when the source is a bitmap view
        rt::Matrix m;
        std::optional<rt::Rectangle> clip;
    };
    void draw(rt::BitmapData& target, const rt::DisplayObject& source, const rt::Matrix& m,
              const rt::Rectangle* clip) override {
        // The cast gives null for a source that is no bitmap view, such as a movie clip. The
        // record then holds no smoothing at all, which is different from smoothing switched off.
        auto* view = dynamic_cast<const rt::Bitmap*>(&source);
        // Matrix and clip are stored by value, because the caller's objects may be gone when a
        // test looks at the record.
        calls.push_back({view ? std::optional<bool>(view->smoothing()) : std::nullopt, m,
                         clip ? std::optional<rt::Rectangle>(*clip) : std::nullopt});
        const rt::Point p = m.transformPoint({0, 0});
        // The cast cuts toward zero, so an origin at 31.9 marks pixel 31.
        target.setPixel32(static_cast<int>(p.x), static_cast<int>(p.y), kMark);
    }
    std::vector<Call> calls;
};

class Pictures : public util_test::UtilTest {
protected:
    // Puts the marker and a readable encoder in place of the real ones. The "PNG" text carries the
    // size and the centre pixel as a decimal number, so a stored file tells which picture was
    // encoded. The marker is declared further down but already exists here, since member
    // initializers run before the constructor's body. The encoder captures this, so it must not be
    // called after the fixture is gone.
    Pictures() {
        runtime.services().rasterizer = marker;
        utilHooks().encodePng = [this](const rt::BitmapData& b) -> std::optional<std::string> {
            if (failEncode) return std::nullopt;
            return "PNG " + std::to_string(b.width()) + "x" + std::to_string(b.height()) + " " +
                   std::to_string(b.getPixel32(b.width() / 2, b.height() / 2));
        };
    }
    std::shared_ptr<OriginMarker> marker = std::make_shared<OriginMarker>();
    // Makes the encoder return no value, as opposed to having no encoder set; the album test
    // covers both.
    bool failEncode = false;
};

TEST_F(Pictures, McToBitmapDataIgnoresTheClipsOwnPlacement) {
    auto chara = std::make_shared<rt::MovieClip>();
    chara->setPosition(300, 400);
    chara->setScale(3);
    // The region starts at -100, so the clip's origin belongs at (100, 100). Had the clip's own
    // position or its scale of 3 counted, the mark would land elsewhere.
    auto picture = Tutility::mcToBitmapData(*chara, -100, -100, 200, 200, 1);
    ASSERT_EQ(picture->width(), 200);
    ASSERT_EQ(picture->height(), 200);
    EXPECT_TRUE(picture->transparent());
    EXPECT_EQ(picture->getPixel32(100, 100), kMark);
    EXPECT_EQ(picture->getPixel32(0, 0) >> 24, 0u);  // cleared transparent
}

TEST_F(Pictures, McToBitmapDataScalesTheRegion) {
    auto card = std::make_shared<rt::MovieClip>();
    // 48 units times 200/48 must come out as 200 pixels, not 199 through a rounding error, and the
    // origin lies 24 units in, at pixel 100.
    auto preview = Tutility::mcToBitmapData(*card, -24, -24, 48, 48, 200.0 / 48);
    EXPECT_EQ(preview->width(), 200);
    EXPECT_EQ(preview->height(), 200);
    EXPECT_EQ(preview->getPixel32(100, 100), kMark);
    // This region begins 100 units below the origin, which lands at -31.25, above the picture. No
    // pixel can show that, so the matrix is checked.
    auto ending = Tutility::mcToBitmapData(*card, 0, 100, 640, 640, 200.0 / 640);
    EXPECT_EQ(ending->width(), 200);
    const rt::Matrix& m = marker->calls.back().m;
    EXPECT_NEAR(m.a, 200.0 / 640, 1e-12);
    EXPECT_NEAR(m.ty, -100 * 200.0 / 640, 1e-9);
}

TEST_F(Pictures, ClipToBitmapDataIsOpaqueBlack) {
    auto chara = std::make_shared<rt::MovieClip>();
    auto picture = MyUtil::clipToBitmapData(*chara, 10, 20, 40, 30, 2);
    ASSERT_EQ(picture->width(), 80);
    ASSERT_EQ(picture->height(), 60);
    EXPECT_FALSE(picture->transparent());
    // The last pixel is untouched background, which shows that the 80 x 60 picture is filled right
    // to its far corner.
    EXPECT_EQ(picture->getPixel32(79, 59), 0xFF000000u);
    // The point (10, 20) of the clip lands on the corner, so its origin is above and left.
    EXPECT_EQ(marker->calls.back().m.transformPoint({10, 20}), (rt::Point{0, 0}));
}

TEST_F(Pictures, ResizeDrawsTheSourceThroughAViewOfItsSmoothing) {
    auto source = std::make_shared<rt::BitmapData>(10, 8, true, 0xFF00FF00);
    // Sizes are cut to whole pixels: 10 x 8 at 0.55 is 5.5 x 4.4 and gives 5 x 4.
    auto half = Tutility::bitmapDataResize(source, 0.55);
    EXPECT_EQ(half->width(), 5);
    EXPECT_EQ(half->height(), 4);
    EXPECT_EQ(marker->calls.back().bitmapSmoothing, true);
    auto big = MyUtil::createReSizeBitmapData(source, 2);
    EXPECT_EQ(big->width(), 20);
    // The two resize helpers differ in the view they draw through: bitmapDataResize smooths,
    // createReSizeBitmapData does not.
    EXPECT_EQ(marker->calls.back().bitmapSmoothing, false);
}

TEST_F(Pictures, TooSmallAPictureIsRefused) {
    auto chara = std::make_shared<rt::MovieClip>();
    // A width of 0.5 at scale 1 is less than one pixel, and a bitmap needs at least one.
    EXPECT_THROW(Tutility::mcToBitmapData(*chara, 0, 0, 0.5, 10, 1), std::invalid_argument);
}

TEST_F(Pictures, CameraKeepsTheShotAsPngInTheStorageFolder) {
    auto scene = std::make_shared<rt::MovieClip>();
    // (x, y) lands at the centre; the shift is cut toward zero.
    EXPECT_TRUE(Sutility::toru_camera(*scene, 50.7, 30.2, 100, 60, "shot.png"));
    // Rounding down instead of cutting would give -1 here and in the next check, where the shift
    // is -0.2.
    EXPECT_EQ(marker->calls.back().m.tx, 0);  // -(50.7 - 50) cut toward zero
    EXPECT_EQ(marker->calls.back().m.ty, 0);
    MyFile file("shot.png");
    auto object = file.read();
    ASSERT_TRUE(object);
    EXPECT_EQ(MyFile::bytesOf(*object), "PNG 100x60 4278190080");  // opaque black centre

    EXPECT_TRUE(Sutility::toru_camera(*scene, 0, 0, 100, 60, "shot2.png"));
    // With (0, 0) as the point to centre, the shift is half the picture's size.
    EXPECT_EQ(marker->calls.back().m.tx, 50);
    EXPECT_EQ(marker->calls.back().m.ty, 30);
    EXPECT_THROW(Sutility::toru_camera(*scene, 0, 0, 10, 10, "../outside.png"), std::invalid_argument);
}

TEST_F(Pictures, AlbumPictureSaveAndDelete) {
    MySqlLite& so = openStore();
    so.data.set("stageBitmapDataNo", Value(std::make_shared<IntVector>(IntVector{0, 0, 0})));
    so.data.set("album_maisu", Value(std::make_shared<IntVector>(IntVector{10, 11, 12, 13})));
    rt::BitmapData picture(4, 4, true, 0xFF112233);
    // The number serves as index and as value: entry 2 of stageBitmapDataNo becomes 2, and the
    // file is named tavi_2.png.
    EXPECT_TRUE(Tutility::bitmapDataSave(*main, picture, 2));
    EXPECT_EQ(*so.data.get("stageBitmapDataNo").intVector(), (IntVector{0, 0, 2}));
    MyFile file("tavi_2.png");
    ASSERT_TRUE(file.exists());
    // 4279312947 is 0xFF112233, the fill colour of the picture, so the stored file holds this
    // picture's pixels.
    EXPECT_EQ(MyFile::bytesOf(*file.read()), "PNG 4x4 4279312947");
    // Flushed: a fresh store over the same file sees it.
    main->so.reset();
    // The other holders of the store are released too, so that the value read below comes from the
    // file and not from memory.
    store.reset();
    owner.reset();
    MySqlLite& again = openStore();
    EXPECT_EQ(again.data.get("stageBitmapDataNo").text(), "0,0,2");

    again.data.set("album_maisu", Value(std::make_shared<IntVector>(IntVector{10, 11, 12, 13})));
    // The number is an index into album_maisu: entry 2, the value 12, goes and the later entry
    // moves up.
    Tutility::bitmapDataDelete(*main, 2);
    EXPECT_FALSE(file.exists());
    EXPECT_EQ(*again.data.get("album_maisu").intVector(), (IntVector{10, 11, 13}));
    // Index 2 now holds 13, so a repeated delete would take a picture that was not meant. The
    // missing file is what stops it.
    Tutility::bitmapDataDelete(*main, 2);  // no file: nothing changes
    EXPECT_EQ(again.data.get("album_maisu").intVector()->size(), 3u);
}

TEST_F(Pictures, AnAlbumPictureThatCannotBeKeptSaysSo) {
    MySqlLite& so = openStore();
    so.data.set("stageBitmapDataNo", Value(std::make_shared<IntVector>(IntVector{0})));
    rt::BitmapData picture(4, 4);
    failEncode = true;
    // Three causes are tried in turn: the encoder yields nothing, the write fails, and no encoder
    // is set. The caller gets an exception for each.
    EXPECT_THROW(Tutility::bitmapDataSave(*main, picture, 1), std::runtime_error);
    failEncode = false;
    platform.files->failNext(rt::FileOp::write, "tavi_1.png");
    EXPECT_THROW(Tutility::bitmapDataSave(*main, picture, 1), std::runtime_error);
    // The album number may be entered only once the file is written; otherwise the album would
    // list a picture that does not exist.
    EXPECT_EQ(*so.data.get("stageBitmapDataNo").intVector(), (IntVector{0}));  // album unchanged
    utilHooks().encodePng = nullptr;
    EXPECT_THROW(Tutility::bitmapDataSave(*main, picture, 1), std::runtime_error);
}

TEST_F(Pictures, TweetPhotoDrawsTheTargetCentredOnWhite) {
    std::string sentText;
    std::shared_ptr<rt::BitmapData> sentPicture;
    // The hook keeps the text and shares ownership of the picture, so both can be examined after
    // tw_photo has returned.
    utilHooks().sendTweetPhoto = [&](const std::string& text, std::shared_ptr<rt::BitmapData> picture) {
        sentText = text;
        sentPicture = std::move(picture);
    };
    auto chara = std::make_shared<rt::MovieClip>();
    Sutility::tw_photo(*chara, "しいたけを見つけたよ！", 200, 100);
    EXPECT_EQ(sentText, "しいたけを見つけたよ！ \r#" + main->appName);
    ASSERT_TRUE(sentPicture);
    EXPECT_EQ(sentPicture->width(), 200);
    // The clip's origin belongs in the middle of the 200 x 100 picture, at (100, 50).
    EXPECT_EQ(sentPicture->getPixel32(100, 50), kMark);
    EXPECT_EQ(sentPicture->getPixel32(0, 0), 0xFFFFFFFFu);
    ASSERT_TRUE(marker->calls.back().clip);
    // Drawing is limited to the picture's own rectangle.
    EXPECT_EQ(*marker->calls.back().clip, (rt::Rectangle{0, 0, 200, 100}));
}

TEST_F(Pictures, Filters) {
    rt::BitmapData source(3, 1, true, 0);
    source.setPixel32(0, 0, 0xFF102000);  // blue 0
    source.setPixel32(1, 0, 0xFF000001);
    source.setPixel32(2, 0, 0x00000000);  // transparent: blue 0 too
    // Only the blue byte decides: 0 gives white and 1 already gives black. The mask is opaque
    // throughout, so the transparent pixel turns into solid white.
    auto mask = Sutility::threshold_filter(source);
    EXPECT_EQ(mask->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(mask->getPixel32(1, 0), 0xFF000000u);
    EXPECT_EQ(mask->getPixel32(2, 0), 0xFFFFFFFFu);

    rt::BitmapData colour(2, 1, true, 0);
    colour.setPixel32(0, 0, 0xFF0A1420);  // (10 + 20 + 32) / 3 = 20
    auto grey = Sutility::grayscale_filter(colour);
    EXPECT_EQ(grey->getPixel32(0, 0), 0xFF141414u);
    // Grey keeps the alpha of the source: a transparent pixel stays 0 instead of becoming opaque
    // black.
    EXPECT_EQ(grey->getPixel32(1, 0), 0u);
    EXPECT_EQ(colour.getPixel32(0, 0), 0xFF0A1420u);  // the source is left alone
}

TEST_F(Pictures, SlicesAreTilesPlacedAtTheirOffsets) {
    rt::BitmapData sheet(8, 4, true, 0);
    // Tiles are 8/4 = 2 wide and 4/2 = 2 high, listed row by row. Pixel (6, 3) is in column 3, row
    // 1, so in tile 1 * 4 + 3 = 7, at (0, 1) inside it.
    sheet.setPixel32(6, 3, 0xFF00FF00);  // in the last tile of a 4 x 2 cut
    const auto tiles = Utility::bitmapSlicer(sheet, 4, 2);
    ASSERT_EQ(tiles.size(), 8u);
    EXPECT_EQ(tiles[7]->x(), 6);
    EXPECT_EQ(tiles[7]->y(), 2);
    EXPECT_TRUE(tiles[7]->smoothing());
    EXPECT_EQ(tiles[7]->bitmapData()->width(), 2);
    EXPECT_EQ(tiles[7]->bitmapData()->getPixel32(0, 1), 0xFF00FF00u);
    EXPECT_EQ(tiles[0]->bitmapData()->getPixel32(0, 1), 0u);
    EXPECT_EQ(Sutility::getSliceBmpList(sheet, 2, 2).size(), 4u);
    // A count of zero gives an empty list; the tile width could not be worked out by dividing by
    // it.
    EXPECT_TRUE(Utility::bitmapSlicer(sheet, 0, 2).empty());

    auto chara = std::make_shared<rt::MovieClip>();
    const auto drawn = Utility::mcSlicer(*chara, 40, 40);
    // Without counts given, the clip is cut into 16 tiles. It is first drawn into a 40 x 40
    // picture, as the clip rectangle below shows.
    EXPECT_EQ(drawn.size(), 16u);
    EXPECT_EQ(drawn[0]->bitmapData()->getPixel32(0, 0), kMark);  // the origin at the top left
    ASSERT_TRUE(marker->calls.back().clip);
    EXPECT_EQ(*marker->calls.back().clip, (rt::Rectangle{0, 0, 40, 40}));
}

}  // namespace
