/*
 * Gives each placed button its frame 1 behaviour and its list of named children. A constructor
 * passes its stop choice to PlacedButton, which registers the shared frame script. An override of
 * linkChildren calls the base list first and then adds its own fields, so one list serves binding,
 * declaring and releasing.
 */
#include "pieces/placed_buttons.h"

PlacedButton::PlacedButton(bool stopOnFirst) {
    // Only registers the script here. The virtual linkChildren and firstFrame run when frame 1
    // shows, after construction, so the derived overrides are reached.
    addHitBoxFrame(stopOnFirst);
}

void PlacedButton::linkChildren(pieces::ChildLinker& link) {
    link(dummy, "dummy");
}

MokuhyouButton::MokuhyouButton() : PlacedButton(false) {}

void MokuhyouButton::linkChildren(pieces::ChildLinker& link) {
    // Without the base call, `dummy` would drop out of all three passes.
    PlacedButton::linkChildren(link);
    link(bikkuri, "bikkuri");
}

OrderButton::OrderButton() : PlacedButton(true) {}

void OrderButton::linkChildren(pieces::ChildLinker& link) {
    PlacedButton::linkChildren(link);
    link(mark, "mark");
    link(bikkuri, "bikkuri");
}

KinokoSyutsugenButton::KinokoSyutsugenButton() : PlacedButton(false) {}

void KinokoSyutsugenButton::linkChildren(pieces::ChildLinker& link) {
    PlacedButton::linkChildren(link);
    link(chara1, "chara1");
    link(chara2, "chara2");
    link(rank1_1, "rank1_1");
    link(rank1_2, "rank1_2");
    link(rank1_3, "rank1_3");
    link(rank2_1, "rank2_1");
    link(rank2_2, "rank2_2");
    link(rank2_3, "rank2_3");
    link(bikkuri, "bikkuri");
}

FriendButton::FriendButton() : PlacedButton(false) {}

OrderPopButton::OrderPopButton() : PlacedButton(true) {}

DougaButton::DougaButton() : PlacedButton(false) {}

void DougaButton::linkChildren(pieces::ChildLinker& link) {
    PlacedButton::linkChildren(link);
    link(xText, "xText");
}

KirifukiDougaButton::KirifukiDougaButton() : PlacedButton(true) {}

void DougaButton::firstFrame() {
    // Runs after bindChildren in the frame 1 script, so xText is already looked up; it stays null
    // if the art has no such child.
    if (xText) xText->setMouseEnabled(false);
}

void KirifukiDougaButton::linkChildren(pieces::ChildLinker& link) {
    PlacedButton::linkChildren(link);
    link(kirifukiTicketWaku, "kirifukiTicketWaku");
    link(kirifukiTicketXText, "kirifukiTicketXText");
    link(kirifukiTicketText, "kirifukiTicketText");
}
