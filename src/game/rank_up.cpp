// Experience particles, the desk rank-up and new-kind stagings, the rank labels' fade.
#include "game/main_scene.h"

void MainScene::loopBookJouka() {}

void MainScene::loopBookRankUp() {}

void MainScene::loopNewKinoko() {}

void MainScene::loopRankHyouji() {}
