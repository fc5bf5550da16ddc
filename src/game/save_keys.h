#pragma once
// The keys of the saved game in the order the save puts them, and how a stored value
// becomes a field again. A stored game with a key missing, of the wrong type, out of its
// range (an int beyond 32 bits is never wrapped into one; a real is 0 or more) or a list
// of the wrong length gives that key its new-game value, and everything else loads as
// stored: a save of another version never leaves NaN money or a board
// index out of range.
#include <cstdint>
#include <string>
#include <vector>

#include "game/game_state.h"

class StoreData;

namespace game {

struct SavedKey {
    enum class Kind { Int, Real, List };
    const char* key;
    Kind kind;
    int32_t GameState::*intField = nullptr;
    double GameState::*realField = nullptr;
    // Lists: the first slot and the length.
    int32_t* (*list)(GameState&) = nullptr;
    const int32_t* (*constList)(const GameState&) = nullptr;
    std::size_t length = 0;
    // The values a stored number or list slot may take (ints and lists).
    int32_t min = INT32_MIN, max = INT32_MAX;
};

// The 63 keys, loadOK first.
const std::vector<SavedKey>& savedKeys();

// The six keys of the test build's statistics (release builds neither write nor read them).
const std::vector<SavedKey>& testLogKeys();

// Puts loadOK = 1 and every other key with its field's value (lists as new integer lists).
void putSavedGame(const GameState& state, StoreData& data);
// Takes keys 2 to 63 into the fields; a key that cannot be read keeps its new-game value.
void takeSavedGame(GameState& state, const StoreData& data);
// The same for a list of keys alone (the test build's statistics).
void putKeys(const GameState& state, StoreData& data, const std::vector<SavedKey>& keys);
void takeKeys(GameState& state, const StoreData& data, const std::vector<SavedKey>& keys);

}  // namespace game
