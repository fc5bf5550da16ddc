#pragma once
// The owner's side of the popup protocol, one way for every scene that owns popups (the game
// screen, the title screen). The owner keeps one field per popup kind, null while none of
// that kind exists:
//
//   open(field, owner, marker, args...)  makes the popup by its class name, inserts it at the
//       marker's index (directly below the marker, above popups put there before) and starts
//       it. A kind that is already present is not opened a second time: a double tap, or two
//       paths to one popup in one frame, leave the one that stands.
//   drive(field, answer)  the owner's row for the kind, once a frame: while stat is 1 the
//       popup's _loop runs, then `answer` carries out the latched code, then the code is
//       cleared; a popup that has finished (stat 0) is freed and the field cleared. stat is
//       read before _loop, so a code latched on the frame of the last frame is still
//       answered, and the popup is freed one frame later.
//   release(field)  the owner's teardown of a popup still present.
#include <memory>
#include <utility>

#include "pieces/library_clip.h"
#include "popups/popup.h"
#include "rt/library.h"
#include "rt/runtime.h"

namespace popups {

// The clip of class `name` from the game's library, as T; null without a library or class.
template <class T>
std::shared_ptr<T> make(const std::string& name) {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (!runtime || !runtime->services().library) return nullptr;
    return runtime->services().library->createAs<T>(name);
}

// Puts a made popup in at the marker's index: directly below the marker.
void insertAtMarker(const std::shared_ptr<rt::DisplayObject>& popup, rt::DisplayObject& marker);

// By an explicit class name (a row of tests over every class).
template <class T, class... Args>
std::shared_ptr<T> openNamed(std::shared_ptr<T>& field, const std::string& name, rt::DisplayObject& owner,
                             rt::DisplayObject& marker, Args&&... args) {
    if (field) return nullptr;
    std::shared_ptr<T> popup = make<T>(name);
    if (!popup) return nullptr;
    field = popup;
    insertAtMarker(popup, marker);
    popup->_start(owner, std::forward<Args>(args)...);
    return popup;
}

template <class T, class... Args>
std::shared_ptr<T> open(std::shared_ptr<T>& field, rt::DisplayObject& owner, rt::DisplayObject& marker,
                        Args&&... args) {
    return openNamed(field, T::CLASS_NAME, owner, marker, std::forward<Args>(args)...);
}

// The popup in a field the owner keeps as a plain clip, as its own class (null when the
// field holds none, or one of another class).
template <class T, class F>
std::shared_ptr<T> as(const std::shared_ptr<F>& field) {
    return std::dynamic_pointer_cast<T>(field);
}

// open() for a field of a base type: the popup is made as T.
template <class T, class F, class... Args>
std::shared_ptr<T> openAs(std::shared_ptr<F>& field, rt::DisplayObject& owner, rt::DisplayObject& marker,
                          Args&&... args) {
    if (field) return nullptr;
    std::shared_ptr<T> typed;
    auto popup = open(typed, owner, marker, std::forward<Args>(args)...);
    field = popup;
    return popup;
}

template <class T, class Answer>
void drive(std::shared_ptr<T>& field, Answer&& answer) {
    if (!field) return;
    std::shared_ptr<T> popup = field;  // the answer may open other popups; this one stays alive
    if (popup->stat == 1) {
        popup->_loop();
        answer(*popup);
        popup->onButtonFlg = 0;
    } else {
        popup->_delete();
        if (field == popup) field.reset();
    }
}

template <class T>
void drive(std::shared_ptr<T>& field) {
    drive(field, [](T&) {});
}

// drive() for a field of a base type, the popup answered as T; a field holding anything
// else is left alone.
template <class T, class F, class Answer>
void driveAs(std::shared_ptr<F>& field, Answer&& answer) {
    auto typed = as<T>(field);
    if (!typed) return;
    drive(typed, std::forward<Answer>(answer));
    if (!typed) field.reset();
}

template <class T>
void release(std::shared_ptr<T>& field) {
    if (!field) return;
    std::shared_ptr<T> popup = std::move(field);
    pieces::deleteDisplay(*popup);
    if (rt::DisplayObjectContainer* parent = popup->parent()) parent->removeChild(*popup);
}

// A popup that is present and has not yet begun its closing (its frame is before `close`).
template <class T>
bool notClosing(const std::shared_ptr<T>& field) {
    auto popup = std::dynamic_pointer_cast<Popup>(field);
    return popup && popup->stat == 1 && popup->currentFrame() < popup->frames().close;
}

}  // namespace popups
