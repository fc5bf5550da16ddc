// The characters are the mushrooms of their ranks: each one's body is its rank's packaged
// picture, and its blinking lids lie on that picture's open eyes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "pieces/chara_n.h"
#include "pieces_fixture.h"
#include "rt/bitmap.h"
#include "rt/sprite.h"

namespace {

using pieces_test::PiecesTest;

class CharacterArtTest : public PiecesTest {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(pieces_test::assetDir() + "/bitmaps/kinoko_1.png"))
            GTEST_SKIP() << "the packaged pictures have not been drawn";
        usePackagedBitmaps();
    }

    // The body picture inside Chara{n} (mc, then the art clip, then its bitmap).
    std::shared_ptr<rt::Bitmap> bodyOf(rt::MovieClip& chara) {
        auto art = pieces::childAtPath(chara, "mc.art");
        return art ? pieces::childAtPathAs<rt::Bitmap>(*art, "body") : nullptr;
    }
};

TEST_F(CharacterArtTest, EachCharactersBodyIsItsRanksPicture) {
    for (int rank = 1; rank <= 99; ++rank) {
        auto chara = make<CharaN>("Chara" + std::to_string(rank));
        auto body = bodyOf(*chara);
        ASSERT_TRUE(body) << rank;
        auto picture = library->bitmap("kinoko_" + std::to_string(rank));
        ASSERT_TRUE(picture) << rank;
        EXPECT_EQ(body->bitmapData(), picture) << rank;
    }
}

TEST_F(CharacterArtTest, TheLidsLieOnThePicturesEyes) {
    int lids = 0;
    for (int rank = 1; rank <= 99; ++rank) {
        auto art = make("CharaArt" + std::to_string(rank));
        ASSERT_TRUE(art) << rank;
        auto body = art->getChildByNameAs<rt::Bitmap>("body");
        ASSERT_TRUE(body && body->bitmapData()) << rank;
        const rt::BitmapData& picture = *body->bitmapData();
        for (const char* name : {"lidL", "lidR"}) {
            auto lid = art->getChildByName(name);
            ASSERT_TRUE(lid) << rank << " " << name;
            if (lid->alpha() == 0) continue;  // a closed or happy eye needs no lid
            ++lids;
            // Under the lid, in the picture, lies an eye: mostly dark ink.
            const rt::Rectangle box = lid->getBounds(art.get());
            int dark = 0, all = 0;
            for (int y = int(std::ceil(box.y - body->y())); y < int(box.y + box.height - body->y()); ++y)
                for (int x = int(std::ceil(box.x - body->x())); x < int(box.x + box.width - body->x()); ++x) {
                    uint32_t argb = picture.getPixel32(x, y);
                    int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
                    ++all;
                    if ((argb >> 24) > 0xC0 && r + g + b < 3 * 0x70) ++dark;
                }
            EXPECT_GE(dark * 4, all) << "Chara" << rank << " " << name << " at (" << lid->x() - body->x()
                                     << ", " << lid->y() - body->y()
                                     << ") is not on an eye: print the faces again (clipsheet faces)";
            // The lid is a little larger than the eye and shows only while blinking.
            EXPECT_FALSE(lid->visible()) << rank << " " << name;
        }
    }
    EXPECT_GT(lids, 100) << "most kinds blink";
}

}  // namespace
