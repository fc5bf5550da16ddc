// Orders: the wait for a customer, drawing the order, the order button and its popups,
// accepting and cancelling, completion, the reward and its coins, and the visiting customer.
#include <algorithm>
#include <cmath>

#include "game/main_scene.h"
#include "game/order_rules.h"
#include "game/order_view_host.h"
#include "game/screen_parts.h"
#include "pieces/chara.h"
#include "pieces/hud_controls.h"
#include "pieces/kinoko.h"
#include "pieces/library_clip.h"
#include "pieces/notice_effects.h"
#include "popups/notices.h"
#include "popups/order_popups.h"
#include "popups/order_views.h"
#include "popups/video_popup.h"
#include "shell/main.h"
#include "sound/sound_master.h"
#include "util/tutility.h"

namespace {

// The game's random integer over both ends; an empty range gives its lower end.
int32_t rnd(int32_t a, int32_t b) {
    return b < a ? a : Tutility::getRandom(a, b);
}

void playSE(Main* main, const char* name) {
    if (main && main->soundMaster) main->soundMaster->playSE(name);
}

void playBGM(Main* main, const char* name) {
    if (main && main->soundMaster) main->soundMaster->playBGM(name);
}

// Where `obj`'s origin stands in `space`'s coordinates.
rt::Point pointIn(const rt::DisplayObject& obj, const rt::DisplayObject& space) {
    return space.globalToLocal(obj.localToGlobal({0, 0}));
}

}  // namespace

// ------------------------------------------------------------------ the draw

void MainScene::setOrder() {
    // The first rank comes from 2 to pageNoMax - 1 and the other two are drawn near it; a spread
    // of 0 leaves that draw out. With pageNoMax at 2 the range 2..1 is empty, and rnd gives 2.
    const int32_t p = pageNoMax;
    orderCharaNo = rnd(1, ORDER_CHARA_PICTURE_MAX);
    const int32_t r1 = rnd(2, p - 1);
    const int32_t s1 = rnd(0, 4);
    // With r1 = 10 and s1 = 4 the second rank lies between 6 and 14, cut at the top to p - 1.
    const int32_t r2 = s1 == 0 ? 0 : rnd(std::max(2, r1 - s1), std::min(p - 1, r1 + s1));
    const int32_t s2 = rnd(0, 4);
    int32_t r3 = 0;
    if (s2 != 0) {
        // An absent second draw is 0 and must not pull the lower bound of the pair down, so r1
        // stands in for it. The range can come out empty: r1 = 10, r2 = 6, s2 = 1 and p = 12 ask
        // for 9..7, and rnd settles on 9.
        const int32_t near = r2 == 0 ? r1 : std::min(r1, r2);
        r3 = rnd(std::max(2, std::max(r1, r2) - s2), std::min(p - 1, near + s2));
    }
    game::OrderLines lines = game::orderLinesFromDraws(r1, r2, r3);
    // An empty line wants 0 pieces, which orderComplete counts as full, so it cannot hold up the
    // order. The delivered counts are 0 in the fresh lines and replace those of the order before.
    for (int k = 1; k <= 3; ++k) lines.max[k] = lines.rank[k] > 0 ? rnd(1, ORDER_KINOKO_MAX) : 0;
    // The lines must be in the state before the reward is worked out, because orderHousyuuUpdate
    // reads the wanted total from there and not from `lines`.
    game::setOrderLines(*this, lines);
    orderHousyuuUpdate();
    orderMessageNo = rnd(1, 5);
}

// The percentage follows the pieces wanted, not those still lacking, so a delivery does not change
// it. Calling this again during an order reprices it by the current specHiScore.
void MainScene::orderHousyuuUpdate() {
    orderHousyuu = game::orderHousyuuFor(specHiScore, game::orderLinesOf(*this).wantedTotal());
}

// A customer comes: the button shows it, the "!" asks to look, and a wait popup still open
// has nothing left to wait for.
void MainScene::orderDraw() {
    OrderButton* button = footer ? footer->orderButton.get() : nullptr;
    if (button) button->gotoAndStop(1);
    setOrder();
    // orderButtonAction sets this to 1 once the player has pressed the button; a new customer
    // takes it back to 0 together with showing the "!".
    orderButtonBikkuriVisibleKanryouFlg = 0;
    if (button) bikkuriVisible(button->bikkuri.get(), true);
    orderview::close(orderDougaPop);
}

void MainScene::orderIntervalAdvance(int32_t seconds) {
    // The clock stands still during an accepted order, so the interval keeps the value it had on
    // acceptance until orderKanryou or orderCancel sets a new wait.
    if (kinokoMaxRank < ORDER_KAIHOU_KINOKO_MAX_RANK || orderFlg > 0) return;
    // A clock set back lengthens the wait by as much, to at most the wait after a completed
    // order (a longer one would show with its hours dropped). An offered order gets none.
    if (seconds < 0) {
        if (orderCharaNo > 0) return;
        orderInterval = std::min(orderInterval - seconds, ORDER_INTERVAL_MAX);
    } else {
        orderInterval -= seconds;
    }
    // While an offer waits for its answer, each second takes the interval from 0 to -1 and this
    // puts it back. The test on orderCharaNo keeps those seconds from drawing a new customer over
    // the one already there.
    if (orderInterval <= 0) {
        orderInterval = 0;
        if (orderCharaNo == 0) orderDraw();
    }
    if (auto* wait = orderview::as<OrderDougaPop>(orderDougaPop)) wait->showWait(orderInterval);
}

void MainScene::orderIntervalStep() {
    orderIntervalAdvance(1);
}

// However long the stretch, one call draws at most one customer, and the seconds beyond the wait
// are dropped: 50 left and 500 passed end at 0, not at -450.
void MainScene::orderHouchi(int32_t seconds) {
    orderIntervalAdvance(seconds);
}

// ------------------------------------------------------------------ the order button

void MainScene::orderButtonAction() {
    if (kinokoMaxRank < ORDER_KAIHOU_KINOKO_MAX_RANK) return;
    playSE(main, "se_button");
    // The interval is 0 both for an offer and for an order accepted from it, so the same press
    // opens OrderPop in either case; the wait popup is for the time without a customer.
    if (orderInterval <= 0) {
        // Orders have opened but the countdown has not drawn the first customer yet: draw
        // it now, so the popup always has someone to show.
        if (orderCharaNo == 0 && orderFlg == 0) orderDraw();
        orderview::open<OrderPop>(orderPop, *this, layerPopDummy);
    } else {
        getRewardOrder = 0;
        orderview::open<OrderDougaPop>(orderDougaPop, *this, layerPopDummy);
    }
    orderButtonBikkuriVisibleKanryouFlg = 1;
    if (footer && footer->orderButton) bikkuriVisible(footer->orderButton->bikkuri.get(), false);
}

// ------------------------------------------------------------------ accepting, cancelling

void MainScene::orderViewsStart() {
    if (!layerOrderBoxDummy) return;
    // A detail view that is still there is kept, unlike the basket further down. orderEnd frees
    // this view, so the next order normally builds its own.
    if (!orderSyousaiWaku) {
        if (auto detail = std::dynamic_pointer_cast<OrderSyousaiWaku>(
                pieces::createClip(OrderSyousaiWaku::CLASS_NAME))) {
            orderSyousaiWaku = detail;
            detail->setName("orderSyousaiWaku");
            insertBelow(detail, layerOrderBoxDummy);
            detail->_start(*this);
            detail->setPosition(320, 205 - saUe);
        }
    }
    // A basket of an order that ended may still be closing: the new order gets its own.
    if (orderBox) freeClip(orderBox);
    // If the clip cannot be made as an OrderBox, no new basket is stored; the functions that use
    // the basket test for that and return.
    if (auto box = std::dynamic_pointer_cast<OrderBox>(pieces::createClip(OrderBox::CLASS_NAME))) {
        orderBox = box;
        box->setName("orderBox");
        insertBelow(box, layerOrderBoxDummy);
        box->_start(*this);
        box->setPosition(123, 882 + saShita);
    }
}

void MainScene::orderAccept() {
    playBGM(main, "bgm_orderStart");
    orderFlg = 1;
    if (footer && footer->orderButton && footer->orderButton->mark)
        footer->orderButton->mark->setVisible(true);
    orderViewsStart();
    // One start banner at a time. orderStartRow watches for its last frame, then replaces the
    // order music started above and frees the clip.
    if (!orderStart && layerPopDummy) {
        if ((orderStart = pieces::createClip("OrderStart"))) {
            insertBelow(orderStart, layerPopDummy);
            orderStart->setPosition(320, 465);
            orderStart->gotoAndPlay(3);
        }
    }
    orderview::close(orderPop);
}

// The common end of a cancelled and a completed order. It leaves orderHousyuu and orderInterval
// alone, because orderKanryou credits the reward after this call and each caller sets its own
// wait. orderFlg has to drop along with the lines: orderComplete answers true for empty ones, and
// it is orderFlg that stops the basket from taking pieces.
void MainScene::orderEnd() {
    orderFlg = 0;
    if (footer && footer->orderButton && footer->orderButton->mark)
        footer->orderButton->mark->setVisible(false);
    // 0 stands for no customer, and only then does the countdown draw a new one.
    orderCharaNo = 0;
    game::setOrderLines(*this, {});
    if (footer && footer->orderButton) footer->orderButton->gotoAndStop(2);
    freeClip(orderSyousaiWaku);
}

void MainScene::orderCancel() {
    playSE(main, "se_button");
    // Only this order's own reward goes: a credit of an earlier order not yet paid stays.
    orderHousyuu = 0;
    orderEnd();
    // Without a new wait the interval would still be 0 from the offer, and the next second of the
    // countdown would bring another customer at once.
    orderInterval = ORDER_CANCEL_INTERVAL_MAX;
    // The question was opened from OrderPop, so both have to go. close passes over a popup that is
    // absent or already closing.
    orderview::close(orderCancelPop);
    orderview::close(orderPop);
}

void MainScene::orderPopRow() {
    orderview::drive<OrderPop>(orderPop, [this](OrderPop& pop) {
        switch (pop.onButtonFlg) {
            case OrderPop::CODE_ORDER:
                playSE(main, "se_button");
                // One button has two meanings: it accepts an offer, and once orderFlg is set it
                // asks before cancelling. orderAccept closes the popup itself, while the question
                // leaves it open.
                if (orderFlg == 0)
                    orderAccept();
                else
                    orderview::open<OrderCancelPop>(orderCancelPop, *this, layerPopDummy);
                break;
            case OrderPop::CODE_CLOSE:
                playSE(main, "se_closeButton");
                pop.close();
                break;
            case OrderPop::CODE_IRAINUSHI:
                playSE(main, "se_button");
                orderview::open<OrderIrainushiPop>(orderIrainushiPop, *this, layerPopDummy);
                break;
        }
    });
}

void MainScene::orderCancelPopRow() {
    orderview::drive<OrderCancelPop>(orderCancelPop, [this](OrderCancelPop& pop) {
        // orderCancel plays the sound and closes both popups, so this branch does neither. A no
        // closes just the question and returns the player to OrderPop with the order unchanged.
        if (pop.onButtonFlg == OrderCancelPop::CODE_YES) {
            orderCancel();
        } else if (pop.onButtonFlg == OrderCancelPop::CODE_NO) {
            playSE(main, "se_closeButton");
            pop.close();
        }
    });
}

void MainScene::orderIrainushiPopRow() {
    orderview::drive<OrderIrainushiPop>(orderIrainushiPop, [this](OrderIrainushiPop& pop) {
        if (pop.onButtonFlg != OrderIrainushiPop::CODE_CLOSE) return;
        playSE(main, "se_closeButton");
        pop.close();
    });
}

void MainScene::orderBoxRow() {
    auto* box = orderview::as<OrderBox>(orderBox);
    if (!box) return;
    // The basket is stepped while its stat is 1 and freed on the first pass that finds another
    // value. orderEnd does not free it, so a finished order's basket can play out here.
    if (box->stat == 1) {
        box->_loop();
    } else {
        freeClip(orderBox);
    }
}

void MainScene::orderStartRow() {
    // Does nothing until the banner reaches its last frame. The music is then picked by feverEvent
    // as it stands now, not as it stood when the order was accepted.
    if (!orderStart || orderStart->currentFrame() != orderStart->totalFrames()) return;
    playBGM(main, feverEvent > 0 ? "bgm_main3" : "bgm_main1");
    freeClip(orderStart);
}

// ------------------------------------------------------------------ the wait and its video

void MainScene::orderDougaPopRow() {
    orderview::drive<OrderDougaPop>(orderDougaPop, [this](OrderDougaPop& pop) {
        switch (pop.onButtonFlg) {
            case VideoPopup::CODE_VIDEO:
                // The field still holds the running popup here, since drive empties it only after
                // the answer has returned. The cast shares ownership with pressVideo, which also
                // gets orderDougaMiss as its callback.
                popups::pressVideo(std::static_pointer_cast<VideoPopup>(orderDougaPop),
                                   [this] { orderDougaMiss(); });
                break;
            case VideoPopup::CODE_CLOSE:
                playSE(main, "se_closeButton");
                pop.close();
                break;
            case OrderDougaPop::CODE_IRAINUSHI:
                playSE(main, "se_button");
                orderview::open<OrderIrainushiPop>(orderIrainushiPop, *this, layerPopDummy);
                break;
        }
    });
    // A paid wait-skip holds the idle bonus back only on the resume that ends its video,
    // while its popup is still there; once the popup has gone it holds back no later one.
    if (!orderDougaPop) getRewardOrder = 0;
}

void MainScene::orderDougaMiss() {
    orderview::open<DougaMissPop>(dougaMissPop, *this, layerPopDummy);
}

// ------------------------------------------------------------------ completion and reward

void MainScene::orderKanryou() {
    // Reached from orderBoxDelivery when the last lacking piece goes in. The friend point needs
    // orderCharaNo and is therefore counted before orderEnd clears it; the reward can be credited
    // afterwards, as orderEnd keeps orderHousyuu.
    playSE(main, "se_orderTassei");
    orderview::open<OrderHousyuuPop>(orderHousyuuPop, *this, layerPopDummy);
    getRewardOrderHousyuu = 0;
    const int32_t n = orderCharaNo;
    if (n >= 1 && n <= ORDER_CHARA_PICTURE_MAX) {
        const int32_t before = orderCharaFriendPoint[n];
        orderCharaFriendPoint[n] = std::min(before + 1, ORDER_CHARA_FRIEND_POINT_MAX[n]);
        // Only the step that reaches the cap raises the flag: with a cap of 5, going from 4 to 5
        // does, while another order at 5 stays at 5 and brings no second notice.
        if (before < ORDER_CHARA_FRIEND_POINT_MAX[n] &&
            orderCharaFriendPoint[n] == ORDER_CHARA_FRIEND_POINT_MAX[n])
            orderFriendFlg = 1;
    }
    orderEnd();
    // Added, not set: a credit of an earlier order that has not landed yet is kept.
    orderHousyuuTemp += orderHousyuu;
    // orderEnd has set orderFlg back to 0, so the countdown runs again from this value. The credit
    // above is not yet in money; loopOrderEne adds it when a coin lands.
    orderInterval = ORDER_INTERVAL_MAX;
    setMoney();
    orderTasseiJisseki = jissekiAdd(orderTasseiJisseki);
    // Entries 7 and 8 are both fed from the one count of completed orders.
    jissekiUpdate(7, orderTasseiJisseki);
    jissekiUpdate(8, orderTasseiJisseki);
    // The flag keeps entry 22 from being reported again by later orders. One character below its
    // cap is enough to leave it open, and the next completed order checks again.
    if (orderCharaFriendPointJisseki == 0) {
        bool all = true;
        for (int i = 1; i <= ORDER_CHARA_PICTURE_MAX; ++i)
            all = all && orderCharaFriendPoint[i] >= ORDER_CHARA_FRIEND_POINT_MAX[i];
        if (all) {
            orderCharaFriendPointJisseki = 1;
            jissekiUpdate(22, 1);
        }
    }
}

void MainScene::orderHousyuuPopRow() {
    orderview::drive<OrderHousyuuPop>(orderHousyuuPop, [this](OrderHousyuuPop& pop) {
        if (pop.onButtonFlg == OrderHousyuuPop::CODE_OK) {
            playSE(main, "se_button");
            // The notice opens before the reward closes, so loopOrderEne always finds one of the
            // two until both have gone. Clearing the flag afterwards limits it to one notice.
            if (orderFriendFlg == 1) {
                playSE(main, "se_buttonKaihou");
                orderview::open<OrderFriendPop>(orderFriendPop, *this, layerPopDummy);
                orderFriendFlg = 0;
            }
            pop.close();
            // Coins 1 to 3 start for every reward, the others only for a doubled one.
            // getRewardOrderHousyuu has to be read here, while the popup still exists, because
            // orderHousyuuDougaPopRow clears it once both popups have gone.
            for (int i = 1; i <= ORDER_ENE_MAX; ++i)
                if (i <= 3 || getRewardOrderHousyuu > 0) {
                    orderEneEvent[i] = 1;
                    orderEneKeikaFrame[i] = 0;
                }
        } else if (pop.onButtonFlg == OrderHousyuuPop::CODE_DOUGA) {
            playSE(main, "se_button");
            orderview::open<OrderHousyuuDougaPop>(orderHousyuuDougaPop, *this, layerPopDummy);
        }
    });
}

void MainScene::orderHousyuuDougaPopRow() {
    orderview::drive<OrderHousyuuDougaPop>(orderHousyuuDougaPop, [this](OrderHousyuuDougaPop& pop) {
        if (pop.onButtonFlg == VideoPopup::CODE_VIDEO) {
            popups::pressVideo(std::static_pointer_cast<VideoPopup>(orderHousyuuDougaPop),
                               [this] { orderDougaMiss(); });
        } else if (pop.onButtonFlg == VideoPopup::CODE_CLOSE) {
            playSE(main, "se_closeButton");
            pop.close();
        }
    });
    // The doubling lasts while the reward is on screen (its OK sends six coins for it), and
    // no longer: once both popups have gone it holds back no idle bonus.
    if (!orderHousyuuPop && !orderHousyuuDougaPop) getRewardOrderHousyuu = 0;
}

void MainScene::orderFriendPopRow() {
    orderview::drive<OrderFriendPop>(orderFriendPop, [this](OrderFriendPop& pop) {
        if (pop.onButtonFlg != OrderFriendPop::CODE_OK) return;
        playSE(main, "se_button");
        pop.close();
    });
}

// Each coin has its own state in orderEneEvent: 0 idle, 1 waiting its turn, 2 under way, 3 landed,
// 4 playing out its last frames. The coins run side by side but share one credit,
// orderHousyuuTemp.
void MainScene::loopOrderEne() {
    for (int i = 1; i <= ORDER_ENE_MAX; ++i) {
        switch (orderEneEvent[i]) {
            case 1: {
                // The coins wait until the reward and the friend notice have gone.
                if (orderHousyuuPop || orderFriendPop) break;
                // The break above skips this count, so it starts only after the popups have gone.
                // Coin 1 leaves on the 10th frame, coin 2 on the 20th, coin 3 on the 30th.
                if (++orderEneKeikaFrame[i] < i * 10) break;
                orderEneKeikaFrame[i] = 0;
                auto coin = std::dynamic_pointer_cast<OrderEne>(pieces::createClip("OrderEne"));
                if (!coin || !layerPopDummy || !layerPopDummy->parent()) {
                    orderEneEvent[i] = 3;  // no coin to show: the credit is still paid
                    break;
                }
                // A new reward can restart a slot whose earlier coin is still on screen; that clip
                // is freed before its place is taken.
                freeClip(orderEne[i]);
                orderEne[i] = coin;
                insertBelow(coin, layerPopDummy);
                const rt::DisplayObject& space = *layerPopDummy->parent();
                if (footer && footer->orderButton) {
                    const rt::Point from = pointIn(*footer->orderButton, space);
                    coin->setPosition(from.x, from.y);
                }
                // Positions count from an object's own parent, so button and goal are both
                // converted to the space the coin is inserted into. Without a header the coin's
                // goal is its own starting spot.
                rt::Point to{coin->x(), coin->y()};
                if (header && header->ene) to = pointIn(*header->ene, space);
                // Fans the goals out sideways in threes: coins 1, 2 and 3 get -10, 0 and +10, and
                // coin 4 starts again at -10.
                setPos_orderEne(to.x + ((i + 2) % 3 - 1) * 10, to.y, i);
                orderEneEvent[i] = 2;
                break;
            }
            case 2:
                gotoTargetPos_orderEne(i);
                break;
            case 3:
                playSE(main, "se_kaisyuu");
                // The first coin to land pays the whole credit and sets it to 0; the ones after it
                // just play their sound and finish. The sum stops at MONEY_MAX.
                if (orderHousyuuTemp > 0) {
                    money = std::min(money + orderHousyuuTemp, MONEY_MAX);
                    orderHousyuuTemp = 0;
                    setMoney();
                }
                if (orderEne[i]) orderEne[i]->gotoAndPlay(2);
                orderEneEvent[i] = 4;
                break;
            case 4:
                // A slot without a clip counts as finished, so a coin that could not be shown also
                // gets back to state 0.
                if (!orderEne[i] || orderEne[i]->currentFrame() == orderEne[i]->totalFrames()) {
                    freeClip(orderEne[i]);
                    orderEneEvent[i] = 0;
                }
                break;
            default:
                break;
        }
    }
}

// ------------------------------------------------------------------ the visiting customer

void MainScene::orderCharaVisit() {
    if (!orderChara) return;
    // Only a character at its friend point cap may visit. Without this check the random search
    // below would use up all its tries for nothing.
    bool anyFriend = false;
    for (int i = 1; i <= ORDER_CHARA_PICTURE_MAX; ++i)
        anyFriend = anyFriend || orderCharaFriendPoint[i] >= ORDER_CHARA_FRIEND_POINT_MAX[i];
    if (!anyFriend) return;
    // Draws characters at random until one at its cap turns up. If LOOP_MAX draws all miss, nobody
    // comes this time and orderCharaEvent keeps its value.
    for (int loop = 0; loop < LOOP_MAX; ++loop) {
        const int32_t n = rnd(1, ORDER_CHARA_PICTURE_MAX);
        if (orderCharaFriendPoint[n] < ORDER_CHARA_FRIEND_POINT_MAX[n]) continue;
        orderChara->orderCharaNo = n;
        orderChara->change(setOrderCharaMC(n));
        orderChara->setPosition(ORDER_CHARA_INIT_X, ORDER_CHARA_INIT_Y);
        orderChara->setVisible(true);
        orderCharaEvent = 1;
        return;
    }
}

void MainScene::loopOrderChara() {
    if (!orderChara) return;
    std::shared_ptr<rt::MovieClip> clip = orderChara->mc();
    // States 1 and 3 last a single pass: 1 sets the goal and starts the walk, 3 strikes the
    // standing pose and greets. 4 is the resting state, the only one in which orderCharaAction
    // answers.
    switch (orderCharaEvent) {
        case 1:
            setPos_orderChara(ORDER_CHARA_MOKUHYOU_X, ORDER_CHARA_MOKUHYOU_Y);
            if (clip && clip->frameOfLabel("walk") > 0) clip->gotoAndPlay("walk");
            orderCharaEvent = 2;
            break;
        case 2:
            gotoTargetPos_orderChara();
            break;
        case 3: {
            const int32_t n = orderChara->orderCharaNo;
            // Character 4 takes "stay2" if its clip has that label and otherwise "stay" like the
            // rest. The chosen label is tested once more below, so a clip with neither is left as
            // it is.
            const char* stay = n == 4 && clip && clip->frameOfLabel("stay2") > 0 ? "stay2" : "stay";
            if (clip && clip->frameOfLabel(stay) > 0) clip->gotoAndPlay(stay);
            // The greeting uses text column 13 or 14; orderCharaAction draws from 15 to 19, so the
            // two never share a line.
            orderCharaSpeak(13 + rnd(0, 1));
            orderCharaEvent = 4;
            break;
        }
        default:
            break;
    }
}

void MainScene::orderCharaSpeak(int32_t column) {
    if (!orderCharaFukidashi || !orderChara) return;
    if (orderCharaFukidashi->fukidashiText)
        orderCharaFukidashi->fukidashiText->setText(
            orderviews::irainushiText(orderChara->orderCharaNo, column));
    // The place is taken from the character at this moment, so the speech is started only after
    // the walk, in states 3 and 4.
    orderCharaFukidashi->setPosition(orderChara->x(), orderChara->y() - 96);
    orderCharaFukidashi->setVisible(true);
    orderCharaFukidashi->gotoAndPlay(3);
}

void MainScene::orderCharaAction() {
    if (feverEvent == 5 || orderCharaEvent != 4 || !orderChara || !orderCharaFukidashi) return;
    // Both clips have to be back at their resting frames. An answer starts them at 2 and 3, so
    // further calls do nothing until the character is at 1 and the bubble at 2 again.
    if (orderChara->currentFrame() != 1 || orderCharaFukidashi->currentFrame() != 2) return;
    playSE(main, "se_chara");
    orderChara->gotoAndPlay(2);
    orderCharaSpeak(15 + rnd(0, 4));
}
