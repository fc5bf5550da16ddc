/*
 * Checks how Kinoko and KinokoGomiOchiru build their look in change(), play their timelines and
 * let go of their parts in _delete(). The look hangs under the piece's kinoko clip and is separate
 * from the piece's own timeline, so the tests of one need nothing from the other. Playback tests
 * put the clip on the stage, start it with gotoAndPlay() and count frames with step().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pieces/kinoko.h"
#include "pieces/kinoko_gomi_ochiru.h"
#include "pieces/picture_holders.h"
#include "pieces_fixture.h"

namespace {

using pieces_test::PiecesTest;

class KinokoTest : public PiecesTest {
protected:
    KinokoTest() { loadEffectStandIns(); }
};

TEST_F(KinokoTest, TheBoardFormShowsRankOneWithItsSparkleAndAZeroLabel) {
    auto piece = make<Kinoko>("Kinoko");
    ASSERT_TRUE(piece && piece->kinoko);
    piece->change();
    auto picture = piece->picture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->currentFrame, 1);
    EXPECT_EQ(picture->view()->bitmapData(), fake.made["kinoko_1"]);
    EXPECT_DOUBLE_EQ(picture->scaleX(), 0.95);
    EXPECT_DOUBLE_EQ(picture->scaleY(), 0.95);
    EXPECT_DOUBLE_EQ(picture->x(), 0);
    EXPECT_DOUBLE_EQ(picture->y(), -30);
    ASSERT_TRUE(piece->kinokoEne());
    EXPECT_DOUBLE_EQ(piece->kinokoEne()->y(), -55);
    auto label = piece->rankHyouji();
    ASSERT_TRUE(label);
    EXPECT_DOUBLE_EQ(label->x(), 0);
    EXPECT_DOUBLE_EQ(label->y(), 0);
    // A BookRankMC has no sprite before its own change(), so a filled rank shows that the piece
    // built the label's digits as well.
    for (const char* digit : {"rank1", "rank2", "rank3"}) {
        auto holder = label->getChildByNameAs<BookRankMC>(digit);
        ASSERT_TRUE(holder && holder->rank) << digit;
        EXPECT_EQ(holder->rank->currentFrame, 1) << digit << " shows the digit 0";
    }
    // In stacking order: picture, sparkle, label.
    EXPECT_EQ(piece->kinoko->getChildAt(0), picture);
    EXPECT_EQ(piece->kinoko->getChildAt(1), piece->kinokoEne());
    EXPECT_EQ(piece->kinoko->getChildAt(2), label);
}

TEST_F(KinokoTest, TheLargeFormIsThePictureAlone) {
    auto piece = make<Kinoko>("Kinoko");
    piece->change();
    piece->changeBig();
    // Three children were there after change(); had changeBig() only added its picture, there
    // would be four.
    ASSERT_EQ(piece->kinoko->numChildren(), 1) << "the board form is dropped";
    auto picture = piece->picture();
    EXPECT_DOUBLE_EQ(picture->scaleX(), 1);
    EXPECT_DOUBLE_EQ(picture->y(), 0);
    EXPECT_FALSE(piece->kinokoEne());
    EXPECT_FALSE(piece->rankHyouji());
    picture->gotoFrame(42);
    EXPECT_EQ(picture->view()->bitmapData(), fake.made["kinoko_42"]);
}

TEST_F(KinokoTest, SettingTheRankChangesNothingOnScreen) {
    auto piece = make<Kinoko>("Kinoko");
    piece->change();
    // These are plain values to the picture. Code that wants another picture has to move the
    // sprite itself, as gotoFrame(42) does in the test above.
    piece->rank = 57;
    piece->time = 30;
    EXPECT_EQ(piece->picture()->currentFrame, 1);
}

TEST_F(KinokoTest, ThePieceTakesPressesButItsLookNever) {
    auto piece = make<Kinoko>("Kinoko");
    piece->change();
    EXPECT_TRUE(piece->mouseEnabled());
    EXPECT_TRUE(piece->mouseChildren());
    // Both flags are needed: mouseEnabled covers the clip itself, mouseChildren whatever is nested
    // in it.
    EXPECT_FALSE(piece->kinoko->mouseEnabled());
    EXPECT_FALSE(piece->kinoko->mouseChildren());
}

TEST_F(KinokoTest, PulsePopInAndWobbleEachEndOnTheirStop) {
    struct Case {
        int from, stop;
    };
    // The three stretches share one timeline, so each needs its own stop or it would run on into
    // the next. gotoAndPlay() lands on the first frame and each step moves one further: 2 to 18
    // takes 16 steps.
    for (const Case c : {Case{2, 18}, Case{20, 31}, Case{32, 54}}) {
        auto piece = make<Kinoko>("Kinoko");
        EXPECT_EQ(piece->currentFrame(), 1);
        EXPECT_FALSE(piece->isPlaying()) << "a new piece rests on frame 1";
        onStage(piece);
        piece->gotoAndPlay(c.from);
        step(c.stop - c.from);
        EXPECT_EQ(piece->currentFrame(), c.stop) << "from " << c.from;
        EXPECT_FALSE(piece->isPlaying()) << "from " << c.from;
        // Without a stop on 18 the pulse would be on 23 by now.
        step(5);
        EXPECT_EQ(piece->currentFrame(), c.stop) << "it stays until the next start";
    }
}

TEST_F(KinokoTest, APulseDuringAPopInStartsAgainFromTwo) {
    auto piece = make<Kinoko>("Kinoko");
    onStage(piece);
    piece->gotoAndPlay(20);
    // Four steps from 20 reach 24, still short of the stop on 31. The jump to 2 drops the rest of
    // the pop-in, and 16 steps then end on 18.
    step(4);
    piece->gotoAndPlay(2);
    step(16);
    EXPECT_EQ(piece->currentFrame(), 18);
    EXPECT_FALSE(piece->isPlaying());
}

TEST_F(KinokoTest, TeardownReleasesThePictureAndTheBoxAndMayBeRepeated) {
    auto piece = make<Kinoko>("Kinoko");
    piece->change();
    auto picture = piece->picture();
    auto box = make("DummyMC");
    piece->dummyMC = box;
    piece->addChild(box);
    // Registered so that hitCheck() below can show that teardown leaves the piece with no hit.
    main->myClickManager->addEventListener(*piece, [](rt::MouseEvent&) {});
    piece->_delete();
    EXPECT_FALSE(main->myClickManager->hitCheck(*piece));
    EXPECT_EQ(picture->view(), nullptr);
    EXPECT_FALSE(piece->kinoko);
    EXPECT_FALSE(piece->dummyMC);
    EXPECT_EQ(box->numChildren(), 0) << "the box was torn down";
    EXPECT_EQ(piece->numChildren(), 0);
    EXPECT_NO_THROW(piece->_delete());
    // The kinoko clip is gone by now, so a late change() or changeBig() has nothing to build in
    // and must return without throwing.
    EXPECT_NO_THROW(piece->change());
    EXPECT_NO_THROW(piece->changeBig());
}

class KinokoGomiOchiruTest : public PiecesTest {};

TEST_F(KinokoGomiOchiruTest, RestsOnTwoAndStaysOnTwentyNineAfterItsFall) {
    auto drop = make<KinokoGomiOchiru>("KinokoGomiOchiru");
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->currentFrame(), 2);
    EXPECT_FALSE(drop->isPlaying());
    drop->change();
    ASSERT_TRUE(drop->picture());
    EXPECT_EQ(drop->holder()->getChildByName("kinoko"), drop->picture()) << "kinoko.kinoko.kinoko";
    drop->picture()->gotoFrame(23);
    EXPECT_EQ(drop->picture()->view()->bitmapData(), fake.made["kinoko_23"]);
    onStage(drop);
    // The outer and the inner clip have separate timelines and are started one after the other.
    // From 3, 26 steps bring the outer one to its stop on 29.
    drop->gotoAndPlay(3);
    drop->kinoko->gotoAndPlay(2);
    step(26);
    EXPECT_EQ(drop->currentFrame(), 29);
    EXPECT_FALSE(drop->isPlaying());
    step(10);
    EXPECT_EQ(drop->currentFrame(), 29);
    drop->gotoAndPlay(3);
    step(1);
    EXPECT_EQ(drop->currentFrame(), 4) << "the next fall starts again";
}

TEST_F(KinokoGomiOchiruTest, TeardownReleasesThePictureAndTheInnerClips) {
    auto drop = make<KinokoGomiOchiru>("KinokoGomiOchiru");
    drop->change();
    auto picture = drop->picture();
    // Keeps the inner clip alive after the drop clears its pointer, so its emptied child list can
    // be read.
    auto inner = drop->kinoko;
    drop->_delete();
    EXPECT_EQ(picture->view(), nullptr);
    EXPECT_FALSE(drop->kinoko);
    EXPECT_EQ(inner->numChildren(), 0);
    EXPECT_EQ(drop->numChildren(), 0);
    EXPECT_NO_THROW(drop->_delete());
}

}  // namespace
