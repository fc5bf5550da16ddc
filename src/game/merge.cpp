// Merge groups: the flood fill, the group's flights and resolution, chains and combos.
#include "game/main_scene.h"

void MainScene::kinokoMerge(int32_t, int32_t, int32_t) {}

void MainScene::kinokoMergeFlgChange(bool, int32_t) {}

void MainScene::kinokoSearchFlgClear() {}

void MainScene::loopMerge() {}

void MainScene::loopComboClips() {}
