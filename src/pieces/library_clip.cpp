/*
 * Gives clips their shared frame-script shorthands, name lookup and teardown. _delete() runs in a
 * fixed order: releaseRoot() stops the clip and clears main, the class's own hook releases what it
 * holds, and only then do the timeline content and the children go. deleteDisplay() sends a
 * LibraryClip down that path and gives other objects a plain teardown.
 */
#include "pieces/library_clip.h"

#include "rt/library.h"
#include "rt/runtime.h"
#include "shell/main.h"
#include "shell/my_click_manager.h"
#include "util/tutility.h"

namespace pieces {

std::shared_ptr<rt::DisplayObject> childAtPath(const rt::DisplayObject& top, const std::string& path) {
    const rt::DisplayObject* at = &top;
    std::shared_ptr<rt::DisplayObject> found;
    std::size_t begin = 0;
    // For "kinoko.kinoko" the first pass takes characters 0 to 5 and moves begin to 7; the second
    // finds no further dot, takes the rest and ends the loop. A step that is missing or cannot
    // hold children gives null.
    while (begin <= path.size()) {
        std::size_t dot = path.find('.', begin);
        std::string name = path.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin);
        const rt::DisplayObjectContainer* container = at->asContainer();
        if (!container) return nullptr;
        found = container->getChildByName(name);
        if (!found) return nullptr;
        at = found.get();
        if (dot == std::string::npos) break;
        begin = dot + 1;
    }
    return found;
}

void emptyInner(std::shared_ptr<rt::MovieClip>& inner) {
    if (!inner) return;
    inner->removeChildren();
    inner.reset();
}

std::shared_ptr<rt::MovieClip> createClip(const std::string& name) {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (!runtime || !runtime->services().library) return nullptr;
    return runtime->services().library->create(name);
}

void releaseRoot(rt::DisplayObject& obj, Main*& main) {
    if (!main) return;
    Tutility::_stopAllClips(obj);
    // The click manager is reached through main, so main is cleared last; it is the caller's own
    // pointer, and its null makes a repeated call return at once.
    if (main->myClickManager) main->myClickManager->removeEventListenerAll(obj);
    main = nullptr;
}

void deleteDisplay(rt::DisplayObject& obj) {
    // _delete() is not virtual, so this cast is what finds the class's teardown when only a
    // DisplayObject is known.
    if (auto* clip = dynamic_cast<LibraryClip*>(&obj)) {
        clip->_delete();
        return;
    }
    Tutility::_stopAllClips(obj);
    if (Main* root = Main::getInstance(); root && root->myClickManager)
        root->myClickManager->removeEventListenerAll(obj);
    if (rt::DisplayObjectContainer* c = obj.asContainer()) c->removeChildren();
}

}  // namespace pieces

LibraryClip::LibraryClip(Input input) {
    main = Main::getInstance();
    if (input == Input::Off) Tutility::toEnabled(*this, false);
}

LibraryClip::~LibraryClip() = default;

void LibraryClip::_delete() {
    pieces::releaseRoot(*this, main);
    // Runs while the children are still attached, because classes find their parts by name below
    // the clip.
    releaseNamedChildren();
    // A torn-down clip that is played again must not bring its art back.
    setTimelineContent(nullptr);
    removeChildren();
}

void LibraryClip::addStops(std::initializer_list<int> frames) {
    for (int f : frames) addFrameScript(f, [this] { stop(); });
}

void LibraryClip::addGotoAndStop(int frame, int target) {
    addFrameScript(frame, [this, target] { gotoAndStop(target); });
}

void LibraryClip::addGotoAndPlay(int frame, int target) {
    addFrameScript(frame, [this, target] { gotoAndPlay(target); });
}

void LibraryClip::addStopHidden(int frame) {
    addFrameScript(frame, [this] {
        stop();
        setVisible(false);
    });
}

void LibraryClip::addGotoAndPlay(int frame, std::string label) {
    addFrameScript(frame, [this, label = std::move(label)] { gotoAndPlay(label); });
}
