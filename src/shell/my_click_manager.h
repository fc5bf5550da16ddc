#pragma once
// The tap manager: the one path by which the game hears touches on its buttons, pieces
// and screens. The root makes one (press tint -0.3) and keeps it in Main::myClickManager.
//
// Each display object that takes input gets one wrapper (MyClick) that listens to the
// object's press, release, roll-out and roll-over, knows whether a press that began on the
// object is still on, tints the object while it is pressed, polls the pointer every display
// frame while a press lasts, and calls the handlers registered for the object.
//
// Handlers never run inside the runtime's delivery of a touch: press, tap, release,
// roll-out and roll-over handlers run from a one-shot 1 ms timer that the touch starts (in
// the timer step of the same tick); the move handler runs from the frame poll. The screens'
// handlers only latch a code that their own loop reads on a later frame.
//
// Objects are referred to, never owned: a wrapper whose object has been freed is pruned,
// and a queued call whose object is gone, or whose wrapper has been removed meanwhile, is
// dropped. An object may be registered inside its own constructor (before a shared pointer
// holds it); a token held by a listener on the object tells when it is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "rt/display_object.h"
#include "rt/events.h"

class MyClickManager;

// One registered object's wrapper. Internal to the manager: callers name the manager and
// their display objects only.
class MyClick : public std::enable_shared_from_this<MyClick> {
public:
    using Handler = std::function<void(rt::MouseEvent&)>;

    explicit MyClick(rt::DisplayObject& obj);
    ~MyClick();
    MyClick(const MyClick&) = delete;
    MyClick& operator=(const MyClick&) = delete;

    int32_t down_flg = 0;      // a press that began on the object is on
    double meido = 0;          // the press tint
    double defMeido = 0;       // the idle tint, applied whenever a press ends
    bool clickFlg = true;      // false: presses are ignored, tap and release handlers not called
    int32_t downEventFlg = 0;  // the press handler is called on a press
    // Slots: 1 press, 2 tap (or release, see upFlg), 3 move, 4 roll-out, 5 roll-over.
    Handler setFunc1, setFunc2, setFunc3, setFunc4, setFunc5;
    bool func1Flg = false, func2Flg = false, func3Flg = false, func4Flg = false, func5Flg = false;
    // Slot 2 holds a release handler (addEventListenerUP), called on every release.
    bool upFlg = false;
    // Two-frame mode: a clip that stands at frame 1 when idle and at frame 2 while pressed.
    int32_t downFrameNextFlg = 0;
    int32_t key = 0;
    int32_t key_sub = 0;
    // No tint for this object: the root, a scene, or an object with a move handler.
    bool meido_change_ng = false;
    // The press in progress (kept only with a move handler) and its stage position, cut to
    // whole units.
    std::optional<rt::MouseEvent> back_e;
    int32_t back_eX = 0;
    int32_t back_eY = 0;

    // The wrapped object, or null once it is gone.
    rt::DisplayObject* object() const;
    bool isFor(const rt::DisplayObject& obj) const { return object() == &obj; }
    // Still in its manager's registry (queued calls of a removed wrapper are dropped).
    bool registered() const { return registered_; }

    void hearPress();
    void hearRelease();
    void hearRollOut();
    void hearRollOver();
    void startMoveTimer();
    void stopMoveTimer();
    bool moveTimerRunning() const { return moveListener_ != 0; }

    // The tint: below 0 darker by that fraction, above 0 paler toward white.
    void meidoChange(double lightness);
    // Frame 1 (idle) or 2 (pressed) in two-frame mode.
    void showFrame(int frame);
    // Empties every slot and lets go of every event of the object; keys, tints, the press
    // flag and the object's look stay as they are.
    void myRemoveEventListener();

private:
    friend class MyClickManager;

    void onPress(rt::MouseEvent& e);
    void onRelease(rt::MouseEvent& e);
    void onRollOut(rt::MouseEvent& e);
    void onRollOver(rt::MouseEvent& e);
    void movePoll();
    // Calls the handler 1 ms from now with a copy of the event record.
    void defer(const Handler& handler, const rt::MouseEvent& e);
    rt::ListenerId hear(const char* type, void (MyClick::*reaction)(rt::MouseEvent&));
    void unhear(rt::ListenerId& id);
    // Out of the registry for good: nothing of it runs again.
    void retire();

    rt::DisplayObject* obj_;
    // Expires with the object itself (a token held by a listener on it), whether or not a
    // shared pointer held it when it was registered.
    std::weak_ptr<const void> alive_;
    rt::ListenerId aliveId_ = 0;
    rt::ListenerId pressId_ = 0, releaseId_ = 0, rollOutId_ = 0, rollOverId_ = 0;
    rt::ListenerId moveListener_ = 0;
    bool registered_ = true;
};

class MyClickManager {
public:
    using Handler = MyClick::Handler;

    explicit MyClickManager(double commonDownMeido = 0);
    ~MyClickManager();
    MyClickManager(const MyClickManager&) = delete;
    MyClickManager& operator=(const MyClickManager&) = delete;

    // The press tint every tap, press or press-and-release registration gives its object.
    double commonDownMeido = 0;
    // The wrappers in the order they were made; at most one per object.
    std::vector<std::shared_ptr<MyClick>> myClickArr;

    // Registrations. Each finds or makes the object's wrapper, fills its slot and hears the
    // events the wrapper needs. A registration whose slot is taken changes no handler.
    // Tap (slot 2); refused when slot 1 or 2 is filled; press tint set even then.
    void addEventListener(rt::DisplayObject& obj, Handler func1);
    // Press (slot 1); refused when slot 1 or 2 is filled; press tint set even then.
    void addEventListenerDown(rt::DisplayObject& obj, Handler func1);
    // Press (slot 1) and tap (slot 2); refused when either is filled; press tint set even then.
    void addEventListenerDownUp(rt::DisplayObject& obj, Handler func1, Handler func2);
    // Move (slot 3), polled each frame while a press lasts; no tint for the object from now on.
    void addEventListenerMove(rt::DisplayObject& obj, Handler func1);
    // Roll-out after a press (slot 4).
    void addEventListenerOut(rt::DisplayObject& obj, Handler func1);
    // Roll-over (slot 5).
    void addEventListenerOver(rt::DisplayObject& obj, Handler func1);
    // Release (slot 2): called on every release over the object, pressed or not.
    void addEventListenerUP(rt::DisplayObject& obj, Handler func1);
    // As addEventListener, in two-frame mode; the clip goes to frame 1 at once.
    void addEventListener2(rt::DisplayObject& obj, Handler func1);

    // Keys callers attach to an object; getKey reads the key of the event's target (0 when
    // the target has no wrapper).
    void setKey(rt::DisplayObject& obj, int32_t key);
    int32_t getKey(const rt::Event& e);
    void setKeySUB(rt::DisplayObject& obj, int32_t key);
    int32_t getKeySUB(const rt::Event& e);

    // Tints and input switch of an object's wrapper; nothing when it has none.
    void setDownMeido(rt::DisplayObject& obj, double meido);
    void setDefaultMeido(rt::DisplayObject& obj, double meido);
    void setClickFlg(rt::DisplayObject& obj, bool clickFlg);
    std::optional<bool> getClickFlg(const rt::DisplayObject& obj);

    // Ends a press without a tap; false when none was on.
    bool downCancel(rt::DisplayObject& obj);
    // A press is on and the pointer lies on the object's shape.
    bool is_down(const rt::DisplayObject& obj);
    // The first pressed object the pointer has left, or null.
    std::shared_ptr<rt::DisplayObject> searchUpErrorMC();
    // Whether the object has a wrapper.
    bool hitCheck(const rt::DisplayObject& obj);

    void removeEventListener(rt::DisplayObject& obj);
    // The wrappers of `target` and of every registered object below it in the display tree
    // now. Objects already taken out from under it keep theirs.
    void removeEventListenerAll(rt::DisplayObject& target);
    // Stops every move poll (the app is suspended); presses, tints and handlers stay.
    void moveTimerStopAll();

private:
    // Lets go of wrappers whose objects are gone.
    void prune();
    MyClick* find(const rt::DisplayObject& obj);
    MyClick& findOrCreate(rt::DisplayObject& obj);
    MyClick* findByTarget(const rt::Event& e);
    void drop(MyClick* c);
};
