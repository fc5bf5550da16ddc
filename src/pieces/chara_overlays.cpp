/*
 * Holds a carried clip on frame 1 until its owner moves it.
 */
#include "pieces/chara_overlays.h"

CharaCarried::CharaCarried() {
    addStops({1});
}

CharaHa::CharaHa() = default;
