#pragma once
// The game screen keeps its popups in fields of the plain clip type; the story's popups are
// opened, driven and reached through those fields as their own classes.
#include <memory>
#include <string>

#include "popups/popup_host.h"

namespace story {

template <class T>
std::shared_ptr<T> as(const std::shared_ptr<rt::MovieClip>& field) {
    return std::dynamic_pointer_cast<T>(field);
}

// Makes the popup of class `name`, keeps it in `field`, puts it in below `marker` and starts
// it on `owner`. Nothing when one stands in the field already, the class is missing or the
// screen has no such marker.
template <class T = Popup>
std::shared_ptr<T> open(std::shared_ptr<rt::MovieClip>& field, rt::DisplayObject& owner,
                        const std::shared_ptr<rt::DisplayObject>& marker, const std::string& name) {
    if (field || !marker || !marker->parent()) return nullptr;
    auto popup = popups::make<T>(name);
    if (!popup) return nullptr;
    field = popup;
    popups::insertAtMarker(popup, *marker);
    popup->_start(owner);
    return popup;
}
template <class T>
std::shared_ptr<T> open(std::shared_ptr<rt::MovieClip>& field, rt::DisplayObject& owner,
                        const std::shared_ptr<rt::DisplayObject>& marker) {
    return open<T>(field, owner, marker, T::CLASS_NAME);
}

// The owner's row for the popup in `field` (popups::drive), the field emptied once the
// popup has been freed.
template <class T, class Answer>
void drive(std::shared_ptr<rt::MovieClip>& field, Answer&& answer) {
    auto typed = as<T>(field);
    if (!typed) return;
    popups::drive(typed, std::forward<Answer>(answer));
    if (!typed) field.reset();
}

}  // namespace story
