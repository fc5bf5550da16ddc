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

SavedKey intKey(const char* key, int32_t GameState::*field, int32_t min = INT32_MIN,
                int32_t max = INT32_MAX) {
    SavedKey k{key, K::Int};
    k.intField = field;
    k.min = min;
    k.max = max;
    return k;
}
SavedKey realKey(const char* key, double GameState::*field) {
    SavedKey k{key, K::Real};
    k.realField = field;
    return k;
}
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

const std::vector<SavedKey>& savedKeys() {
    using S = GameState;
    static const std::vector<SavedKey> keys = {
        intKey("loadOK", &S::loadOK),
        listKey<26, &S::kinokoRank>("kinokoRank", 0, RANK_MAX),
        listKey<26, &S::kinokoTime>("kinokoTime"),
        realKey("money", &S::money),
        realKey("specHiScore", &S::specHiScore),
        intKey("bookRank", &S::bookRank, 1, S::BOOK_RANK_MAX),
        intKey("exp", &S::exp),
        intKey("kirifukiRank", &S::kirifukiRank),
        intKey("kirifuki", &S::kirifuki),
        intKey("kirifukiKaifukuTime", &S::kirifukiKaifukuTime),
        intKey("kirifukiTicket", &S::kirifukiTicket),
        intKey("kinokoMaxRank", &S::kinokoMaxRank, 1, RANK_MAX),
        intKey("pageNo", &S::pageNo, 1, RANK_MAX),
        intKey("pageNoMax", &S::pageNoMax, 1, RANK_MAX),
        intKey("feverTime", &S::feverTime),
        intKey("feverInterval", &S::feverInterval),
        intKey("feverKinokoMergeMax", &S::feverKinokoMergeMax),
        intKey("feverKinokoSyutsugenMax", &S::feverKinokoSyutsugenMax),
        intKey("feverComboMax", &S::feverComboMax),
        intKey("feverKinokoMergeNum", &S::feverKinokoMergeNum),
        intKey("feverKinokoSyutsugenNum", &S::feverKinokoSyutsugenNum),
        intKey("feverComboNum", &S::feverComboNum),
        realKey("feverBonus", &S::feverBonus),
        listKey<100, &S::kinokoUsed>("kinokoUsed"),
        intKey("tutorialEvent", &S::tutorialEvent),
        intKey("orderFlg", &S::orderFlg),
        intKey("orderCharaNo", &S::orderCharaNo, 0, S::ORDER_CHARA_PICTURE_MAX),
        intKey("orderKinoko1Rank", &S::orderKinoko1Rank, 0, RANK_MAX),
        intKey("orderKinoko2Rank", &S::orderKinoko2Rank, 0, RANK_MAX),
        intKey("orderKinoko3Rank", &S::orderKinoko3Rank, 0, RANK_MAX),
        intKey("orderKinoko1Num", &S::orderKinoko1Num),
        intKey("orderKinoko2Num", &S::orderKinoko2Num),
        intKey("orderKinoko3Num", &S::orderKinoko3Num),
        intKey("orderKinoko1Max", &S::orderKinoko1Max),
        intKey("orderKinoko2Max", &S::orderKinoko2Max),
        intKey("orderKinoko3Max", &S::orderKinoko3Max),
        realKey("orderHousyuu", &S::orderHousyuu),
        realKey("orderHousyuuTemp", &S::orderHousyuuTemp),
        intKey("orderInterval", &S::orderInterval),
        listKey<6, &S::orderCharaFriendPoint>("orderCharaFriendPoint"),
        intKey("orderButtonBikkuriVisibleKanryouFlg", &S::orderButtonBikkuriVisibleKanryouFlg),
        intKey("orderMessageNo", &S::orderMessageNo, 0, S::ORDER_CHARA_PICTURE_MAX),
        intKey("ticketGomiNum", &S::ticketGomiNum),
        intKey("zukanBikkuriVisibleFlg", &S::zukanBikkuriVisibleFlg),
        intKey("rankHyoujiFlg", &S::rankHyoujiFlg),
        listKey<49, &S::jissekiFlg>("jissekiFlg"),
        intKey("playTime", &S::playTime),
        intKey("gomiUseJisseki", &S::gomiUseJisseki),
        intKey("gomiCancelJisseki", &S::gomiCancelJisseki),
        intKey("kinokoMergeJisseki", &S::kinokoMergeJisseki),
        intKey("orderTasseiJisseki", &S::orderTasseiJisseki),
        intKey("suitekiKaisyuuJisseki", &S::suitekiKaisyuuJisseki),
        intKey("kirifukiUseJisseki", &S::kirifukiUseJisseki),
        intKey("kinokoHasseiJisseki", &S::kinokoHasseiJisseki),
        intKey("feverNumJisseki", &S::feverNumJisseki),
        intKey("kinokoCharaTapJisseki", &S::kinokoCharaTapJisseki),
        intKey("comboNumJisseki", &S::comboNumJisseki),
        intKey("comboMaxJisseki", &S::comboMaxJisseki),
        intKey("houchiJisseki", &S::houchiJisseki),
        intKey("cellFullJisseki", &S::cellFullJisseki),
        intKey("orderCharaFriendPointJisseki", &S::orderCharaFriendPointJisseki),
        intKey("kinokoKaihouJisseki", &S::kinokoKaihouJisseki),
        intKey("dougaJisseki", &S::dougaJisseki),
    };
    return keys;
}

const std::vector<SavedKey>& testLogKeys() {
    using S = GameState;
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

void putKeys(const GameState& s, StoreData& data, const std::vector<SavedKey>& keys) {
    for (const SavedKey& k : keys) {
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
    if (!std::isfinite(n)) return std::nullopt;
    return n;
}

}  // namespace

void takeSavedGame(GameState& s, const StoreData& data) {
    // Every key starts at its new-game value; what the store holds in good shape replaces it.
    s.newGame();
    takeKeys(s, data, savedKeys());
}

void takeKeys(GameState& s, const StoreData& data, const std::vector<SavedKey>& keys) {
    for (const SavedKey& k : keys) {
        if (k.intField == &GameState::loadOK) continue;
        const Value v = data.get(k.key);
        switch (k.kind) {
            case K::Int: {
                const auto n = storedNumber(v);
                if (!n) break;
                const int32_t i = rt::toInt32(*n);
                if (i >= k.min && i <= k.max) s.*k.intField = i;
                break;
            }
            case K::Real:
                if (const auto n = storedNumber(v)) s.*k.realField = *n;
                break;
            case K::List: {
                const auto list = v.intVector();
                if (!list || list->size() != k.length) break;
                bool inRange = true;
                for (int32_t e : *list) inRange = inRange && e >= k.min && e <= k.max;
                if (!inRange) break;
                std::copy(list->begin(), list->end(), k.list(s));
                break;
            }
        }
    }
}

}  // namespace game
