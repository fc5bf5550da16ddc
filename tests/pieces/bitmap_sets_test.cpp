/*
 * Checks how BitmapDataMaster builds its numbered bitmap sets, using a fake library that records
 * each name asked for and can be told that a name is missing. A bitmap is fetched by prefix and
 * number on its first request and kept, so later single or whole-set requests share it. Lists
 * handed out are separate, though, because a MySprite may empty its own. Tests clear fake.asked
 * between requests so that it holds only the names of the latest one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pieces/bitmap_data_master.h"
#include "pieces/my_sprite.h"
#include "pieces_fixture.h"

namespace {

using pieces_test::PiecesTest;

class BitmapSetsTest : public PiecesTest {
protected:
    BitmapSetsTest() : PiecesTest(false) {}
    BitmapDataMaster& master() { return *main->bitmapDataMaster; }
};

struct SetCase {
    // The number is appended to this as is, so "kinoko_" and 7 give "kinoko_7".
    const char* prefix;
    BitmapList (BitmapDataMaster::*all)();
    std::shared_ptr<rt::BitmapData> (BitmapDataMaster::*item)(int);
    // Length of the list with the empty entry 0 counted: 100 slots hold the numbers 1 to 99.
    int slots;
};

const SetCase kSets[] = {
    {"kinoko_", &BitmapDataMaster::getKinokoAll, &BitmapDataMaster::getKinoko, 100},
    {"newKinokoRank_", &BitmapDataMaster::getNewKinokoRankAll, &BitmapDataMaster::getNewKinokoRank, 11},
    {"bookRank_", &BitmapDataMaster::getBookRankAll, &BitmapDataMaster::getBookRank, 11},
    {"kinokoRank_", &BitmapDataMaster::getKinokoRankAll, &BitmapDataMaster::getKinokoRank, 11},
    {"comboNum_", &BitmapDataMaster::getComboNumAll, &BitmapDataMaster::getComboNum, 11},
    {"orderCharaPicture_", &BitmapDataMaster::getOrderCharaPictureAll,
     &BitmapDataMaster::getOrderCharaPicture, 6},
    {"jissekiPicture_", &BitmapDataMaster::getJissekiPictureAll, &BitmapDataMaster::getJissekiPicture, 25},
};

TEST_F(BitmapSetsTest, EveryListIsAsLongAsItsSetWithEntryZeroEmpty) {
    for (const SetCase& c : kSets) {
        fake.asked.clear();
        BitmapList list = (master().*c.all)();
        ASSERT_EQ(static_cast<int>(list.size()), c.slots) << c.prefix;
        EXPECT_FALSE(list[0]) << c.prefix;
        for (int i = 1; i < c.slots; ++i) {
            EXPECT_EQ(list[i], fake.made[c.prefix + std::to_string(i)]) << c.prefix << i;
            EXPECT_TRUE(list[i]->locked()) << c.prefix << i;
        }
        std::vector<std::string> expected;
        for (int i = 1; i < c.slots; ++i) expected.push_back(c.prefix + std::to_string(i));
        EXPECT_EQ(fake.asked, expected) << "made in ascending order, none twice";
        // Frames count from 1 and match list indices, so the empty entry 0 is no frame: 11 slots
        // make 10 frames.
        EXPECT_EQ(MySprite(main.get(), list).totalFrames, c.slots - 1) << c.prefix;
    }
}

TEST_F(BitmapSetsTest, EachBitmapIsMadeOnItsFirstRequestOnly) {
    EXPECT_TRUE(fake.asked.empty()) << "nothing is made before it is asked for";
    auto seven = master().getKinoko(7);
    EXPECT_EQ(fake.asked, std::vector<std::string>{"kinoko_7"});
    fake.asked.clear();
    BitmapList first = master().getKinokoAll();
    EXPECT_EQ(first[7], seven);
    // Of the numbers 1 to 99 only 7 was made before, which leaves 98 lookups.
    EXPECT_EQ(fake.asked.size(), 98u) << "the one already made is not looked up again";
    fake.asked.clear();
    BitmapList second = master().getKinokoAll();
    EXPECT_TRUE(fake.asked.empty());
    EXPECT_EQ(second, first);
}

TEST_F(BitmapSetsTest, EveryListIsItsOwnSoASpriteMayEmptyIt) {
    BitmapList a = master().getBookRankAll();
    BitmapList b = master().getBookRankAll();
    auto first = std::make_shared<MySprite>(main.get(), a);
    auto second = std::make_shared<MySprite>(main.get(), b);
    first->gotoFrame(4);
    second->gotoFrame(4);
    // Tearing down the first sprite must leave the second sprite's list and the master's own
    // bitmaps intact; the checks below cover both.
    first->_delete();
    EXPECT_EQ(second->view()->bitmapData(), fake.made["bookRank_4"]);
    second->gotoFrame(10);
    EXPECT_EQ(second->view()->bitmapData(), fake.made["bookRank_10"]);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(master().getBookRank(i), fake.made["bookRank_" + std::to_string(i)]);
}

// Only successes are kept. The first round asks for all ten names, the second just for the one
// that failed.
TEST_F(BitmapSetsTest, AMissingBitmapLeavesAnEmptyEntryAndIsAskedForAgain) {
    fake.missing.insert("comboNum_7");
    for (int round = 0; round < 2; ++round) {
        fake.asked.clear();
        BitmapList list = master().getComboNumAll();
        EXPECT_FALSE(list[7]);
        EXPECT_TRUE(list[6] && list[8]);
        if (round == 0) {
            EXPECT_EQ(fake.asked.size(), 10u);
        } else {
            EXPECT_EQ(fake.asked, std::vector<std::string>{"comboNum_7"})
                << "only the missing one is asked again";
        }
        MySprite digit(main.get(), list);
        // Digit d stands on frame d + 1, so digit 6 needs comboNum_7. The sprite still moves to
        // that frame, with no bitmap to show.
        digit.gotoFrame(6 + 1);
        EXPECT_EQ(digit.currentFrame, 7);
        EXPECT_FALSE(digit.view()->bitmapData()) << "the digit 6 shows nothing";
    }
    fake.missing.clear();
    EXPECT_TRUE(master().getComboNum(7)) << "once it can be made, it is";
}

// Numbers just past the end are the edge cases: 100 after 99, 6 after 5, 25 after 24. They are
// turned down before the library is asked, so fake.asked stays empty.
TEST_F(BitmapSetsTest, IndicesOutsideASetGiveNothing) {
    for (int bad : {-1, 0, 100, 101}) {
        EXPECT_FALSE(master().getKinoko(bad)) << bad;
    }
    EXPECT_FALSE(master().getOrderCharaPicture(6));
    EXPECT_FALSE(master().getJissekiPicture(25));
    EXPECT_TRUE(fake.asked.empty());
}

}  // namespace
