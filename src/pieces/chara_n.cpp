/*
 * Keeps the rank it is built with, and on frame 1 binds its body and stops.
 */
#include "pieces/chara_n.h"

CharaN::CharaN(int rank) : LibraryClip(Input::Off), rank_(rank) {
    addFrameScript(1, [this] {
        pieces::bindChild(mc, *this, "mc");
        stop();
    });
}

std::vector<pieces::NamedChild> CharaN::namedChildren() const {
    return {pieces::clipChild("mc")};
}
