/*
 * Checks the timelines and ownership of the shelf characters and customers and of the holders that
 * carry them. A holder plays the hop on its own timeline and returns to rest on frame 1, while the
 * clip given to change() sits inside its chara container. The character's inner mc runs and is
 * moved independently of the character's frame. Clips are put on stage before step() advances
 * them, and the frame counts in the tests are measured from the frame a clip was sent to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pieces/chara.h"
#include "pieces/chara_n.h"
#include "pieces/order_chara_n.h"
#include "pieces_fixture.h"

namespace {

using pieces_test::PiecesTest;

class CharaTest : public PiecesTest {};

TEST_F(CharaTest, AHopEndsBackOnFrameOneStopped) {
    struct Case {
        int from, framesToReturn;
    };
    // 25 and 39 send the holder back to 1: from 2 that is 23 frames later, from 14 eleven,
    // and the second segment from 26 thirteen.
    for (const Case c : {Case{2, 23}, Case{14, 11}, Case{26, 13}}) {
        for (const char* name : {"Chara", "OrderChara"}) {
            auto holder = make<CharaHolder>(name);
            ASSERT_TRUE(holder) << name;
            EXPECT_EQ(holder->currentFrame(), 1);
            EXPECT_FALSE(holder->isPlaying());
            onStage(holder);
            holder->gotoAndPlay(c.from);
            // One frame short of the return: from 2 this is 22 steps to frame 24, from 26 it is 12
            // steps to frame 38. The next step reaches 25 or 39 and lands on 1 at once.
            step(c.framesToReturn - 1);
            EXPECT_NE(holder->currentFrame(), 1) << name << " from " << c.from << ": still hopping";
            EXPECT_TRUE(holder->isPlaying());
            step(1);
            EXPECT_EQ(holder->currentFrame(), 1) << name << " from " << c.from;
            EXPECT_FALSE(holder->isPlaying()) << name << " from " << c.from;
        }
    }
}

TEST_F(CharaTest, AFeverStepsTheHolderByHandBackToOne) {
    // The holder is not put on stage and no step() runs here, so nextFrame() alone has to trigger
    // the jump. The loop's 22 calls go from frame 2 to 24, and one more enters 25, which sends the
    // holder to 1 and stops it.
    auto holder = make<Chara>("Chara");
    holder->gotoAndStop(2);
    for (int f = 3; f <= 24; ++f) holder->nextFrame();
    EXPECT_EQ(holder->currentFrame(), 24);
    holder->nextFrame();
    EXPECT_EQ(holder->currentFrame(), 1);
    EXPECT_FALSE(holder->isPlaying());
}

TEST_F(CharaTest, ChangeShowsTheNewCharacterAndDropsTheOld) {
    auto holder = make<Chara>("Chara");
    EXPECT_FALSE(holder->mc());
    auto first = make("Chara3");
    holder->change(first);
    EXPECT_EQ(holder->mc(), first);
    auto second = make("Chara4");
    // Leaves the old character off frame 1, so that the check on the new one shows it starts from
    // its own first frame.
    first->gotoAndStop("new");
    holder->change(second);
    EXPECT_EQ(holder->mc(), second);
    EXPECT_EQ(holder->chara->numChildren(), 1);
    // The old clip is only detached. It keeps its children, so whoever still holds it can go on
    // using it, and tearing it down is not done by change().
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(second->currentFrame(), 1);
    EXPECT_FALSE(second->mouseEnabled());
    EXPECT_FALSE(second->mouseChildren());
    EXPECT_TRUE(first->getChildByName("mc")) << "dropped without its teardown";
    holder->change(nullptr);
    EXPECT_FALSE(holder->mc()) << "without a clip the holder stands empty";
}

// Taps are meant for the holder as a whole; a character that took the mouse would stand between
// the tap and the holder's listener.
TEST_F(CharaTest, TheHolderTakesTapsButTheCharacterNever) {
    auto holder = make<Chara>("Chara");
    EXPECT_TRUE(holder->mouseEnabled());
    EXPECT_FALSE(holder->chara->mouseEnabled());
    EXPECT_FALSE(holder->chara->mouseChildren());
}

TEST_F(CharaTest, TeardownTearsTheCharacterDownWithTheHolder) {
    auto holder = make<OrderChara>("OrderChara");
    auto customer = make("OrderChara2");
    holder->orderCharaNo = 2;
    holder->change(customer);
    // Registered so that the teardown has a listener to remove; hitCheck() must no longer find the
    // holder afterwards.
    main->myClickManager->addEventListener(*holder, [](rt::MouseEvent&) {});
    holder->_delete();
    EXPECT_FALSE(main->myClickManager->hitCheck(*holder));
    // Unlike change(), _delete() on the holder also tears down the character inside, which loses
    // its children.
    EXPECT_EQ(customer->numChildren(), 0);
    EXPECT_FALSE(holder->chara);
    EXPECT_EQ(holder->numChildren(), 0);
    // A second teardown and a late change() must both be harmless, although the chara container is
    // already gone.
    EXPECT_NO_THROW(holder->_delete());
    EXPECT_NO_THROW(holder->change(make("OrderChara1")));
}

TEST_F(CharaTest, EveryRankHasItsCharacterAndNoOtherNameDoes) {
    for (int rank = 1; rank <= 99; ++rank) {
        auto chara = make<CharaN>("Chara" + std::to_string(rank));
        ASSERT_TRUE(chara) << rank;
        EXPECT_EQ(chara->charaRank(), rank);
        EXPECT_EQ(chara->currentFrame(), 1) << rank;
        EXPECT_FALSE(chara->isPlaying()) << rank;
        EXPECT_GT(chara->frameOfLabel("new"), 1) << rank;
        EXPECT_TRUE(chara->mc) << rank;
        EXPECT_FALSE(chara->mouseEnabled()) << rank;
    }
    EXPECT_GT(make("Chara1")->frameOfLabel("stay"), 0);
    // Just outside the ranges 1 to 99 and 1 to 5, plus spellings such as "Chara01" that a lenient
    // number parser would accept as rank 1.
    for (const char* name : {"Chara0", "Chara100", "Chara-1", "Chara01", "OrderChara0", "OrderChara6"})
        EXPECT_FALSE(library->create(name)) << name;
}

TEST_F(CharaTest, TheBodyLivesOnWhileTheCharacterStandsStill) {
    auto chara = make<CharaN>("Chara8");
    // Holds the character's own timeline still, so a change of frame in mc can only come from mc's
    // own playing.
    chara->gotoAndStop("new");
    onStage(chara);
    const int before = chara->mc->currentFrame();
    step(5);
    EXPECT_EQ(chara->currentFrame(), chara->frameOfLabel("new"));
    EXPECT_NE(chara->mc->currentFrame(), before) << "the body breathes and bobs on its own";
}

TEST_F(CharaTest, TheShelfMovesTheBodyFromRestAndTheArtLeavesItThere) {
    auto chara = make<CharaN>("Chara5");
    EXPECT_DOUBLE_EQ(chara->mc->x(), 0);
    EXPECT_DOUBLE_EQ(chara->mc->y(), 0);
    EXPECT_DOUBLE_EQ(chara->mc->scaleY(), 1);
    onStage(chara);
    // Values set from outside must survive both running frames and a jump to another label. If the
    // character's timeline placed mc again, y would fall back to 0 and scaleY to 1.
    chara->mc->setY(-8.3);
    chara->mc->setScaleY(0.979);
    step(3);
    chara->gotoAndStop("new");
    step(3);
    EXPECT_DOUBLE_EQ(chara->mc->y(), -8.3);
    EXPECT_DOUBLE_EQ(chara->mc->scaleY(), 0.979);
}

struct CustomerCase {
    int no;
    // Last frames of the two stretches; "walk" begins right after stayEnd. Customer 1 stays on
    // frames 1 to 36 and walks on 37 to 64.
    int stayEnd, walkEnd;
    // 0 is also what frameOfLabel() gives for a label the clip lacks, so the same comparison
    // serves customers with and without "stay2".
    int stay2First;  // 0: none
};
const CustomerCase kCustomers[] = {
    {1, 36, 64, 0}, {2, 36, 64, 0}, {3, 60, 78, 0}, {4, 36, 48, 49}, {5, 36, 52, 0}};

TEST_F(CharaTest, CustomersLoopTheirStretches) {
    for (const CustomerCase& c : kCustomers) {
        const std::string name = "OrderChara" + std::to_string(c.no);
        auto customer = make<OrderCharaN>(name);
        ASSERT_TRUE(customer) << name;
        EXPECT_EQ(customer->frameOfLabel("stay"), 1) << name;
        EXPECT_EQ(customer->frameOfLabel("walk"), c.stayEnd + 1) << name;
        EXPECT_EQ(customer->frameOfLabel("stay2"), c.stay2First) << name;
        EXPECT_FALSE(customer->hasFrameScript(1)) << name;
        EXPECT_TRUE(customer->isPlaying()) << name << " plays from frame 1 when made";
        onStage(customer);
        // Sent nowhere it repeats its first stretch.
        step(c.stayEnd - 2);
        // From frame 1, stayEnd - 2 steps reach the frame before the last: 34 steps to frame 35
        // for customer 1. Entering 36 jumps straight to 1, so a step never ends on 36.
        EXPECT_EQ(customer->currentFrame(), c.stayEnd - 1) << name;
        step(1);
        EXPECT_EQ(customer->currentFrame(), 1) << name << ": the end of \"stay\" jumps back to it";
        customer->gotoAndPlay("walk");
        // Customer 1 takes 64 - 36 - 1 = 27 steps from frame 37, which enters 64 and is sent back
        // to 37.
        step(c.walkEnd - c.stayEnd - 1);
        EXPECT_EQ(customer->currentFrame(), c.stayEnd + 1) << name << ": \"walk\" loops";
        EXPECT_TRUE(customer->isPlaying());
        if (c.stay2First) {
            customer->gotoAndPlay("stay2");
            // Frame 52 ends "stay2" for customer 4, the only one that has it: three steps from 49
            // enter it and land on 1. Three more reach frame 4, which shows that the clip plays
            // on.
            step(52 - c.stay2First);
            EXPECT_EQ(customer->currentFrame(), 1) << name << ": \"stay2\" falls into \"stay\"";
            step(3);
            EXPECT_EQ(customer->currentFrame(), 4);
        }
    }
}

}  // namespace
