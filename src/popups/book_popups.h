#pragma once
// Looking back on progress:
//   JissekiPop       the 24 achievements; earned ones show their picture, those not yet
//                    looked at a blinking "!"; selecting one shows its name, condition and
//                    big picture, marks it seen and brings out the share bubble.
//                    frames: opens 3, rests 16, closes from 20, last 28.
//                    codes: 1 share bubble, 2 close, 3 slot (onButtonNo its number).
//   ZukanPop         the picture book: nine kinds a page of every rank made so far; a kind
//                    made but not yet unlocked shows as a silhouette over its picture.
//                    frames: opens 3, buttons live at 18, rests 19, closes from 20.
//                    codes: 1 entry (onButtonNo 1..9), 2 next, 3 previous, 4 close.
//   ZukanSyousaiPop  one kind of the book: name, rank, character (hidden while the kind is
//                    not unlocked), picture, output and description, and the share buttons.
//                    codes: 1 close, 2 character, 3 share, 4 twitter, 5 line.
#include <array>
#include <memory>

#include "pieces/chara.h"
#include "pieces/kinoko.h"
#include "popups/popup.h"

class TextAutoFitter;

class JissekiPop : public Popup {
public:
    static constexpr const char* CLASS_NAME = "JissekiPop";
    static constexpr int JISSEKI_MC_NUM = 24;
    enum Code : int32_t { SHARE = 1, CLOSE = 2, SLOT = 3 };

    JissekiPop();
    ~JissekiPop() override;

    // Selects an earned achievement (the board's own selection, not the game screen's
    // achievement check).
    void jissekiUpdate(int32_t jissekiNo);

    std::array<std::shared_ptr<rt::MovieClip>, JISSEKI_MC_NUM + 1> jissekiMC{};

protected:
    void wireButtons() override;
    void fill() override;
    void step() override;
    void releaseNamedChildren() override;

private:
    std::unique_ptr<TextAutoFitter> jissekiJoukenTextFitter;
};

class ZukanPop : public Popup {
public:
    static constexpr const char* CLASS_NAME = "ZukanPop";
    static constexpr int32_t ZUKAN_MAX = 9;
    static constexpr int BUTTONS_FRAME = 18;
    // A kind made but not yet unlocked: its silhouette steps this far left of its place, so
    // that the mushroom's picture beside it shows.
    static constexpr double LOCKED_CHARA_SHIFT = 24;
    enum Code : int32_t { ENTRY = 1, NEXT = 2, PREV = 3, CLOSE = 4 };

    ZukanPop();

    // The page shown, from 1.
    int32_t pageNo = 1;
    // The book's own page count: every rank made so far, nine a page.
    int32_t pageCount() const { return pageNoMax; }
    static int32_t pagesFor(int32_t kinokoMaxRank) { return (kinokoMaxRank - 1) / ZUKAN_MAX + 1; }

    void next();
    void prev();

    std::array<std::shared_ptr<rt::MovieClip>, ZUKAN_MAX + 1> zukan{};

protected:
    void wireButtons() override;
    void fill() override;
    void step() override;
    void releaseNamedChildren() override;

private:
    void zukanUpdate();
    int32_t pageNoMax = 1;
    // Where each entry's character stands in the art.
    std::array<double, ZUKAN_MAX + 1> charaX_{};
};

class ZukanSyousaiPop : public Popup {
public:
    static constexpr const char* CLASS_NAME = "ZukanSyousaiPop";
    enum Code : int32_t { CLOSE = 1, CHARA = 2, SHARE = 3, TWITTER = 4, LINE = 5 };
    static constexpr double SPEC1_X_ALONE = 51, SPEC1_X_UNIT = 25;
    static constexpr double SPEC4_X_ALONE = 91, SPEC4_X_UNIT = 132;

    ZukanSyousaiPop() = default;
    using Popup::_start;
    void _start(rt::DisplayObject& owner, int32_t rank);

    int32_t kinokoRank = 0;

protected:
    void wireButtons() override;
    void fill() override;
};
