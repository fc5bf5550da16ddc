// Dates from the virtual clock and the once-a-day login check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/sutility.h"
#include "util_fixture.h"

namespace {

constexpr double kDay = 86400000.0;

class DateTexts : public util_test::UtilTest {};

TEST_F(DateTexts, DayDataFromTheVirtualClock) {
    // 2027-01-01 (a Friday), 13:05:09.250 UTC, the virtual clock's local time.
    platform.clock->setWall(1798761600000.0 + ((13 * 60 + 5) * 60 + 9) * 1000.0 + 250);
    const Sutility::DayData d = Sutility::getDayData();
    EXPECT_EQ(d.year, 2027);
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.day, 1);
    EXPECT_EQ(d.weekday, "金");
    EXPECT_EQ(d.hours, 13);
    EXPECT_EQ(d.minutes, 5);
    EXPECT_EQ(d.seconds, 9);
    EXPECT_EQ(d.milliseconds, 250);
    EXPECT_EQ(Sutility::getDayData(1).year, 39);  // the era counting of the original game

    EXPECT_EQ(Sutility::getDayDataTXT(), (std::vector<std::string>{"西暦2027年", "1月", "1日", "金曜日",
                                                                   "13時", "5分", "9秒", "250ミリ秒"}));
    EXPECT_EQ(Sutility::getDayDataTXT(1)[0], "平成39年");
}

TEST_F(DateTexts, WeekdaysRunSundayToSaturday) {
    // 2027-01-03 is a Sunday.
    const std::vector<std::string> names{"日", "月", "火", "水", "木", "金", "土"};
    for (int i = 0; i < 7; ++i) {
        platform.clock->setWall(1798761600000.0 + (2 + i) * kDay);
        EXPECT_EQ(Sutility::getDayData().weekday, names[static_cast<std::size_t>(i)]);
    }
}

TEST_F(DateTexts, LoginBonusOncePerCalendarDay) {
    MySqlLite& so = openStore();
    platform.clock->setWall(1798761600000.0 + 1000);  // 2027-01-01 00:00:01
    EXPECT_TRUE(Sutility::getLoginBounus(*main));
    EXPECT_FALSE(Sutility::getLoginBounus(*main));
    auto list = so.data.get("last_login").array();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 4u);
    EXPECT_EQ((*list)[0].toInt32(), 1);
    EXPECT_EQ((*list)[1].toInt32(), 2027);

    // Late the same day: nothing; just after midnight: one more day.
    platform.clock->setWall(1798761600000.0 + kDay - 1000);
    EXPECT_FALSE(Sutility::getLoginBounus(*main));
    platform.clock->setWall(1798761600000.0 + kDay + 1000);
    EXPECT_TRUE(Sutility::getLoginBounus(*main));
    EXPECT_EQ(so.data.get("last_login").array()->at(0).toInt32(), 2);
    EXPECT_EQ(so.data.get("last_login").array()->at(3).toInt32(), 2);

    // A clock set back to an earlier day counts nothing.
    platform.clock->setWall(1798761600000.0 - 40 * kDay);
    EXPECT_FALSE(Sutility::getLoginBounus(*main));
    EXPECT_EQ(so.data.get("last_login").array()->at(0).toInt32(), 2);
}

TEST_F(DateTexts, LoginBonusReadsTheListAsItComesBackFromTheSave) {
    MySqlLite& so = openStore();
    // After a restart the list's numbers come back as texts.
    auto saved =
        std::make_shared<ValueArray>(ValueArray{Value("5"), Value("2026"), Value("12"), Value("31")});
    so.data.set("last_login", Value(saved));
    platform.clock->setWall(1798761600000.0);
    EXPECT_TRUE(Sutility::getLoginBounus(*main));
    EXPECT_EQ(so.data.get("last_login").array()->at(0).toInt32(), 6);
    // Month 12 of the same year is not before month 1 of the next: compared year first.
    so.data.set("last_login",
                Value(std::make_shared<ValueArray>(ValueArray{Value(3), Value(2027), Value(12), Value(31)})));
    EXPECT_FALSE(Sutility::getLoginBounus(*main));
}

}  // namespace
