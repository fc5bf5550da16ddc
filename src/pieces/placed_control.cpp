/*
 * Runs a class's linkChildren list in the three linker modes and sets up frame 1 for buttons.
 * ArtClip needs no list: it turns script records into frame scripts as it is built.
 */
#include "pieces/placed_control.h"

PlacedControl::PlacedControl(Input input) : LibraryClip(input) {}

std::vector<pieces::NamedChild> PlacedControl::namedChildren() const {
    // Declaring only reads the list; no field is touched.
    pieces::ChildLinker linker(pieces::ChildLinker::Mode::Declare, const_cast<PlacedControl&>(*this));
    // linkChildren is not const because binding writes the fields; in Declare mode the linker uses
    // only each field's type and path.
    const_cast<PlacedControl*>(this)->linkChildren(linker);
    return std::move(linker.declared());
}

void PlacedControl::bindChildren() {
    if (bound_) return;
    // Later visits to frame 1 keep the fields as they are. The flag is not reset on release, so
    // released fields are not bound again.
    bound_ = true;
    pieces::ChildLinker linker(pieces::ChildLinker::Mode::Bind, *this);
    linkChildren(linker);
}

void PlacedControl::takeHitBox() {
    auto dummy = getChildByName("dummy");
    if (!dummy) return;
    dummy->setVisible(false);
    setHitArea(dummy);
}

void PlacedControl::addHitBoxFrame(bool stopThere) {
    addFrameScript(1, [this, stopThere] {
        bindChildren();
        // Comes after binding and before firstFrame(), so an override finds its fields filled and
        // the hit area set.
        takeHitBox();
        firstFrame();
        if (stopThere) stop();
    });
}

void PlacedControl::releaseNamedChildren() {
    setHitArea(nullptr);
    pieces::ChildLinker linker(pieces::ChildLinker::Mode::Release, *this);
    linkChildren(linker);
}

ArtClip::ArtClip(std::vector<Script> scripts, Input input) : PlacedControl(input) {
    for (const Script& s : scripts) {
        switch (s.kind) {
            case Script::Kind::Stop:
                addStops({s.frame});
                break;
            case Script::Kind::StopHidden:
                addStopHidden(s.frame);
                break;
            case Script::Kind::GotoStop:
                // `target` is read only for the two jump kinds; for the stops it keeps its default
                // of 0.
                addGotoAndStop(s.frame, s.target);
                break;
            case Script::Kind::GotoPlay:
                addGotoAndPlay(s.frame, s.target);
                break;
        }
    }
}
