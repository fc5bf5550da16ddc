// The rewards of watched videos, called by the video popups once the video has closed.
#include "game/main_scene.h"

void MainScene::setRewardHouchiBonus() {}
void MainScene::setRewardKirifuki() {}
void MainScene::setRewardFever() {}
void MainScene::setRewardOrder() {}
void MainScene::setRewardOrderHousyuu() {}
