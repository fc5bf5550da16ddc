#pragma once
// The game screen's popups that teach and surround play: the tutorial page, the menu, the
// help pages and the one-time review prompt; and the title's chat-friend invitation. Each is
// a thin view of the popup protocol (popups/popup.h): its buttons latch a code and its owner
// acts on it. Art: assets/clips/story_popups.json.
#include <cstdint>
#include <memory>

#include "popups/popup.h"

class CharaHolder;

namespace story {
// A new character clip of the mushroom rank ("Chara" and the rank), or null.
std::shared_ptr<rt::MovieClip> charaClip(int32_t rank);
// Shows the character of `rank` in the holder, standing on its frame "new" when `standNew`.
void showChara(const std::shared_ptr<CharaHolder>& holder, int32_t rank, bool standNew);
}  // namespace story

// A tutorial page: the game screen places it, picks the page (the frame `pop` stops on, 1 to
// 8) and whether its OK button shows. Code 1 OK.
class TutorialPop : public Popup {
public:
    static constexpr const char* CLASS_NAME = "TutorialPop";
    static constexpr int32_t CODE_OK = 1;
    TutorialPop() = default;

    // Stops the panel on `page` and shows the OK button or not.
    void showPage(int32_t page, bool ok);

protected:
    void wireButtons() override;
    void fill() override;
};

// The menu: sound on and off, review page, sharing, the friend page, the opening replayed,
// and once every kind is unlocked the ending.
class MenuPop : public Popup {
public:
    static constexpr const char* CLASS_NAME = "MenuPop";
    static constexpr int32_t CODE_SOUND = 1;
    static constexpr int32_t CODE_REVIEW = 2;
    static constexpr int32_t CODE_SHARE = 3;
    static constexpr int32_t CODE_FRIEND = 4;
    static constexpr int32_t CODE_CLOSE = 5;
    static constexpr int32_t CODE_OPENING = 6;
    static constexpr int32_t CODE_ENDING = 7;
    MenuPop() = default;

    // The sound button's frame: 1 sound on, 2 muted.
    void showSound(bool muted);

protected:
    void wireButtons() override;
    void fill() override;
};

// Six pages of help, turned with next and previous.
class HelpPop : public Popup {
public:
    static constexpr const char* CLASS_NAME = "HelpPop";
    static constexpr int32_t PAGE_MAX = 6;
    static constexpr int32_t CODE_NEXT = 1;
    static constexpr int32_t CODE_PREV = 2;
    static constexpr int32_t CODE_CLOSE = 3;
    HelpPop() = default;

    void next();
    void prev();

    int32_t pageNo = 1;

protected:
    void wireButtons() override;
    void fill() override;
};

// The review prompt's first question: three answers, codes 1 to 3.
class ReviewPop1 : public Popup {
public:
    static constexpr const char* CLASS_NAME = "ReviewPop1";
    ReviewPop1() = default;

protected:
    void wireButtons() override;
    void fill() override;
};

// The ask for a store review: 1 yes, 2 no.
class ReviewPop2 : public Popup {
public:
    static constexpr const char* CLASS_NAME = "ReviewPop2";
    static constexpr int32_t CODE_YES = 1;
    static constexpr int32_t CODE_NO = 2;
    ReviewPop2() = default;

protected:
    void wireButtons() override;
    void fill() override;
};

// The closing thanks: 1 close. The mushroom's mouth (CharaHa) follows its hop.
class ReviewPop3 : public Popup {
public:
    static constexpr const char* CLASS_NAME = "ReviewPop3";
    static constexpr int32_t CODE_CLOSE = 1;
    ReviewPop3() = default;

    std::shared_ptr<rt::MovieClip> charaHa;

protected:
    void wireButtons() override;
    void fill() override;
    void step() override;
    void releaseNamedChildren() override;
};

// The title's invitation to befriend the game's account on the chat service: 1 the friend
// page, 2 close.
class LinePop : public Popup {
public:
    static constexpr const char* CLASS_NAME = "LinePop";
    static constexpr int32_t CODE_FRIEND = 1;
    static constexpr int32_t CODE_CLOSE = 2;
    LinePop() = default;

protected:
    void wireButtons() override;
    void fill() override;
};
