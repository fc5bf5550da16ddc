/*
 * Gives the game screen's controls their frame scripts and ties their placed children to typed
 * fields. The linkChildren overrides name those children by path, dotted for one nested in another
 * clip, and the button classes run PlacedButton's linking before their own. Bubbles bind on frame
 * 1 and then rest hidden on 2 until an owner plays them; from there the scripts decide where they
 * hold, hide or return.
 */
#include "pieces/hud_controls.h"

// ---- the trash snail ----

Gomi::Gomi() : PlacedButton(true) {
    addStops({2});
    // The eating ends standing on "stay", one of the frames the game screen takes as done.
    addFrameScript(34, [this] { gotoAndStop("stay"); });
    // Frame 34 turns playback away before it gets here, so this stop serves a direct jump to 35.
    addStops({35});
}

void Gomi::linkChildren(pieces::ChildLinker& link) {
    PlacedButton::linkChildren(link);
    link(dummy2, "dummy2");
}

GomiFukidashiTicket::GomiFukidashiTicket() : PlacedButton(true) {}

void GomiFukidashiTicket::linkChildren(pieces::ChildLinker& link) {
    PlacedButton::linkChildren(link);
    link(ticketGomiNumText, "ticketGomiNumText");
    link(ticketGomiMaxText, "ticketGomiMaxText");
}

// With no closing frame the bubble stays open on 14 until its owner moves it.
GomiFukidashi::GomiFukidashi() : OpeningBubble(14, 0) {}

void GomiFukidashi::linkChildren(pieces::ChildLinker& link) {
    link(fukidashi, "fukidashi");
}

// ---- the sprayer ----

KirifukiButton::KirifukiButton() : PlacedButton(true) {}

void KirifukiButton::linkChildren(pieces::ChildLinker& link) {
    PlacedButton::linkChildren(link);
    link(kirifukiMask, "kirifukiMask");
    link(kirifukiKaifukuTimeText, "kirifukiKaifukuTimeText");
}

void KirifukiButton::firstFrame() {
    if (kirifukiKaifukuTimeText) kirifukiKaifukuTimeText->setMouseEnabled(false);
}

OpeningBubble::OpeningBubble(int openFrame, int closeFrame, Input input) : PlacedControl(input) {
    addFrameScript(1, [this] {
        // Binding has to happen here, before the jump leaves frame 1.
        bindChildren();
        gotoAndStop(2);
    });
    addStopHidden(2);
    // Zero leaves a script out: (14, 18) stops on 14 and returns to 2 from 18, (14, 0) only stops,
    // and (0, 72) runs straight through to 72.
    if (openFrame > 0) addStops({openFrame});
    if (closeFrame > 0) addGotoAndStop(closeFrame, 2);
}

KirifukiFukidashi::KirifukiFukidashi() : OpeningBubble(14, 0) {}

void KirifukiFukidashi::linkChildren(pieces::ChildLinker& link) {
    link(fukidashi, "fukidashi");
}

KinokoSyutsugenRankMaxButton::KinokoSyutsugenRankMaxButton() : OpeningBubble(14, 18) {}

void KinokoSyutsugenRankMaxButton::linkChildren(pieces::ChildLinker& link) {
    link(mc, "mc");
}

// ---- fever ----

FeverButton::FeverButton() : PlacedButton(false) {
    addStops({2, 14});
}

void FeverButton::firstFrame() {
    gotoAndStop(2);
}

void FeverButton::linkChildren(pieces::ChildLinker& link) {
    PlacedButton::linkChildren(link);
    link(mc, "mc");
    link(waku, "mc.waku");
    link(fever, "mc.fever");
    link(hikari, "mc.hikari");
    link(feverIntervalText, "mc.feverIntervalText");
    link(nokoriText, "mc.nokoriText");
}

FeverDougaButton::FeverDougaButton() {
    addFrameScript(1, [this] {
        bindChildren();
        gotoAndStop(2);
    });
    addFrameScript(2, [this] {
        stop();
        hideAll();
    });
    // The badge appears partway through the opening, six frames before the hold on 24.
    addFrameScript(18, [this] {
        if (h1) h1->setVisible(true);
    });
    addStops({24});
    addFrameScript(25, [this] {
        if (h1) h1->setVisible(false);
    });
    addFrameScript(46, [this] {
        gotoAndStop(2);
        // Hides again after the jump, so the result does not depend on frame 2's own script
        // running.
        hideAll();
    });
}

void FeverDougaButton::hideAll() {
    setVisible(false);
    // The badge is hidden on its own as well, so when the button is next shown and played from 3
    // it stays out of sight until frame 18.
    if (h1) h1->setVisible(false);
}

void FeverDougaButton::linkChildren(pieces::ChildLinker& link) {
    link(h1, "h1");
}

// ---- header and shelf ----

BookRankUpMC::BookRankUpMC() : PlacedControl(Input::Off) {
    addGotoAndPlay(1, 2);
    addStopHidden(2);
    // Ends hidden on 45 without going back to 2, so the owner has to show the clip again before
    // each play.
    addStopHidden(45);
}

CharaFukidashi::CharaFukidashi() : OpeningBubble(0, 72, Input::Off) {
    // Played from 3 the bubble shows itself: its frame 2 left it hidden.
    addFrameScript(3, [this] { setVisible(true); });
}

void CharaFukidashi::linkChildren(pieces::ChildLinker& link) {
    link(mc, "mc");
    link(fukidashiText, "mc.fukidashiText");
}
