// The extra pieces a merge yields and the chain-direction rule.
#include "game/main_scene.h"

void MainScene::kinokoBonus(int32_t, int32_t, int32_t, bool, int32_t) {}

int32_t MainScene::kinokoRensaHoukouHandan(int32_t, int32_t, int32_t) {
    return 0;
}

void MainScene::kinokoBonusSamePlace(int32_t, int32_t, int32_t) {}
