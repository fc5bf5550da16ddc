#pragma once
// The contract every scene of the game keeps with the scene controller: the title screen,
// the game screen and, in test builds, the state viewer. The controller drives a scene
// only through these calls; the tap wrappers also recognise a scene by it (a scene never
// gets a press tint).
//
// Life of a scene: constructed under the closed curtain; _start once when the curtain
// opens (or _fukki when a parked scene becomes current again); any number of _chudan /
// _active pairs while it is current and started; _remove when a switch away is asked for
// (or _taiki when it is parked); last _delete, after which nothing is called on it again.
#include "rt/events.h"

class IFScene {
public:
    virtual ~IFScene() = default;

    // The switch to this scene has finished and the curtain opens.
    virtual void _start() = 0;
    // The scene's own per-frame handler. The scene subscribes and unsubscribes it to the
    // frame event itself; the controller never calls it.
    virtual void play_loop(rt::Event& event) = 0;
    // A switch away was asked for: stop the frame handler, taps, banners and clips.
    virtual void _remove() = 0;
    // The curtain has closed over the scene: release everything.
    virtual void _delete() = 0;
    // Parked under another scene, and back again.
    virtual void _taiki() = 0;
    virtual void _fukki() = 0;
    // The app is suspended / resumed while this scene is current and started.
    virtual void _chudan() = 0;
    virtual void _active() = 0;
};
