/*
 * Resolves dotted name paths to objects in a display tree and gives the centre of their bounds in
 * stage coordinates. Both lookups go through find(), which splits the path, walks the tree with
 * its own stack and tries the remaining names from each object matching the first. The results are
 * raw pointers into the tree and own nothing.
 */
#include "rt/name_path.h"

#include <string>
#include <vector>

#include "rt/display_object.h"
#include "rt/stage.h"

namespace rt {

namespace {

// An empty list means the path is invalid: "a.b" gives two names, while "", "a." and "a..b" give
// none.
std::vector<std::string> splitPath(std::string_view path) {
    std::vector<std::string> names;
    std::size_t from = 0;
    while (true) {
        const std::size_t dot = path.find('.', from);
        names.emplace_back(
            path.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from));
        if (names.back().empty()) return {};
        if (dot == std::string_view::npos) return names;
        from = dot + 1;
    }
}

// Starts at index 1 because the caller has already matched names[0]; a one-name path therefore
// returns the first object itself.
DisplayObject* followChildren(DisplayObject& first, const std::vector<std::string>& names) {
    DisplayObject* at = &first;
    for (std::size_t i = 1; i < names.size(); ++i) {
        auto* c = at->asContainer();
        if (!c) return nullptr;
        at = c->getChildByName(names[i]).get();
        if (!at) return nullptr;
    }
    return at;
}

// Shown: its visibility and that of every parent up to `root` are on.
bool shownUnder(const DisplayObject& o, const DisplayObjectContainer& root) {
    // The loop stops before testing root, so a hidden root does not hide what is under it.
    for (const DisplayObject* at = &o; at && at != &root; at = at->parent())
        if (!at->visible()) return false;
    return true;
}

// The first object the path names in pre-order, or with `shownOnly` the last shown one: the
// one drawn on top of the others (pre-order is drawing order).
DisplayObject* find(DisplayObjectContainer& root, std::string_view path, bool shownOnly) {
    const std::vector<std::string> names = splitPath(path);
    if (names.empty()) return nullptr;
    // Pre-order over the tree, children in index order.
    std::vector<DisplayObject*> todo;
    DisplayObject* top = nullptr;
    // Pushed in reverse because the stack pops from the back; child 0 must come out first.
    for (auto it = root.children().rbegin(); it != root.children().rend(); ++it) todo.push_back(it->get());
    while (!todo.empty()) {
        DisplayObject* o = todo.back();
        todo.pop_back();
        if (o->name() == names.front()) {
            // A failed match does not end the search: for "footer.orderButton", a footer without
            // that child is passed over and a later one can still match.
            DisplayObject* found = followChildren(*o, names);
            if (found && !shownOnly) return found;
            if (found && shownUnder(*found, root)) top = found;
        }
        // Children are searched even when their parent matched, so a nested object of the same
        // name is a candidate too.
        if (auto* c = o->asContainer()) {
            for (auto it = c->children().rbegin(); it != c->children().rend(); ++it)
                todo.push_back(it->get());
        }
    }
    return top;
}

}  // namespace

DisplayObject* findByNamePath(DisplayObjectContainer& root, std::string_view path) {
    return find(root, path, false);
}

DisplayObject* findShownByNamePath(DisplayObjectContainer& root, std::string_view path) {
    return find(root, path, true);
}

std::optional<Point> stageCentre(const DisplayObject& object) {
    const Stage* stage = object.stage();
    if (!stage) return std::nullopt;
    // Measured in the stage's own coordinates: x 10 and width 40 give a centre x of 30.
    const Rectangle r = object.getBounds(stage);
    return Point{r.x + r.width / 2, r.y + r.height / 2};
}

std::optional<Point> namePathCentre(DisplayObjectContainer& root, std::string_view path) {
    DisplayObject* o = findByNamePath(root, path);
    if (!o) return std::nullopt;
    return stageCentre(*o);
}

std::optional<Point> shownNamePathCentre(DisplayObjectContainer& root, std::string_view path) {
    DisplayObject* o = findShownByNamePath(root, path);
    if (!o) return std::nullopt;
    return stageCentre(*o);
}

}  // namespace rt
