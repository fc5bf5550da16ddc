/*
 * Sets the resting and final frames of the jar and its splash; the jar binds `water` before
 * leaving frame 1.
 */
#include "pieces/sprayer_effects.h"

WaterMC1::WaterMC1() {
    addFrameScript(1, [this] {
        pieces::bindChild(water, *this, "water");
        gotoAndStop(2);
    });
    addStops({2, 50});
}

std::vector<pieces::NamedChild> WaterMC1::namedChildren() const {
    return {pieces::clipChild("water")};
}

void WaterMC1::releaseNamedChildren() {
    pieces::emptyInner(water);
}

WaterMC2::WaterMC2() {
    addStops({1, 26});
}
