/*
 * Moves fields of GameState into a StoreData and back by walking tables of SavedKey rows, so no
 * field has save or load code of its own. A row joins a key string to a member pointer or a pair
 * of list accessors, with the limits a stored value must meet. putKeys and takeKeys walk the same
 * tables, so a row added to one is both written and read. The tables are built on first use and
 * shared from then on.
 */
#include "game/save_keys.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "rt/number.h"
#include "store/my_sql_lite.h"

namespace game {

namespace {

using K = SavedKey::Kind;

// Without limits the range is the whole of int32_t, so takeKeys still refuses a stored number that
// would not fit the field.
SavedKey intKey(const char* key, int32_t GameState::*field, int32_t min = INT32_MIN,
                int32_t max = INT32_MAX) {
    SavedKey k{key, K::Int};
    k.intField = field;
    k.min = min;
    k.max = max;
    return k;
}
// min and max play no part for reals: takeKeys tests them against 0 alone.
SavedKey realKey(const char* key, double GameState::*field) {
    SavedKey k{key, K::Real};
    k.realField = field;
    return k;
}
// The field is a template argument rather than a parameter, so the two lambdas capture nothing and
// convert to the plain function pointers a SavedKey holds. N has to match the field's own length
// or the row does not compile.
template <std::size_t N, IntList<N> GameState::*Field>
SavedKey listKey(const char* key, int32_t min = INT32_MIN, int32_t max = INT32_MAX) {
    SavedKey k{key, K::List};
    k.list = [](GameState& s) { return (s.*Field).data(); };
    k.constList = [](const GameState& s) { return (s.*Field).data(); };
    k.length = N;
    k.min = min;
    k.max = max;
    return k;
}

constexpr int32_t RANK_MAX = GameState::KINOKO_MAX;

}  // namespace

// The strings are what finds a value in the store. Renaming one makes existing saves lose that
// value, since takeKeys looks up only the names listed here.
const std::vector<SavedKey>& savedKeys() {
    using S = GameState;
    // Counts and times are 0 or more, ranks within their tables, flags 0 or 1.
    constexpr int32_t N = INT32_MAX;
    // KIRIFUKI_MAX plus one for each desk rank from MAP_MAX_BOOK_RANK up to the highest: the
    // largest charge count a load accepts.
    constexpr int32_t KIRIFUKI_MOST = S::KIRIFUKI_MAX + S::BOOK_RANK_MAX - S::MAP_MAX_BOOK_RANK;
    // Both ends of a range are accepted. A range must cover what play can produce, because one bad
    // slot costs the whole list: a single 3 in jissekiFlg, limited to 0 to 2, leaves all 49 slots
    // at their new-game values.
    static const std::vector<SavedKey> keys = {
        intKey("loadOK", &S::loadOK),
        listKey<26, &S::kinokoRank>("kinokoRank", 0, RANK_MAX),
        listKey<26, &S::kinokoTime>("kinokoTime", 0, N),
        realKey("money", &S::money),
        realKey("specHiScore", &S::specHiScore),
        intKey("bookRank", &S::bookRank, 1, S::BOOK_RANK_MAX),
        intKey("exp", &S::exp, 0, N),
        intKey("kirifukiRank", &S::kirifukiRank, 1, 1),
        intKey("kirifuki", &S::kirifuki, 0, KIRIFUKI_MOST),
        intKey("kirifukiKaifukuTime", &S::kirifukiKaifukuTime, 0, N),
        intKey("kirifukiTicket", &S::kirifukiTicket, 0, S::KIRIFUKI_TICKET_MAX),
        intKey("kinokoMaxRank", &S::kinokoMaxRank, 1, RANK_MAX),
        intKey("pageNo", &S::pageNo, 1, RANK_MAX),
        intKey("pageNoMax", &S::pageNoMax, 1, RANK_MAX),
        intKey("feverTime", &S::feverTime, 0, S::FEVER_TIME_MAX),
        intKey("feverInterval", &S::feverInterval, 0, S::FEVER_INTERVAL_MAX),
        intKey("feverKinokoMergeMax", &S::feverKinokoMergeMax, 0, N),
        intKey("feverKinokoSyutsugenMax", &S::feverKinokoSyutsugenMax, 0, N),
        intKey("feverComboMax", &S::feverComboMax, 0, N),
        intKey("feverKinokoMergeNum", &S::feverKinokoMergeNum, 0, N),
        intKey("feverKinokoSyutsugenNum", &S::feverKinokoSyutsugenNum, 0, N),
        intKey("feverComboNum", &S::feverComboNum, 0, N),
        realKey("feverBonus", &S::feverBonus),
        listKey<100, &S::kinokoUsed>("kinokoUsed", 0, 1),
        intKey("tutorialEvent", &S::tutorialEvent, 0, S::TUTORIAL_END),
        intKey("orderFlg", &S::orderFlg, 0, 1),
        intKey("orderCharaNo", &S::orderCharaNo, 0, S::ORDER_CHARA_PICTURE_MAX),
        intKey("orderKinoko1Rank", &S::orderKinoko1Rank, 0, RANK_MAX),
        intKey("orderKinoko2Rank", &S::orderKinoko2Rank, 0, RANK_MAX),
        intKey("orderKinoko3Rank", &S::orderKinoko3Rank, 0, RANK_MAX),
        intKey("orderKinoko1Num", &S::orderKinoko1Num, 0, S::ORDER_KINOKO_MAX),
        intKey("orderKinoko2Num", &S::orderKinoko2Num, 0, S::ORDER_KINOKO_MAX),
        intKey("orderKinoko3Num", &S::orderKinoko3Num, 0, S::ORDER_KINOKO_MAX),
        intKey("orderKinoko1Max", &S::orderKinoko1Max, 0, S::ORDER_KINOKO_MAX),
        intKey("orderKinoko2Max", &S::orderKinoko2Max, 0, S::ORDER_KINOKO_MAX),
        intKey("orderKinoko3Max", &S::orderKinoko3Max, 0, S::ORDER_KINOKO_MAX),
        realKey("orderHousyuu", &S::orderHousyuu),
        realKey("orderHousyuuTemp", &S::orderHousyuuTemp),
        intKey("orderInterval", &S::orderInterval, 0, S::ORDER_INTERVAL_MAX),
        listKey<6, &S::orderCharaFriendPoint>("orderCharaFriendPoint", 0, S::ORDER_CHARA_FRIEND_POINT_MAX[1]),
        intKey("orderButtonBikkuriVisibleKanryouFlg", &S::orderButtonBikkuriVisibleKanryouFlg, 0, 1),
        intKey("orderMessageNo", &S::orderMessageNo, 0, S::ORDER_CHARA_PICTURE_MAX),
        intKey("ticketGomiNum", &S::ticketGomiNum, 0, S::TICKET_GOMI_MAX),
        intKey("zukanBikkuriVisibleFlg", &S::zukanBikkuriVisibleFlg, 0, 1),
        intKey("rankHyoujiFlg", &S::rankHyoujiFlg, 0, 1),
        listKey<49, &S::jissekiFlg>("jissekiFlg", 0, 2),
        intKey("playTime", &S::playTime, 0, N),
        intKey("gomiUseJisseki", &S::gomiUseJisseki, 0, N),
        intKey("gomiCancelJisseki", &S::gomiCancelJisseki, 0, N),
        intKey("kinokoMergeJisseki", &S::kinokoMergeJisseki, 0, N),
        intKey("orderTasseiJisseki", &S::orderTasseiJisseki, 0, N),
        intKey("suitekiKaisyuuJisseki", &S::suitekiKaisyuuJisseki, 0, N),
        intKey("kirifukiUseJisseki", &S::kirifukiUseJisseki, 0, N),
        intKey("kinokoHasseiJisseki", &S::kinokoHasseiJisseki, 0, N),
        intKey("feverNumJisseki", &S::feverNumJisseki, 0, N),
        intKey("kinokoCharaTapJisseki", &S::kinokoCharaTapJisseki, 0, N),
        intKey("comboNumJisseki", &S::comboNumJisseki, 0, N),
        intKey("comboMaxJisseki", &S::comboMaxJisseki, 0, N),
        intKey("houchiJisseki", &S::houchiJisseki, 0, N),
        intKey("cellFullJisseki", &S::cellFullJisseki, 0, N),
        intKey("orderCharaFriendPointJisseki", &S::orderCharaFriendPointJisseki, 0, N),
        intKey("kinokoKaihouJisseki", &S::kinokoKaihouJisseki, 0, N),
        intKey("dougaJisseki", &S::dougaJisseki, 0, N),
    };
    return keys;
}

const std::vector<SavedKey>& testLogKeys() {
    using S = GameState;
    // No row here has limits, so a stored list is checked for its type and length alone.
    static const std::vector<SavedKey> keys = {
        listKey<100, &S::kinokoMaxRankLog>("kinokoMaxRankLog"),
        intKey("playTimeLogOnly", &S::playTimeLogOnly),
        listKey<100, &S::playTimeLog>("playTimeLog"),
        intKey("houchiTimeLogOnly", &S::houchiTimeLogOnly),
        listKey<100, &S::houchiTimeLog>("houchiTimeLog"),
        listKey<100, &S::joukaRankLog>("joukaRankLog"),
    };
    return keys;
}

void putSavedGame(const GameState& s, StoreData& data) {
    putKeys(s, data, savedKeys());
}

// Fills the StoreData only; MainScene::dataSave flushes it once, after the last table is put.
void putKeys(const GameState& s, StoreData& data, const std::vector<SavedKey>& keys) {
    for (const SavedKey& k : keys) {
        // The kind tells which of the row's pointers is set. The others are null and must not be
        // followed.
        switch (k.kind) {
            case K::Int:
                // The save itself is what makes a game loadable.
                data.set(k.key, Value(k.intField == &GameState::loadOK ? 1 : s.*k.intField));
                break;
            case K::Real:
                data.set(k.key, Value(s.*k.realField));
                break;
            case K::List: {
                const int32_t* first = k.constList(s);
                // The vector is a fresh copy, so later play does not change the stored list until
                // the next put.
                data.set(k.key, Value(std::make_shared<IntVector>(first, first + k.length)));
                break;
            }
        }
    }
}

namespace {

// A stored single value as a number: a number, or a text that reads as one.
std::optional<double> storedNumber(const Value& v) {
    if (!v.isNumber() && !v.isText()) return std::nullopt;
    const double n = v.number();
    // Infinity has to stop here: it would pass the test for 0 or more and end up as money.
    if (!std::isfinite(n)) return std::nullopt;
    return n;
}

}  // namespace

void takeSavedGame(GameState& s, const StoreData& data) {
    // Every key starts at its new-game value; what the store holds in good shape replaces it.
    s.newGame();
    // Has to come after newGame, which would otherwise wipe the loaded fields.
    takeKeys(s, data, savedKeys());
}

// Each key is judged alone. A refused value leaves the switch, not the loop, so its field keeps
// what it held before the call and the next key is still read.
void takeKeys(GameState& s, const StoreData& data, const std::vector<SavedKey>& keys) {
    for (const SavedKey& k : keys) {
        // The load does not bring loadOK back; MainScene::dataSave reads it from the store itself.
        // Rows of other kinds have a null intField, which never equals this member pointer, so
        // they pass.
        if (k.intField == &GameState::loadOK) continue;
        const Value v = data.get(k.key);
        switch (k.kind) {
            case K::Int: {
                // A fraction keeps its integer part; a number beyond 32 bits is none of
                // this game's and is never wrapped into one.
                const auto n = storedNumber(v);
                if (!n) break;
                // The limits are compared as doubles before the cast, because casting a double
                // outside int32_t is undefined. For a flag limited to 0 and 1, a stored 1.9
                // becomes 1 and loads, while 2 is refused.
                const double whole = std::trunc(*n);
                if (whole >= k.min && whole <= k.max) s.*k.intField = static_cast<int32_t>(whole);
                break;
            }
            case K::Real:
                // Every real of the saved game is money-like: 0 or more.
                if (const auto n = storedNumber(v); n && *n >= 0) s.*k.realField = *n;
                break;
            case K::List: {
                const auto list = v.intVector();
                // The copy below writes as many slots as the stored list has: a longer one would
                // run past the field, and a shorter one would leave a mix of old and new slots.
                if (!list || list->size() != k.length) break;
                bool inRange = true;
                // Every slot is tested before the first is copied, so a list loads whole or not at
                // all.
                for (int32_t e : *list) inRange = inRange && e >= k.min && e <= k.max;
                if (!inRange) break;
                std::copy(list->begin(), list->end(), k.list(s));
                break;
            }
        }
    }
}

}  // namespace game
