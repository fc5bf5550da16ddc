/*
 * Gives the record its new-game values and works out the rules that need nothing but numbers: the
 * sprayer's size, the text of big amounts and the capped counters. newGame and kirifukiMaxForRank
 * work on the record's fields, and the first relies on the second. The text and counter rules are
 * static and depend only on their arguments and the shared constants.
 */
#include "game/game_state.h"

#include <algorithm>

#include "rt/number.h"

// Not a full reset: running state such as feverEvent, map and the merge grids keeps its values.
void GameState::newGame() {
    kinokoRank.fill(0);
    kinokoTime.fill(0);
    money = 0;
    specHiScore = 0;
    bookRank = 1;
    exp = 0;
    kirifukiRank = 1;
    // Reads bookRank, so it has to come after the rank is set; the sprayer then starts full.
    kirifukiMax = kirifukiMaxForRank();
    kirifuki = kirifukiMax;
    kirifukiKaifukuTime = 0;
    kirifukiTicket = 0;
    kinokoMaxRank = 1;
    pageNo = 1;
    pageNoMax = 1;
    feverTime = feverInterval = 0;
    feverKinokoMergeMax = feverKinokoSyutsugenMax = feverComboMax = 0;
    feverKinokoMergeNum = feverKinokoSyutsugenNum = feverComboNum = 0;
    feverBonus = 0;
    kinokoUsed.fill(0);
    kinokoUsed[1] = 1;
    tutorialEvent = 0;
    orderFlg = orderCharaNo = 0;
    orderKinoko1Rank = orderKinoko2Rank = orderKinoko3Rank = 0;
    orderKinoko1Num = orderKinoko2Num = orderKinoko3Num = 0;
    orderKinoko1Max = orderKinoko2Max = orderKinoko3Max = 0;
    orderHousyuu = orderHousyuuTemp = 0;
    orderInterval = 0;
    orderCharaFriendPoint.fill(0);
    orderButtonBikkuriVisibleKanryouFlg = 0;
    orderMessageNo = 0;
    ticketGomiNum = 0;
    zukanBikkuriVisibleFlg = 0;
    rankHyoujiFlg = 0;
    jissekiFlg.fill(0);
    playTime = 0;
    gomiUseJisseki = gomiCancelJisseki = kinokoMergeJisseki = orderTasseiJisseki = 0;
    suitekiKaisyuuJisseki = kirifukiUseJisseki = feverNumJisseki = kinokoCharaTapJisseki = 0;
    comboNumJisseki = comboMaxJisseki = houchiJisseki = cellFullJisseki = 0;
    orderCharaFriendPointJisseki = kinokoKaihouJisseki = dougaJisseki = 0;
    // The merge tutorial places the first three mushrooms itself, without counting them.
    kinokoHasseiJisseki = 3;
}

int32_t GameState::kirifukiMaxForRank() const {
    // Grows by one per rank above 14: rank 14 gives 40, rank 15 gives 41, rank 24 gives 50.
    return bookRank > MAP_MAX_BOOK_RANK ? KIRIFUKI_MAX + bookRank - MAP_MAX_BOOK_RANK : KIRIFUKI_MAX;
}

// Cuts to three decimals instead of rounding: 1234567 becomes "1", "234", "B".
std::array<std::string, 3> GameState::getMoneySpecStringText(double value) {
    if (value >= MONEY_MAX) return {"999", "999", "Z"};
    // Thousands groups from the decimal exponent; SYOUSU is a little above a third so that
    // every exact power of 1000 falls in its own group despite the logarithm's error.
    constexpr double LOG10E = 0.4342944819032518;
    int32_t n = rt::toInt32(std::log(value) * LOG10E * SYOUSU);
    if (n <= 0) return {rt::numberToString(rt::toInt32(value)), "000", ""};
    n = std::min<int32_t>(n, static_cast<int32_t>(KETA.size()) - 1);
    double q = value / KETA[n];
    q = rt::toInt32(q * 1000) / 1000.0;
    const std::string text = rt::numberToString(q);
    const auto point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string decimals = point == std::string::npos ? "000" : text.substr(point + 1);
    // The number's text drops trailing zeros, so 1.5 arrives as "5" and is padded to "500".
    decimals.resize(3, '0');
    // A fraction of 999 is carried up: 999999.5 is cut to 999.999 A and shown as 1.000 B.
    if (decimals == "999") {
        decimals = "000";
        whole = rt::numberToString(rt::stringToNumber(whole) + 1);
        if (whole == "1000") {
            whole = "1";
            ++n;
        }
    }
    // Only a value just below the cap could carry past the last letter; it stays on it.
    n = std::min<int32_t>(n, static_cast<int32_t>(TANI.size()) - 1);
    return {whole, decimals, TANI[n]};
}

int32_t GameState::jissekiAdd(int32_t counter, int32_t by) {
    // Added in 64 bits, so the sum cannot overflow before it is clamped.
    const int64_t v = static_cast<int64_t>(counter) + by;
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, JISSEKI_PARAM_MAX));
}
