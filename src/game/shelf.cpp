// The shelf characters, the spawn level, the rank badges, the desk-rank digits, the
// combo-bonus marks, the fever sparkles and the "!" marks.
#include "game/main_scene.h"

std::shared_ptr<rt::MovieClip> MainScene::setCharaMC(int32_t) {
    return nullptr;
}
std::shared_ptr<rt::MovieClip> MainScene::setOrderCharaMC(int32_t) {
    return nullptr;
}
void MainScene::setCharaXY() {}
void MainScene::changeSyutsugenKinoko(int32_t) {}
void MainScene::setKinokoSyutsugenButton() {}
void MainScene::setRankHyouji(Kinoko&) {}
void MainScene::setBookRankMC() {}
void MainScene::setComboBonus(int32_t, int32_t) {}
void MainScene::setFeverEf() {}
void MainScene::bikkuriVisible(rt::MovieClip*, bool) {}
void MainScene::loopCharaWalk() {}
void MainScene::loopCharaJump() {}
void MainScene::charaTap() {}
