#include "rt/runtime.h"

#include <algorithm>
#include <stdexcept>

#include "rt/clock.h"
#include "rt/movie_clip.h"
#include "rt/random.h"

namespace rt {

namespace {
// Runtimes alive, the current one last (tests make one per test; the app makes one).
std::vector<Runtime*>& runtimeStack() {
    static std::vector<Runtime*> stack;
    return stack;
}

struct Flag {
    bool& f;
    explicit Flag(bool& flag) : f(flag) { f = true; }
    ~Flag() { f = false; }
};
}  // namespace

Runtime::Runtime(Services services) : services_(std::move(services)) {
    if (!services_.clock) services_.clock = std::make_shared<RealClock>();
    if (!services_.random) services_.random = std::make_shared<SeededRandom>();
    timers_ = std::make_shared<TimerQueue>();
    application_ = std::make_shared<EventDispatcher>();
    runtimeStack().push_back(this);
    stage_ = std::make_shared<Stage>(this);
    tickTime_ = services_.clock->nowMs();
    // Objects made before the runtime may already listen to the frame event.
    for (auto& rec : pendingFrameListeners()) {
        if (rec->live() && rec->dispatcher) frameListeners_.push_back(rec);
    }
    pendingFrameListeners().clear();
}

Runtime::~Runtime() {
    // Tear the display down while this runtime is still current (destructors of the game's
    // objects may ask for it); no removal events at this point.
    stage_->runtime_ = nullptr;
    stage_.reset();
    frameListeners_.clear();
    timers_->clear();
    auto& st = runtimeStack();
    st.erase(std::remove(st.begin(), st.end(), this), st.end());
}

Runtime& Runtime::current() {
    Runtime* rt = currentOrNull();
    if (!rt) throw std::logic_error("no rt::Runtime exists");
    return *rt;
}

Runtime* Runtime::currentOrNull() {
    auto& st = runtimeStack();
    return st.empty() ? nullptr : st.back();
}

void Runtime::makeCurrent() {
    auto& st = runtimeStack();
    st.erase(std::remove(st.begin(), st.end(), this), st.end());
    st.push_back(this);
}

double Runtime::now() const {
    return deliveringInput_ ? inputTimeBase_ : services_.clock->nowMs();
}

void Runtime::addPollable(std::weak_ptr<Pollable> pollable) {
    pollables_.push_back(std::move(pollable));
}

void Runtime::registerFrameListener(const std::shared_ptr<ListenerRecord>& record) {
    frameListeners_.push_back(record);
}

// ---- input ----

void Runtime::queueInput(QueuedInput in) {
    in.arrivalMs = services_.clock->nowMs();
    input_.push_back(std::move(in));
}

void Runtime::pointerDown(double x, double y) {
    queueInput({QueuedInput::Kind::down, x, y, 0, {}});
}
void Runtime::pointerMove(double x, double y) {
    queueInput({QueuedInput::Kind::move, x, y, 0, {}});
}
void Runtime::pointerUp(double x, double y) {
    queueInput({QueuedInput::Kind::up, x, y, 0, {}});
}
void Runtime::pointerLeave() {
    queueInput({QueuedInput::Kind::leave, 0, 0, 0, {}});
}
void Runtime::postApplicationEvent(const std::string& type) {
    queueInput({QueuedInput::Kind::application, 0, 0, 0, type});
}

namespace {

enum class HitKind { none, content, target };
struct Hit {
    HitKind kind = HitKind::none;
    InteractiveObject* target = nullptr;
};

// Visible shape of an object and its descendants (masks honoured), for a container that
// takes its children's touches itself.
bool visibleShapeHit(const DisplayObject& o, const Point& parentPoint, const Point& stagePoint) {
    if (!o.visible() || o.maskedObject() || o.hitAreaOwner()) return false;
    bool ok = true;
    Point local = o.matrix().inverted(&ok).transformPoint(parentPoint);
    if (!ok) return false;
    if (o.mask() && !o.mask()->hitTestPoint(stagePoint.x, stagePoint.y, true)) return false;
    if (o.hitTestLocalContent(local.x, local.y, true)) return true;
    if (const auto* c = o.asContainer()) {
        const auto& kids = c->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if (visibleShapeHit(**it, local, stagePoint)) return true;
        }
    }
    return false;
}

// The pointer search, topmost first. An object that takes no input (mouseEnabled false)
// is transparent to it: the search goes on beneath. Shapes and bitmaps are hit as the
// content of the nearest container that takes input.
Hit findHit(DisplayObject& o, const Point& parentPoint, const Point& stagePoint) {
    if (!o.visible() || o.maskedObject() || o.hitAreaOwner()) return {};
    bool ok = true;
    Point local = o.matrix().inverted(&ok).transformPoint(parentPoint);
    if (!ok) return {};
    if (o.mask() && !o.mask()->hitTestPoint(stagePoint.x, stagePoint.y, true)) return {};
    InteractiveObject* io = o.asInteractive();
    if (!io) return o.hitTestLocalContent(local.x, local.y, true) ? Hit{HitKind::content, nullptr} : Hit{};
    if (io->hitArea()) {
        // The hit area alone says where this object is touched, hidden or not.
        if (io->mouseEnabled() && io->hitArea()->hitTestPoint(stagePoint.x, stagePoint.y, true))
            return {HitKind::target, io};
        return {};
    }
    DisplayObjectContainer* c = o.asContainer();
    if (c && !c->mouseChildren()) {
        if (io->mouseEnabled() && visibleShapeHit(o, parentPoint, stagePoint)) return {HitKind::target, io};
        return {};
    }
    if (c) {
        const auto& kids = c->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            Hit h = findHit(**it, local, stagePoint);
            if (h.kind == HitKind::target) return h;
            if (h.kind == HitKind::content && io->mouseEnabled()) return {HitKind::target, io};
        }
    }
    if (io->mouseEnabled() && o.hitTestLocalContent(local.x, local.y, true)) return {HitKind::target, io};
    return {};
}

}  // namespace

InteractiveObject* findPointerTarget(Stage& stage, double x, double y) {
    Point p{x, y};
    const auto& kids = stage.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Hit h = findHit(**it, p, p);
        if (h.kind == HitKind::target) return h.target;
    }
    return &stage;
}

namespace {
std::shared_ptr<DisplayObject> keepAlive(DisplayObject* o) {
    if (!o) return nullptr;
    return std::static_pointer_cast<DisplayObject>(o->weak_from_this().lock());
}

void fillPositions(MouseEvent& e, const DisplayObject& target, double x, double y) {
    Point l = target.globalToLocal({x, y});
    e.setPositions(x, y, l.x, l.y);
}
}  // namespace

void Runtime::updateRollTargets(DisplayObject* target, double x, double y) {
    // Over the same objects as before (as every frame the pointer rests): none is left or
    // entered.
    std::size_t depth = 0;
    bool same = true;
    for (DisplayObject* o = target; o && same; o = o->parent(), ++depth)
        same = depth < rollChain_.size() && rollChain_[depth].lock().get() == o;
    if (same && depth == rollChain_.size()) return;

    std::vector<DisplayObject*> chain;
    for (DisplayObject* o = target; o; o = o->parent()) chain.push_back(o);
    std::vector<std::shared_ptr<DisplayObject>> old;
    for (auto& w : rollChain_) {
        if (auto sp = std::static_pointer_cast<DisplayObject>(w.lock())) old.push_back(std::move(sp));
    }
    auto inNew = [&](DisplayObject* o) { return std::find(chain.begin(), chain.end(), o) != chain.end(); };
    auto inOld = [&](DisplayObject* o) {
        return std::any_of(old.begin(), old.end(), [o](const auto& sp) { return sp.get() == o; });
    };
    std::vector<std::shared_ptr<DisplayObject>> keep;
    for (DisplayObject* o : chain) keep.push_back(keepAlive(o));
    DisplayObject* oldInner = old.empty() ? nullptr : old.front().get();

    // Leaving an object together with its children: a roll-out on each object left,
    // innermost first. Moving from a child into its parent leaves only the child.
    for (auto& o : old) {
        if (inNew(o.get()) || !o->hasEventListener(MouseEvent::ROLL_OUT)) continue;
        MouseEvent e(MouseEvent::ROLL_OUT, false);
        fillPositions(e, *o, x, y);
        e.setButtonDown(buttonDown_);
        e.setRelatedObject(target);
        o->dispatchEvent(e);
    }
    // Entering: a roll-over on each object entered, outermost first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        DisplayObject* o = *it;
        if (inOld(o) || !o->hasEventListener(MouseEvent::ROLL_OVER)) continue;
        MouseEvent e(MouseEvent::ROLL_OVER, false);
        fillPositions(e, *o, x, y);
        e.setButtonDown(buttonDown_);
        e.setRelatedObject(oldInner);
        o->dispatchEvent(e);
    }
    rollChain_.clear();
    for (DisplayObject* o : chain) rollChain_.push_back(o->weak_from_this());
}

void Runtime::deliverPointer(const QueuedInput& in) {
    using K = QueuedInput::Kind;
    if (in.kind == K::leave) {
        stage_->setPointer(stage_->pointerX(), stage_->pointerY(), false);
        updateRollTargets(nullptr, stage_->pointerX(), stage_->pointerY());
        return;
    }
    stage_->setPointer(in.x, in.y, true);
    std::shared_ptr<DisplayObject> target = keepAlive(findPointerTarget(*stage_, in.x, in.y));
    DisplayObject* t = target ? target.get() : stage_.get();
    updateRollTargets(t, in.x, in.y);
    if (in.kind == K::down) buttonDown_ = true;
    if (in.kind == K::up) buttonDown_ = false;
    const char* type = in.kind == K::down ? MouseEvent::MOUSE_DOWN
                       : in.kind == K::up ? MouseEvent::MOUSE_UP
                                          : MouseEvent::MOUSE_MOVE;
    MouseEvent e(type, true);
    fillPositions(e, *t, in.x, in.y);
    e.setButtonDown(buttonDown_);
    t->dispatchEvent(e);
    if (in.kind == K::down) pressTarget_ = t->weak_from_this();
    if (in.kind == K::up) {
        // A click is a press and a release on the same object.
        auto pressed = pressTarget_.lock();
        pressTarget_.reset();
        if (pressed.get() == t) {
            MouseEvent click(MouseEvent::CLICK, true);
            fillPositions(click, *t, in.x, in.y);
            t->dispatchEvent(click);
        }
    }
}

void Runtime::deliverInput() {
    // Input that handlers queue meanwhile waits for the next tick.
    std::deque<QueuedInput> batch;
    batch.swap(input_);
    Flag delivering(deliveringInput_);
    for (const QueuedInput& in : batch) {
        // Input counts as having arrived no later than a millisecond before the tick, so the
        // tap manager's 1 ms deferrals run in this tick's timer step.
        inputTimeBase_ = std::min(in.arrivalMs, tickTime_ - 1);
        if (in.kind == QueuedInput::Kind::application) {
            Event e(in.type);
            application_->dispatchEvent(e);
        } else {
            deliverPointer(in);
        }
    }
    // The display may have moved under a pointer that stayed put.
    if (stage_->pointerPresent()) {
        inputTimeBase_ = tickTime_ - 1;
        double x = stage_->pointerX(), y = stage_->pointerY();
        std::shared_ptr<DisplayObject> target = keepAlive(findPointerTarget(*stage_, x, y));
        updateRollTargets(target ? target.get() : stage_.get(), x, y);
    }
}

// ---- the cycle ----

void Runtime::pollAll() {
    const std::size_t n = pollables_.size();
    bool expired = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (auto p = pollables_[i].lock()) {
            p->poll();
        } else {
            expired = true;
        }
    }
    if (expired) std::erase_if(pollables_, [](const std::weak_ptr<Pollable>& w) { return w.expired(); });
}

void Runtime::advanceTimelines() {
    // The clips to advance are fixed before the first one moves: what a frame script adds
    // waits for the next tick; what it removes is skipped.
    timelineOrder_.clear();
    stage_->appendTimelineClips(timelineOrder_);
    // The lists are kept from tick to tick (taken out while in use): a new one each tick
    // costs the allocator more than advancing most clips.
    std::vector<std::shared_ptr<DisplayObject>> clips = std::move(timelineClips_);
    std::vector<uint64_t> serials = std::move(timelineSerials_);
    clips.clear();
    serials.clear();
    clips.reserve(timelineOrder_.size());
    for (DisplayObject* o : timelineOrder_) {
        if (o->stageJoinTick() == tickCount_) continue;
        if (auto held = std::static_pointer_cast<DisplayObject>(o->weak_from_this().lock())) clips.push_back(std::move(held));
    }
    // A clip that a script earlier in this pass sent to a frame (a parent's frame script
    // starting its child from frame 3, say) shows that frame this tick: moving it on again
    // here would skip the very frame it was cued to.
    serials.reserve(clips.size());
    for (auto& o : clips) serials.push_back(o->asMovieClip()->arrivalSerial());
    for (std::size_t i = 0; i < clips.size(); ++i) {
        auto& o = clips[i];
        if (o->stage() != stage_.get() || o->stageJoinTick() == tickCount_) continue;
        MovieClip* clip = o->asMovieClip();
        if (clip->arrivalSerial() != serials[i]) continue;
        clip->advanceFrame();
    }
    clips.clear();  // holds none of them past the tick
    timelineClips_ = std::move(clips);
    timelineSerials_ = std::move(serials);
}

void Runtime::dispatchFrame() {
    const std::size_t n = frameListeners_.size();
    bool dead = false;
    Event e(Event::ENTER_FRAME);
    for (std::size_t i = 0; i < n; ++i) {
        std::shared_ptr<ListenerRecord> rec = frameListeners_[i];
        if (!rec->live() || !rec->dispatcher) {
            dead = true;
            continue;
        }
        std::shared_ptr<const void> owner;
        if (rec->weak && !(owner = rec->owner.lock())) {
            dead = true;
            continue;
        }
        std::shared_ptr<EventDispatcher> keep = rec->dispatcher->weak_from_this().lock();
        e.resetPropagation();
        e.setTarget(rec->dispatcher);
        e.setCurrentTarget(rec->dispatcher);
        rec->fn(e);
    }
    if (dead) {
        std::erase_if(frameListeners_,
                      [](const std::shared_ptr<ListenerRecord>& r) { return !r->live() || !r->dispatcher; });
    }
}

void Runtime::beginTick() {
    ++tickCount_;
    tickTime_ = services_.clock->nowMs();

    // 1. Input queued since the last tick, then platform events.
    deliverInput();

    // 2. Completions of outside work, then every timer due by now (also at frame rate 0).
    pollAll();
    timers_->runDue(tickTime_);
}

void Runtime::serviceEvents() {
    if (inTick_) throw std::logic_error("Runtime::serviceEvents called inside a tick");
    Flag ticking(inTick_);
    beginTick();
}

void Runtime::deliverApplicationEvent(const std::string& type) {
    postApplicationEvent(type);
    serviceEvents();
}

void Runtime::tick() {
    if (inTick_) throw std::logic_error("Runtime::tick called inside a tick");
    Flag ticking(inTick_);
    beginTick();

    if (!(stage_->frameRate() > 0)) return;  // suspended: no frames

    // 3. Timelines on the stage, in display order.
    advanceTimelines();

    // 4. The frame event, in subscription order.
    dispatchFrame();

    // 5. Render.
    if (renderHook_) renderHook_();
}

// ---- drivers ----

VirtualClock& Runtime::virtualClock() {
    auto* vc = dynamic_cast<VirtualClock*>(services_.clock.get());
    if (!vc) throw std::logic_error("Runtime::step and jump need a VirtualClock");
    return *vc;
}

double Runtime::frameIntervalMs() const {
    double fps = stage_->frameRate() > 0 ? stage_->frameRate() : stage_->lastActiveFrameRate();
    return 1000.0 / fps;
}

void Runtime::step(int n) {
    VirtualClock& vc = virtualClock();
    for (int i = 0; i < n; ++i) {
        vc.advance(frameIntervalMs());
        tick();
    }
}

void Runtime::jump(double ms) {
    virtualClock().jump(ms);
}

void Runtime::tickRealTime() {
    double now = services_.clock->nowMs();
    double interval = frameIntervalMs();
    // Keep the beat; after a stall (a slow frame, a debugger) start a fresh one.
    nextRealTick_ =
        (nextRealTick_ <= 0 || now - nextRealTick_ > interval) ? now + interval : nextRealTick_ + interval;
    tick();
}

double Runtime::msUntilNextTick() const {
    if (nextRealTick_ <= 0) return 0;
    return std::max(0.0, nextRealTick_ - services_.clock->nowMs());
}

}  // namespace rt
