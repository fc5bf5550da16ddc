#pragma once
// The digit and picture holders: small clips placed in layouts (rank labels, the desk
// rank, the combo count, the spawn-level ranges, the new-kind card, achievement and
// customer pictures). Each builds one flip-book over its bitmap set when its owner asks
// (change()), and the owner then picks the frame: digit d at frame d + 1, achievement n or
// customer n at frame n. Every number shown in digit bitmaps follows that one rule.
#include <memory>
#include <vector>

#include "pieces/bitmap_data_master.h"
#include "pieces/library_clip.h"
#include "pieces/my_sprite.h"

namespace pieces {
// A flip-book over a fresh list of one bitmap set (empty without the root's cache), showing
// its first bitmap centred on its origin and stepping on every nextAuto().
std::shared_ptr<MySprite> makeFlipBook(Main* main, BitmapList (BitmapDataMaster::*set)());
}  // namespace pieces

class BitmapHolder : public LibraryClip {
public:
    // (Re)builds the flip-book over a fresh list of the holder's set, showing its first
    // bitmap centred on the holder's origin. A sprite of an earlier change() is dropped.
    void change();

    // The flip-book, whatever the holder calls it; null until the first change().
    const std::shared_ptr<MySprite>& sprite() const { return sprite_; }

protected:
    using ListGetter = BitmapList (BitmapDataMaster::*)();
    explicit BitmapHolder(ListGetter getter);
    void releaseNamedChildren() override;

    std::shared_ptr<MySprite> sprite_;

private:
    ListGetter getter_;
};

// Shows the whole number n (0..999, held within) in built digit holders by the game's digit
// rule: the first holder takes the leading digit, digit d is frame d + 1, and the holders
// not needed are hidden. Returns the number of digits shown, by which owners place them.
int showDigits(const std::vector<BitmapHolder*>& holders, int n);

// Digits of a piece's rank label, of the desk rank and of the spawn-level button.
class BookRankMC : public BitmapHolder {
public:
    BookRankMC();
    std::shared_ptr<MySprite>& rank = sprite_;
};

// Digits of the combo count.
class ComboNumMC : public BitmapHolder {
public:
    ComboNumMC();
    std::shared_ptr<MySprite>& comboNum = sprite_;
};

// Digits of the spawn-level chooser's rank range.
class KinokoRankMC : public BitmapHolder {
public:
    KinokoRankMC();
    std::shared_ptr<MySprite>& rank = sprite_;
};

// The new-kind card's big rank digits.
class NewKinokoRankMC : public BitmapHolder {
public:
    NewKinokoRankMC();
    std::shared_ptr<MySprite>& rank = sprite_;
};

// An achievement's picture (the board's cells, the notice).
class JissekiPicture : public BitmapHolder {
public:
    JissekiPicture();
    std::shared_ptr<MySprite>& picture = sprite_;
};

// A customer's portrait (order screens, customer list).
class OrderCharaPicture : public BitmapHolder {
public:
    OrderCharaPicture();
    std::shared_ptr<MySprite>& picture = sprite_;
};
