#include "screens/opening_pieces.h"

#include "shell/main.h"
#include "shell/my_click_manager.h"
#include "util/tutility.h"

namespace {

// A tap on the piece latches 1; no press tint, the pieces are not buttons of the interface.
// Hooked once, on the first frame (the tap manager holds the piece by a weak reference).
template <class Piece>
void latchTap(Piece& piece, bool& hooked) {
    Main* root = Main::getInstance();
    if (hooked || !root || !root->myClickManager) return;
    hooked = true;
    root->myClickManager->addEventListener(piece, [&piece](rt::MouseEvent&) { piece.onButtonFlg = 1; });
    root->myClickManager->setDownMeido(piece, 0);
}

}  // namespace

OpeningChara::OpeningChara() {
    addFrameScript(1, [this] {
        bindChildren();
        takeHitBox();
        latchTap(*this, hooked_);
    });
    // Each pose loops by itself until the story asks for the next.
    addGotoAndPlay(30, "stay1");
    addGotoAndPlay(40, "stay2");
    addGotoAndPlay(50, "stay3");
    addGotoAndPlay(80, "stay4");
}

void OpeningChara::linkChildren(pieces::ChildLinker& link) {
    link(zawazawa, "zawazawa");
}

OpeningFukidashi::OpeningFukidashi() {
    addFrameScript(1, [this] {
        bindChildren();
        if (fukidashiText && !textWrite) {
            fukidashiText->setMouseEnabled(false);
            textWrite = std::make_unique<TextWrite>(fukidashiText);
            textWrite->setWriteSpeed(WRITE_SPEED);
            textWrite->clearText();
        }
        if (tapMC) {
            tapMC->setVisible(false);
            Tutility::toEnabled(*tapMC, false);
        }
        latchTap(*this, hooked_);
        gotoAndStop(2);
    });
    addStopHidden(2);
    addStops({18});
}

void OpeningFukidashi::_loop() {
    if (textWrite) textWrite->writeLoop();
}

void OpeningFukidashi::linkChildren(pieces::ChildLinker& link) {
    link(mc, "mc");
    link(fukidashiText, "mc.fukidashiText");
    link(tapMC, "mc.tapMC");
}

void OpeningFukidashi::releaseNamedChildren() {
    PlacedControl::releaseNamedChildren();
    textWrite.reset();
}

OpeningButton::OpeningButton() {
    addFrameScript(1, [this] {
        latchTap(*this, hooked_);
        gotoAndStop(2);
    });
    addStopHidden(2);
    addStops({18});
}
