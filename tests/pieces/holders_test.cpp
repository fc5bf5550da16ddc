/*
 * Checks the holders that each show one set of numbered pictures through a single MySprite; two of
 * the tests run the same expectations over a table of holder classes. change() builds the sprite
 * and has to come first, since the field is empty until then. showDigits() afterwards moves the
 * sprites of holders already built, and _delete() lets the sprite go. Bitmaps come from the
 * fixture's fake source, so a picture is recognised by comparing pointers with fake.made under
 * prefix plus frame number.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pieces/picture_holders.h"
#include "pieces_fixture.h"

namespace {

using pieces_test::PiecesTest;

struct HolderCase {
    const char* name;
    const char* prefix;  // the set it shows
    int frames;
    // The holder's own name for its sprite field.
    std::function<std::shared_ptr<MySprite>&(BitmapHolder&)> field;
};

// Each field function returns a reference to the holder's live pointer, so one function serves
// both before and after change(). The cast to a reference throws std::bad_cast if the library made
// another class.
const HolderCase kHolders[] = {
    {"BookRankMC", "bookRank_", 10, [](BitmapHolder& h) -> auto& {return dynamic_cast<BookRankMC&>(h).rank;
}  // namespace
}
, {"ComboNumMC", "comboNum_", 10, [](BitmapHolder& h) -> auto& {return dynamic_cast<ComboNumMC&>(h).comboNum;
}
}
, {"KinokoRankMC", "kinokoRank_", 10,
   [](BitmapHolder& h) -> auto& {return dynamic_cast<KinokoRankMC&>(h).rank;
}
}
, {"NewKinokoRankMC", "newKinokoRank_", 10,
   [](BitmapHolder& h) -> auto& {return dynamic_cast<NewKinokoRankMC&>(h).rank;
}
}
, {"JissekiPicture", "jissekiPicture_", 24,
   [](BitmapHolder& h) -> auto& {return dynamic_cast<JissekiPicture&>(h).picture;
}
}
, {"OrderCharaPicture", "orderCharaPicture_", 5,
   [](BitmapHolder& h) -> auto& {return dynamic_cast<OrderCharaPicture&>(h).picture;
}
}
,
}
;

class HoldersTest : public PiecesTest {};

TEST_F(HoldersTest, ChangeBuildsOneFlipBookOverTheHoldersSet) {
    for (const HolderCase& c : kHolders) {
        // Has to be set before the bitmap is first asked for, because the fake source keeps the
        // one it made. 30 by 40 gives the centred corner -15, -20 checked below.
        fake.sizes[std::string(c.prefix) + "1"] = {30, 40};
        auto holder = make<BitmapHolder>(c.name);
        ASSERT_TRUE(holder) << c.name;
        EXPECT_FALSE(c.field(*holder)) << c.name << ": nothing before the first change()";
        holder->change();
        std::shared_ptr<MySprite> sprite = c.field(*holder);
        ASSERT_TRUE(sprite) << c.name;
        EXPECT_EQ(sprite, holder->sprite());
        EXPECT_EQ(sprite->totalFrames, c.frames) << c.name;
        EXPECT_EQ(sprite->nextAutoCnt, 1) << c.name;
        EXPECT_EQ(sprite->currentFrame, 1) << c.name;
        EXPECT_EQ(sprite->view()->bitmapData(), fake.made[std::string(c.prefix) + "1"]) << c.name;
        EXPECT_DOUBLE_EQ(sprite->view()->x(), -15) << c.name << ": centred on the holder's origin";
        EXPECT_DOUBLE_EQ(sprite->view()->y(), -20) << c.name;
        ASSERT_EQ(holder->numChildren(), 1) << c.name;
        EXPECT_EQ(holder->getChildAt(0), sprite) << c.name;
        // The last number proves the whole set was loaded: for JissekiPicture that is
        // jissekiPicture_24.
        sprite->gotoFrame(c.frames);
        EXPECT_EQ(sprite->view()->bitmapData(), fake.made[std::string(c.prefix) + std::to_string(c.frames)]);
    }
}

TEST_F(HoldersTest, ChangeAgainReplacesTheSpriteWithoutTearingTheOldOneDown) {
    auto holder = make<BookRankMC>("BookRankMC");
    holder->change();
    // This copy keeps the first sprite alive once the holder drops it, so its parent and view can
    // still be checked.
    auto old = holder->rank;
    old->gotoFrame(6);
    holder->change();
    EXPECT_NE(holder->rank, old);
    EXPECT_EQ(holder->rank->currentFrame, 1) << "a rebuilt holder shows the digit 0 again";
    EXPECT_EQ(holder->numChildren(), 1);
    EXPECT_EQ(old->parent(), nullptr);
    EXPECT_TRUE(old->view()) << "dropped, not torn down";
}

TEST_F(HoldersTest, DigitDIsFrameDPlusOne) {
    struct Case {
        int n;
        std::vector<int> frames;  // of the holders shown, the others hidden
    };
    // The highest place comes first and each digit adds one: 305 is 3, 0, 5 and so frames 4, 1, 6.
    // An inner zero is shown, leading zeros are not, and 0 itself still takes one holder.
    const Case cases[] = {{0, {1}},         {7, {8}},         {9, {10}},
                          {10, {2, 1}},     {42, {5, 3}},     {99, {10, 10}},
                          {100, {2, 1, 1}}, {305, {4, 1, 6}}, {999, {10, 10, 10}}};
    std::vector<std::shared_ptr<BookRankMC>> holders;
    for (int i = 0; i < 3; ++i) {
        holders.push_back(make<BookRankMC>("BookRankMC"));
        holders.back()->change();
    }
    std::vector<BitmapHolder*> raw{holders[0].get(), holders[1].get(), holders[2].get()};
    // The holders are reused from row to row, so one hidden earlier must come back: the second is
    // hidden for 9 and shown again for 10.
    for (const Case& c : cases) {
        EXPECT_EQ(showDigits(raw, c.n), static_cast<int>(c.frames.size())) << c.n;
        for (std::size_t i = 0; i < 3; ++i) {
            const bool shown = i < c.frames.size();
            EXPECT_EQ(holders[i]->visible(), shown) << c.n << " holder " << i;
            if (shown) {
                EXPECT_EQ(holders[i]->rank->currentFrame, c.frames[i]) << c.n << " holder " << i;
                EXPECT_EQ(holders[i]->rank->view()->bitmapData(),
                          fake.made["bookRank_" + std::to_string(c.frames[i])]);
            }
        }
    }
}

TEST_F(HoldersTest, TeardownReleasesTheSpriteAndMayBeRepeated) {
    for (const HolderCase& c : kHolders) {
        auto holder = make<BitmapHolder>(c.name);
        holder->change();
        // Held here so that the sprite outlives the holder's pointer and its empty view can be
        // seen.
        auto sprite = holder->sprite();
        holder->_delete();
        EXPECT_FALSE(c.field(*holder)) << c.name;
        EXPECT_EQ(sprite->view(), nullptr) << c.name << ": the sprite was torn down";
        EXPECT_EQ(holder->numChildren(), 0) << c.name;
        EXPECT_NO_THROW(holder->_delete()) << c.name;
    }
}

}  // namespace
