/*
 * Wires the stops and jumps of the merge clips' timelines; apart from ComboMC's list of required
 * children, the constructors hold all the behaviour.
 */
#include "pieces/merge_effects.h"

#include "pieces/picture_holders.h"

BookJouka::BookJouka() {
    addStops({1});
    addGotoAndStop(28, 1);
}

BookJoukaEnsyutsu::BookJoukaEnsyutsu() {
    addGotoAndStop(1, 2);
    addStops({2, 32});
}

KinokoMergeMC::KinokoMergeMC() {
    // Arrives at frame 2 still playing; the stop script there is what holds it.
    addGotoAndPlay(1, 2);
    addStops({2});
    addGotoAndStop(25, 2);
}

NewKinokoHikari::NewKinokoHikari() {
    addGotoAndStop(1, 2);
    addStops({2});
    addGotoAndPlay(76, 8);
}

ComboMC::ComboMC() {
    addGotoAndStop(1, 2);
    addStops({2, 36});
}

std::vector<pieces::NamedChild> ComboMC::namedChildren() const {
    return {pieces::clipChild("mc"), pieces::namedChild<ComboNumMC>("mc.combo1", "ComboNumMC"),
            pieces::namedChild<ComboNumMC>("mc.combo2", "ComboNumMC")};
}

ComboBonus::ComboBonus() {
    addGotoAndStop(1, 2);
    addStops({2, 27});
}
