#pragma once
// Events of the runtime: a typed event record, mouse (touch) events, and the dispatcher
// that display objects, timers and the application object inherit.
//
// Listeners are added with a handle and removed by it. A listener may be tied to a weak
// owner: once the owner is gone the listener is skipped and dropped, so registries like the
// tap manager never call into a freed object. Adding a listener during a dispatch takes
// effect from the next dispatch; a listener removed during a dispatch is not called again,
// even later in the same dispatch.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "rt/geometry.h"

namespace rt {

class EventDispatcher;
class DisplayObject;

using ListenerId = uint64_t;

class Event {
public:
    // Types the runtime itself dispatches.
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* EXITING = "exiting";

    explicit Event(std::string type, bool bubbles = false) : type_(std::move(type)), bubbles_(bubbles) {}
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }

    // The object the event was dispatched on, and the one whose listener runs now (during
    // bubbling, the target or one of its ancestors). A kept copy of an event answers null
    // once that object is gone.
    EventDispatcher* target() const { return resolve(target_, targetWeak_, targetTracked_); }
    EventDispatcher* currentTarget() const {
        return resolve(currentTarget_, currentTargetWeak_, currentTargetTracked_);
    }
    // The same, as display objects (null for other dispatchers).
    DisplayObject* targetObject() const;
    DisplayObject* currentTargetObject() const;

    // No further object receives this event (the listeners of the current one still run).
    void stopPropagation() { propagationStopped_ = true; }
    // No further listener receives it, not even on the current object.
    void stopImmediatePropagation() { propagationStopped_ = immediateStopped_ = true; }
    bool propagationStopped() const { return propagationStopped_; }
    bool immediatePropagationStopped() const { return immediateStopped_; }

    // For dispatchers: called as delivery reaches an object.
    void setTarget(EventDispatcher* t);
    void setCurrentTarget(EventDispatcher* t);
    // Clears the stop flags so a record can be dispatched again.
    void resetPropagation() { propagationStopped_ = immediateStopped_ = false; }

private:
    static EventDispatcher* resolve(EventDispatcher* raw, const std::weak_ptr<EventDispatcher>& weak,
                                    bool tracked) {
        if (tracked && weak.expired()) return nullptr;
        return raw;
    }

    std::string type_;
    bool bubbles_;
    bool propagationStopped_ = false;
    bool immediateStopped_ = false;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    std::weak_ptr<EventDispatcher> targetWeak_;
    std::weak_ptr<EventDispatcher> currentTargetWeak_;
    bool targetTracked_ = false;
    bool currentTargetTracked_ = false;
};

// Press, release, move and roll events of the pointer (mouse or primary touch point).
class MouseEvent : public Event {
public:
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* CLICK = "click";
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";

    // Press, release, move and click bubble; roll-over and roll-out do not.
    explicit MouseEvent(std::string type, bool bubbles = true) : Event(std::move(type), bubbles) {}

    double stageX() const { return stageX_; }
    double stageY() const { return stageY_; }
    // Position in the target's own coordinates.
    double localX() const { return localX_; }
    double localY() const { return localY_; }
    // Setting the local position moves the stage position with it, through the target's
    // current transform (the tap manager's move poll re-aims a kept press this way). With
    // the target gone, the stage position takes the local values as they are.
    void setLocalX(double x);
    void setLocalY(double y);
    void setLocal(double x, double y);
    // For the runtime: the position at which the event happened.
    void setPositions(double stageX, double stageY, double localX, double localY) {
        stageX_ = stageX;
        stageY_ = stageY;
        localX_ = localX;
        localY_ = localY;
    }

    bool buttonDown() const { return buttonDown_; }
    void setButtonDown(bool down) { buttonDown_ = down; }
    // Roll events: the object the pointer came from (roll-over) or went to (roll-out).
    DisplayObject* relatedObject() const;
    void setRelatedObject(DisplayObject* o);

private:
    void followLocal();

    double stageX_ = 0, stageY_ = 0, localX_ = 0, localY_ = 0;
    bool buttonDown_ = false;
    DisplayObject* related_ = nullptr;
    std::weak_ptr<EventDispatcher> relatedWeak_;
    bool relatedTracked_ = false;
};

namespace detail {
// The argument type of a listener callable (a lambda, function pointer or std::function).
template <class F>
struct ListenerArg : ListenerArg<decltype(&F::operator())> {};
template <class C, class R, class A>
struct ListenerArg<R (C::*)(A) const> {
    using type = std::remove_cvref_t<A>;
};
template <class C, class R, class A>
struct ListenerArg<R (C::*)(A)> {
    using type = std::remove_cvref_t<A>;
};
template <class R, class A>
struct ListenerArg<R (*)(A)> {
    using type = std::remove_cvref_t<A>;
};
template <class R, class A>
struct ListenerArg<R(A)> {
    using type = std::remove_cvref_t<A>;
};
}  // namespace detail

// One registered listener. Shared between its dispatcher and the runtime's frame-listener
// list, so either may outlive the other without a dangling call.
struct ListenerRecord {
    ListenerId id = 0;
    std::string type;
    std::function<void(Event&)> fn;
    std::weak_ptr<const void> owner;
    bool weak = false;
    bool removed = false;
    EventDispatcher* dispatcher = nullptr;  // cleared when the dispatcher goes

    // Whether the listener may still be called (not removed, owner alive).
    bool live() const { return !removed && (!weak || !owner.expired()); }
};

class EventDispatcher : public std::enable_shared_from_this<EventDispatcher> {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher();

    // Adds a listener; the callable takes Event& or a reference to a subclass such as
    // MouseEvent& (an event of another class is then not passed to it).
    template <class F>
    ListenerId addEventListener(const std::string& type, F&& fn) {
        return addListenerRecord(type, wrap(std::forward<F>(fn)), {}, false);
    }
    // The same, skipped and dropped once `owner` is gone (the listener does not keep it).
    template <class F>
    ListenerId addEventListener(const std::string& type, F&& fn, std::weak_ptr<const void> owner) {
        return addListenerRecord(type, wrap(std::forward<F>(fn)), std::move(owner), true);
    }

    // Removes one listener by its handle; false when it is not (or no longer) here.
    bool removeEventListener(ListenerId id);
    // Removes every listener of a type, or all of them.
    void removeEventListeners(const std::string& type);
    void removeAllEventListeners();

    bool hasEventListener(const std::string& type) const;
    int listenerCount(const std::string& type) const;

    // Delivers the event to this object's listeners, in the order they were added. Display
    // objects deliver a bubbling event to the target and then to each ancestor. Returns
    // false when a listener stopped the propagation.
    virtual bool dispatchEvent(Event& event);

    // A shared or weak pointer to this object as its own class (empty when the object is
    // not held by a shared pointer).
    template <class T>
    std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(weak_from_this().lock());
    }
    template <class T>
    std::weak_ptr<T> weakAs() {
        return sharedAs<T>();
    }

protected:
    // Runs this object's own listeners of the event's type with currentTarget set to this.
    void deliverHere(Event& event);

private:
    template <class F>
    static std::function<void(Event&)> wrap(F&& fn) {
        using Fn = std::decay_t<F>;
        using Arg = typename detail::ListenerArg<Fn>::type;
        if constexpr (std::is_same_v<Arg, Event>) {
            return std::function<void(Event&)>(std::forward<F>(fn));
        } else {
            static_assert(std::is_base_of_v<Event, Arg>, "a listener takes an Event or a subclass");
            return [f = Fn(std::forward<F>(fn))](Event& e) mutable {
                if (auto* typed = dynamic_cast<Arg*>(&e)) f(*typed);
            };
        }
    }

    ListenerId addListenerRecord(const std::string& type, std::function<void(Event&)> fn,
                                 std::weak_ptr<const void> owner, bool weak);
    void compact();

    // Deliveries in progress on this object, innermost first, so that an object destroyed
    // by one of its own listeners (one not held by a shared pointer) is never touched again.
    struct DispatchFrame {
        bool destroyed = false;
        DispatchFrame* outer = nullptr;
    };

    std::vector<std::shared_ptr<ListenerRecord>> listeners_;
    DispatchFrame* frames_ = nullptr;
    int dispatchDepth_ = 0;
    bool needsCompact_ = false;
};

// Frame-event listeners added while no runtime existed; the next Runtime takes them over.
std::vector<std::shared_ptr<ListenerRecord>>& pendingFrameListeners();

// Shared and weak pointers to an object from its raw pointer (for `this` in game classes).
template <class T>
std::shared_ptr<T> sharedFrom(T* object) {
    if (!object) return {};
    return std::static_pointer_cast<T>(std::shared_ptr<EventDispatcher>(object->weak_from_this().lock()));
}
template <class T>
std::weak_ptr<T> weakFrom(T* object) {
    return sharedFrom(object);
}

}  // namespace rt
