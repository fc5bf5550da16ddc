// Idle progress on return, the idle bonus, the picture book and the achievements board.
#include "game/main_scene.h"

void MainScene::houchiBonus() {}

void MainScene::houchiOther() {}

void MainScene::houchiBonusPopRow() {}

void MainScene::houchiBonusTrigger() {}

void MainScene::zukanPopRow() {}

void MainScene::zukanSyousaiPopRow() {}

void MainScene::jissekiPopRow() {}
