// Spawning new pieces with the odds of the spawn level.
#include "game/main_scene.h"

int32_t MainScene::getMapAki() {
    return 0;
}

void MainScene::kinokoSyutsugen() {}

int32_t MainScene::kinokoSyutsugenPer(int32_t) {
    return 0;
}
