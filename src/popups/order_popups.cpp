/*
 * Fills the order popups from the game screen's order state and latches their button codes. A
 * popup's wireButtons() ties child names to codes; its fill() reads customer, reward and
 * friendship points from MainScene and leaves the drawing to the orderviews and popups helpers.
 * The video popups also write back, through grantReward(). Without a scene the fills return early
 * or skip what needs it, and panel parts are looked up by name and may be absent. The reward popup
 * keeps its customer's number, which the friend popup reads while both exist.
 */
#include "popups/order_popups.h"

#include <algorithm>

#include "game/main_scene.h"
#include "pieces/chara.h"
#include "pieces/picture_holders.h"
#include "popups/order_views.h"
#include "rt/random.h"
#include "rt/runtime.h"
#include "util/sutility.h"
#include "util/tutility.h"

namespace {

constexpr int FRIEND_MAX = 8;

// The range test comes before the table is read, so customer 0 or a number past the last picture
// gives 8 instead of an out-of-range index.
int friendMax(int customer) {
    if (customer < 1 || customer > GameState::ORDER_CHARA_PICTURE_MAX) return FRIEND_MAX;
    return GameState::ORDER_CHARA_FRIEND_POINT_MAX[customer];
}

// Points are indexed by the customer number itself, from 1. A number outside the range reads as 0
// points, just like a customer never served.
int friendPoints(const MainScene& scene, int customer) {
    if (customer < 1 || customer > GameState::ORDER_CHARA_PICTURE_MAX) return 0;
    return scene.orderCharaFriendPoint[customer];
}

}  // namespace

// ------------------------------------------------------------------ the order popup

void OrderPop::wireButtons() {
    latchChild("orderButton", CODE_ORDER);
    latchChild("closeButton", CODE_CLOSE);
    latchChild("irainushiButton", CODE_IRAINUSHI);
}

void OrderPop::fill() {
    MainScene* scene = mainScene();
    if (!scene || !pop) return;
    // Done on the first fill only, before the slots are laid out, so that the positions they were
    // placed at are the ones remembered.
    if (!bound_) {
        bound_ = true;
        slots_.bind(*pop);
        housyuu_ = popups::BigNumber::shifted(*pop, "housyuu", 40);
    }
    const int n = scene->orderCharaNo;
    orderviews::showPortrait(panelChild<OrderCharaPicture>("orderCharaPicture").get(), n);
    popups::setText(panelChild<rt::TextField>("orderCharaNameText"), orderviews::irainushiText(n, 1));
    // The message number is held to 1..5, so the text comes from columns 3 to 7: message 2 reads
    // column 4, while 0 and 9 read columns 3 and 7.
    popups::setText(panelChild<rt::TextField>("orderCharaMessageText"),
                    orderviews::irainushiLines(n, 2 + std::clamp(scene->orderMessageNo, 1, 5)));
    slots_.fill(*scene);
    housyuu_.show(popups::moneyTexts(scene->orderHousyuu));
    // No point is being earned here, so the gain of -1 hides the second bar.
    orderviews::showMeter(panelChild("meter").get(), friendPoints(*scene, n), -1, friendMax(n));
    // Frame 2 belongs to a running order, which the button gives up; frame 1 to an offer still to
    // be accepted.
    if (auto b = panelChild("orderButton")) b->gotoAndStop(scene->orderFlg > 0 ? 2 : 1);
    for (const char* b : {"orderButton", "irainushiButton", "closeButton"}) popups::enable(panelChild(b), true);
}

// ------------------------------------------------------------------ the cancel question

void OrderCancelPop::wireButtons() {
    latchChild("yesButton", CODE_YES);
    latchChild("noButton", CODE_NO);
}

void OrderCancelPop::fill() {
    MainScene* scene = mainScene();
    auto box = panelChild<OrderBox>("orderBox");
    if (!scene || !box) return;
    // The basket only pictures the order here: open, without its basket and portrait.
    const double x = box->x(), y = box->y();
    // _start() moves the box to 0,0 and hides it, which is why its place is saved before the call
    // and put back after it.
    box->_start(*scene);
    box->setPosition(x, y);
    box->setVisible(true);
    box->gotoAndStop(OrderBox::OPEN_POSE);
    // Comes after _start(), because the centring measures the slots that are filled, laid out and
    // visible by then.
    box->showAsPicture();
    popups::enable(panelChild("yesButton"), true);
    popups::enable(panelChild("noButton"), true);
}

// ------------------------------------------------------------------ the video popups

CharaHolder* OrderVideoPop::chara(int n) const {
    return panelChild<CharaHolder>("chara" + std::to_string(n)).get();
}

void OrderVideoPop::fill() {
    MainScene* scene = mainScene();
    for (int n = 1; n <= 2; ++n)
        if (CharaHolder* holder = chara(n)) popups::showChara(*holder, scene, n);
    setVideoReward();
    popups::enable(closeButton(), true);
}

// The hop is restarted each time the second figure is found back on frame 1; on any other frame it
// is left to play on.
void OrderVideoPop::step() {
    if (CharaHolder* hop = chara(2); hop && hop->currentFrame() == 1) hop->gotoAndPlay(2);
}

// The wait and the doubling offer each have their own flag and setter on the scene, so a video
// watched for one does not count for the other. Without a scene the flag reads 0.
int32_t OrderDougaPop::rewardFlag() const {
    MainScene* scene = mainScene();
    return scene ? scene->getRewardOrder : 0;
}

void OrderDougaPop::grantReward() {
    if (MainScene* scene = mainScene()) scene->setRewardOrder();
}

// The base call wires the buttons shared by the video popups; without it only the customers button
// would be latched.
void OrderDougaPop::wireButtons() {
    VideoPopup::wireButtons();
    latchChild("irainushiButton", CODE_IRAINUSHI);
}

void OrderDougaPop::showWait(int32_t seconds) {
    popups::setText(panelChild<rt::TextField>("nextOrderTimeText"), Sutility::secHenkan(seconds));
}

void OrderDougaPop::fill() {
    if (MainScene* scene = mainScene()) showWait(scene->orderInterval);
    OrderVideoPop::fill();
}

int32_t OrderHousyuuDougaPop::rewardFlag() const {
    MainScene* scene = mainScene();
    return scene ? scene->getRewardOrderHousyuu : 0;
}

void OrderHousyuuDougaPop::grantReward() {
    if (MainScene* scene = mainScene()) scene->setRewardOrderHousyuu();
}

// ------------------------------------------------------------------ the reward

void OrderHousyuuPop::wireButtons() {
    latchChild("okButton", CODE_OK);
    latchChild("dougaButton", CODE_DOUGA);
}

// Can be called again while the popup is up to show a changed reward: the number is bound on the
// first call and only redrawn after that.
void OrderHousyuuPop::housyuuUpdate() {
    MainScene* scene = mainScene();
    if (!scene || !pop) return;
    if (!bound_) {
        bound_ = true;
        housyuu_ = popups::BigNumber::shifted(*pop, "housyuu", 40);
    }
    housyuu_.show(popups::moneyTexts(scene->orderHousyuu));
}

void OrderHousyuuPop::fill() {
    MainScene* scene = mainScene();
    if (!scene) return;
    orderCharaNo = scene->orderCharaNo;
    const int n = orderCharaNo;
    popups::setText(panelChild<rt::TextField>("orderCharaNameText"), orderviews::irainushiText(n, 1));
    if (auto bubble = panelChild("fukidashi"))
        if (auto text = pieces::childAtPathAs<rt::TextField>(*bubble, "mc.fukidashiText"))
            text->setText(orderviews::irainushiText(n, 7 + Tutility::getRandom(1, 5)));
    orderviews::showPortrait(panelChild<OrderCharaPicture>("orderCharaPicture").get(), n);
    housyuuUpdate();
    const int p = friendPoints(*scene, n), full = friendMax(n);
    auto moji = panelChild("mojiMC");
    // p does not yet hold the point being earned. With 8 as full, 3 points draw bars of 3/8 and
    // 4/8; at 8 nothing is left to earn and -1 hides the gain bar.
    orderviews::showMeter(panelChild("meter").get(), p, p < full ? p + 1 : -1, full);
    // One point early on purpose of the count above: with 8 as full, 7 points already give the
    // friend look, since this order earns the eighth.
    const bool friendLook = p >= full - 1;
    if (auto waku = panelChild("charaWaku")) waku->gotoAndStop(friendLook ? 2 : 1);
    if (moji) {
        moji->gotoAndStop(friendLook ? 2 : 1);
        // Tells a friendship reached now (7 of 8, not frozen) from one that was already full (8 of
        // 8, frozen). It follows gotoAndStop() so that the clip is held on frame 2.
        if (p >= full) popups::freeze(*moji);
    }
    popups::show(panelChild("dougaMC"), false);
    popups::enable(panelChild("okButton"), true);
    if (auto douga = panelChild("dougaButton")) {
        popups::enable(douga, true);
        popups::enable(douga->getChildByName("xText"), false);
    }
}

// The bubble and the light rest on frame 2 until this sends them to 3, so they come in only once
// the opening has reached its last frame.
void OrderHousyuuPop::step() {
    if (currentFrame() != OPENED_FRAME) return;
    if (auto bubble = panelChild("fukidashi")) bubble->gotoAndPlay(3);
    if (auto light = panelChild("hikari")) light->gotoAndPlay(3);
}

// ------------------------------------------------------------------ the new friend

void OrderFriendPop::wireButtons() {
    latchChild("okButton", CODE_OK);
}

// If the reward popup is gone, the number set beforehand stays. Left at 0 it gives the portrait of
// customer 1, because showPortrait() clamps.
void OrderFriendPop::fill() {
    MainScene* scene = mainScene();
    if (!scene) return;
    // The reward popup is still closing and still knows whom it thanked.
    if (auto* reward = dynamic_cast<OrderHousyuuPop*>(scene->orderHousyuuPop.get())) orderCharaNo = reward->orderCharaNo;
    popups::setText(panelChild<rt::TextField>("orderCharaNameText"), orderviews::irainushiText(orderCharaNo, 1));
    orderviews::showPortrait(panelChild<OrderCharaPicture>("orderCharaPicture").get(), orderCharaNo);
    popups::enable(panelChild("okButton"), true);
}

// ------------------------------------------------------------------ the customers

void OrderIrainushiPop::wireButtons() {
    latchChild("closeButton", CODE_CLOSE);
}

void OrderIrainushiPop::fill() {
    MainScene* scene = mainScene();
    if (!scene) return;
    for (int n = 1; n <= GameState::ORDER_CHARA_PICTURE_MAX; ++n) {
        const std::string k = std::to_string(n);
        auto picture = panelChild<OrderCharaPicture>("orderCharaPicture" + k);
        auto meter = panelChild("meter" + k);
        auto name = panelChild<rt::TextField>("orderCharaName" + k + "Text");
        auto message = panelChild<rt::TextField>("orderCharaMessage" + k + "Text");
        auto note = panelChild<rt::TextField>("noClear" + k + "Text");
        orderviews::showPortrait(picture.get(), n);
        const int p = friendPoints(*scene, n);
        // One point is enough to be known. At 0 the name becomes UNKNOWN_NAME, the message is
        // emptied, the picture turns into a silhouette and the note replaces the meter.
        const bool known = p > 0;
        if (picture) popups::silhouette(*picture, !known);
        if (known) orderviews::showMeter(meter.get(), p, -1, friendMax(n));
        else if (auto bar = meter ? meter->getChildByName("meter2") : nullptr) bar->setVisible(false);
        popups::show(meter, known);
        popups::setText(name, known ? orderviews::irainushiText(n, 1) : UNKNOWN_NAME);
        popups::setText(message, known ? orderviews::irainushiLines(n, 2) : "");
        popups::show(message, known);
        popups::show(note, !known);
        // The texts lie on the panel as plain labels, so they are kept from receiving the touches
        // themselves.
        for (auto* t : {name.get(), message.get(), note.get()})
            if (t) t->setMouseEnabled(false);
    }
    popups::enable(panelChild("closeButton"), true);
}

// ------------------------------------------------------------------ orders are open

void OrderKaihouPop::wireButtons() {
    latchChild("okButton", CODE_OK);
}
