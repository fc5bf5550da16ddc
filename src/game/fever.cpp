// Fever: its state machine, its timer and its video start.
#include "game/main_scene.h"

void MainScene::loopFever() {}

void MainScene::feverTimerStep() {}

void MainScene::loopFeverNokori() {}

void MainScene::feverVideoStart() {}
