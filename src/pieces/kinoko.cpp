/*
 * Puts the look of a board piece together inside one inner clip. The frame-1 script binds that
 * clip, and change() or changeBig() then fills it through buildPicture(), which empties it first.
 * No field keeps the built parts: the accessors find them again by the names given at build time.
 * Once teardown has cleared the inner clip, both builds do nothing and the accessors return null.
 */
#include "pieces/kinoko.h"

#include "pieces/bitmap_data_master.h"
#include "pieces/picture_holders.h"
#include "shell/main.h"
#include "util/tutility.h"

namespace pieces {

std::shared_ptr<MySprite> makeKinokoSprite(Main* main) {
    auto sprite = makeFlipBook(main, &BitmapDataMaster::getKinokoAll);
    sprite->setName("kinoko");
    return sprite;
}

}  // namespace pieces

Kinoko::Kinoko() : LibraryClip(Input::Open) {
    // The piece itself takes the board's presses; its look never does.
    addFrameScript(1, [this] {
        bindInner();
        stop();
    });
    addStops({18, 31, 54});
}

// The latch, not the pointer, decides: kinoko is null again after teardown, and a replayed frame 1
// must not bind it a second time.
void Kinoko::bindInner() {
    if (bound_) return;
    bound_ = true;
    kinoko = getChildByNameAs<rt::MovieClip>("kinoko");
    if (kinoko) Tutility::toEnabled(*kinoko, false);
}

std::vector<pieces::NamedChild> Kinoko::namedChildren() const {
    return {pieces::clipChild("kinoko")};
}

std::shared_ptr<MySprite> Kinoko::buildPicture() {
    if (!kinoko) return nullptr;
    Tutility::_stopAllClips(*kinoko);
    kinoko->removeChildren();
    auto sprite = pieces::makeKinokoSprite(main);
    kinoko->addChild(sprite);
    return sprite;
}

void Kinoko::change() {
    auto sprite = buildPicture();
    if (!sprite) return;
    sprite->setScale(0.95);
    sprite->setY(-30);
    if (auto ene = pieces::createClip("KinokoEne")) {
        ene->setName("kinokoEne");
        kinoko->addChild(ene);
        ene->setY(-55);
    }
    if (auto label = pieces::createClip("RankHyouji")) {
        label->setName("rankHyouji");
        kinoko->addChild(label);
        // Built digits stand on frame 1, which is digit 0, until the owner picks their frames.
        for (const char* digit : {"rank1", "rank2", "rank3"}) {
            if (auto holder = label->getChildByNameAs<BookRankMC>(digit)) holder->change();
        }
    }
}

void Kinoko::changeBig() {
    buildPicture();
}

std::shared_ptr<MySprite> Kinoko::picture() const {
    return kinoko ? kinoko->getChildByNameAs<MySprite>("kinoko") : nullptr;
}

std::shared_ptr<rt::MovieClip> Kinoko::kinokoEne() const {
    return kinoko ? kinoko->getChildByNameAs<rt::MovieClip>("kinokoEne") : nullptr;
}

std::shared_ptr<rt::MovieClip> Kinoko::rankHyouji() const {
    return kinoko ? kinoko->getChildByNameAs<rt::MovieClip>("rankHyouji") : nullptr;
}

void Kinoko::releaseNamedChildren() {
    // The picture is found through kinoko, so it has to be torn down before emptyInner() clears
    // that pointer.
    if (auto sprite = picture()) sprite->_delete();
    pieces::emptyInner(kinoko);
    if (dummyMC) {
        pieces::deleteDisplay(*dummyMC);
        dummyMC.reset();
    }
}
