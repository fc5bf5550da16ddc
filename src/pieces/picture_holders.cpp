/*
 * Builds flip-books for the small picture clips and sets them to the digits of a number. The
 * holder classes differ in the getter they pass to BitmapHolder; change() calls it through
 * makeFlipBook() for a new sprite. showDigits() moves sprites that exist and builds none, so
 * change() has to come first.
 */
#include "pieces/picture_holders.h"

#include <algorithm>

#include "shell/main.h"
#include "util/tutility.h"

namespace pieces {

std::shared_ptr<MySprite> makeFlipBook(Main* main, BitmapList (BitmapDataMaster::*set)()) {
    BitmapList list;
    // Without the root or its cache the list stays empty, and display(1) below leaves a blank
    // sprite instead of failing.
    if (main && main->bitmapDataMaster) list = ((*main->bitmapDataMaster).*set)();
    auto sprite = std::make_shared<MySprite>(main, std::move(list));
    sprite->nextAutoCnt = 1;
    sprite->display(1);
    return sprite;
}

}  // namespace pieces

BitmapHolder::BitmapHolder(ListGetter getter) : LibraryClip(Input::Off), getter_(getter) {}

void BitmapHolder::change() {
    Tutility::_stopAllClips(*this);
    removeChildren();
    sprite_ = pieces::makeFlipBook(main, getter_);
    addChild(sprite_);
}

void BitmapHolder::releaseNamedChildren() {
    if (!sprite_) return;
    sprite_->_delete();
    sprite_.reset();
}

int showDigits(const std::vector<BitmapHolder*>& holders, int n) {
    n = std::clamp(n, 0, 999);
    std::vector<int> digits;
    // 305 gives 3, 0, 5 and so frames 4, 1, 6; 7 gives a single digit, and the holders after the
    // first are hidden.
    if (n >= 100) digits.push_back(n / 100);
    if (n >= 10) digits.push_back(n % 100 / 10);
    digits.push_back(n % 10);
    for (std::size_t i = 0; i < holders.size(); ++i) {
        BitmapHolder* holder = holders[i];
        if (!holder) continue;
        const bool shown = i < digits.size();
        holder->setVisible(shown);
        if (shown && holder->sprite()) holder->sprite()->gotoFrame(digits[i] + 1);
    }
    return static_cast<int>(digits.size());
}

BookRankMC::BookRankMC() : BitmapHolder(&BitmapDataMaster::getBookRankAll) {}
ComboNumMC::ComboNumMC() : BitmapHolder(&BitmapDataMaster::getComboNumAll) {}
KinokoRankMC::KinokoRankMC() : BitmapHolder(&BitmapDataMaster::getKinokoRankAll) {}
NewKinokoRankMC::NewKinokoRankMC() : BitmapHolder(&BitmapDataMaster::getNewKinokoRankAll) {}
JissekiPicture::JissekiPicture() : BitmapHolder(&BitmapDataMaster::getJissekiPictureAll) {}
OrderCharaPicture::OrderCharaPicture() : BitmapHolder(&BitmapDataMaster::getOrderCharaPictureAll) {}
