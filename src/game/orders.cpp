// Orders: generation, offer, acceptance, delivery, rewards and the visiting customer.
#include "game/main_scene.h"

void MainScene::setOrder() {}

void MainScene::orderHousyuuUpdate() {}

void MainScene::orderIntervalStep() {}

void MainScene::orderCharaVisit() {}

void MainScene::orderButtonAction() {}

void MainScene::orderCharaAction() {}

void MainScene::loopOrderChara() {}

void MainScene::loopOrderEne() {}

void MainScene::orderPopRow() {}

void MainScene::orderCancelPopRow() {}

void MainScene::orderIrainushiPopRow() {}

void MainScene::orderBoxRow() {}

void MainScene::orderDougaPopRow() {}

void MainScene::orderHousyuuPopRow() {}

void MainScene::orderHousyuuDougaPopRow() {}

void MainScene::orderFriendPopRow() {}

void MainScene::orderStartRow() {}

void MainScene::orderViewsStart() {}
