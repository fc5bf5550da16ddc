#pragma once
// The one per-frame handler of a scene (or popup): each scene adds and removes its own
// play_loop, and adding it while it runs keeps a single handler, so it runs once a frame.
#include <functional>

#include "rt/events.h"

class SceneLoop {
public:
    // Subscribes `fn` to the frame event on `on` unless a handler already runs.
    void add(rt::EventDispatcher& on, std::function<void(rt::Event&)> fn) {
        if (id_ != 0) return;
        id_ = on.addEventListener(rt::Event::ENTER_FRAME, std::move(fn));
    }
    void remove(rt::EventDispatcher& on) {
        if (id_ != 0) on.removeEventListener(id_);
        id_ = 0;
    }
    bool running() const { return id_ != 0; }

private:
    rt::ListenerId id_ = 0;
};
