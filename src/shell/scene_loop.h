#pragma once
// The one per-frame handler of a scene: each scene adds and removes its own play_loop, and
// adding it while it runs keeps a single handler, so it runs once a frame. The stops every
// scene makes alike (on a switch away, when parked) are here too, beside the handler they
// begin with.
#include "rt/display_object.h"
#include "rt/events.h"
#include "shell/if_scene.h"

class Main;

class SceneLoop {
public:
    // `scene` is the scene itself: its play_loop runs on its own frame event.
    template <class Scene>
    explicit SceneLoop(Scene& scene) : on_(scene), scene_(scene) {}

    // Subscribes play_loop unless it already runs.
    void add();
    void remove();
    // Off and on again, behind the frame listeners added meanwhile.
    void restart() {
        remove();
        add();
    }
    bool running() const { return id_ != 0; }

    // A switch away was asked for: the frame handler, the taps on the scene, the banners
    // and the scene's clips stop.
    void stopForSwitch(Main& main);
    // Parked under another scene: the frame handler, the banners and the music stop.
    void park(Main& main);

private:
    rt::DisplayObject& on_;
    IFScene& scene_;
    rt::ListenerId id_ = 0;
};
