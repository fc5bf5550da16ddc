#pragma once
// The game screen keeps its order views in plain clip fields; these open, drive and close
// them through the popup protocol as their own classes.
#include <memory>

#include "popups/popup.h"
#include "popups/popup_host.h"

namespace orderview {

// The view in `field` as T, or null.
template <class T, class Field>
T* as(const Field& field) {
    return dynamic_cast<T*>(field.get());
}

// Makes the popup T, puts it just below `marker` and starts it with the screen; nothing
// while one is already open (a double tap).
template <class T, class Field, class Marker>
std::shared_ptr<T> open(Field& field, rt::DisplayObject& owner, const Marker& marker) {
    if (field || !marker) return nullptr;
    std::shared_ptr<T> popup;
    popups::open(popup, owner, *marker);
    if (popup) field = popup;
    return popup;
}

// The screen's row of a popup: while it runs, its frame, then the answer to its code; once
// it has finished, it is freed and the field emptied.
template <class T, class Field, class Answer>
void drive(Field& field, Answer&& answer) {
    std::shared_ptr<T> popup = std::dynamic_pointer_cast<T>(field);
    if (!popup) return;
    popups::drive(popup, std::forward<Answer>(answer));
    if (!popup) field.reset();
}

// Closes an open popup that has not begun closing yet.
template <class Field>
void close(Field& field) {
    auto* popup = dynamic_cast<Popup*>(field.get());
    if (popup && popup->stat == 1 && popup->currentFrame() < popup->frames().close) popup->close();
}

}  // namespace orderview
