// Popup dispatch: menu, sharing, review and help.
#include "game/main_scene.h"

void MainScene::menuPopRow() {}

void MainScene::sharePopRow() {}

void MainScene::reviewPop1Row() {}

void MainScene::reviewPop2Row() {}

void MainScene::reviewPop3Row() {}

void MainScene::helpPopRow() {}
