#pragma once
// What every clip class of the game's library has in common: the art lives in the clip
// library (assets/clips/*.json), the class adds the frame scripts and one teardown.
//
//   - The constructor registers the frame scripts, takes the application root and, unless
//     the class says the clip itself takes touches (a board piece, a character holder),
//     switches touch input off for the clip and everything below it.
//   - _delete() stops every clip in it, drops every tap wrapper registered on it or below
//     it, clears the root, releases the named children the class lists, and removes all
//     children. A second call finds everything cleared and only empties an empty clip.
//
// The library fills a clip from its symbol after the constructor has run, so a class that
// keeps a placed child in a field binds it when the clip first shows frame 1, before the
// library hands the clip out.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "rt/movie_clip.h"

class Main;

namespace pieces {

// One named child a class relies on: its path below the clip ("kinoko.kinoko") and the
// kind it must be. The contract test checks every declared child of every class.
struct NamedChild {
    std::string path;
    std::string kind;  // "clip", "container", ... as the check says, for messages
    std::function<bool(const rt::DisplayObject*)> isRightKind;
};

template <class T>
NamedChild namedChild(std::string path, std::string kind) {
    return {std::move(path), std::move(kind),
            [](const rt::DisplayObject* o) { return dynamic_cast<const T*>(o) != nullptr; }};
}
inline NamedChild clipChild(std::string path) {
    return namedChild<rt::MovieClip>(std::move(path), "clip");
}

// The child at a dotted path below `top` ("chara.mc"), or null.
std::shared_ptr<rt::DisplayObject> childAtPath(const rt::DisplayObject& top, const std::string& path);
template <class T>
std::shared_ptr<T> childAtPathAs(const rt::DisplayObject& top, const std::string& path) {
    return std::dynamic_pointer_cast<T>(childAtPath(top, path));
}

// Takes the placed child `name` into `field` unless the field already holds one.
template <class T>
void bindChild(std::shared_ptr<T>& field, const rt::DisplayObjectContainer& from, const std::string& name) {
    if (!field) field = from.getChildByNameAs<T>(name);
}

// Removes every child of a held inner clip, if it is still held, and lets go of it.
void emptyInner(std::shared_ptr<rt::MovieClip>& inner);

// A clip of the library by class name; null when there is no such class or no library.
std::shared_ptr<rt::MovieClip> createClip(const std::string& name);

// The first step of every teardown: when `main` is still set, stops every clip in `obj`
// (itself included), drops every tap wrapper on it or below it, and clears `main`.
void releaseRoot(rt::DisplayObject& obj, Main*& main);

// Tears down a display object the game made: its class's own _delete when it has one
// (every LibraryClip), else the plain form (stop its clips, drop its tap wrappers, remove
// its children).
void deleteDisplay(rt::DisplayObject& obj);

}  // namespace pieces

class LibraryClip : public rt::MovieClip {
public:
    ~LibraryClip() override;

    void _delete();

    // The named children the class reaches (checked by the contract test).
    virtual std::vector<pieces::NamedChild> namedChildren() const { return {}; }

protected:
    enum class Input { Off, Open };
    explicit LibraryClip(Input input = Input::Off);

    // Step 2 of _delete: release the named children the class lists, each only if still
    // held, and clear the references.
    virtual void releaseNamedChildren() {}

    // Frame-script shorthands for the art's stops and jumps.
    void addStops(std::initializer_list<int> frames);
    void addGotoAndStop(int frame, int target);
    void addGotoAndPlay(int frame, int target);
    void addGotoAndPlay(int frame, std::string label);
    // Stop and hide the clip (the resting frame of clips that their owner opens).
    void addStopHidden(int frame);

    Main* main = nullptr;
};
