// Money, output and their big-number display.
#include "game/main_scene.h"

void MainScene::setMoney() {}
void MainScene::setSpec() {}
void MainScene::kinokoIncome() {}
double MainScene::kinokoSpec(int32_t) {
    return 0;
}
double MainScene::kinokoPrice(int32_t) {
    return 0;
}
