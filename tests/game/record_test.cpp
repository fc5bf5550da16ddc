// The game-state record alone: big numbers, new-game values, board addressing and the saved
// game's keys, without a screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <memory>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/save_keys.h"
#include "store/game_state.h"
#include "store/my_sql_lite.h"

namespace {

// One row gives a value and the three strings that getMoneySpecStringText must return for it:
// whole part, three decimals and unit letter, with an empty unit below 1000.
struct BigNumberCase {
    double value;
    const char* whole;
    const char* decimals;
    const char* unit;
};

TEST(BigNumber, TheWholeTableOfTheRule) {
    // Digits past the third decimal are cut, not rounded: 1234567 gives 1.234 B and the 567 is
    // dropped. Decimals that come out as 999 carry instead: 1998999 gives 1.998 B, but 1999000
    // gives 2.000 B. The carry can also change the unit, so 999999 shows as 1.000 B. Z is the last
    // unit, so there 999.999 stays and larger values such as 1e+300 are held at it.
    const BigNumberCase cases[] = {
        {0, "0", "000", ""},
        {999, "999", "000", ""},
        {999.9, "999", "000", ""},
        {1000, "1", "000", "A"},
        {1234, "1", "234", "A"},
        {9999, "10", "000", "A"},
        {48360, "48", "360", "A"},
        {677040, "677", "040", "A"},
        {999998.9, "999", "998", "A"},
        {999999, "1", "000", "B"},
        {1000000, "1", "000", "B"},
        {1234567, "1", "234", "B"},
        {1998999, "1", "998", "B"},
        {1999000, "2", "000", "B"},
        {1999900, "2", "000", "B"},
        {4148352, "4", "148", "B"},
        {129140163, "129", "140", "B"},
        {999999999, "1", "000", "C"},
        {2.8243e+11, "282", "430", "C"},
        {1.93249e+20, "193", "249", "F"},
        {1e+78, "1", "000", "Z"},
        {9.99998e+80, "999", "998", "Z"},
        {9.99999e+80, "999", "999", "Z"},
        {1e+300, "999", "999", "Z"},
    };
    for (const auto& c : cases) {
        const auto text = GameState::getMoneySpecStringText(c.value);
        EXPECT_EQ(text[0], c.whole) << c.value;
        EXPECT_EQ(text[1], c.decimals) << c.value;
        EXPECT_EQ(text[2], c.unit) << c.value;
    }
}

TEST(BigNumber, EveryPowerOfAThousandAndTheFloatJustBelowItShowOneOfItsOwnUnit) {
    // KETA and TANI share one index: n = 1 is 1000 with A and n = 26 is 1e78 with Z. Index 0, the
    // range without a unit, is left out.
    for (int n = 1; n <= 26; ++n) {
        const double power = GameState::KETA[n];
        // The second value is the largest double below the power. Below 1000 it is a hair under
        // the limit and must already read 1.000A, although 999.9 in the table above still reads
        // 999.
        for (double v : {power, std::nextafter(power, 0.0)}) {
            const auto text = GameState::getMoneySpecStringText(v);
            EXPECT_EQ(text[0] + "." + text[1] + text[2], std::string("1.000") + GameState::TANI[n]) << v;
        }
    }
}

TEST(Record, ANewGame) {
    GameState s;
    // These fields are made dirty first, so the zeros checked below must come from newGame and not
    // from a freshly constructed record.
    s.money = 5;
    s.kinokoRank[3] = 9;
    s.jissekiFlg[7] = 2;
    s.newGame();
    EXPECT_EQ(s.bookRank, 1);
    EXPECT_EQ(s.kinokoMaxRank, 1);
    EXPECT_EQ(s.pageNo, 1);
    EXPECT_EQ(s.pageNoMax, 1);
    EXPECT_EQ(s.kirifukiRank, 1);
    EXPECT_EQ(s.kirifuki, 40);
    EXPECT_EQ(s.kirifukiMax, 40);
    EXPECT_EQ(s.kinokoHasseiJisseki, 3);
    EXPECT_EQ(s.money, 0);
    EXPECT_EQ(s.kinokoRank[3], 0);
    EXPECT_EQ(s.jissekiFlg[7], 0);
    for (int r = 0; r <= 99; ++r) EXPECT_EQ(s.kinokoUsed[r], r == 1 ? 1 : 0) << r;
    // NaN compares unequal even to itself, so an equality check could not pass here and isnan is
    // needed.
    EXPECT_TRUE(std::isnan(s.houchiMoney)) << "a real never written";
}

TEST(Record, TheSprayerGrowsPastDeskRankFourteen) {
    GameState s;
    for (auto [rank, size] : {std::pair{1, 40}, {14, 40}, {15, 41}, {24, 50}}) {
        // The size depends on bookRank alone: 40 up to rank 14, then one more for each rank above
        // it, so rank 24 gives 40 + (24 - 14) = 50.
        s.bookRank = rank;
        EXPECT_EQ(s.kirifukiMaxForRank(), size) << rank;
    }
}

TEST(Record, BoardAddressingAndMergeStates) {
    // Rows and columns count from 1 and the key is (row - 1) * 5 + column, so row 3, column 2
    // gives 2 * 5 + 2 = 12. Keys run from 1 to 25, which leaves slot 0 of a 26-slot board list
    // without a cell.
    EXPECT_EQ(game::flatIndex(3, 2), 12);
    EXPECT_EQ(game::flatIndex(4, 3), 18);
    // Keys 5 and 25 are the edge cases: a plain remainder by 5 would give column 0 there, but they
    // belong to column 5 of their own row. Key 6 is the first of row 2.
    for (auto [key, row, column] : {std::tuple{12, 3, 2}, {5, 1, 5}, {25, 5, 5}, {1, 1, 1}, {6, 2, 1}}) {
        EXPECT_EQ(game::keyColumn(key), column) << key;
        EXPECT_EQ(game::keyRow(key), row) << key;
    }
    // A merge code holds its group in the hundreds and its state in the last two digits: 319 is
    // group 3, state 19. State 99 is the highest that fits before the group would change.
    EXPECT_EQ(game::mergeGroupOf(319), 3);
    EXPECT_EQ(game::mergeStateOf(319), 19);
    EXPECT_EQ(game::mergeGroupOf(199), 1);
    EXPECT_EQ(game::mergeStateOf(199), 99);
}

TEST(Record, CountersStopAtTheirCap) {
    // The function returns the raised count and leaves storing it to the caller. At 999999999 it
    // returns the same number, so a full counter neither grows nor starts again.
    EXPECT_EQ(GameState::jissekiAdd(41), 42);
    EXPECT_EQ(GameState::jissekiAdd(999999998), 999999999);
    EXPECT_EQ(GameState::jissekiAdd(999999999), 999999999);
}

TEST(SavedGame, TheKeysInTheOrderOfTheSave) {
    const auto& keys = game::savedKeys();
    const auto& expected = store_test::gameKeys();
    ASSERT_EQ(keys.size(), 63u);
    // The loop indexes both tables with one counter, so a difference in size has to stop the test
    // before it.
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_STREQ(keys[i].key, expected[i].key) << i;
        // A listLength of 0 in the expected table means a single value. Together with the Real
        // check below, this tells lists, reals and integers apart, and the length matters for
        // lists only.
        EXPECT_EQ(keys[i].kind == game::SavedKey::Kind::List, expected[i].listLength > 0) << keys[i].key;
        if (expected[i].listLength > 0) {
            EXPECT_EQ(keys[i].length, std::size_t(expected[i].listLength)) << keys[i].key;
        }
        EXPECT_EQ(keys[i].kind == game::SavedKey::Kind::Real, expected[i].real) << keys[i].key;
    }
}

TEST(SavedGame, PutAndTakeAgainGiveTheSameGame) {
    GameState a;
    a.newGame();
    // The changed fields cover a real with a fraction, single integers and lists, so each way of
    // storing a value makes the round trip.
    a.money = 12.5;
    a.bookRank = 12;
    a.kinokoRank[18] = 7;
    a.kinokoTime[18] = 12;
    a.orderCharaFriendPoint[3] = 8;
    a.dougaJisseki = 4;
    StoreData data;
    game::putSavedGame(a, data);
    // putSavedGame writes loadOK by itself; nothing in this test sets it.
    EXPECT_EQ(data.get("loadOK").toInt32(), 1);
    EXPECT_EQ(data.get("kinokoRank").intVector()->size(), 26u);
    GameState b;
    game::takeSavedGame(b, data);
    EXPECT_EQ(b.money, 12.5);
    EXPECT_EQ(b.bookRank, 12);
    EXPECT_EQ(b.kinokoRank[18], 7);
    EXPECT_EQ(b.kinokoTime[18], 12);
    EXPECT_EQ(b.orderCharaFriendPoint[3], 8);
    EXPECT_EQ(b.dougaJisseki, 4);
}

TEST(SavedGame, AKeyThatCannotBeReadTakesItsNewGameValueAndTheRestLoads) {
    StoreData data;
    data.set("money", Value("abc"));                                     // no number
    data.set("specHiScore", Value("Infinity"));                          // no finite number
    data.set("bookRank", Value(int32_t{30}));                            // beyond the desk ranks
    data.set("pageNo", Value("12"));                                     // text, as after a restart
    data.set("kinokoRank", Value(std::make_shared<IntVector>(20, 5)));   // a list of the wrong length
    data.set("kinokoTime", Value(std::make_shared<IntVector>(26, 9)));   // whole
    data.set("jissekiFlg", Value("1"));                                  // a single value for a list
    data.set("kinokoUsed", Value(std::make_shared<IntVector>(100, 1)));  // whole
    // Kept back for the second load at the end. This list has the right length, so only the 120 in
    // it can be the reason to refuse it.
    auto ranks = std::make_shared<IntVector>(26, 0);
    (*ranks)[4] = 120;  // a rank no kind has
    data.set("orderCharaFriendPoint", Value(std::make_shared<IntVector>(6, 2)));
    // kirifuki and every other key are missing.
    GameState s;
    // A refused key has to overwrite what the record held. If the load merely skipped it, the 77
    // would still be there.
    s.money = 77;
    game::takeSavedGame(s, data);
    EXPECT_EQ(s.money, 0);
    EXPECT_EQ(s.specHiScore, 0);
    EXPECT_EQ(s.bookRank, 1);
    EXPECT_EQ(s.pageNo, 12);
    EXPECT_EQ(s.kirifuki, 40);
    EXPECT_EQ(s.kinokoHasseiJisseki, 3);
    // The first twenty stored slots hold 5, so zeros here show that a list of the wrong length is
    // dropped whole and not copied as far as it goes.
    for (int i = 0; i < 26; ++i) EXPECT_EQ(s.kinokoRank[i], 0) << i;
    for (int i = 0; i < 26; ++i) EXPECT_EQ(s.kinokoTime[i], 9) << i;
    for (int i = 0; i < 49; ++i) EXPECT_EQ(s.jissekiFlg[i], 0) << i;
    EXPECT_EQ(s.kinokoUsed[50], 1);
    EXPECT_EQ(s.orderCharaFriendPoint[5], 2);

    data.set("kinokoRank", Value(ranks));
    game::takeSavedGame(s, data);
    EXPECT_EQ(s.kinokoRank[4], 0) << "a board with a rank out of range is not taken";
}

// A stored value outside its key's range, never wrapped into it: the key takes its new-game
// value, and the next save writes that value back.
TEST(SavedGame, ValuesOutsideTheirRangeTakeTheirNewGameValue) {
    struct Case {
        const char* key;
        Value stored;
        bool taken;
    };
    // Several keys are tried on both sides of their bound, such as 60 and 61 for feverTime. The
    // range has to be tested before the cut to 32 bits: 4294967306 is 2^32 + 10 and would pass as
    // 10 afterwards. kirifuki 50 is taken although bookRank is missing and loads as 1, whose size
    // is 40, so its bound does not follow the loaded rank.
    const Case cases[] = {
        {"money", Value("-1e+18"), false},
        {"money", Value(-0.5), false},
        {"money", Value("12.5"), true},
        {"feverBonus", Value(-3.0), false},
        {"orderHousyuuTemp", Value("-1"), false},
        {"exp", Value("-5"), false},
        {"exp", Value("7"), true},
        {"tutorialEvent", Value("-5"), false},
        {"tutorialEvent", Value("256"), false},
        {"tutorialEvent", Value("255"), true},
        {"feverTime", Value("-1000000000000000000"), false},  // wraps to 6618 in 32 bits
        {"feverTime", Value("4294967306"), false},            // wraps to 10
        {"feverTime", Value("61"), false},
        {"feverTime", Value("60"), true},
        {"feverInterval", Value("-1"), false},
        {"kirifukiTicket", Value("2147483648"), false},  // wraps to the least int
        {"kirifukiTicket", Value("100"), false},
        {"kirifuki", Value("51"), false},
        {"kirifuki", Value("50"), true},
        {"kirifuki", Value("0"), true},
        {"playTime", Value("-2"), false},
        {"playTime", Value("3000000000"), false},
        {"kinokoMergeJisseki", Value("999999999"), true},
        {"dougaJisseki", Value("-1"), false},
        {"orderFlg", Value("2"), false},
        {"orderKinoko2Max", Value("7"), false},
        {"orderKinoko1Rank", Value("100"), false},
        {"ticketGomiNum", Value("41"), false},
        {"rankHyoujiFlg", Value("-1"), false},
        {"kinokoMaxRank", Value("0"), false},
        {"bookRank", Value("24"), true},
        {"bookRank", Value("12.9"), true},  // an int keeps its integer part
    };
    // Supplies the expected value of every refused key, so the table need not repeat the new-game
    // values.
    GameState fresh;
    fresh.newGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored.text());
        const auto& keys = game::savedKeys();
        const auto k = std::find_if(keys.begin(), keys.end(), [&](const auto& sk) {
            // The keys are C strings, so one side is made a std::string to compare the text and
            // not the pointers.
            return std::string(sk.key) == c.key;
        });
        ASSERT_NE(k, keys.end());
        StoreData data;
        data.set(c.key, c.stored);
        GameState s;
        game::takeSavedGame(s, data);
        // The loaded record is saved again at once, to show that a refused negative value does not
        // find its way back into the save.
        StoreData saved;
        game::putSavedGame(s, saved);
        if (k->kind == game::SavedKey::Kind::Real) {
            // realField is a pointer to member, and -> binds tighter than .*, so this reads the
            // field of s that the key names. Reals must match exactly, while the integer branch
            // expects the fraction cut off: 12.9 loads as 12.
            EXPECT_EQ(s.*k->realField, c.taken ? c.stored.number() : fresh.*k->realField);
            EXPECT_GE(saved.get(c.key).number(), 0);
        } else {
            EXPECT_EQ(s.*k->intField, c.taken ? std::trunc(c.stored.number()) : fresh.*k->intField);
            EXPECT_GE(saved.get(c.key).toInt32(), 0);
        }
    }
}

TEST(SavedGame, ListsWithASlotOutsideTheirRangeTakeTheirNewGameValue) {
    struct Case {
        const char* key;
        std::size_t length;
        std::size_t slot;
        int32_t value;
        bool taken;
    };
    const Case cases[] = {
        {"kinokoTime", 26, 7, -1, false},
        {"kinokoTime", 26, 7, INT32_MIN, false},  // 2^31 wrapped by the list's reading
        {"kinokoTime", 26, 7, 5000, true},
        {"kinokoRank", 26, 3, 99, true},
        {"kinokoRank", 26, 3, -1, false},
        {"kinokoUsed", 100, 40, 2, false},
        {"orderCharaFriendPoint", 6, 2, 9, false},
        {"orderCharaFriendPoint", 6, 2, 8, true},
        {"jissekiFlg", 49, 10, 3, false},
        {"jissekiFlg", 49, 10, 2, true},
    };
    GameState fresh;
    fresh.newGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "[" + std::to_string(c.slot) + "] = " + std::to_string(c.value));
        const auto& keys = game::savedKeys();
        const auto k = std::find_if(keys.begin(), keys.end(), [&](const auto& sk) {
            return std::string(sk.key) == c.key;
        });
        ASSERT_NE(k, keys.end());
        // All other slots are 0, which is in range, so the one slot set here decides whether the
        // list is taken.
        auto list = std::make_shared<IntVector>(c.length, 0);
        (*list)[c.slot] = c.value;
        StoreData data;
        data.set(c.key, Value(list));
        GameState s;
        game::takeSavedGame(s, data);
        const int32_t* loaded = k->constList(s);
        const int32_t* newGame = k->constList(fresh);
        EXPECT_EQ(loaded[c.slot], c.taken ? c.value : newGame[c.slot]);
        if (!c.taken) {
            // kinokoUsed shows why the whole list is compared: the stored list has 0 in slot 1
            // where a new game has 1, so clearing slot 40 alone would not pass.
            EXPECT_TRUE(std::equal(loaded, loaded + c.length, newGame)) << "the whole list";
        }
    }
}

}  // namespace
