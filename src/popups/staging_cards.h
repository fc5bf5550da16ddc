#pragma once
// The staging cards of the game screen, inserted below the staging marker (above every
// popup):
//   NewKinokoEnsyutsu   a merge made a kind never made before: its picture, rank digits,
//                       name and output, share and OK, the rectangle advert. 25 frames: 3..17
//                       in, the summary plays at 17, 18..25 out. codes: 1 share, 2 OK.
//   BookRankUpEnsyutsu  the desk rank went up: the new rank and what it brings (one more
//                       board cell, or past desk rank 14 one more sprayer charge). 170
//                       frames from its first; it and its eight parts rest at 162 and close
//                       from 163. code: 1 OK.
//   EndingEnsyutsu      all 99 kinds are unlocked: seven characters, the ending music, share
//                       and OK (four seconds into the open pose). 25 frames like the new-kind
//                       card. codes: 1 share, 2 OK.
#include <array>
#include <memory>

#include "pieces/staging_controls.h"
#include "popups/popup.h"

class NewKinokoEnsyutsu : public Popup {
public:
    static constexpr const char* CLASS_NAME = "NewKinokoEnsyutsu";
    enum Code : int32_t { SHARE = 1, OK = 2 };
    static constexpr int RECTAN_FRAME = 16;
    static constexpr int MOJI_AT = 26, CHARA_AT = 52;
    // Summary x of the output's whole part and its label, alone and with a unit.
    static constexpr double SPEC1_X_ALONE = 418.75, SPEC1_X_UNIT = 393.75;
    static constexpr double SPEC4_X_ALONE = 486, SPEC4_X_UNIT = 539;

    NewKinokoEnsyutsu();

    using Popup::_start;
    void _start(rt::DisplayObject& owner, int32_t rank);
    std::shared_ptr<rt::DisplayObject> closedPanel() const override;
    void rectanStart();
    void rectanStop();

    int32_t kinokoRank = 0;
    std::shared_ptr<NewKinokoMatome> summary() const;

protected:
    void wireButtons() override;
    void fill() override;
    void step() override;
    void releaseNamedChildren() override;

private:
    void showRankAndOutput();
    bool rectanOn_ = false;  // the card has the rectangle advert started
};

class BookRankUpEnsyutsu : public Popup {
public:
    static constexpr const char* CLASS_NAME = "BookRankUpEnsyutsu";
    static constexpr int32_t CODE_OK = 1;
    static constexpr int POSE = 162, CLOSE = 163, LAST = 170;
    static constexpr int MUSIC_AT = 51, RECTAN_AT = 70, BOOK_TEXT_AT = 85, YA_AT = 100, CELL2_AT = 115,
                         OK_AT = 161;

    BookRankUpEnsyutsu();

    void close() override;
    void rectanStart();
    void rectanStop();

    // The eight parts, played with the card.
    std::array<std::shared_ptr<rt::MovieClip>, 8> parts() const;
    std::shared_ptr<rt::MovieClip> part(const char* path) const;

protected:
    void wireButtons() override;
    void fill() override;
    void step() override;
    void releaseNamedChildren() override;

private:
    bool rectanOn_ = false;
};

class EndingEnsyutsu : public Popup {
public:
    static constexpr const char* CLASS_NAME = "EndingEnsyutsu";
    enum Code : int32_t { SHARE = 1, OK = 2 };
    static constexpr std::array<int32_t, 7> CHARA_RANKS = {39, 79, 99, 1, 94, 50, 30};

    EndingEnsyutsu();
    std::shared_ptr<rt::DisplayObject> closedPanel() const override { return ok(); }
    std::shared_ptr<rt::MovieClip> ok() const;

protected:
    void wireButtons() override;
    void fill() override;
    void step() override;
};

namespace popups {
// Whether an advert page has passed the check in this run.
bool sinsaCheck();
}  // namespace popups
