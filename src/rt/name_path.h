#pragma once
// Finding a display object on the stage by a dotted path of names, as the end-to-end scripts
// and the scenario tests point at the game's objects ("feverButton", "footer.orderButton",
// "kinoko_18"):
//
//   - the first name is searched depth-first over the whole stage in display order (an
//     object before its children, children in index order, hidden objects included);
//   - each further name is a direct child of the object before it (getChildByName);
//   - the first object of the first name whose further names all resolve is the one meant.
//
// Empty names ("a..b", a leading or trailing dot) resolve to nothing.
#include <optional>
#include <string_view>

#include "rt/geometry.h"

namespace rt {

class DisplayObject;
class DisplayObjectContainer;

// The object the path names under `root` (the stage, usually), or null.
DisplayObject* findByNamePath(DisplayObjectContainer& root, std::string_view path);

// The centre of the object's bounds on the stage; nothing when it is not on a stage.
std::optional<Point> stageCentre(const DisplayObject& object);

// The centre on the stage of the object the path names, or nothing.
std::optional<Point> namePathCentre(DisplayObjectContainer& root, std::string_view path);

// What a player sees and taps of the objects the path names: of those whose own and every
// parent's visibility is on (up to `root`), the one drawn on top, which is the last in the
// depth-first order above (a popup opened over another wins); or null / nothing.
DisplayObject* findShownByNamePath(DisplayObjectContainer& root, std::string_view path);
std::optional<Point> shownNamePathCentre(DisplayObjectContainer& root, std::string_view path);

}  // namespace rt
