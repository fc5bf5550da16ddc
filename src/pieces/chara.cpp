#include "pieces/chara.h"

#include "util/tutility.h"

CharaHolder::CharaHolder() : LibraryClip(Input::Open) {
    addFrameScript(1, [this] {
        if (!bound_) {
            bound_ = true;
            chara = getChildByNameAs<rt::MovieClip>("chara");
            if (chara) {
                Tutility::toEnabled(*chara, false);
                // The holder is touched wherever its character is drawn (what is shown of
                // it, not its hidden rays): the character takes no input of its own, so
                // without this only the shadow at its feet would answer a finger.
                setMouseChildren(false);
            }
        }
        stop();
    });
    addGotoAndStop(25, 1);
    addGotoAndStop(39, 1);
}

std::vector<pieces::NamedChild> CharaHolder::namedChildren() const {
    return {pieces::clipChild("chara")};
}

std::shared_ptr<rt::MovieClip> CharaHolder::mc() const {
    return chara ? chara->getChildByNameAs<rt::MovieClip>("mc") : nullptr;
}

void CharaHolder::change(std::shared_ptr<rt::MovieClip> clip) {
    if (!chara) return;
    Tutility::_stopAllClips(*chara);
    chara->removeChildren();
    if (!clip) return;
    clip->setName("mc");
    chara->addChild(clip);
    Tutility::toEnabled(*clip, false);
}

void CharaHolder::releaseNamedChildren() {
    if (auto shown = mc()) pieces::deleteDisplay(*shown);
    pieces::emptyInner(chara);
}
