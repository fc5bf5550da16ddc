/*
 * Delivers events through listener records that may be flagged, added or orphaned while a delivery
 * is running. A dispatch names the target on the event, then walks the dispatcher's list in the
 * order of adding and calls each live record of the matching type. Removal flags a record first;
 * the record leaves the list at once when the dispatcher is idle, otherwise when its outermost
 * delivery ends. Frame listeners are also handed to the runtime, or to a pending list until there
 * is one. Events pair raw object pointers with weak handles, so that a kept event can tell when
 * its object has gone.
 */
#include "rt/events.h"

#include <algorithm>
#include <cstring>

#include "rt/display_object.h"
#include "rt/runtime.h"

namespace rt {

namespace {
// One counter serves all dispatchers, so a handle given to the wrong dispatcher matches nothing
// there. Starting at 1 leaves 0, a fresh record's id, unissued.
ListenerId nextListenerId = 1;
}  // namespace

std::vector<std::shared_ptr<ListenerRecord>>& pendingFrameListeners() {
    static std::vector<std::shared_ptr<ListenerRecord>> pending;
    return pending;
}

namespace {

// The result tells an expired handle apart from one that never existed: only a tracked pointer may
// later be answered as null.
bool tracks(const EventDispatcher* d, std::weak_ptr<EventDispatcher>& weak) {
    if (!d) {
        weak.reset();
        return false;
    }
    weak = const_cast<EventDispatcher*>(d)->weak_from_this();
    // An object not held by a shared pointer has no weak handle; its raw pointer is kept
    // as it is (such objects live on a stack frame that outlasts the event).
    return !weak.expired();
}
}  // namespace

// ---- Event ----

void Event::setTarget(EventDispatcher* t) {
    target_ = t;
    targetTracked_ = tracks(t, targetWeak_);
}

void Event::setCurrentTarget(EventDispatcher* t) {
    currentTarget_ = t;
    currentTargetTracked_ = tracks(t, currentTargetWeak_);
}

DisplayObject* Event::targetObject() const {
    return dynamic_cast<DisplayObject*>(target());
}
DisplayObject* Event::currentTargetObject() const {
    return dynamic_cast<DisplayObject*>(currentTarget());
}

// ---- MouseEvent ----

void MouseEvent::setLocalX(double x) {
    localX_ = x;
    followLocal();
}

void MouseEvent::setLocalY(double y) {
    localY_ = y;
    followLocal();
}

void MouseEvent::setLocal(double x, double y) {
    localX_ = x;
    localY_ = y;
    followLocal();
}

// For a target placed at (100, 50) on the stage with no scale or rotation, local (3, 4) gives
// stage (103, 54).
void MouseEvent::followLocal() {
    if (auto* t = targetObject()) {
        Point p = t->localToGlobal({localX_, localY_});
        stageX_ = p.x;
        stageY_ = p.y;
    } else {
        stageX_ = localX_;
        stageY_ = localY_;
    }
}

DisplayObject* MouseEvent::relatedObject() const {
    if (relatedTracked_ && relatedWeak_.expired()) return nullptr;
    return related_;
}

void MouseEvent::setRelatedObject(DisplayObject* o) {
    related_ = o;
    relatedTracked_ = tracks(o, relatedWeak_);
}

// ---- EventDispatcher ----

EventDispatcher::~EventDispatcher() {
    // Each delivery still on the call stack learns here that its dispatcher is gone. The records
    // are flagged as well, since the frame lists may hold them longer than this object does.
    for (DispatchFrame* f = frames_; f; f = f->outer) f->destroyed = true;
    for (auto& l : listeners_) {
        l->removed = true;
        l->dispatcher = nullptr;
    }
}

ListenerId EventDispatcher::addListenerRecord(const std::string& type, std::function<void(Event&)> fn,
                                              std::weak_ptr<const void> owner, bool weak) {
    auto rec = std::make_shared<ListenerRecord>();
    rec->id = nextListenerId++;
    rec->type = type;
    rec->fn = std::move(fn);
    rec->owner = std::move(owner);
    rec->weak = weak;
    rec->dispatcher = this;
    listeners_.push_back(rec);
    // The frame event reaches every listener, on the stage or not, through the runtime's
    // list in subscription order.
    if (type == Event::ENTER_FRAME) {
        if (auto* rt = Runtime::currentOrNull()) {
            rt->registerFrameListener(rec);
        } else {
            pendingFrameListeners().push_back(rec);  // the next runtime made adopts it
        }
    }
    return rec->id;
}

// Erasing during a delivery would shift the list under its index: with record 1 running, erasing
// record 0 moves record 2 into slot 1, and the loop would step past it. The flag is set in both
// cases because other holders of the record check it through live().
bool EventDispatcher::removeEventListener(ListenerId id) {
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        auto& l = listeners_[i];
        if (l->id != id || l->removed) continue;
        l->removed = true;
        if (dispatchDepth_ > 0) {
            needsCompact_ = true;
        } else {
            listeners_.erase(listeners_.begin() + std::ptrdiff_t(i));
        }
        return true;
    }
    return false;
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    for (auto& l : listeners_) {
        if (l->type == type) l->removed = true;
    }
    needsCompact_ = true;
    if (dispatchDepth_ == 0) compact();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : listeners_) l->removed = true;
    needsCompact_ = true;
    if (dispatchDepth_ == 0) compact();
}

// Must not run while a delivery is walking the list. It drops records whose weak owner has gone
// along with the removed ones, whatever their type.
void EventDispatcher::compact() {
    std::erase_if(listeners_, [](const std::shared_ptr<ListenerRecord>& l) { return !l->live(); });
    needsCompact_ = false;
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    for (const auto& l : listeners_) {
        if (l->type == type && l->live()) return true;
    }
    return false;
}

// Flagged or ownerless records may still be in the list, so its size can exceed this count.
int EventDispatcher::listenerCount(const std::string& type) const {
    int n = 0;
    for (const auto& l : listeners_) {
        if (l->type == type && l->live()) ++n;
    }
    return n;
}

// The stop flags are not cleared here; a record that was stopped earlier needs resetPropagation()
// before it is dispatched again.
bool EventDispatcher::dispatchEvent(Event& event) {
    event.setTarget(this);
    deliverHere(event);
    return !event.propagationStopped();
}

void EventDispatcher::deliverHere(Event& event) {
    if (listeners_.empty()) return;
    // Keep this object alive while its listeners run (one of them may drop it).
    std::shared_ptr<EventDispatcher> keep = weak_from_this().lock();
    event.setCurrentTarget(this);
    struct Frame {
        EventDispatcher* d;
        DispatchFrame f;
        // Nested deliveries on the same object form a chain through `outer`, which lets the
        // destructor reach all of them.
        explicit Frame(EventDispatcher* self) : d(self), f{false, self->frames_} {
            d->frames_ = &f;
            ++d->dispatchDepth_;
        }
        ~Frame() {
            // Once destroyed is set, `d` dangles and nothing may be read through it. Otherwise
            // only the outermost delivery compacts, so the indices of outer loops stay valid.
            if (f.destroyed) return;
            d->frames_ = f.outer;
            if (--d->dispatchDepth_ == 0 && d->needsCompact_) d->compact();
        }
    } frame(this);
    const std::size_t n = listeners_.size();  // listeners added meanwhile wait for the next dispatch
    for (std::size_t i = 0; i < n && i < listeners_.size(); ++i) {
        // Copied, not referenced: a listener that adds another can make the vector reallocate, and
        // the record must outlive its own call.
        std::shared_ptr<ListenerRecord> rec = listeners_[i];
        if (rec->type != event.type()) continue;
        if (!rec->live()) {
            needsCompact_ = true;
            continue;
        }
        std::shared_ptr<const void> owner;
        if (rec->weak) {
            owner = rec->owner.lock();  // held for the call
            if (!owner) {
                needsCompact_ = true;
                continue;
            }
        }
        rec->fn(event);
        // The destroyed flag is tested before the loop condition can read listeners_ of a dead
        // object.
        if (frame.f.destroyed || event.immediatePropagationStopped()) break;
    }
}

}  // namespace rt
