// The heads-up buttons: what each latched button code does.
//
// A tap only latches its code; the frame loop acts on it here, once, and clears it. Most
// codes open a popup that the popup rows then drive; the rules of the other codes live
// with their own subjects (the drag, orders, the snail, the opening, the fever).
#include "ads/ad_manager.h"
#include "game/main_scene.h"
#include "game/screen_parts.h"
#include "pieces/chara.h"
#include "pieces/hud_controls.h"
#include "pieces/kinoko.h"
#include "popups/book_popups.h"
#include "popups/fever_popups.h"
#include "popups/kinoko_syutsugen_pop.h"
#include "popups/kirifuki_kaifuku_pop.h"
#include "popups/popup_host.h"
#include "screens/story_popups.h"
#include "shell/log_scene.h"
#include "shell/main.h"
#include "shell/scene_controller.h"
#include "sound/sound_master.h"
#include "util/tutility.h"

namespace {

// Whether a control takes touches now: neither it nor anything above it has been switched
// off (the merge lock, a tutorial's mask).
bool takesTouches(const rt::DisplayObject* control) {
    // A null control refuses touches, so loopButtonFlg drops a code whose button has not been
    // made.
    if (!control) return false;
    if (const rt::InteractiveObject* io = control->asInteractive()) {
        const rt::DisplayObjectContainer* c = control->asContainer();
        // A container with its own touches off still passes while its children take them, since
        // the tap may land on a child. A control without children has only its own switch.
        if (!io->mouseEnabled() && (!c || !c->mouseChildren())) return false;
    }
    // For the ancestors only mouseChildren counts: it shuts off everything below, while an
    // ancestor's own mouseEnabled leaves its descendants reachable.
    for (const rt::DisplayObjectContainer* p = control->parent(); p; p = p->parent())
        if (!p->mouseChildren()) return false;
    return true;
}

template <class T>
T* openPopup(MainScene& screen, std::shared_ptr<rt::MovieClip>& field) {
    // One popup per field: while the field is filled, a further tap gets nullptr and changes
    // nothing.
    if (field || !screen.layerPopDummy) return nullptr;
    auto popup = popups::make<T>(T::CLASS_NAME);
    if (!popup) return nullptr;
    // The field is filled before _start runs, so code reached from _start already finds the popup
    // there. The pointer returned at the end does not own it.
    field = popup;
    popups::insertAtMarker(popup, *screen.layerPopDummy);
    popup->_start(screen);
    return popup.get();
}

}  // namespace

// Finds the control whose touch state loopButtonFlg checks before it acts. The two switches must
// stay in step: a code handled there but absent here yields nullptr and is dropped before its case
// runs. Codes 3 and 10 also depend on onButtonNo, which must still hold the number latched with
// the tap.
const rt::DisplayObject* MainScene::buttonControl(int32_t code) const {
    auto* h = header.get();
    auto* f = footer.get();
    switch (code) {
        case 1:
            return h ? h->menuButton.get() : nullptr;
        case 2:
            return h ? h->jisyaButton.get() : nullptr;
        case 3: {
            // Cell numbers start at 1, so 0 means no cell. The range is checked before the number
            // becomes a row and a column, which index the board unchecked.
            if (onButtonNo < 1 || onButtonNo > MAP_X_MAX * MAP_Y_MAX) return nullptr;
            return kinoko[game::keyRow(onButtonNo)][game::keyColumn(onButtonNo)].get();
        }
        case 10:
            return onButtonNo >= 1 && onButtonNo <= PAGE_CHARA_MAX ? chara[onButtonNo].get() : nullptr;
        case 11:
            return f ? f->orderButton.get() : nullptr;
        case 12:
            return f ? f->mokuhyouButton.get() : nullptr;
        case 13:
            return kinokoSyutsugenButton.get();
        case 14:
            return zukanButton.get();
        case 15:
            return feverButton.get();
        case 16:
            return feverDougaButton.get();
        case 17:
            return h ? h->helpButton.get() : nullptr;
        case 18:
            return kinokoSyutsugenRankMaxButton.get();
        case 19:
            return orderChara.get();
        case 20:
            return gomiCancelButton.get();
        case 21:
            return f ? f->rankHyoujiButton.get() : nullptr;
        case 22:
            return openingSkipButton.get();
        case 23:
            return f ? f->kirifukiFukidashi.get() : nullptr;
        case 24:
            return gomiFukidashi.get();
        case 25:
            return gomi.get();
        default:
            return nullptr;
    }
}

// Runs the action of the latched code, if there is one and its control still takes touches. The
// popup cases play the click and open through openPopup; the others mostly hand over to a method
// that applies its own conditions.
void MainScene::loopButtonFlg() {
    const int32_t code = onButtonFlg;
    // Cleared before anything else, so a refused tap is dropped rather than kept for later, and a
    // code latched while the action runs is not wiped out afterwards.
    onButtonFlg = 0;
    if (code == 0) return;
    // A code latched for a control that has been switched off since is not acted on.
    if (!takesTouches(buttonControl(code))) return;
    SoundMaster* sound = main->soundMaster.get();
    // Only the cases that call this click here; rankHyoujiSwitch, for one, plays the sound itself.
    auto button = [sound] {
        if (sound) sound->playSE("se_button");
    };
    switch (code) {
        case 1:
            button();
            openPopup<MenuPop>(*this, menuPop);
            break;
        case 2:
            button();
            // The maker's apps; in test builds the state viewer.
            if (Main::TEST_FLAG)
                main->sceneController->toScene(sceneClass<LogScene>());
            else if (main->adManager)
                main->adManager->_start_jishaWall();
            break;
        case 3:
            kinokoCatch();
            break;
        case 10:
            charaTap();
            break;
        case 11:
            orderButtonAction();
            break;
        case 12:
            button();
            openPopup<JissekiPop>(*this, jissekiPop);
            break;
        case 13:
            button();
            openPopup<KinokoSyutsugenPop>(*this, kinokoSyutsugenPop);
            break;
        case 14:
            // The flag and the mark are cleared before the book opens, and stay cleared if
            // openPopup finds one already open.
            zukanBikkuriVisibleFlg = 0;
            if (zukanButton) bikkuriVisible(zukanButton->bikkuri.get(), false);
            button();
            openPopup<ZukanPop>(*this, zukanPop);
            break;
        case 15:
            // A ready fever button starts the fever; during the cool-down it stays silent.
            feverButtonAction();
            break;
        case 16:
            button();
            openPopup<FeverDougaPop>(*this, feverDougaPop);
            break;
        case 17:
            button();
            openPopup<HelpPop>(*this, helpPop);
            break;
        case 18:
            button();
            changeSyutsugenKinoko(pageNoMax);
            // Tested again although buttonControl found it, because changeSyutsugenKinoko has run
            // in between.
            if (kinokoSyutsugenRankMaxButton) {
                kinokoSyutsugenRankMaxButton->gotoAndPlay(15);
                Tutility::toEnabled(*kinokoSyutsugenRankMaxButton, false);
            }
            break;
        case 19:
            orderCharaAction();
            break;
        case 20:
            gomiCancelButtonAction();
            break;
        case 21:
            rankHyoujiSwitch();
            break;
        case 22:
            openingSkipAction();
            break;
        case 23:
            // In any other state the tap is used up silently, with neither click nor popup.
            if (kirifukiButtonFrame() == 3 && feverEvent != 5) {
                button();
                openPopup<KirifukiKaifukuPop>(*this, kirifukiKaifukuPop);
                // Zeroed after the opening, so a reward flag left from an earlier popup does not
                // count for this one.
                getRewardKirifuki = 0;
            }
            break;
        case 24:
            gomiFukidashiAction();
            break;
        case 25:
            gomiAction();
            break;
        default:
            break;
    }
}

// Flips rankHyoujiFlg and sets the footer button to match: frame 1 for on, frame 2 for off. Any
// value other than 1 counts as off and is switched on.
void MainScene::rankHyoujiSwitch() {
    if (main->soundMaster) main->soundMaster->playSE("se_button");
    if (rankHyoujiFlg == 1) {
        // Switching off changes just the flag and the button; the labels on the pieces are not
        // touched here.
        rankHyoujiFlg = 0;
        if (footer && footer->rankHyoujiButton) footer->rankHyoujiButton->gotoAndStop(2);
        return;
    }
    rankHyoujiFlg = 1;
    if (footer && footer->rankHyoujiButton) footer->rankHyoujiButton->gotoAndStop(1);
    auto show = [](const std::shared_ptr<Kinoko>& piece) {
        if (!piece) return;
        if (auto label = piece->rankHyouji()) {
            label->setVisible(true);
            // The label is switched on fully transparent, and nothing in this method raises its
            // alpha.
            label->setAlpha(0);
        }
    };
    for (auto& row : kinoko)
        for (auto& piece : row) show(piece);
    // kinokoTemp is held outside the board array, so the loop above does not reach it.
    show(kinokoTemp);
}
