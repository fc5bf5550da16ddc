// The rewards of watched videos, called by the video popups once the video has closed
// (while the app is still suspended around it). Each grants its reward, switches its popup
// to the rewarded look, counts the video for its achievement and saves: the suspension
// saved before the reward, and nothing else would save it before the app is killed.
#include <algorithm>

#include "game/main_scene.h"
#include "game/screen_parts.h"
#include "pieces/library_clip.h"
#include "popups/houchi_bonus_pop.h"
#include "popups/kirifuki_kaifuku_pop.h"
#include "popups/order_popups.h"
#include "popups/popup.h"
#include "shell/main.h"
#include "shell/pro.h"
#include "util/sutility.h"

namespace {

// The panel of an open popup, or none.
rt::MovieClip* panelOf(const std::shared_ptr<rt::MovieClip>& popup) {
    auto* p = dynamic_cast<Popup*>(popup.get());
    return p ? p->pop.get() : nullptr;
}

void setChildVisible(rt::MovieClip* panel, const char* name, bool visible) {
    if (!panel) return;
    if (auto child = panel->getChildByName(name)) child->setVisible(visible);
}

// A video popup closes (from its closing frame, its panel taking no touch).
void closePopup(const std::shared_ptr<rt::MovieClip>& popup) {
    if (auto* p = dynamic_cast<Popup*>(popup.get()); p && p->stat == 1) p->close();
}

void disablePanel(const std::shared_ptr<rt::MovieClip>& popup) {
    if (auto* p = dynamic_cast<Popup*>(popup.get())) popups::enable(p->pop, false);
}

}  // namespace

void MainScene::countVideo() {
    dougaJisseki = jissekiAdd(dougaJisseki);
    jissekiUpdate(24, dougaJisseki);
}

void MainScene::setRewardHouchiBonus() {
    getRewardHouchiBonus = 1;
    main->pro->setChudanOK_money(1);
    // The doubled bonus replaces the single one: closing the popup pays nothing more.
    houchiMoney *= 2;
    money += houchiMoney;
    setMoney();
    // The popup shows the doubled bonus in its paid look.
    if (auto* pop = dynamic_cast<HouchiBonusPop*>(houchiBonusPop.get())) pop->showPaid();
    countVideo();
    dataSave();
}

void MainScene::setRewardKirifuki() {
    getRewardKirifuki = 1;
    kirifukiKaifukuTime = kirifukiKaifukuTimeMax;
    // No time is left: the refill window starts its water jar toward the sprayer.
    if (auto* pop = dynamic_cast<KirifukiKaifukuPop*>(kirifukiKaifukuPop.get()))
        pop->kirifukiKaifukuTimeUpdate();
    closePopup(kirifukiKaifukuDougaPop);
    disablePanel(kirifukiKaifukuDougaPop);
    disablePanel(kirifukiKaifukuPop);
    countVideo();
    dataSave();
}

void MainScene::setRewardFever() {
    feverVideoStart();
    dataSave();
}

void MainScene::setRewardOrder() {
    getRewardOrder = 1;
    orderInterval = 0;
    if (orderCharaNo == 0) {
        OrderButton* button = footer ? footer->orderButton.get() : nullptr;
        if (button) button->gotoAndStop(1);
        setOrder();
        orderButtonBikkuriVisibleKanryouFlg = 0;
        if (button) bikkuriVisible(button->bikkuri.get(), true);
    }
    if (rt::MovieClip* panel = panelOf(orderDougaPop))
        if (auto wait = panel->getChildByNameAs<rt::TextField>("nextOrderTimeText"))
            wait->setText(Sutility::secHenkan(0));
    closePopup(orderDougaPop);
    setMoney();
    disablePanel(orderDougaPop);
    countVideo();
    dataSave();
}

void MainScene::setRewardOrderHousyuu() {
    getRewardOrderHousyuu = 1;
    // The coins pay the pending credit, which now holds the reward twice.
    orderHousyuuTemp += orderHousyuu;
    rt::MovieClip* panel = panelOf(orderHousyuuPop);
    setChildVisible(panel, "dougaMC", true);
    setChildVisible(panel, "dougaButton", false);
    orderHousyuu = std::min(orderHousyuu * 2, MONEY_MAX);
    if (auto* reward = dynamic_cast<OrderHousyuuPop*>(orderHousyuuPop.get())) reward->housyuuUpdate();
    closePopup(orderHousyuuDougaPop);
    setMoney();
    disablePanel(orderHousyuuDougaPop);
    countVideo();
    dataSave();
}
