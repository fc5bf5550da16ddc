#pragma once
// The runtime object: the stage, the services, the timers and the frame cycle.
//
// One tick, always in this order:
//   1. Deliver the input queued since the last tick (press, release, move, and the roll-
//      over/roll-out they cause; then platform events such as activate), each to its target
//      and then to each ancestor. Input is timed as having arrived no later than 1 ms
//      before the tick, so a 1 ms timer that a handler starts runs in step 2 of this tick.
//   2. Poll the registered Pollables (completions of loads, HTTP, sound), then run every
//      timer due by the tick's time, in due order. Steps 1 and 2 run even at frame rate 0.
//   3. Advance every playing timeline clip on the stage one frame, in display order (parent
//      before children, children in index order). Clips that joined the stage during this
//      tick start on the next one; clips that left it meanwhile are not advanced.
//   4. Dispatch the frame event to its listeners in the order they subscribed (on the stage
//      or not). Listeners added meanwhile start on the next tick.
//   5. Call the render hook, if the platform set one.
// Steps 3 to 5 run only while the stage's frame rate is above 0.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rt/clock.h"
#include "rt/events.h"
#include "rt/pollable.h"
#include "rt/services.h"
#include "rt/stage.h"
#include "rt/timer.h"

namespace rt {

class Random;
class VirtualClock;

class Runtime {
public:
    // Empty clock or random in the record are filled with a RealClock and a default-seeded
    // SeededRandom. The new runtime becomes the current one.
    explicit Runtime(Services services = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime being driven (the most recently constructed one still alive). current()
    // throws std::logic_error when there is none.
    static Runtime& current();
    static Runtime* currentOrNull();
    void makeCurrent();

    Stage& stage() { return *stage_; }
    const std::shared_ptr<Stage>& stagePtr() { return stage_; }
    Services& services() { return services_; }
    const Clock& clock() const { return *services_.clock; }
    Random& random() { return *services_.random; }

    // The time that timers and deferred calls count from: the clock, except while queued
    // input is being delivered (then its arrival time, see step 1).
    double now() const;

    // Polled once a tick in step 2 while alive, in the order added.
    void addPollable(std::weak_ptr<Pollable> pollable);

    TimerQueue& timers() { return *timers_; }
    const std::shared_ptr<TimerQueue>& timerQueue() { return timers_; }

    // The application object: "activate", "deactivate" and "exiting" are dispatched here.
    EventDispatcher& application() { return *application_; }

    // Input at stage points, queued and delivered in step 1 of the next tick.
    void pointerDown(double x, double y);
    void pointerMove(double x, double y);
    void pointerUp(double x, double y);
    // The pointer left the stage (window left, touch lifted away): roll-outs follow.
    void pointerLeave();
    // A platform event ("activate", "deactivate", "exiting") for the application object,
    // queued with the input.
    void postApplicationEvent(const std::string& type);
    std::size_t queuedInputCount() const { return input_.size(); }

    // The whole cycle once, at the clock's current time.
    void tick();
    // A tick without a frame, at the clock's current time: steps 1 and 2 only, as while
    // the app is suspended. The platform runs one right after posting "deactivate" or
    // "activate" so the game has heard it before anything else happens (time away in
    // particular must come after the suspension's stamps, not before).
    void serviceEvents();
    // postApplicationEvent, then serviceEvents.
    void deliverApplicationEvent(const std::string& type);
    uint64_t tickCount() const { return tickCount_; }
    bool inTick() const { return inTick_; }
    // The time of the tick in progress or of the last one.
    double tickTime() const { return tickTime_; }

    // Virtual driver (needs a VirtualClock, else std::logic_error): n ticks, the clock
    // moving exactly 1000/fps ms before each (at frame rate 0, by the last active rate).
    void step(int n = 1);
    // Moves the virtual clock without ticking (time spent away).
    void jump(double ms);
    // Milliseconds between ticks at the current frame rate (or the last active one).
    double frameIntervalMs() const;

    // Real-time driver: the platform calls tickRealTime() when its pacing says a tick is
    // due; msUntilNextTick() tells it how long to wait.
    void tickRealTime();
    double msUntilNextTick() const;

    // Step 5.
    void setRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }
    // Step 5 outside the cycle: a screen of the platform's own (the video panel) redraws
    // while the app's frames are stopped.
    void renderNow() {
        if (renderHook_) renderHook_();
    }

    // For the event system: a listener of the frame event was added somewhere.
    void registerFrameListener(const std::shared_ptr<ListenerRecord>& record);
    std::size_t frameListenerCount() const { return frameListeners_.size(); }

private:
    struct QueuedInput {
        enum class Kind { down, move, up, leave, application } kind;
        double x = 0, y = 0;
        double arrivalMs = 0;
        std::string type;
    };

    void queueInput(QueuedInput in);
    void deliverInput();
    void deliverPointer(const QueuedInput& in);
    void updateRollTargets(DisplayObject* target, double x, double y);
    void pollAll();
    void advanceTimelines();
    void dispatchFrame();
    // Steps 1 and 2 of a tick at the clock's current time.
    void beginTick();
    VirtualClock& virtualClock();

    Services services_;
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<TimerQueue> timers_;
    std::shared_ptr<EventDispatcher> application_;
    std::vector<std::weak_ptr<Pollable>> pollables_;
    std::vector<std::shared_ptr<ListenerRecord>> frameListeners_;
    std::deque<QueuedInput> input_;
    std::function<void()> renderHook_;
    std::vector<DisplayObject*> timelineOrder_;  // scratch
    std::vector<std::shared_ptr<DisplayObject>> timelineClips_;  // scratch, empty between ticks
    std::vector<uint64_t> timelineSerials_;                      // scratch

    // Pointer state between deliveries.
    std::vector<std::weak_ptr<EventDispatcher>> rollChain_;  // innermost first
    std::weak_ptr<EventDispatcher> pressTarget_;
    bool buttonDown_ = false;

    uint64_t tickCount_ = 0;
    bool inTick_ = false;
    double tickTime_ = 0;
    double nextRealTick_ = 0;
    bool deliveringInput_ = false;
    double inputTimeBase_ = 0;
};

// The innermost object under a stage point that takes pointer input, honouring visibility,
// masks, mouseEnabled, mouseChildren and hit areas; the stage itself when nothing else.
InteractiveObject* findPointerTarget(Stage& stage, double x, double y);

}  // namespace rt
