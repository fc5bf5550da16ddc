#pragma once
// What the controls placed in the screens' art have in common (the footer's buttons, the
// bubbles, the fever buttons, the snail, the summary panel of the new-kind card, the title
// animation, the popups' buttons): a library clip whose few frame scripts its owner relies
// on, that keeps its own input switched on (its owner hooks taps on it), and whose named
// children are bound to fields when it first shows frame 1.
//
// A button takes its hidden child `dummy` as its hit area on frame 1: from then on a touch
// counts only over that box, wherever the visible art lies.
//
// Each class lists its named children once, in linkChildren(); the same list binds the
// fields, declares them to the contract test and releases them in _delete().
#include <memory>
#include <string>
#include <vector>

#include "pieces/library_clip.h"
#include "rt/text_field.h"

namespace pieces {

// One pass over a class's named children: bind each to its field, declare it, or release it.
class ChildLinker {
public:
    enum class Mode { Bind, Declare, Release };
    ChildLinker(Mode mode, rt::DisplayObject& owner) : mode_(mode), owner_(owner) {}

    template <class T>
    void operator()(std::shared_ptr<T>& field, const std::string& path) {
        switch (mode_) {
            case Mode::Bind:
                field = childAtPathAs<T>(owner_, path);
                break;
            case Mode::Declare:
                declared_.push_back(namedChild<T>(path, kindName<T>()));
                break;
            case Mode::Release:
                field.reset();
                break;
        }
    }

    std::vector<NamedChild>& declared() { return declared_; }

private:
    template <class T>
    static std::string kindName() {
        if constexpr (std::is_same_v<T, rt::TextField>) return "text field";
        if constexpr (std::is_same_v<T, rt::MovieClip>) return "clip";
        if constexpr (std::is_same_v<T, rt::DisplayObject>) return "display object";
        return "instance of its class";
    }

    Mode mode_;
    rt::DisplayObject& owner_;
    std::vector<NamedChild> declared_;
};

}  // namespace pieces

class PlacedControl : public LibraryClip {
public:
    std::vector<pieces::NamedChild> namedChildren() const override;

protected:
    explicit PlacedControl(Input input = Input::Open);

    // The class's named children, each as linker(field, "path").
    virtual void linkChildren(pieces::ChildLinker&) {}

    // Binds the fields the first time the clip shows frame 1 (the art is in place by then).
    void bindChildren();
    // The hit box: the child `dummy` becomes the hit area and is hidden.
    void takeHitBox();
    // Frame 1 of every button: bind, take the hit box, run firstFrame(), and stop there
    // when asked.
    void addHitBoxFrame(bool stopThere);
    virtual void firstFrame() {}

    void releaseNamedChildren() override;

private:
    bool bound_ = false;
};

// A part of the art with only stops and jumps (the logo of the title, the summary panel's
// holders, a bubble's inner clip, a rain drop...): one class, built from its script list.
class ArtClip : public PlacedControl {
public:
    using LibraryClip::Input;
    struct Script {
        enum class Kind { Stop, StopHidden, GotoStop, GotoPlay } kind;
        int frame;
        int target = 0;
    };
    static Script stopAt(int frame) { return {Script::Kind::Stop, frame}; }
    static Script stopHiddenAt(int frame) { return {Script::Kind::StopHidden, frame}; }
    static Script gotoAndStopAt(int frame, int target) { return {Script::Kind::GotoStop, frame, target}; }
    static Script gotoAndPlayAt(int frame, int target) { return {Script::Kind::GotoPlay, frame, target}; }

    explicit ArtClip(std::vector<Script> scripts, Input input = Input::Open);
};
