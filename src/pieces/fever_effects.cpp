/*
 * Builds the timelines of the fever clips: frame 1 forwards to a rest on frame 2, and an owner
 * plays a later segment that ends in a stop or a jump back to 2.
 */
#include "pieces/fever_effects.h"

#include "rt/text_field.h"

FeverEf::FeverEf() {
    addGotoAndStop(1, 2);
    addStops({2});
    addGotoAndStop(32, 2);
}

FeverNokoriFive::FeverNokoriFive() {
    addGotoAndStop(1, 2);
    addStopHidden(2);
    addGotoAndStop(27, 2);
}

std::vector<pieces::NamedChild> FeverNokoriFive::namedChildren() const {
    return {pieces::clipChild("mc")};
}

FeverNokoriMC::FeverNokoriMC() {
    addFrameScript(1, [this] {
        // Bound before the jump, because the clip then rests on 2 and its later segments do not
        // pass frame 1.
        pieces::bindChild(mc, *this, "mc");
        gotoAndStop(2);
    });
    addStops({2, 14, 21});
}

std::vector<pieces::NamedChild> FeverNokoriMC::namedChildren() const {
    return {pieces::clipChild("mc"), pieces::namedChild<rt::TextField>("mc.nokoriText", "text field")};
}

void FeverNokoriMC::releaseNamedChildren() {
    // Removes the children of mc, the text with the seconds among them, before letting go of it.
    pieces::emptyInner(mc);
}

Kiri::Kiri() {
    addGotoAndStop(1, 2);
    addStops({2, 43, 56});
}

WindowKey::WindowKey() {
    addFrameScript(1, [this] {
        pieces::bindChild(mc, *this, "mc");
        gotoAndStop(2);
    });
    addStops({2, 39});
}

std::vector<pieces::NamedChild> WindowKey::namedChildren() const {
    return {pieces::clipChild("mc")};
}

void WindowKey::releaseNamedChildren() {
    pieces::emptyInner(mc);
}
