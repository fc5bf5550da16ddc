#pragma once
// The 63 keys of a saved game as the game screen puts them into the store: the board, the
// kinds used, the customers' friend points and the achievement flags as integer vectors,
// everything else as single numbers. Shared by the store's tests and its flush benchmark.
#include <memory>
#include <string>
#include <vector>

#include "store/my_sql_lite.h"

namespace store_test {

struct GameKey {
    const char* key;
    int listLength;  // 0: a single value
    bool real;
};

inline const std::vector<GameKey>& gameKeys() {
    static const std::vector<GameKey> keys = {
        {"loadOK", 0, false},
        {"kinokoRank", 26, false},
        {"kinokoTime", 26, false},
        {"money", 0, true},
        {"specHiScore", 0, true},
        {"bookRank", 0, false},
        {"exp", 0, false},
        {"kirifukiRank", 0, false},
        {"kirifuki", 0, false},
        {"kirifukiKaifukuTime", 0, false},
        {"kirifukiTicket", 0, false},
        {"kinokoMaxRank", 0, false},
        {"pageNo", 0, false},
        {"pageNoMax", 0, false},
        {"feverTime", 0, false},
        {"feverInterval", 0, false},
        {"feverKinokoMergeMax", 0, false},
        {"feverKinokoSyutsugenMax", 0, false},
        {"feverComboMax", 0, false},
        {"feverKinokoMergeNum", 0, false},
        {"feverKinokoSyutsugenNum", 0, false},
        {"feverComboNum", 0, false},
        {"feverBonus", 0, true},
        {"kinokoUsed", 100, false},
        {"tutorialEvent", 0, false},
        {"orderFlg", 0, false},
        {"orderCharaNo", 0, false},
        {"orderKinoko1Rank", 0, false},
        {"orderKinoko2Rank", 0, false},
        {"orderKinoko3Rank", 0, false},
        {"orderKinoko1Num", 0, false},
        {"orderKinoko2Num", 0, false},
        {"orderKinoko3Num", 0, false},
        {"orderKinoko1Max", 0, false},
        {"orderKinoko2Max", 0, false},
        {"orderKinoko3Max", 0, false},
        {"orderHousyuu", 0, true},
        {"orderHousyuuTemp", 0, true},
        {"orderInterval", 0, false},
        {"orderCharaFriendPoint", 6, false},
        {"orderButtonBikkuriVisibleKanryouFlg", 0, false},
        {"orderMessageNo", 0, false},
        {"ticketGomiNum", 0, false},
        {"zukanBikkuriVisibleFlg", 0, false},
        {"rankHyoujiFlg", 0, false},
        {"jissekiFlg", 49, false},
        {"playTime", 0, false},
        {"gomiUseJisseki", 0, false},
        {"gomiCancelJisseki", 0, false},
        {"kinokoMergeJisseki", 0, false},
        {"orderTasseiJisseki", 0, false},
        {"suitekiKaisyuuJisseki", 0, false},
        {"kirifukiUseJisseki", 0, false},
        {"kinokoHasseiJisseki", 0, false},
        {"feverNumJisseki", 0, false},
        {"kinokoCharaTapJisseki", 0, false},
        {"comboNumJisseki", 0, false},
        {"comboMaxJisseki", 0, false},
        {"houchiJisseki", 0, false},
        {"cellFullJisseki", 0, false},
        {"orderCharaFriendPointJisseki", 0, false},
        {"kinokoKaihouJisseki", 0, false},
        {"dougaJisseki", 0, false},
    };
    return keys;
}

// Puts a whole game into the store; every key's value differs from one `turn` to the next.
inline void putGameState(StoreData& data, int turn) {
    int n = 0;
    for (const GameKey& k : gameKeys()) {
        ++n;
        if (k.listLength > 0) {
            auto list = std::make_shared<IntVector>(static_cast<size_t>(k.listLength));
            for (int i = 0; i < k.listLength; ++i) (*list)[static_cast<size_t>(i)] = (turn + i * n) % 100;
            data.set(k.key, Value(list));
        } else if (k.real) {
            data.set(k.key, Value(turn * 1000 / 3.0 + n));  // all 17 digits of a real
        } else {
            data.set(k.key, Value(turn * 3 + n));
        }
    }
}

}  // namespace store_test
