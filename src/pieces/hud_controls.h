#pragma once
// The game screen's placed controls with frame scripts of their own: the trash snail and
// its bubble, the sprayer button and its bubble, the jump-to-top-rank button, the fever
// button and the fever video button, the desk-rank meter's glow and the shelf bubbles.
// The game screen drives them every frame (jumps, plays, shows and hides them) and hooks
// their taps; their whole state is their frame and their visibility.
#include <memory>

#include "pieces/board_marks.h"
#include "pieces/placed_buttons.h"

// gomi, the trash snail. Poses by label: "stay" (frame 1, waiting), "sleep" (frame 2, it
// will not eat the held piece), "eat" (the last frame, mouth open under a piece it would
// eat), "eat2" (the eating, which runs on to frame 34 and returns to "stay"). `dummy` is its
// hit box, `dummy2` the box the held piece is tested against for feeding.
class Gomi : public PlacedButton {
public:
    Gomi();
    std::shared_ptr<DummyMC> dummy2;

protected:
    void linkChildren(pieces::ChildLinker& link) override;
};

// gomiFukidashi.fukidashi: frame 1 the counter look (pieces fed in ticketGomiNumText, " / 40"
// in ticketGomiMaxText), frame 2 the ticket-ready look with both texts hidden.
class GomiFukidashiTicket : public PlacedButton {
public:
    GomiFukidashiTicket();
    std::shared_ptr<rt::TextField> ticketGomiNumText, ticketGomiMaxText;

protected:
    void linkChildren(pieces::ChildLinker& link) override;
};

// footer.kirifukiButton: frame 1 ready, 2 pressed while spraying, 3 empty and refilling.
// `kirifukiMask` is the charge gauge (its vertical scale the charges left; y 57.7 ready,
// 61.9 pressed); `kirifukiKaifukuTimeText` the refill time left, shown on frame 3 only and
// never touched.
class KirifukiButton : public PlacedButton {
public:
    static constexpr double MASK_Y_READY = 57.7;
    static constexpr double MASK_Y_PRESSED = 61.9;

    KirifukiButton();
    std::shared_ptr<rt::DisplayObject> kirifukiMask;
    std::shared_ptr<rt::TextField> kirifukiKaifukuTimeText;

protected:
    void linkChildren(pieces::ChildLinker& link) override;
    void firstFrame() override;
};

// A bubble that its owner opens while it rests hidden on frame 2: frame 1 goes to 2; 2
// stops and hides; played from 3 it pops in and holds on `openFrame`; played from the frame
// after, the ones that close by themselves go back to 2 at `closeFrame` (0: none).
class OpeningBubble : public PlacedControl {
protected:
    // openFrame 0: no hold, the bubble runs on to closeFrame.
    OpeningBubble(int openFrame, int closeFrame, Input input = Input::Open);
};

// gomiFukidashi, the snail's bubble: holds open on its last frame, 14. Its taps are hooked
// on it and counted over the hit box of its inner clip, which holds all its art.
class GomiFukidashi : public OpeningBubble {
public:
    GomiFukidashi();
    std::shared_ptr<GomiFukidashiTicket> fukidashi;

protected:
    void linkChildren(pieces::ChildLinker& link) override;
};

// footer.kirifukiFukidashi: its inner `fukidashi` stands on frame 1 for the board-full hint
// and on 2 for the refill hint. Holds open on 14.
class KirifukiFukidashi : public OpeningBubble {
public:
    KirifukiFukidashi();
    std::shared_ptr<rt::MovieClip> fukidashi;

protected:
    void linkChildren(pieces::ChildLinker& link) override;
};

// kinokoSyutsugenRankMaxButton: opened from 2 (holds on 14), closed from 15, back hidden on
// 2 at frame 18. `mc` is art only.
class KinokoSyutsugenRankMaxButton : public OpeningBubble {
public:
    KinokoSyutsugenRankMaxButton();
    std::shared_ptr<rt::MovieClip> mc;

protected:
    void linkChildren(pieces::ChildLinker& link) override;
};

// feverButton: frame 1 takes the hit box and goes to 2, which stops; played from 3 a short
// bounce holds on 14. Its `mc` plays from 2 while the fever is ready and stands on 1 while
// waiting; `mc.waku` 1 ready, 2 waiting; `mc.fever`, `mc.hikari` shown while ready,
// `mc.feverIntervalText` and `mc.nokoriText` while waiting.
class FeverButton : public PlacedButton {
public:
    FeverButton();
    std::shared_ptr<rt::MovieClip> mc, waku, fever, hikari;
    std::shared_ptr<rt::TextField> feverIntervalText, nokoriText;

protected:
    void linkChildren(pieces::ChildLinker& link) override;
    void firstFrame() override;
};

// feverDougaButton: rests hidden on 2; played from 3 it opens and holds on 24 (its badge
// `h1` shows from 18); played from 25 it closes (h1 hidden) and stands hidden on 2 after 46.
// No hit box: the whole button takes the tap.
class FeverDougaButton : public PlacedControl {
public:
    FeverDougaButton();
    std::shared_ptr<rt::MovieClip> h1;

protected:
    void linkChildren(pieces::ChildLinker& link) override;

private:
    void hideAll();
};

// header.bookRankUpMC, the glow of the desk-rank meter: rests hidden on 2; shown and played
// from 3 when the rank rises, it hides itself on 45. Takes no touch.
class BookRankUpMC : public PlacedControl {
public:
    BookRankUpMC();
};

// charaFukidashi1..5, the shelf characters' bubbles: rest hidden on 2; played from 3 they
// show themselves with `mc.fukidashiText` and come back to 2, hidden, by themselves. They
// are drawn over the heads-up row, and take no touch.
class CharaFukidashi : public OpeningBubble {
public:
    CharaFukidashi();
    std::shared_ptr<rt::MovieClip> mc;
    std::shared_ptr<rt::TextField> fukidashiText;

protected:
    void linkChildren(pieces::ChildLinker& link) override;
};
