/*
 * Runs the fall of a discarded mushroom on two timelines, the outer clip's drop and the inner
 * clip's tumble, which are stopped separately. Frame 1 binds the inner clip before moving on to
 * the rest frame, and change() needs that binding to reach the holder; without it the call does
 * nothing.
 */
#include "pieces/kinoko_gomi_ochiru.h"

#include "pieces/kinoko.h"
#include "util/tutility.h"

KinokoGomiOchiru::KinokoGomiOchiru() : LibraryClip(Input::Off) {
    addFrameScript(1, [this] {
        pieces::bindChild(kinoko, *this, "kinoko");
        gotoAndStop(2);
    });
    addStops({2});
    addFrameScript(29, [this] {
        stop();
        // Out of sight now: the tumble stops with the fall.
        if (kinoko) kinoko->stop();
    });
}

std::vector<pieces::NamedChild> KinokoGomiOchiru::namedChildren() const {
    return {pieces::clipChild("kinoko"), pieces::clipChild("kinoko.kinoko")};
}

std::shared_ptr<rt::MovieClip> KinokoGomiOchiru::holder() const {
    return kinoko ? kinoko->getChildByNameAs<rt::MovieClip>("kinoko") : nullptr;
}

std::shared_ptr<MySprite> KinokoGomiOchiru::picture() const {
    auto h = holder();
    return h ? h->getChildByNameAs<MySprite>("kinoko") : nullptr;
}

void KinokoGomiOchiru::change() {
    auto h = holder();
    if (!h) return;
    Tutility::_stopAllClips(*h);
    h->removeChildren();
    h->addChild(pieces::makeKinokoSprite(main));
}

void KinokoGomiOchiru::releaseNamedChildren() {
    if (auto h = holder()) {
        // Looked up through the holder, so this comes before the holder is emptied.
        if (auto sprite = picture()) sprite->_delete();
        h->removeChildren();
    }
    pieces::emptyInner(kinoko);
}
