/*
 * Drives the summary panel, the title, the idle rain and the layout guides by frame scripts. Frame
 * 1 binds the children of the first three, and later frames start those children at set moments.
 * Each child is checked before use, so art without it still plays. A guide has no children to
 * bind: it hides itself and, if asked, leaves its parent.
 */
#include "pieces/staging_controls.h"

#include <string>

#include "rt/runtime.h"

// ---- the new-kind card's summary ----

NewKinokoMatome::NewKinokoMatome() {
    addFrameScript(1, [this] {
        bindChildren();
        stop();
    });
    addFrameScript(SYEA_FRAME, [this] {
        if (syea) syea->gotoAndPlay(2);
    });
    addFrameScript(OK_FRAME, [this] {
        // Starts at 3 because the holder's own script stops it on 2; from 3 it runs on to its stop
        // at 14.
        if (ok) ok->gotoAndPlay(3);
    });
    // OK_FRAME + 1 is 72 + 1 = 73, the panel's last frame.
    addStops({OK_FRAME + 1});
}

void NewKinokoMatome::linkChildren(pieces::ChildLinker& link) {
    link(rogo, "rogo");
    link(kinoko, "kinoko");
    // A dotted path reaches a child of a child: the piece inside the `kinoko` holder, not the
    // holder itself.
    link(kinokoPiece, "kinoko.kinoko");
    link(hikari, "hikari");
    link(syea, "syea");
    link(shareButton, "syea.shareButton");
    link(ok, "ok");
    link(okButton, "ok.okButton");
    link(rank1, "rank1");
    link(rank2, "rank2");
    link(rank3, "rank3");
    link(nameText, "nameText");
    link(spec1Text, "spec1Text");
    link(spec2Text, "spec2Text");
    link(spec3Text, "spec3Text");
    link(spec4Text, "spec4Text");
    link(specPointText, "specPointText");
    link(ene, "ene");
    link(rectan540, "rectan540");
    link(ad, "rectan540.ad");
    link(waku, "waku");
    link(book, "book");
    link(kinokoWaku, "kinokoWaku");
}

// ---- the title ----

TitleMC::TitleMC() : PlacedControl(Input::Off) {
    addFrameScript(1, [this] {
        bindChildren();
        stop();
        if (start) {
            start->setVisible(false);
            start->stop();
        }
    });
    addFrameScript(2, [this] {
        if (rogo) rogo->gotoAndPlay(3);
    });
    addFrameScript(START_FRAME, [this] {
        if (start) {
            start->setVisible(true);
            start->gotoAndPlay(3);
        }
        // Outside the check, so the animation ends here even when the art has no `start`.
        stop();
    });
}

void TitleMC::linkChildren(pieces::ChildLinker& link) {
    link(rogo, "rogo");
    link(start, "start");
    link(orderChara1, "orderChara1");
    link(orderChara2, "orderChara2");
    link(orderChara3, "orderChara3");
    link(orderChara4, "orderChara4");
    link(orderChara5, "orderChara5");
}

// ---- the idle rain ----

HouchiAme::HouchiAme() : PlacedControl(Input::Off) {
    addFrameScript(1, [this] {
        bindChildren();
        gotoAndPlay(2);
    });
    // The rows start 20 frames apart, on 3 and 23. A drop played from 3 is sent back to its
    // resting frame 2 at its frame 20, so it is at rest again before the loop restarts its row.
    addFrameScript(3, [this] { startRow(0); });
    addFrameScript(23, [this] { startRow(1); });
    // Jumps to 2 rather than 1, so the loop does not pass through the binding script again.
    addGotoAndPlay(45, 2);
}

void HouchiAme::startRow(int row) {
    for (auto& drop : drops_[row]) {
        if (drop) drop->gotoAndPlay(3);
    }
}

void HouchiAme::linkChildren(pieces::ChildLinker& link) {
    for (int row = 0; row < 2; ++row) {
        // Indexes count from 0 and names from 1: row 1, drop 5 is "rain2_6".
        for (int i = 0; i < DROPS; ++i)
            link(drops_[row][i], "rain" + std::to_string(row + 1) + "_" + std::to_string(i + 1));
    }
}

// ---- layout guides ----

LayoutGuide::LayoutGuide(bool leaveParent) : PlacedControl(Input::Off) {
    addFrameScript(1, [this, leaveParent] {
        setVisible(false);
        if (!leaveParent) return;
        // With a parent already there, the guide can leave at once and needs no listener.
        if (parent()) {
            leave();
            return;
        }
        // A guide inside a clip's art shows its first frame before the art takes it in;
        // it leaves on the first frame it spends there.
        if (frameListener_ || !rt::Runtime::currentOrNull()) return;
        std::weak_ptr<rt::EventDispatcher> self = weak_from_this();
        frameListener_ = addEventListener(
            rt::Event::ENTER_FRAME, [this](rt::Event&) { leave(); }, self);
    });
}

LayoutGuide::~LayoutGuide() = default;

void LayoutGuide::leave() {
    auto keep = shared_from_this();  // its parent may hold the last reference
    // The listener goes first and its id returns to 0, so later frames do not call leave() again.
    if (frameListener_) {
        removeEventListener(frameListener_);
        frameListener_ = 0;
    }
    if (auto* p = parent()) p->removeChild(*this);
}
