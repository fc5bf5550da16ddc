#pragma once
// Small pieces shared by the effect and marker clips: binding a placed inner clip when the
// clip first shows, and emptying it at teardown.
#include <memory>
#include <string>

#include "rt/display_object.h"
#include "rt/movie_clip.h"

namespace pieces {

// Takes the placed child `name` into `field` unless the field already holds one.
template <class T>
void bindChild(std::shared_ptr<T>& field, const rt::DisplayObjectContainer& from, const std::string& name) {
    if (!field) field = from.getChildByNameAs<T>(name);
}

// Removes every child of the inner clip, if it is still held, and lets go of it.
void emptyInner(std::shared_ptr<rt::MovieClip>& inner);

}  // namespace pieces
