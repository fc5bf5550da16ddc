/*
 * Plays the wait as a touch game advanced frame by frame. The touch handlers only set latches;
 * step tops up the droplets, moves those whose suitekiEvent is set, runs the drip, advances the
 * jar and ends the popup, in that order. Each droplet that lands adds to the scene's time and
 * calls kirifukiKaifukuTimeUpdate, which starts the jar once no time is left. waterEvent ties
 * these together: 0 while playing, 1 to 5 through the jar's stages, WATER_OK after OK. The quick
 * recovery at the end sets its reward in the scene and calls the same update.
 */
#include "popups/kirifuki_kaifuku_pop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/main_scene.h"
#include "game/screen_parts.h"
#include "pieces/chara_overlays.h"
#include "pieces/placed_buttons.h"
#include "pieces/sprayer_effects.h"
#include "popups/panel_parts.h"
#include "shell/main.h"
#include "shell/my_click_manager.h"
#include "util/sutility.h"
#include "util/tutility.h"

namespace {

constexpr int FIRST_DROPLETS = 15;
constexpr int TOP_UP_FRAMES = 3;

// Puts `obj` in `layer` just below `marker`, keeping where it stands on the stage.
void moveBelow(rt::DisplayObject& obj, const std::shared_ptr<rt::DisplayObject>& held,
               rt::DisplayObject& marker) {
    rt::DisplayObjectContainer* layer = marker.parent();
    if (!layer) return;
    // Read before the removal, since a detached object no longer has the parents that place it on
    // the stage. The marker's index is read after it, because the removal can shift that index.
    const rt::Point at = obj.localToGlobal({0, 0});
    if (rt::DisplayObjectContainer* from = obj.parent()) from->removeChild(obj);
    layer->addChildAt(held, layer->getChildIndex(marker));
    const rt::Point local = layer->globalToLocal(at);
    obj.setPosition(local.x, local.y);
}

// The position in `space` of the origin of `obj`.
rt::Point originIn(const rt::DisplayObject& obj, const rt::DisplayObject& space) {
    // Goes through stage coordinates, so the two objects need not share a parent.
    return space.globalToLocal(obj.localToGlobal({0, 0}));
}

}  // namespace

KirifukiKaifukuPop::KirifukiKaifukuPop() : Popup(PopupFrames{3, OPEN_POSE, 0, 41, true, true}, "waku") {
    // The popup holds at this frame until step, after OK, or jarStep, after the splash, sends it
    // to the last frame.
    addStops({CLOSED});
    // At the open pose the window itself opens.
    addFrameScript(OPEN_POSE, [this] {
        // The popup's own timeline waits here while the window's runs; step moves it on when the
        // window reaches its last frame.
        stop();
        if (pop) pop->gotoAndPlay(2);
    });
}

void KirifukiKaifukuPop::linkChildren(pieces::ChildLinker& link) {
    Popup::linkChildren(link);
    link(okButton, "waku.art.okButton");
    link(dougaButton, "waku.art.dougaButton");
    link(water, "waku.art.water");
    link(suitekiMaxMC, "waku.art.suitekiMaxMC");
    link(suitekiFallBase, "waku.art.suitekiFallBase");
    link(suitekiFall, "waku.art.suitekiFall");
    link(dummyMC, "waku.art.dummyMC");
    link(kirifukiKaifukuTimeText, "waku.art.kirifukiKaifukuTimeText");
    link(layerWaterNakaDummy, "waku.art.layerWaterNakaDummy");
    link(layerWaterUeDummy, "waku.art.layerWaterUeDummy");
    // Slot 0 is never linked, so an index matches the number in the clip's name and the loops run
    // from 1.
    for (int i = 1; i <= SUITEKI_MAX; ++i) link(suiteki[i], "waku.art.suiteki" + std::to_string(i));
}

void KirifukiKaifukuPop::wireButtons() {
    if (!main || !main->myClickManager) return;
    MyClickManager& taps = *main->myClickManager;
    if (pop) {
        // Press and move share one flag, so a move that comes before the press has been read
        // replaces the 1 with 2.
        taps.addEventListenerDownUp(
            *pop,
            [this](rt::MouseEvent& e) {
                onButtonDownFlg = 1;
                moveX = e.stageX();
                moveY = e.stageY();
            },
            [this](rt::MouseEvent&) { onButtonUpFlg = 1; });
        taps.addEventListenerMove(*pop, [this](rt::MouseEvent& e) {
            onButtonDownFlg = 2;
            moveX = e.stageX();
            moveY = e.stageY();
        });
        taps.addEventListenerOut(*pop, [this](rt::MouseEvent&) { onButtonUpFlg = 2; });
        taps.setDownMeido(*pop, 0);
    }
    if (okButton) latch(*okButton, OK);
    if (dougaButton) latch(*dougaButton, QUICK);
}

void KirifukiKaifukuPop::fill() {
    for (int i = 1; i <= SUITEKI_MAX; ++i) {
        suitekiEvent[i] = 0;
        if (!suiteki[i]) continue;
        suiteki[i]->setVisible(false);
        // The home position, to which dropletArrived returns the clip after its flight.
        suitekiInit_[i] = {suiteki[i]->x(), suiteki[i]->y()};
        popups::enable(suiteki[i], false);
    }
    if (suitekiFall) {
        suitekiFall->setVisible(false);
        fallInit_ = {suitekiFall->x(), suitekiFall->y()};
        popups::enable(suitekiFall, false);
    }
    suitekiFallEvent = 0;
    // Random picks repeat until enough hidden droplets have been shown. This ends because 15 is
    // below the 33 slots and the loop above has hidden them; raising FIRST_DROPLETS past
    // SUITEKI_MAX would make it endless. A pick without a clip ends it early.
    for (int shown = 0; shown < FIRST_DROPLETS;) {
        auto& drop = suiteki[Tutility::getRandom(1, SUITEKI_MAX)];
        if (drop && !drop->visible()) {
            drop->setVisible(true);
            ++shown;
        } else if (!drop) {
            break;
        }
    }
    // Starts the drip; step lets the drop fall when this clip reaches its last frame.
    if (suitekiFallBase) suitekiFallBase->gotoAndPlay(2);
    // If the wait is already over at opening, this call can start the jar at once.
    kirifukiKaifukuTimeUpdate();
    if (okButton) okButton->gotoAndStop(2);
    MainScene* scene = mainScene();
    showTickets(scene ? scene->kirifukiTicket : 0);
    popups::enable(okButton, true);
    popups::enable(water, true);
    popups::enable(suitekiMaxMC, true);
    popups::enable(kirifukiKaifukuTimeText, false);
}

void KirifukiKaifukuPop::showTickets(int32_t tickets) {
    // The ticket parts belong to this button type, so a missing button or one of another class
    // gives null and nothing is drawn.
    auto button = std::dynamic_pointer_cast<KirifukiDougaButton>(dougaButton);
    if (!button) return;
    const bool held = tickets > 0;
    button->gotoAndStop(held ? 2 : 1);
    popups::show(button->kirifukiTicketWaku, held);
    popups::show(button->kirifukiTicketXText, held);
    popups::show(button->kirifukiTicketText, held);
    popups::setText(button->kirifukiTicketText, std::to_string(tickets));
}

// Each bound belongs to the band above it: 0.2 gives frame 3, not 2. The end bands are only 2%
// wide, so frames 1 and 7 stand for almost nothing and almost everything done; a share over 1 also
// gives 7.
int KirifukiKaifukuPop::gaugeFrame(double share) {
    if (share < 0.02) return 1;
    if (share < 0.2) return 2;
    if (share < 0.4) return 3;
    if (share < 0.6) return 4;
    if (share < 0.8) return 5;
    if (share < 0.98) return 6;
    return 7;
}

void KirifukiKaifukuPop::kirifukiKaifukuTimeUpdate() {
    MainScene* scene = mainScene();
    if (!scene) return;
    const int32_t left = scene->kirifukiKaifukuTimeMax - scene->kirifukiKaifukuTime;
    // A maximum of 0 counts as a finished wait, which avoids the division. The cast keeps the
    // fraction: 30 of 120 gives 0.25 and frame 3, where whole numbers would give 0.
    const double share = scene->kirifukiKaifukuTimeMax > 0
                             ? double(scene->kirifukiKaifukuTime) / scene->kirifukiKaifukuTimeMax
                             : 1;
    if (water) water->gotoAndStop(gaugeFrame(share));
    popups::setText(kirifukiKaifukuTimeText, Sutility::secHenkan(left));
    // Every way of ending the wait comes here; one jar flies however many of them land in
    // the same moment.
    if (left > 0 || waterEvent != 0 || scene->waterMC1 || !pop) return;
    auto jar = pieces::createClip("WaterMC1");
    if (!jar) return;
    // The scene's pointer is what jarStep works through, and while it is set the check above lets
    // no second jar start.
    scene->waterMC1 = jar;
    // The jar goes in with the gauge, just below the window's inner marker.
    rt::DisplayObjectContainer* glass = layerWaterNakaDummy ? layerWaterNakaDummy->parent() : nullptr;
    if (glass)
        glass->addChildAt(jar, glass->getChildIndex(*layerWaterNakaDummy));
    else
        pop->addChild(jar);
    if (water) jar->setPosition(water->x(), water->y());
    waterEvent = 1;
    jarLeftWindow_ = false;
    if (suitekiMaxMC && suitekiMaxMC->currentFrame() == 2) suitekiMaxMC->gotoAndPlay(3);
}

void KirifukiKaifukuPop::close() {
    if (pop) pop->gotoAndPlay(WAKU_CLOSE_FROM);
    popups::enable(pop, false);
    // This value matches no stage in jarStep, so the jar does not move, and droplets still in
    // flight add no time. step looks for it at CLOSED to finish the popup.
    waterEvent = WATER_OK;
}

// Start and end are in the coordinates of the object's parent. d0 keeps the whole distance and d
// the distance left, which fly shrinks.
void KirifukiKaifukuPop::setUp(Flight& f, const rt::DisplayObject& obj, double ex, double ey) {
    f.sx = obj.x();
    f.sy = obj.y();
    f.ex = ex;
    f.ey = ey;
    f.d0 = std::hypot(f.sx - ex, f.sy - ey);
    f.d = f.d0;
}

// The distance left shrinks by the factor on each call, so the flight starts fast and slows down.
// From (0, 0) to (30, 40) with 0.7, d0 is 50: the first step leaves 35 and puts the object at (9,
// 12), and the eleventh falls below 1 and snaps to the end. A flight of no length arrives at once,
// without dividing by d0.
bool KirifukiKaifukuPop::fly(Flight& f, rt::DisplayObject& obj, double factor, bool fade) {
    f.d *= factor;
    if (f.d < 1 || f.d0 <= 0) {
        obj.setPosition(f.ex, f.ey);
        return true;
    }
    const double t = f.d / f.d0;
    obj.setPosition(f.ex + (f.sx - f.ex) * t, f.ey + (f.sy - f.ey) * t);
    // The alpha stops at 0 and is not restored here; the caller sets it back to 1 on arrival.
    if (fade && f.d < 20) obj.setAlpha(std::max(0.0, obj.alpha() - 0.15));
    return false;
}

void KirifukiKaifukuPop::dropletArrived(int i) {
    auto& drop = *suiteki[i];
    // Hiding the clip frees it for the top-up in step, which picks hidden droplets and shows them
    // at their home position.
    drop.setVisible(false);
    drop.setAlpha(1);
    drop.setPosition(suitekiInit_[i].x, suitekiInit_[i].y);
    suitekiEvent[i] = 3;
    MainScene* scene = mainScene();
    // A droplet still flying when the jar has started, or after OK, gives nothing.
    if (!scene || waterEvent != 0) return;
    scene->kirifukiKaifukuTime += MainScene::KIRIFUKI_KAIFUKU_TIME;
    // The last droplet can overshoot the end; the clamp keeps the time left from going below 0.
    // With the wait over, the quick-recovery button is hidden and its popup, if its stat is 1, is
    // closed.
    if (scene->kirifukiKaifukuTime >= scene->kirifukiKaifukuTimeMax) {
        scene->kirifukiKaifukuTime = scene->kirifukiKaifukuTimeMax;
        popups::show(dougaButton, false);
        if (auto quick = std::dynamic_pointer_cast<Popup>(scene->kirifukiKaifukuDougaPop);
            quick && quick->stat == 1)
            quick->close();
    }
    // Comes after the clamp, because this call starts the jar when the time left is 0.
    kirifukiKaifukuTimeUpdate();
    scene->suitekiKaisyuuJisseki = MainScene::jissekiAdd(scene->suitekiKaisyuuJisseki);
    scene->jissekiUpdate(9, scene->suitekiKaisyuuJisseki);
    scene->jissekiUpdate(10, scene->suitekiKaisyuuJisseki);
}

void KirifukiKaifukuPop::step() {
    MainScene* scene = mainScene();
    // 1. one more droplet at most every three frames
    if (++keikaFrame >= TOP_UP_FRAMES) {
        // Up to 33 random picks look for a hidden droplet. They can all miss: with a single one
        // hidden, about 36% of rounds show nothing, and the next try comes three frames later.
        // Droplets in flight are visible, so they are never picked.
        for (int n = 0; n < SUITEKI_MAX; ++n) {
            auto& drop = suiteki[Tutility::getRandom(1, SUITEKI_MAX)];
            if (drop && !drop->visible()) {
                drop->setVisible(true);
                break;
            }
        }
        keikaFrame = 0;
    }
    // 2. the droplets' flights
    for (int i = 1; i <= SUITEKI_MAX; ++i) {
        if (!suiteki[i]) continue;
        // 1 takes the start point, 2 flies, 3 lasts one step after the landing, and 0 is at rest.
        switch (suitekiEvent[i]) {
            case 1:
                // The remainder spreads the droplets over five landing points: droplet 7 takes
                // index 2 and flies to (0, 7).
                setUp(suitekiFlight_[i], *suiteki[i], SUITEKI_TARGET_X[i % 5], SUITEKI_TARGET_Y[i % 5]);
                suitekiEvent[i] = 2;
                break;
            case 2:
                if (fly(suitekiFlight_[i], *suiteki[i], SUITEKI_FACTOR, true)) dropletArrived(i);
                break;
            case 3:
                suitekiEvent[i] = 0;
                break;
            default:
                break;
        }
    }
    // 3. the drip and its falling drop
    if (suitekiFall && suitekiFallBase) {
        switch (suitekiFallEvent) {
            case 0:
                if (suitekiFallBase->currentFrame() == suitekiFallBase->totalFrames()) {
                    suitekiFall->setVisible(true);
                    // Away from its last frame, the clip cannot set off another drop until case 3
                    // restarts it.
                    suitekiFallBase->gotoAndStop(1);
                    suitekiFallEvent = 1;
                }
                break;
            case 1:
                setUp(fallFlight_, *suitekiFall, SUITEKI_TARGET_X[2], SUITEKI_TARGET_Y[2]);
                suitekiFallEvent = 2;
                // Falls through so that the drop makes its first move in the same frame.
                [[fallthrough]];
            case 2:
                if (fly(fallFlight_, *suitekiFall, SUITEKI_FACTOR, true)) {
                    popups::playSE("se_suiteki");
                    suitekiFall->setVisible(false);
                    suitekiFall->setAlpha(1);
                    suitekiFall->setPosition(fallInit_.x, fallInit_.y);
                    suitekiFallEvent = 3;
                }
                break;
            case 3:
                // Once the wait is done the drip is not restarted, so no further drop falls.
                if (scene && scene->kirifukiKaifukuTime < scene->kirifukiKaifukuTimeMax)
                    suitekiFallBase->gotoAndPlay(2);
                suitekiFallEvent = 0;
                break;
            default:
                break;
        }
    }
    // 4. the jar
    jarStep();
    // 5. the popup's own frames
    if (currentFrame() == OPEN_POSE && pop && pop->currentFrame() == pop->totalFrames())
        gotoAndPlay(CLOSE_FROM);
    // Only the close by OK ends here. On the jar's path the popup waits at CLOSED until stage 5 of
    // jarStep, so the splash can finish first.
    if (currentFrame() == CLOSED && waterEvent == WATER_OK) {
        if (scene) scene->kirifukiKaifukuKanryou();
        gotoAndStop(lastFrame());
    }
}

void KirifukiKaifukuPop::jarStep() {
    MainScene* scene = mainScene();
    if (!scene) return;
    std::shared_ptr<rt::MovieClip>& jar = scene->waterMC1;
    switch (waterEvent) {
        case 1:
            if (!jar) break;
            popups::show(suitekiMaxMC, false);
            if (water && layerWaterUeDummy && layerWaterUeDummy->parent()) {
                // The gauge is lifted over the jar.
                rt::DisplayObjectContainer& glass = *layerWaterUeDummy->parent();
                // Taken out before the marker's index is read, since the removal can shift it. The
                // member pointer keeps the clip alive in between.
                if (water->parent()) water->parent()->removeChild(*water);
                glass.addChildAt(water, glass.getChildIndex(*layerWaterUeDummy));
            }
            jar->setVisible(true);
            jar->gotoAndPlay(3);
            // Frame 1 is what gaugeFrame gives below 2%, so the gauge looks empty as the jar
            // rises.
            if (water) water->gotoAndStop(1);
            waterEvent = 2;
            break;
        case 2:
            if (!jar) break;
            // The jar moves to a scene layer so that it can outlast the closing window. Testing
            // with >= and the flag makes the move happen once, even if the exact frame is passed
            // before the layer is there.
            if (jar->currentFrame() >= WATER_LEAVES_WINDOW && !jarLeftWindow_ && scene->layerPopDummy) {
                popups::playSE("se_kirifukiKaifukuEnsyutsu");
                moveBelow(*jar, jar, *scene->layerPopDummy);
                jarLeftWindow_ = true;
            }
            if (jar->currentFrame() >= WATER_FLIES && jarLeftWindow_ && jar->parent()) {
                // Without a footer button the target is the jar's own place, so the flight has no
                // length and ends on its first step.
                double ex = jar->x(), ey = jar->y();
                if (scene->footer && scene->footer->kirifukiButton) {
                    const rt::Point button = originIn(*scene->footer->kirifukiButton, *jar->parent());
                    // The jar's anchor, not its origin, lands on the button.
                    rt::Point anchor{0, 0};
                    if (auto w = jar->getChildByName("water"))
                        anchor = {w->x() * jar->scaleX(), w->y() * jar->scaleY()};
                    // With the child at x 20, a jar scale of 0.5 and the button at x 100, the
                    // anchor is 10 and the jar's origin goes to 90, which puts the child on 100.
                    ex = button.x - anchor.x;
                    ey = button.y - anchor.y;
                }
                setUp(waterFlight_, *jar, ex, ey);
                if (pop) pop->gotoAndPlay(WAKU_CLOSE_FROM);
                popups::enable(pop, false);
                waterEvent = 3;
            }
            break;
        case 3:
            if (!jar) break;
            // The order of the two tests matters: fly moves the jar, so it must not run before the
            // jar's own animation has reached its last frame.
            if (jar->currentFrame() == jar->totalFrames() && fly(waterFlight_, *jar, WATER_FACTOR, false))
                waterEvent = 4;
            break;
        case 4: {
            popups::playSE("se_kirifukiKaifukuButton");
            // Worked out before the jar is freed below, since the splash takes its place from the
            // jar.
            rt::Point splashAt{jar ? jar->x() : 0, jar ? jar->y() : 0};
            if (jar)
                if (auto w = jar->getChildByName("water"))
                    splashAt = {splashAt.x + w->x(), splashAt.y + w->y()};
            if (auto splash = pieces::createClip("WaterMC2"); splash && scene->layerPopDummy) {
                scene->waterMC2 = splash;
                scene->insertBelow(splash, scene->layerPopDummy);
                splash->setPosition(splashAt.x, splashAt.y);
                splash->gotoAndPlay(2);
            }
            if (jar) {
                scene->freeClip(jar);
            }
            scene->kirifukiKaifukuKanryou();
            waterEvent = 5;
            break;
        }
        case 5:
            // With no splash clip there is nothing to wait for, and the popup ends on this step.
            if (!scene->waterMC2 || scene->waterMC2->currentFrame() == scene->waterMC2->totalFrames()) {
                scene->freeClip(scene->waterMC2);
                waterEvent = 0;
                gotoAndStop(lastFrame());
            }
            break;
        default:
            break;
    }
}

// ------------------------------------------------------------------ quick recovery

int32_t KirifukiKaifukuDougaPop::rewardFlag() const {
    MainScene* scene = mainScene();
    return scene ? scene->getRewardKirifuki : 0;
}

void KirifukiKaifukuDougaPop::grantReward() {
    MainScene* scene = mainScene();
    if (!scene) return;
    // Comes first, because the window's update works from the scene's state. With no window open,
    // this call is the whole grant.
    scene->setRewardKirifuki();
    // The wait is over: the window starts its one jar.
    if (auto window = std::dynamic_pointer_cast<KirifukiKaifukuPop>(scene->kirifukiKaifukuPop))
        window->kirifukiKaifukuTimeUpdate();
}

void KirifukiKaifukuDougaPop::fill() {
    MainScene* scene = mainScene();
    kirifukiTicketKioku = scene ? scene->kirifukiTicket : 0;
    const bool ticket = kirifukiTicketKioku > 0;
    // The resting height of the carried item, which differs between the ticket and the water clip;
    // step bobs around it.
    carriedBase_ = ticket ? -21 : -31;
    for (int i = 0; i < 2; ++i) {
        auto chara = panelChild<Chara>("chara" + std::to_string(i + 1));
        if (!chara) continue;
        popups::showChara(*chara, scene, i + 1);
        carried_[i] = pieces::createClip(ticket ? "CharaTicket" : "CharaWater");
        if (carried_[i] && chara->mc()) {
            // As a child of the character's clip, the item moves along with it.
            chara->mc()->addChild(carried_[i]);
            carried_[i]->gotoAndStop(i + 1);
            carried_[i]->setPosition(1, carriedBase_);
        }
    }
    if (auto moji = panelChild("moji")) moji->gotoAndStop(ticket ? 2 : 1);
    if (auto button = dougaButton()) button->gotoAndStop(ticket ? 2 : 1);
    for (const char* name : {"kirifukiTicketWaku", "kirifukiTicketXText", "kirifukiTicketText"})
        popups::show(panelChild<rt::DisplayObject>(name), ticket);
    popups::setText(panelChild<rt::TextField>("kirifukiTicketText"), std::to_string(kirifukiTicketKioku));
    setVideoReward();
    popups::enable(closeButton(), true);
}

void KirifukiKaifukuDougaPop::step() {
    // The carried items bob with their characters' bodies.
    for (int i = 0; i < 2; ++i) {
        auto chara = panelChild<Chara>("chara" + std::to_string(i + 1));
        if (!chara || !carried_[i] || !chara->mc()) continue;
        auto body = chara->mc()->getChildByNameAs<rt::MovieClip>("mc");
        const int f = body ? body->currentFrame() : 1;
        // The item shifts by 1 in frames 6 to 10, 16 to 20 and from 26 on. Its y is set from
        // carriedBase_ each time rather than added to, so it cannot drift: a ticket is at -21 in
        // frame 12 and -20 in frame 18.
        const bool up = (f >= 6 && f <= 10) || (f >= 16 && f <= 20) || f >= 26;
        carried_[i]->setY(carriedBase_ + (up ? 1 : 0));
    }
    if (auto chara2 = panelChild("chara2"); chara2 && chara2->currentFrame() == 1) chara2->gotoAndPlay(2);
}
