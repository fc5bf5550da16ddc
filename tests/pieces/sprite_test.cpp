/*
 * Checks MySprite, a flip-book that shows one bitmap of a list in a single view. Frames count from
 * 1 and slot 0 stays empty, so frame 0 means nothing is shown. display() takes the index as it is
 * and goes blank on a bad one, gotoFrame() clamps, and the step methods wrap. The fixture keeps a
 * copy of the list, which lets shown() turn the view's bitmap back into its index by comparing
 * pointers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "pieces/my_sprite.h"
#include "pieces_fixture.h"
#include "rt/display_object.h"
#include "rt/movie_clip.h"

namespace {

using pieces_test::PiecesTest;

// A flip-book over n frames of plain bitmaps; frame i is `sizes[i - 1]` when given.
BitmapList frames(int n, std::vector<std::pair<int, int>> sizes = {}) {
    BitmapList list(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
        // sizes counts from 0 and frames from 1. Frames beyond the given sizes are 20 by 20, so
        // frames(10, {{40, 40}}) has one large first frame and nine small ones.
        auto size = static_cast<std::size_t>(i) <= sizes.size() ? sizes[i - 1] : std::make_pair(20, 20);
        list[static_cast<std::size_t>(i)] = std::make_shared<rt::BitmapData>(size.first, size.second);
    }
    return list;
}

class MySpriteTest : public PiecesTest {
protected:
    MySpriteTest() : PiecesTest(false) {}
    std::shared_ptr<MySprite> sprite(BitmapList list) {
        // Copied before the move below empties list. A second call replaces kept, and shown()
        // would then give -1 for the earlier sprite.
        kept = list;
        return std::make_shared<MySprite>(main.get(), std::move(list));
    }
    // What the view shows: the entry's index in the list, 0 for nothing.
    int shown(const MySprite& s) const {
        // Needs a sprite that still has its view; after _delete() view() is null, so the teardown
        // test reads currentFrame instead.
        const auto& data = s.view()->bitmapData();
        if (!data) return 0;
        for (std::size_t i = 1; i < kept.size(); ++i)
            if (kept[i] == data) return static_cast<int>(i);
        // A bitmap from outside the list, kept apart from 0 so that it can't pass for a blank
        // view.
        return -1;
    }
    BitmapList kept;
};

TEST_F(MySpriteTest, ShowsNothingUntilAFrameIsChosen) {
    auto s = sprite(frames(10));
    EXPECT_EQ(s->totalFrames, 10);
    EXPECT_EQ(s->currentFrame, 0);
    EXPECT_EQ(shown(*s), 0);
    ASSERT_EQ(s->numChildren(), 1);
    EXPECT_EQ(s->getChildAt(0), s->view());
    EXPECT_TRUE(s->view()->smoothing());
}

TEST_F(MySpriteTest, TheFirstBitmapShownIsCentredOnceForTheSpritesLife) {
    auto s = sprite(frames(3, {{100, 80}, {60, 30}, {20, 20}}));
    s->display(1);
    EXPECT_DOUBLE_EQ(s->view()->x(), -50);
    EXPECT_DOUBLE_EQ(s->view()->y(), -40);
    // Centred by its own size, 60 by 30 would sit at -30, -15; the corner of the first bitmap
    // stays instead.
    s->display(2);
    EXPECT_DOUBLE_EQ(s->view()->x(), -50) << "a later bitmap keeps the top-left corner";
    EXPECT_DOUBLE_EQ(s->view()->y(), -40);
    s->display(0);
    EXPECT_EQ(shown(*s), 0);
    EXPECT_EQ(s->currentFrame, 0);
    s->display(3);
    EXPECT_EQ(shown(*s), 3);
    EXPECT_DOUBLE_EQ(s->view()->x(), -50) << "showing nothing in between shifts nothing";
}

TEST_F(MySpriteTest, AnEmptyFirstEntryCentresWithSizeZeroAndNeverAgain) {
    BitmapList list = frames(2, {{100, 80}, {100, 80}});
    list[1].reset();  // a packaged bitmap that could not be made
    auto s = sprite(list);
    s->display(1);
    EXPECT_EQ(s->currentFrame, 1);
    EXPECT_EQ(shown(*s), 0);
    // The empty frame 1 has already used up the centring with size 0, so this 100 by 80 bitmap
    // sits at 0, 0 and not at -50, -40.
    s->display(2);
    EXPECT_EQ(shown(*s), 2);
    EXPECT_DOUBLE_EQ(s->view()->x(), 0);
    EXPECT_DOUBLE_EQ(s->view()->y(), 0);
}

TEST_F(MySpriteTest, AnIndexOutsideTheListShowsNothing) {
    auto s = sprite(frames(10, {{40, 40}}));
    for (int bad : {-1, 11, 1000}) {
        // A valid frame goes first, so the blank view must come from the bad index and not from
        // the sprite's starting state.
        s->display(5);
        s->display(bad);
        EXPECT_EQ(shown(*s), 0) << bad;
        EXPECT_EQ(s->currentFrame, 0) << bad;
    }
    auto fresh = sprite(frames(10, {{40, 40}}));
    fresh->display(99);
    // Unlike an empty entry within the list, index 99 leaves the centring open, and the 40 by 40
    // first frame still lands on -20.
    fresh->display(1);
    EXPECT_DOUBLE_EQ(fresh->view()->x(), -20) << "a bad index used up no centring";
}

TEST_F(MySpriteTest, GotoFrameHoldsTheFrameWithinTheList) {
    struct Case {
        int asked, shown;
    };
    for (const Case c :
         {Case{0, 1}, Case{-3, 1}, Case{1, 1}, Case{5, 5}, Case{10, 10}, Case{11, 10}, Case{250, 10}}) {
        // A new sprite for each case, so no result leans on the frame chosen before it.
        auto s = sprite(frames(10));
        s->gotoFrame(c.asked);
        EXPECT_EQ(s->currentFrame, c.shown) << c.asked;
        EXPECT_EQ(shown(*s), c.shown) << c.asked;
    }
}

TEST_F(MySpriteTest, StepsWrapAtBothEnds) {
    auto s = sprite(frames(4));
    s->gotoFrame(4);
    s->next();
    EXPECT_EQ(s->currentFrame, 1);
    EXPECT_EQ(shown(*s), 1);
    s->before();
    EXPECT_EQ(s->currentFrame, 4);
    s->before();
    EXPECT_EQ(s->currentFrame, 3);
    EXPECT_EQ(shown(*s), 3);
}

TEST_F(MySpriteTest, AutomaticStepsComeOnceEveryNCalls) {
    auto s = sprite(frames(5));
    s->gotoFrame(1);
    // With 3, two calls only count and the third steps: calls 3 and 6 move the sprite to frames 2
    // and 3.
    s->nextAutoCnt = 3;
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        s->nextAuto();
        seen.push_back(s->currentFrame);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 2, 2, 2, 3}));
    // Going back uses the same interval: two calls leave frame 3 and the third moves to 2.
    s->beforeAuto();
    s->beforeAuto();
    EXPECT_EQ(s->currentFrame, 3);
    s->beforeAuto();
    EXPECT_EQ(s->currentFrame, 2);
}

TEST_F(MySpriteTest, SwapTakesTheClipsPlaceInItsParent) {
    auto parent = std::make_shared<rt::Sprite>();
    auto before = std::make_shared<rt::Sprite>();
    auto clip = std::make_shared<rt::MovieClip>();
    auto after = std::make_shared<rt::Sprite>();
    parent->addChild(before);
    parent->addChild(clip);
    parent->addChild(after);
    clip->setPosition(31, -7);
    auto s = sprite(frames(3));
    s->swap(*clip);
    EXPECT_EQ(clip->parent(), nullptr);
    ASSERT_EQ(s->parent(), parent.get());
    // Index 1 lies between before and after, so the sprite keeps the clip's place in the stacking
    // order and isn't just added on top.
    EXPECT_EQ(parent->getChildIndex(*s), 1);
    EXPECT_DOUBLE_EQ(s->x(), 31);
    EXPECT_DOUBLE_EQ(s->y(), -7);
    EXPECT_EQ(s->currentFrame, 1);

    auto loose = std::make_shared<rt::MovieClip>();
    loose->setPosition(4, 5);
    auto t = sprite(frames(3));
    t->swap(*loose);
    EXPECT_EQ(t->parent(), nullptr);
    EXPECT_DOUBLE_EQ(t->x(), 4);
    EXPECT_EQ(t->currentFrame, 0) << "a clip without a parent only lends its position";
}

TEST_F(MySpriteTest, TeardownEmptiesOnlyItsOwnListAndMayBeRepeated) {
    BitmapList list = frames(3);
    // Copies the shared pointers, not the bitmaps, so it shows whether teardown touched anything
    // beyond the sprite's own list.
    BitmapList other = list;
    auto s = std::make_shared<MySprite>(main.get(), list);
    s->display(2);
    s->_delete();
    EXPECT_EQ(s->numChildren(), 0);
    EXPECT_EQ(s->view(), nullptr);
    EXPECT_TRUE(other[2]) << "the bitmaps belong to the cache, not to the sprite";
    EXPECT_NO_THROW(s->_delete());
    // The sprite's list is empty now, so even gotoFrame() has no frame to clamp to and
    // currentFrame stays 0.
    EXPECT_NO_THROW(s->display(1));
    EXPECT_NO_THROW(s->gotoFrame(2));
    EXPECT_EQ(s->currentFrame, 0);
}

}  // namespace
