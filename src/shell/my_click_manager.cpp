/*
 * Turns mouse events on display objects into taps, presses, drags and roll events, and gives
 * pressed objects a darker tint or a second frame. The manager keeps one MyClick per object;
 * registering finds or creates it, fills a handler slot and hooks just the events that slot needs.
 * A press sets down_flg, which release, roll-out and the per-frame drag poll then consult.
 * Handlers are queued for a later call, except the drag handler, which runs inside the poll.
 * Wrappers do not own their objects, so lookups first sweep out those whose object has gone.
 */
#include "shell/my_click_manager.h"

#include <algorithm>

#include "rt/movie_clip.h"
#include "rt/number.h"
#include "rt/runtime.h"
#include "rt/stage.h"
#include "rt/timer.h"
#include "shell/if_scene.h"
#include "shell/main.h"
#include "util/my_util.h"

namespace {

// Never dispatched: the listener only carries the token that dies with the object. The
// object's own weak handle would not do: an object registered inside its constructor has
// none yet, and the token tells every object's end alike.
constexpr const char* kAliveType = "myClickManager.alive";

// Where the pointer is now, on the stage the object is shown on (the running one when it
// is off the stage).
rt::Point pointerNow(const rt::DisplayObject* obj) {
    const rt::Stage* stage = obj ? obj->stage() : nullptr;
    if (!stage) {
        rt::Runtime* runtime = rt::Runtime::currentOrNull();
        if (!runtime) return {};
        stage = &runtime->stage();
    }
    return {stage->pointerX(), stage->pointerY()};
}

// Without a root the app counts as running.
bool appSuspended() {
    Main* main = Main::getInstance();
    return main != nullptr && main->chudanFlg == 1;
}

}  // namespace

// ---- MyClick ----

MyClick::MyClick(rt::DisplayObject& obj) : obj_(&obj) {
    auto token = std::make_shared<char>(0);
    alive_ = token;
    // Once the constructor ends, only this listener owns the token. alive_ therefore expires when
    // the object frees its listeners, or when retire() removes this one.
    aliveId_ = obj.addEventListener(kAliveType, [token](rt::Event&) {});
    // The root and the scenes never darken under a finger.
    meido_change_ng = dynamic_cast<Main*>(&obj) != nullptr || dynamic_cast<IFScene*>(&obj) != nullptr;
}

MyClick::~MyClick() {
    retire();
}

// The bare pointer may dangle once the token is gone, so members reach the object through here and
// must cope with null.
rt::DisplayObject* MyClick::object() const {
    return alive_.expired() ? nullptr : obj_;
}

rt::ListenerId MyClick::hear(const char* type, void (MyClick::*reaction)(rt::MouseEvent&)) {
    rt::DisplayObject* obj = object();
    if (!obj) return 0;
    // Held weakly so the listener does not keep the wrapper alive; the lock then keeps it alive
    // for the length of one reaction. The handle is empty until a shared_ptr owns the wrapper, so
    // events cannot be hooked from the constructor.
    std::weak_ptr<MyClick> self = weak_from_this();
    return obj->addEventListener(
        type,
        [self, reaction](rt::MouseEvent& e) {
            if (auto c = self.lock()) ((*c).*reaction)(e);
        },
        std::weak_ptr<const void>(self));
}

void MyClick::unhear(rt::ListenerId& id) {
    if (id == 0) return;
    if (rt::DisplayObject* obj = object()) obj->removeEventListener(id);
    // Cleared even when the object is gone, since its listeners went with it.
    id = 0;
}

// The id test here and in the next three helpers lets several registrations share one listener per
// event; a second listener would run the same reaction twice.
void MyClick::hearPress() {
    if (pressId_ == 0) pressId_ = hear(rt::MouseEvent::MOUSE_DOWN, &MyClick::onPress);
}
void MyClick::hearRelease() {
    if (releaseId_ == 0) releaseId_ = hear(rt::MouseEvent::MOUSE_UP, &MyClick::onRelease);
}
void MyClick::hearRollOut() {
    if (rollOutId_ == 0) rollOutId_ = hear(rt::MouseEvent::ROLL_OUT, &MyClick::onRollOut);
}
void MyClick::hearRollOver() {
    if (rollOverId_ == 0) rollOverId_ = hear(rt::MouseEvent::ROLL_OVER, &MyClick::onRollOver);
}

void MyClick::startMoveTimer() {
    // A second press without a release between them must not add a second poll.
    if (moveListener_ != 0) return;
    rt::DisplayObject* obj = object();
    if (!obj) return;
    std::weak_ptr<MyClick> self = weak_from_this();
    moveListener_ = obj->addEventListener(
        rt::Event::ENTER_FRAME,
        [self](rt::Event&) {
            if (auto c = self.lock()) c->movePoll();
        },
        std::weak_ptr<const void>(self));
}

void MyClick::stopMoveTimer() {
    unhear(moveListener_);
}

void MyClick::meidoChange(double lightness) {
    rt::DisplayObject* obj = object();
    if (!obj || meido_change_ng || obj->alpha() == 0) return;
    rt::ColorTransform ct = MyUtil::meidoTint(lightness);
    // The new transform replaces the old one whole, so the current alpha is carried over: a button
    // at 0.5 stays at 0.5 while pressed.
    ct.alphaMultiplier = obj->alpha();
    obj->setColorTransform(ct);
}

void MyClick::showFrame(int frame) {
    // Switched on by addEventListener2; frame 1 is the resting look and frame 2 the pressed one.
    if (downFrameNextFlg != 1) return;
    rt::DisplayObject* obj = object();
    if (rt::MovieClip* clip = obj ? obj->asMovieClip() : nullptr) clip->gotoAndStop(frame);
}

// Emptying the slots also lets go of whatever the handlers captured. The token's listener stays,
// so object() still answers afterwards.
void MyClick::myRemoveEventListener() {
    downEventFlg = 0;
    downFrameNextFlg = 0;
    setFunc1 = setFunc2 = setFunc3 = setFunc4 = setFunc5 = nullptr;
    func1Flg = func2Flg = func3Flg = func4Flg = func5Flg = false;
    upFlg = false;
    stopMoveTimer();
    back_e.reset();
    unhear(pressId_);
    unhear(releaseId_);
    unhear(rollOutId_);
    unhear(rollOverId_);
}

void MyClick::retire() {
    myRemoveEventListener();
    // Must follow the other removals: unhear() reaches the object through the token, and dropping
    // that first would leave the mouse listeners hooked.
    unhear(aliveId_);
    registered_ = false;
}

void MyClick::defer(const Handler& handler, const rt::MouseEvent& e) {
    if (!handler) return;
    rt::DisplayObject* obj = object();
    if (!obj) return;
    // The handler was taken from its slot as the event arrived: the call runs even if the
    // wrapper is unhooked or dropped before the timer fires (a screen tearing itself down
    // in the same touch). Only an object that has been freed meanwhile drops it. The object
    // is being delivered an event, so it is owned and its weak handle is good here.
    std::weak_ptr<rt::EventDispatcher> target = obj->weak_from_this();
    // The lambda owns copies of the handler and the event, because the event reference is good
    // only during delivery. The lock holds the object until the handler has finished.
    rt::callLater(1, [target, handler, record = e]() mutable {
        auto keep = target.lock();
        if (!keep) return;
        handler(record);
    });
}

void MyClick::onPress(rt::MouseEvent& e) {
    // A press on a disabled object does not set down_flg, so enabling it before the release does
    // not produce a tap.
    if (!clickFlg) return;
    if (func3Flg) {
        startMoveTimer();
        // The drag poll hands this same press event to the drag handler, with its local position
        // brought up to date.
        back_e = e;
        rt::Point p = pointerNow(object());
        back_eX = rt::toInt32(p.x);
        back_eY = rt::toInt32(p.y);
    }
    down_flg = 1;
    meidoChange(meido);
    showFrame(2);
    if (downEventFlg == 1) defer(setFunc1, e);
}

void MyClick::onRelease(rt::MouseEvent& e) {
    if (upFlg) {
        // A release handler hears every release over the object, pressed or not.
        stopMoveTimer();
        if (down_flg == 1) {
            down_flg = 0;
            meidoChange(defMeido);
            showFrame(1);
        }
        if (clickFlg && func2Flg) defer(setFunc2, e);
        return;
    }
    // Done before the down_flg test, because downCancel clears that flag but leaves the poll
    // hooked.
    if (func3Flg) stopMoveTimer();
    // A release whose press began elsewhere is no tap.
    if (down_flg == 0) return;
    down_flg = 0;
    meidoChange(defMeido);
    showFrame(1);
    if (!func2Flg) return;
    // Tested only after the look is restored, so an object disabled in mid-press returns to normal
    // but gives no tap.
    if (clickFlg) defer(setFunc2, e);
}

// The roll-out handler runs only when a press leaves the object, and only if a tap or press
// handler is hooked too.
void MyClick::onRollOut(rt::MouseEvent& e) {
    if (func3Flg) stopMoveTimer();
    if (down_flg == 0) return;
    // The press has left its object: coming back and releasing there is no tap.
    down_flg = 0;
    if (!func1Flg && !func2Flg) return;
    meidoChange(defMeido);
    showFrame(1);
    if (func4Flg) defer(setFunc4, e);
}

void MyClick::onRollOver(rt::MouseEvent& e) {
    if (func5Flg) defer(setFunc5, e);
}

void MyClick::movePoll() {
    if (appSuspended()) return;
    if (down_flg == 0 || !func3Flg || !back_e) return;
    rt::DisplayObject* obj = object();
    if (!obj) return;
    // The kept press point has no fraction, so a finger resting at a fractional position
    // counts as moved.
    rt::Point p = pointerNow(obj);
    // Measured against the press point, not the previous poll: a finger held still elsewhere keeps
    // calling the handler each frame. A press at 100.6 is kept as 100, so resting at 100.6 counts
    // as moved.
    if (p.x == back_eX && p.y == back_eY) return;
    // The position is given in the space of the object first pressed, or in stage units when that
    // object is gone.
    if (rt::DisplayObject* target = back_e->targetObject()) {
        rt::Point local = target->globalToLocal(p);
        back_e->setLocal(local.x, local.y);
    } else {
        back_e->setLocal(p.x, p.y);
    }
    // The handler runs right here and may unhook or free what it was called for. The wrapper and
    // object are pinned, and the handler and event copied, because clearing the slot would destroy
    // the function while it runs.
    auto keepWrapper = shared_from_this();
    auto keepObject = rt::sharedFrom(obj);
    Handler handler = setFunc3;
    rt::MouseEvent record = *back_e;
    handler(record);
}

// ---- MyClickManager ----

MyClickManager::MyClickManager(double commonDownMeido) : commonDownMeido(commonDownMeido) {}

MyClickManager::~MyClickManager() {
    // Unhooks even a wrapper that a running reaction still holds and that will outlive the list.
    for (auto& c : myClickArr) c->retire();
}

// Erases from the list, so neither this nor find(), which calls it, may be used while walking
// myClickArr.
void MyClickManager::prune() {
    std::erase_if(myClickArr, [](const std::shared_ptr<MyClick>& c) {
        if (c->object()) return false;
        c->retire();
        return true;
    });
}

MyClick* MyClickManager::find(const rt::DisplayObject& obj) {
    // Without this sweep, the wrapper of a freed object could answer for a new one at the same
    // address.
    prune();
    for (auto& c : myClickArr) {
        if (c->isFor(obj)) return c.get();
    }
    return nullptr;
}

MyClick& MyClickManager::findOrCreate(rt::DisplayObject& obj) {
    if (MyClick* c = find(obj)) return *c;
    myClickArr.push_back(std::make_shared<MyClick>(obj));
    // The reference survives growth of the list, which holds shared pointers, but not the
    // wrapper's removal.
    return *myClickArr.back();
}

MyClick* MyClickManager::findByTarget(const rt::Event& e) {
    rt::DisplayObject* target = e.targetObject();
    return target ? find(*target) : nullptr;
}

void MyClickManager::drop(MyClick* c) {
    auto it = std::find_if(myClickArr.begin(), myClickArr.end(),
                           [c](const std::shared_ptr<MyClick>& p) { return p.get() == c; });
    if (it == myClickArr.end()) return;
    // Keeps the wrapper alive past the erase, so it is already off the list when retire() runs.
    std::shared_ptr<MyClick> keep = *it;
    myClickArr.erase(it);
    keep->retire();
}

// The handler goes into slot 2 because a tap fires on release. The first tap or press handler
// wins: a later one is dropped unless the object is removed first, and only the pressed lightness
// is set again.
void MyClickManager::addEventListener(rt::DisplayObject& obj, Handler func1) {
    MyClick& c = findOrCreate(obj);
    if (!c.func1Flg && !c.func2Flg) {
        c.setFunc2 = std::move(func1);
        c.func2Flg = true;
        c.hearPress();
        c.hearRelease();
        c.hearRollOut();
    }
    c.meido = commonDownMeido;
}

// The release is hooked although it has no handler here: it clears down_flg and restores the look.
void MyClickManager::addEventListenerDown(rt::DisplayObject& obj, Handler func1) {
    MyClick& c = findOrCreate(obj);
    if (!c.func1Flg && !c.func2Flg) {
        c.setFunc1 = std::move(func1);
        c.func1Flg = true;
        c.downEventFlg = 1;
        c.hearPress();
        c.hearRelease();
        c.hearRollOut();
    }
    c.meido = commonDownMeido;
}

void MyClickManager::addEventListenerDownUp(rt::DisplayObject& obj, Handler func1, Handler func2) {
    MyClick& c = findOrCreate(obj);
    if (!c.func1Flg && !c.func2Flg) {
        c.setFunc1 = std::move(func1);
        c.func1Flg = true;
        c.downEventFlg = 1;
        c.setFunc2 = std::move(func2);
        c.func2Flg = true;
        c.hearPress();
        c.hearRelease();
        c.hearRollOut();
    }
    c.meido = commonDownMeido;
}

// Uses a slot apart from the tap and press ones, so one object can have a drag handler as well as
// a tap.
void MyClickManager::addEventListenerMove(rt::DisplayObject& obj, Handler func1) {
    MyClick& c = findOrCreate(obj);
    if (c.func3Flg) return;
    c.setFunc3 = std::move(func1);
    c.func3Flg = true;
    // A drag surface keeps its look while the finger moves on it.
    c.meido_change_ng = true;
    c.hearPress();
    c.hearRelease();
    c.hearRollOut();
}

void MyClickManager::addEventListenerOut(rt::DisplayObject& obj, Handler func1) {
    MyClick& c = findOrCreate(obj);
    if (c.func4Flg) return;
    c.setFunc4 = std::move(func1);
    c.func4Flg = true;
    c.hearRollOut();
}

void MyClickManager::addEventListenerOver(rt::DisplayObject& obj, Handler func1) {
    MyClick& c = findOrCreate(obj);
    if (c.func5Flg) return;
    c.setFunc5 = std::move(func1);
    c.func5Flg = true;
    c.hearRollOver();
}

// Sets upFlg, which switches onRelease to answering without a press. Only slot 2 is tested, so
// this can be added to an object hooked with addEventListenerDown.
void MyClickManager::addEventListenerUP(rt::DisplayObject& obj, Handler func1) {
    MyClick& c = findOrCreate(obj);
    if (c.func2Flg) return;
    c.setFunc2 = std::move(func1);
    c.func2Flg = true;
    c.upFlg = true;
    c.hearRelease();
    c.hearRollOut();
}

void MyClickManager::addEventListener2(rt::DisplayObject& obj, Handler func1) {
    addEventListener(obj, std::move(func1));
    MyClick& c = findOrCreate(obj);
    c.downFrameNextFlg = 1;
    // Comes after the flag is set, because showFrame does nothing without it.
    c.showFrame(1);
}

// May come before any handler is registered, as it makes the wrapper itself; hitCheck then answers
// true for the object.
void MyClickManager::setKey(rt::DisplayObject& obj, int32_t key) {
    findOrCreate(obj).key = key;
}

int32_t MyClickManager::getKey(const rt::Event& e) {
    MyClick* c = findByTarget(e);
    // An object without a wrapper also gives 0, so a key of 0 cannot be told from none.
    return c ? c->key : 0;
}

void MyClickManager::setKeySUB(rt::DisplayObject& obj, int32_t key) {
    findOrCreate(obj).key_sub = key;
}

int32_t MyClickManager::getKeySUB(const rt::Event& e) {
    MyClick* c = findByTarget(e);
    return c ? c->key_sub : 0;
}

// Has an effect only after registration: an object without a wrapper is ignored, and registering a
// tap or press writes the common value over it.
void MyClickManager::setDownMeido(rt::DisplayObject& obj, double meido) {
    if (MyClick* c = find(obj)) c->meido = meido;
}

void MyClickManager::setDefaultMeido(rt::DisplayObject& obj, double meido) {
    if (MyClick* c = find(obj)) {
        c->defMeido = meido;
        // Shown at once, and also the lightness that a release, a roll-out or downCancel returns
        // to.
        c->meidoChange(meido);
    }
}

void MyClickManager::setClickFlg(rt::DisplayObject& obj, bool clickFlg) {
    if (MyClick* c = find(obj)) c->clickFlg = clickFlg;
}

std::optional<bool> MyClickManager::getClickFlg(const rt::DisplayObject& obj) {
    if (MyClick* c = find(obj)) return c->clickFlg;
    // Keeps an object that was never registered apart from one that is disabled.
    return std::nullopt;
}

// Ends a press without its tap, since the release that follows finds down_flg at 0. An object
// hooked with addEventListenerUP still gets its release handler. The result tells whether there
// was a press to cancel.
bool MyClickManager::downCancel(rt::DisplayObject& obj) {
    MyClick* c = find(obj);
    if (!c || c->down_flg == 0) return false;
    c->down_flg = 0;
    c->meidoChange(c->defMeido);
    c->showFrame(1);
    return true;
}

bool MyClickManager::is_down(const rt::DisplayObject& obj) {
    MyClick* c = find(obj);
    if (!c || c->down_flg == 0) return false;
    rt::Point p = pointerNow(&obj);
    return obj.hitTestPoint(p.x, p.y, true);
}

// Finds the first object, in order of registration, that is still marked as pressed although the
// pointer is no longer over its shape. The sweep comes first, so the loop needs no null test on
// the object.
std::shared_ptr<rt::DisplayObject> MyClickManager::searchUpErrorMC() {
    prune();
    for (auto& c : myClickArr) {
        if (c->down_flg == 0) continue;
        rt::DisplayObject* obj = c->object();
        rt::Point p = pointerNow(obj);
        if (!obj->hitTestPoint(p.x, p.y, true)) return rt::sharedFrom(obj);
    }
    return nullptr;
}

bool MyClickManager::hitCheck(const rt::DisplayObject& obj) {
    return find(obj) != nullptr;
}

void MyClickManager::removeEventListener(rt::DisplayObject& obj) {
    if (MyClick* c = find(obj)) drop(c);
}

void MyClickManager::removeEventListenerAll(rt::DisplayObject& target) {
    // Also sweeps the list through find(), so each wrapper walked below still has its object.
    removeEventListener(target);
    std::vector<MyClick*> below;
    for (auto& c : myClickArr) {
        for (rt::DisplayObject* p = c->object()->parent(); p; p = p->parent()) {
            if (p == &target) {
                below.push_back(c.get());
                break;
            }
        }
    }
    // Dropped in a second pass, because drop() erases from the list that the first pass walks.
    for (MyClick* c : below) drop(c);
}

void MyClickManager::moveTimerStopAll() {
    prune();
    for (auto& c : myClickArr) c->stopMoveTimer();
}
