// Fever: its state machine, its timer, its two starts and the order panel's dip.
#include <algorithm>
#include <cmath>

#include "game/main_scene.h"
#include "game/screen_parts.h"
#include "pieces/chara.h"
#include "pieces/fever_effects.h"
#include "pieces/hud_controls.h"
#include "pieces/library_clip.h"
#include "popups/fever_popups.h"
#include "popups/popup_host.h"
#include "shell/main.h"
#include "sound/sound_master.h"
#include "util/sutility.h"
#include "util/tutility.h"

namespace {

// These are frames on the clips' own timelines. The steps below compare them with currentFrame()
// or jump to them, so they have to change together with the artwork.
constexpr int WINDOW_KEY_SOUND_FRAME = 8;
constexpr int HAIKEI_OPEN_FRAME = 5;
constexpr int KIRI_IN_FRAME = 43;
constexpr int KIRI_OUT_FROM = 44;
constexpr int NOKORI_OUT_FROM = 15;
constexpr int FEVER_DOUGA_SHOW_FROM = 3, FEVER_DOUGA_REST = 24, FEVER_DOUGA_LEAVE_FROM = 25;
constexpr double ORDER_PANEL_Y = 205;
// The dip table peaks at 93.05, but the panel is held at 70 below its resting place.
constexpr double ORDER_PANEL_DIP_MAX = 70;

bool atLast(const rt::MovieClip& clip) {
    return clip.currentFrame() == clip.totalFrames();
}

// Does nothing when the clip lacks the label. loopFever tests frameOfLabel in the same way, so
// that it does not wait for an animation that was not started.
void playFromLabel(rt::MovieClip& clip, const char* label) {
    if (clip.frameOfLabel(label) > 0) clip.gotoAndPlay(label);
}

}  // namespace

// Seconds of one fever: 30 at desk rank 1 and 5 more per rank, so rank 4 gives 45 and the cap of
// 60 is reached at rank 7.
int32_t MainScene::feverLength() const {
    return std::min(FEVER_TIME_MIN + (bookRank - 1) * 5, FEVER_TIME_MAX);
}

// The frame of waku serves as the state flag: feverCoolDownLook stops it on 2 and feverReadyLook
// on 1.
bool MainScene::feverCoolDownShown() const {
    return feverButton && feverButton->waku && feverButton->waku->currentFrame() == 2;
}

void MainScene::feverReadyLook() {
    if (!feverButton) return;
    if (feverButton->mc) feverButton->mc->gotoAndPlay(2);
    if (feverButton->waku) feverButton->waku->gotoAndStop(1);
    if (feverButton->fever) feverButton->fever->setVisible(true);
    if (feverButton->feverIntervalText) feverButton->feverIntervalText->setVisible(false);
    if (feverButton->nokoriText) feverButton->nokoriText->setVisible(false);
    if (feverButton->hikari) feverButton->hikari->setVisible(true);
}

void MainScene::feverCoolDownLook() {
    if (!feverButton) return;
    feverButton->gotoAndPlay(3);
    if (feverButton->mc) feverButton->mc->gotoAndStop(1);
    if (feverButton->waku) feverButton->waku->gotoAndStop(2);
    if (feverButton->fever) feverButton->fever->setVisible(false);
    if (feverButton->feverIntervalText) {
        feverButton->feverIntervalText->setVisible(true);
        feverButton->feverIntervalText->setText(Sutility::secHenkan(feverInterval));
    }
    if (feverButton->nokoriText) feverButton->nokoriText->setVisible(true);
    if (feverButton->hikari) feverButton->hikari->setVisible(false);
}

// Picks the look from feverInterval, but leaves the button alone while a fever is in progress.
void MainScene::feverButtonLook() {
    if (feverEvent != 0) return;
    if (feverInterval > 0)
        feverCoolDownLook();
    else
        feverReadyLook();
}

// Only a button on frames 3 to 24 is sent off, so one already leaving from frame 25 is not
// restarted. disablePanel chooses close(); otherwise the popup just jumps to its closing frames.
void MainScene::feverDougaLeave(bool disablePanel) {
    if (feverDougaButton && feverDougaButton->currentFrame() >= FEVER_DOUGA_SHOW_FROM &&
        feverDougaButton->currentFrame() <= FEVER_DOUGA_REST)
        feverDougaButton->gotoAndPlay(FEVER_DOUGA_LEAVE_FROM);
    if (auto pop = popups::as<Popup>(feverDougaPop); popups::notClosing(pop)) {
        if (disablePanel)
            pop->close();
        else
            pop->gotoAndPlay(pop->frames().close);
    }
}

// Makes no check of its own: both callers see to it that no cool-down is left. The clips and music
// follow when loopFever finds state 1. The length is read once here, so a later rank-up does not
// extend a running fever.
void MainScene::feverStart() {
    if (feverButton) {
        feverButton->gotoAndStop(2);
        Tutility::toEnabled(*feverButton, false);
    }
    if (feverDougaButton) feverDougaButton->setVisible(false);
    feverTime = feverLength();
    feverEvent = 1;
    feverNumJisseki = jissekiAdd(feverNumJisseki);
    jissekiUpdate(15, feverNumJisseki);
    jissekiUpdate(16, feverNumJisseki);
}

void MainScene::feverButtonAction() {
    if (feverInterval > 0 || feverEvent != 0) return;
    popups::playSE("se_button");
    feverStart();
}

// The reward cancels the cool-down instead of waiting for it, so feverInterval is zeroed before
// the ready look and the start.
void MainScene::feverVideoStart() {
    getRewardFever = 1;
    feverInterval = 0;
    if (feverCoolDownShown()) feverReadyLook();
    // The offer has been taken: the video button leaves and its popup closes.
    feverDougaLeave(false);
    if (feverButton) Tutility::toEnabled(*feverButton, true);
    if (feverDougaButton) Tutility::toEnabled(*feverDougaButton, false);
    feverStart();
    if (auto pop = popups::as<Popup>(feverDougaPop)) popups::enable(pop->pop, false);
    countVideo();
}

// Frees clips only; feverEvent, the time and the counts stay as they are, so the caller has to
// settle the state.
void MainScene::feverClipsClear() {
    for (auto& ef : feverEf) freeClip(ef);
    freeClip(windowKey);
    freeClip(kiri);
    freeClip(feverNokoriMC);
    freeClip(feverNokoriFive);
}

void MainScene::feverKiriIn() {
    if (!kiri) kiri = pieces::createClip("Kiri");
    if (kiri) {
        insertBelow(kiri, layerKiriDummy);
        kiri->setPosition(320, 560);
        kiri->gotoAndPlay(3);
    }
}

// The text is filled in at once, so the panel shows the right time before the first timer step.
void MainScene::feverNokoriIn() {
    if (!feverNokoriMC) feverNokoriMC = pieces::createClip("FeverNokoriMC");
    if (feverNokoriMC) {
        insertBelow(feverNokoriMC, layerFeverDummy);
        feverNokoriMC->setPosition(320, 178 - saUe);
        feverNokoriMC->gotoAndPlay(3);
        if (auto text = pieces::childAtPathAs<rt::TextField>(*feverNokoriMC, "mc.nokoriText"))
            text->setText(std::to_string(feverTime));
    }
}

// Enters state 5 directly, skipping the opening steps. State 1 is where the counts are zeroed, so
// a resumed fever goes on with the counts it had.
void MainScene::feverResumeRunning() {
    feverEvent = 5;
    setFeverEf();
    feverKiriIn();
    if (haikei) playFromLabel(*haikei, "open");
    feverNokoriIn();
}

// State machine on feverEvent: 0 idle, 1 to 4 opening, 5 running, 6 and 7 closing, 8 result on
// show. A state polls its clip and moves on when a given frame is reached; in the opening and
// closing states a missing clip counts as finished, so the sequence cannot hang on it.
void MainScene::loopFever() {
    // Shared by the opening (state 1) and the closing (state 6). The inner clip has its own
    // timeline and is restarted separately.
    auto windowKeyIn = [this] {
        if (!windowKey) windowKey = pieces::createClip("WindowKey");
        if (!windowKey) return;
        insertBelow(windowKey, layerWindowKeyDummy);
        windowKey->setPosition(390, 289);
        windowKey->gotoAndPlay(3);
        if (auto inner = windowKey->getChildByNameAs<rt::MovieClip>("mc")) inner->gotoAndPlay(3);
    };
    switch (feverEvent) {
        case 1:
            popups::playBGM("bgm_main3");
            windowKeyIn();
            feverKinokoMergeNum = feverKinokoSyutsugenNum = feverComboNum = 0;
            feverKinokoMergeNew = feverKinokoSyutsugenNew = feverComboNew = 0;
            feverEvent = 2;
            break;
        case 2:
            // Tested for equality, so the sound plays as the clip passes this frame and not on the
            // later ones.
            if (windowKey && windowKey->currentFrame() == WINDOW_KEY_SOUND_FRAME)
                popups::playSE("se_windowKey");
            if (!windowKey || atLast(*windowKey)) {
                if (haikei) playFromLabel(*haikei, "open");
                feverEvent = 3;
            }
            break;
        case 3:
            if (!haikei || haikei->currentFrame() >= HAIKEI_OPEN_FRAME || haikei->frameOfLabel("open") == 0) {
                feverKiriIn();
                feverEvent = 4;
            }
            break;
        case 4:
            if (!kiri || kiri->currentFrame() >= KIRI_IN_FRAME) {
                feverNokoriIn();
                setFeverEf();
                feverEvent = 5;
            }
            break;
        case 5: {
            // The shelf hops without pause.
            for (auto& c : chara) {
                if (!c || !c->visible()) continue;
                // Steps the clip by hand; from frame 25 on it goes back to 1, and the next call
                // starts a new hop.
                c->gotoAndPlay(c->currentFrame() + 1);
                if (c->currentFrame() >= 25) c->gotoAndStop(1);
            }
            // Every sixth call draws one sparkle slot. An empty slot or one already flashing is
            // left alone and the draw is lost.
            if (++feverKeikaFrame >= FEVER_EF_TIME) {
                auto& ef = feverEf[Tutility::getRandom(1, FEVER_EF_MAX)];
                if (ef && ef->currentFrame() == 2) ef->gotoAndPlay(3);
                feverKeikaFrame = 0;
            }
            // The end of the fever is noticed here, not in feverTimerStep. The cool-down is set at
            // once, and the timer counts it down from state 6 on. Each unit of the two counts adds
            // six times boardOutput: counts of 12 and 8 at an output of 100 add 20 * 100 * 60 / 10
            // = 12000.
            if (feverTime <= 0) {
                feverInterval = FEVER_INTERVAL_MAX;
                // Added, not set: a bonus still owed from a fever whose result was never shown
                // (a return during its closing) is kept.
                feverBonus += (feverKinokoMergeNum + feverKinokoSyutsugenNum) * boardOutput * 60 / 10;
                // Only a strictly higher count is a record: with a best of 10, another 10 sets no
                // mark and 11 does. Marks are cleared in state 1.
                auto record = [](int32_t count, int32_t& best, int32_t& mark) {
                    if (best < count) {
                        best = count;
                        mark = 1;
                    }
                };
                record(feverKinokoMergeNum, feverKinokoMergeMax, feverKinokoMergeNew);
                record(feverKinokoSyutsugenNum, feverKinokoSyutsugenMax, feverKinokoSyutsugenNew);
                record(feverComboNum, feverComboMax, feverComboNew);
                if (haikei) playFromLabel(*haikei, "down");
                if (feverNokoriMC) feverNokoriMC->gotoAndPlay(NOKORI_OUT_FROM);
                freeClip(feverNokoriFive);
                feverEvent = 6;
            } else if (feverTime <= 5 && !feverNokoriFive) {
                // Made here so that a fever resumed with under five seconds left gets it too.
                // feverTime is 1 to 5 at this point and doubles as the frame number.
                feverNokoriFive = pieces::createClip("FeverNokoriFive");
                if (feverNokoriFive) {
                    insertBelow(feverNokoriFive, layerComboDummy);
                    feverNokoriFive->setPosition(102, 394);
                    feverNokoriFive->setVisible(true);
                    feverNokoriFive->gotoAndPlay(3);
                    if (auto m = feverNokoriFive->getChildByNameAs<rt::MovieClip>("mc"))
                        m->gotoAndStop(feverTime);
                }
            }
            break;
        }
        case 6: {
            // Sparkles still flashing finish first.
            bool left = false;
            for (auto& ef : feverEf) {
                if (!ef) continue;
                // Frame 2 is the resting frame; a sparkle on any other frame holds the closing
                // back.
                if (ef->currentFrame() == 2)
                    freeClip(ef);
                else
                    left = true;
            }
            if (!left && (!haikei || atLast(*haikei) || haikei->frameOfLabel("down") == 0)) {
                windowKeyIn();
                feverEvent = 7;
            }
            break;
        }
        case 7:
            if (windowKey && windowKey->currentFrame() == WINDOW_KEY_SOUND_FRAME) {
                if (main->soundMaster) main->soundMaster->stopFadeBGM(1500);
                popups::playSE("se_windowKey");
            }
            // The result waits until the rank-up and newKinoko events are over, so that it does
            // not open on top of them.
            if ((!windowKey || atLast(*windowKey)) && bookRankUpEvent == 0 && !bookRankUpEnsyutsu &&
                newKinokoEvent == 0 && !newKinokoEnsyutsu) {
                popups::playBGM("bgm_feverResult");
                freeClip(windowKey);
                if (kiri) kiri->gotoAndPlay(KIRI_OUT_FROM);
                if (layerEnsyutsuDummy) popups::openAs<FeverResult>(feverResult, *this, *layerEnsyutsuDummy);
                feverEvent = 8;
            }
            break;
        case 8:
            // The popup's pointer going empty is the signal that the result has been closed.
            if (!feverResult) {
                freeClip(kiri);
                // Called directly because feverButtonLook does nothing until feverEvent is back at
                // 0.
                feverCoolDownLook();
                feverEvent = 0;
                kirifukiFukidashiUpdate();
                if (feverButton) Tutility::toEnabled(*feverButton, false);
            }
            break;
        default:
            break;
    }
}

// One call is one second: it takes from feverTime in state 5 and from feverInterval in the other
// states.
void MainScene::feverTimerStep() {
    if (feverEvent == 5) {
        // The time stands still while there is no panel to show it.
        if (!feverNokoriMC) return;
        --feverTime;
        if (feverTime > 0 && feverTime <= 5) {
            popups::playSE("se_feverNokori");
            // On the step to 5 the clip may not exist yet; loopFever then creates it.
            if (feverNokoriFive) {
                feverNokoriFive->setVisible(true);
                feverNokoriFive->gotoAndPlay(3);
                if (auto m = feverNokoriFive->getChildByNameAs<rt::MovieClip>("mc"))
                    m->gotoAndStop(feverTime);
            }
        }
        if (auto text = pieces::childAtPathAs<rt::TextField>(*feverNokoriMC, "mc.nokoriText"))
            text->setText(std::to_string(std::max(feverTime, 0)));
        return;
    }
    --feverInterval;
    if (feverInterval <= 0) {
        feverInterval = 0;
        // True only on the step that ends the cool-down, since the ready look resets waku; later
        // calls at 0 skip this.
        if (feverCoolDownShown()) {
            feverReadyLook();
            // The button is already on its leaving frames after this, so the next call only closes
            // the popup.
            if (feverDougaButton) feverDougaButton->gotoAndPlay(FEVER_DOUGA_LEAVE_FROM);
            feverDougaLeave(false);
            if (feverButton) Tutility::toEnabled(*feverButton, true);
            if (feverDougaButton) Tutility::toEnabled(*feverDougaButton, false);
        }
    } else if (feverInterval <= FEVER_DOUGA_INTERVAL_MAX && feverDougaButton &&
               feverDougaButton->currentFrame() == 2) {
        // The offer first appears 299 seconds into a full cool-down (3599 down to 3300). Frame 2
        // is left here, so it starts once.
        feverDougaButton->setVisible(true);
        feverDougaButton->gotoAndPlay(FEVER_DOUGA_SHOW_FROM);
        getRewardFever = 0;
        Tutility::toEnabled(*feverDougaButton, true);
    }
    if (feverButton && feverButton->feverIntervalText)
        feverButton->feverIntervalText->setText(Sutility::secHenkan(feverInterval));
}

// Moves the order panel in step with the time panel's frames: 11.65 down at frame 3, held at 70
// from frame 9 to 15, then back up.
void MainScene::loopFeverNokori() {
    if (!feverNokoriMC) return;
    const int f = feverNokoriMC->currentFrame();
    if (f == feverNokoriMC->totalFrames()) {
        freeClip(feverNokoriMC);
        if (orderSyousaiWaku) orderSyousaiWaku->setY(ORDER_PANEL_Y - saUe);
        return;
    }
    // The bound keeps the frame inside the 22-entry table; on later frames the panel stays where
    // it is.
    if (f > 2 && orderSyousaiWaku && f < static_cast<int>(ORDER_SYOUSAI_WAKU_MOVE_Y.size()))
        orderSyousaiWaku->setY(ORDER_PANEL_Y - saUe +
                               std::min(ORDER_SYOUSAI_WAKU_MOVE_Y[f], ORDER_PANEL_DIP_MAX));
}
