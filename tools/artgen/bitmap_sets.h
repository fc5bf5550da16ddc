// The packaged bitmaps the game loads by name: numbered sets (prefix + index from 1) and the
// three pictures of the promotion wall. Sizes are in pixels; every bitmap of a set shares one
// size, because a flip-book sprite centres itself once, on the first picture it shows.
#pragma once

#include <string>
#include <vector>

namespace art {

struct NumberedSet {
    const char* prefix;
    int count;
    int width;
    int height;
    std::string name(int index) const { return prefix + std::to_string(index); }
};

// Mushrooms stand on the board at 0.95 scale with cells about 80 units apart, so a picture of
// 100 units keeps neighbours from covering each other.
inline const NumberedSet kMushroomSet{"kinoko_", 99, 100, 100};
// Digit sets: index d + 1 holds the glyph of digit d.
inline const NumberedSet kBookRankSet{"bookRank_", 10, 22, 28};
inline const NumberedSet kKinokoRankSet{"kinokoRank_", 10, 26, 34};
inline const NumberedSet kComboNumSet{"comboNum_", 10, 30, 38};
inline const NumberedSet kNewKinokoRankSet{"newKinokoRank_", 10, 44, 56};
inline const NumberedSet kCustomerSet{"orderCharaPicture_", 5, 120, 120};
// Achievement pictures are 48 units square: the share picture cuts exactly that square
// around the picture's centre.
inline const NumberedSet kAchievementSet{"jissekiPicture_", 24, 48, 48};

inline const std::vector<const NumberedSet*>& digitSets() {
    static const std::vector<const NumberedSet*> sets{&kBookRankSet, &kKinokoRankSet, &kComboNumSet,
                                                      &kNewKinokoRankSet};
    return sets;
}

struct Picture {
    const char* name;
    int width;
    int height;
};

// The promotion wall: background (tall enough for the tallest display the wall allows),
// close button and title.
inline const Picture kWallBackground{"JishaHikei", 640, 1280};
inline const Picture kWallCloseButton{"JishaCloseBtn", 88, 88};
inline const Picture kWallTitle{"JishaTitle", 440, 96};

}  // namespace art
