/*
 * Scrolls a list by drag, glide and spring-back, and keeps an optional scroll bar in step with it.
 * Pointer listeners on the list, its scene, the stage and registered objects set the press state
 * and a speed, and a drag moves the container directly. Each play_loop pass then applies glide or
 * spring, hides children outside the mask and passes the position to the bar, while the bar's
 * thumb and buttons act on the list through OrderDepth. Both sides exchange a fraction: 1 is the
 * start of the list (container at MAX_Y), 0 its end (MIN_Y).
 */
#include "shell/my_scroll.h"

#include <algorithm>

#include "rt/number.h"
#include "rt/runtime.h"
#include "rt/stage.h"
#include "shell/if_scene.h"
#include "shell/main.h"
#include "shell/my_click_manager.h"
#include "util/tutility.h"
#include "util/utility.h"

namespace {

// Bounds of an object and everything in it, in its parent's coordinates.
rt::Rectangle boundsInParent(const rt::DisplayObject& obj) {
    if (const rt::DisplayObject* p = obj.parent()) return obj.getBounds(p);
    // Without a parent, the object's own matrix does the conversion a parent would otherwise
    // supply.
    return obj.matrix().transformRect(obj.getBounds(&obj));
}

// v held within lo..hi; when the range is reversed (a thumb taller than its track) the
// upper end wins, as the two clamps are applied in that order.
double clampTo(double v, double lo, double hi) {
    return std::min(std::max(v, lo), hi);
}

// A position along a range as a fraction of its length. A list too short to scroll (or a
// track no longer than its thumb) has no length; it then shows its start.
double fractionOf(double offset, double distance) {
    return distance == 0 ? 1.0 : offset / distance;
}

MyClickManager* clickManager() {
    Main* main = Main::getInstance();
    return main ? main->myClickManager.get() : nullptr;
}

// A view band edge counts only once a mask has set it to something other than 0.
bool bandEdgeSet(double v) {
    // An edge at exactly 0 reads as unset, but _visibleCheck needs just one set edge, so a mask
    // spanning 0 to 400 still works.
    return !std::isnan(v) && v != 0;
}

}  // namespace

// ---- DepthManager ----

DepthManager::DepthManager(MyScroll& monitor, const std::shared_ptr<rt::MovieClip>& depthBar,
                           const std::shared_ptr<rt::MovieClip>& _depthEventArea)
    : myBar(depthBar), depthEventArea(_depthEventArea), myMonitor(&monitor) {
    // The thumb's y is taken as its middle: a track from 100 to 500 with a thumb 40 high gives 120
    // to 480, DISTANCE 360. The thumb and track need a common parent, since these numbers are in
    // the track's parent space but are set as the thumb's y.
    const rt::Rectangle track = boundsInParent(*_depthEventArea);
    const double half = depthBar->height() / 2;
    MIN_Y = track.top() + half;
    MAX_Y = track.bottom() - half;
    DISTANCE = MAX_Y - MIN_Y;
    // Touches on the thumb go through to the track beneath.
    Tutility::toEnabled(*depthBar, false);
    if (MyClickManager* m = clickManager()) {
        std::weak_ptr<char> life = life_;
        // The weak token is tested before the captured this is touched, so a call that arrives
        // after the token has expired does nothing.
        m->addEventListenerMove(*_depthEventArea, [this, life](rt::MouseEvent& e) {
            if (life.lock()) _barMove(e);
        });
    }
}

DepthManager::~DepthManager() {
    _remove();
}

void DepthManager::addUpDownBtn(const std::shared_ptr<rt::MovieClip>& ue_btn,
                                const std::shared_ptr<rt::MovieClip>& shita_btn) {
    myUEbtn = ue_btn;
    mySHITAbtn = shita_btn;
    MyClickManager* m = clickManager();
    if (!m) return;
    std::weak_ptr<char> life = life_;
    m->addEventListener(*ue_btn, [this, life](rt::MouseEvent& e) {
        if (life.lock()) _scrollUp(e);
    });
    m->addEventListener(*shita_btn, [this, life](rt::MouseEvent& e) {
        if (life.lock()) _scrollDown(e);
    });
}

// The fraction runs against y: with a range of 120 to 480, 1 puts the thumb at 120 and 0.25 at
// 390. A list pulled beyond its start gives more than 1, and the clamp holds the thumb at 120.
void DepthManager::synchroDepth(double percents) {
    if (percents == memento) return;
    memento = percents;
    if (auto bar = myBar.lock()) bar->setY(clampTo(MAX_Y - DISTANCE * percents, MIN_Y, MAX_Y));
}

void DepthManager::_barMove(rt::MouseEvent& e) {
    auto bar = myBar.lock();
    if (!bar || !myMonitor) return;
    rt::Point p{e.stageX(), e.stageY()};
    rt::DisplayObject* target = e.targetObject();
    if (rt::DisplayObject* parent = target ? target->parent() : nullptr) p = parent->globalToLocal(p);
    bar->setY(clampTo(p.y, MIN_Y, MAX_Y));
    // The thumb at the top of its travel shows the start of the list.
    myMonitor->OrderDepth(fractionOf(MAX_Y - bar->y(), DISTANCE));
}

void DepthManager::_scrollUp(rt::MouseEvent&) {
    // Up means towards the start, so the fraction grows; twenty steps of 0.05 cover the whole
    // list.
    if (myMonitor) myMonitor->OrderDepth(clampTo(myMonitor->getNowPercent() + 0.05, 0, 1));
}

void DepthManager::_scrollDown(rt::MouseEvent&) {
    if (myMonitor) myMonitor->OrderDepth(clampTo(myMonitor->getNowPercent() - 0.05, 0, 1));
}

// Runs again from the destructor after an explicit call; by then the references are empty, so
// nothing is unregistered twice.
void DepthManager::_remove() {
    if (MyClickManager* m = clickManager()) {
        if (auto b = myUEbtn.lock()) m->removeEventListener(*b);
        if (auto b = mySHITAbtn.lock()) m->removeEventListener(*b);
        if (auto a = depthEventArea.lock()) m->removeEventListener(*a);
    }
    myUEbtn.reset();
    mySHITAbtn.reset();
    depthEventArea.reset();
    myBar.reset();
    myMonitor = nullptr;
}

// ---- MyScroll ----

MyScroll::MyScroll(const std::shared_ptr<rt::MovieClip>& target)
    : TargetContainer(target), tgHitArea(std::make_shared<DummySprite>()) {
    // The scene the list lives in: a finger lifted anywhere on it ends the drag.
    for (rt::DisplayObject* o = target.get(); o; o = o->parent()) {
        if (dynamic_cast<IFScene*>(o)) {
            scene = rt::weakFrom(o);
            break;
        }
    }
    std::weak_ptr<const void> life = life_;
    if (auto s = scene.lock()) {
        sceneHeard_.obj = s;
        sceneHeard_.ids.push_back(s->addEventListener(
            rt::MouseEvent::MOUSE_UP, [this](rt::MouseEvent& e) { _noTouch(&e); }, life));
        sceneHeard_.ids.push_back(s->addEventListener(
            rt::MouseEvent::ROLL_OUT, [this](rt::MouseEvent& e) { _noTouch(&e); }, life));
    }
    containerHeard_ = hearDragSource(*target);
    // The pointer leaving the stage altogether: the stage's own roll-out (the stage is on
    // every pointer chain, so it rolls out only when the pointer leaves it).
    if (rt::Runtime* runtime = rt::Runtime::currentOrNull()) {
        rt::Stage& stage = runtime->stage();
        stageHeard_.obj = runtime->stagePtr();
        stageHeard_.ids.push_back(stage.addEventListener(
            rt::MouseEvent::ROLL_OUT, [this](rt::MouseEvent& e) { _mouseLeave(e); }, life));
    }
    checkMySize();
}

MyScroll::~MyScroll() {
    _remove();
}

// The returned record holds the listener ids; the caller has to keep it, because unhear needs it
// to detach them.
MyScroll::Heard MyScroll::hearDragSource(rt::DisplayObject& obj) {
    std::weak_ptr<const void> life = life_;
    Heard h;
    h.obj = rt::weakFrom(&obj);
    h.ids.push_back(obj.addEventListener(
        rt::MouseEvent::MOUSE_MOVE, [this](rt::MouseEvent& e) { _move(e); }, life));
    h.ids.push_back(obj.addEventListener(
        rt::MouseEvent::MOUSE_DOWN, [this](rt::MouseEvent& e) { _tapDown(&e); }, life));
    h.ids.push_back(obj.addEventListener(
        rt::MouseEvent::MOUSE_UP, [this](rt::MouseEvent& e) { _noTouch(&e); }, life));
    h.ids.push_back(obj.addEventListener(
        rt::MouseEvent::ROLL_OUT, [this](rt::MouseEvent& e) { _noTouch(&e); }, life));
    return h;
}

void MyScroll::unhear(Heard& heard) {
    if (auto o = heard.obj.lock()) {
        for (rt::ListenerId id : heard.ids) o->removeEventListener(id);
    }
    heard.ids.clear();
    heard.obj.reset();
}

void MyScroll::checkMySize() {
    auto container = TargetContainer.lock();
    if (!container) return;
    if (tgHitArea) {
        // The earlier area goes before the content is measured, so that it does not count towards
        // the new size.
        tgHitArea->_remove();
        const rt::Rectangle own = container->getBounds(container.get());
        isMinimum = own.height < MIN_HIT_SIZE;
        const double height = isMinimum ? MIN_HIT_SIZE : own.height;
        tgHitArea->_start(*container, own.x, own.y, own.width, height, 0);
        tgHitArea->setVisible(false);
    }
    const rt::Rectangle b = boundsInParent(*container);
    const double y0 = container->y();
    const double above = Utility::_abs2pt(b.top(), y0);
    const double below = Utility::_abs2pt(b.bottom(), y0);
    MIN_Y = y0 - below;
    MAX_Y = y0 + above;
    if (const auto& mask = container->mask()) {
        const rt::Rectangle view = boundsInParent(*mask);
        VIEW_AREA_MIN_Y = view.top();
        VIEW_AREA_MAX_Y = view.bottom();
        // MIN_Y puts the content's bottom on the view's bottom, MAX_Y its top on the view's top.
        // With a view of 100 to 500, above 0 and below 800, the container travels from -300 to
        // 100, DISTANCE 400.
        MIN_Y = view.bottom() - below;
        MAX_Y = view.top() + above;
    }
    // Content shorter than its view does not scroll.
    if (MAX_Y < MIN_Y) MIN_Y = MAX_Y = y0;
    DISTANCE = MAX_Y - MIN_Y;
}

double MyScroll::getNowPercent() const {
    auto container = TargetContainer.lock();
    if (!container) return 1;
    return clampTo(fractionOf(container->y() - MIN_Y, DISTANCE), 0, 1);
}

// Percents is not clamped here; DepthManager keeps its own requests within 0 to 1.
void MyScroll::OrderDepth(double percents) {
    if (auto container = TargetContainer.lock()) container->setY(MIN_Y + DISTANCE * percents);
}

void MyScroll::toUseDepthMeter(const std::shared_ptr<rt::MovieClip>& _sign,
                               const std::shared_ptr<rt::MovieClip>& depthEventArea,
                               const std::shared_ptr<rt::MovieClip>& depthUe,
                               const std::shared_ptr<rt::MovieClip>& depthShita) {
    // The old bar must go first. Its destructor unregisters its track and buttons, which would
    // strip the new bar's handlers if both use the same objects.
    depthManager.reset();
    depthManager = std::make_unique<DepthManager>(*this, _sign, depthEventArea);
    if (depthUe && depthShita) depthManager->addUpDownBtn(depthUe, depthShita);
}

void MyScroll::toEjectDepthMeter() {
    if (depthManager) depthManager->_remove();
    depthManager.reset();
}

void MyScroll::addRegistHandler(const std::shared_ptr<rt::MovieClip>& obj) {
    if (!obj) return;
    for (const Heard& h : handlers_) {
        // A second set of listeners on one object would handle each of its events twice.
        if (h.obj.lock() == obj) return;
    }
    handlers_.push_back(hearDragSource(*obj));
}

bool MyScroll::isMoving() const {
    return std::fabs(loopMovementY) > 5 || std::fabs(movementY) > 5;
}

void MyScroll::_tapDown(rt::MouseEvent* e) {
    // States are 0 up, 1 pressed and 3 dragging. A press heard again through another source keeps
    // the first starting point.
    if (mouseDownFlg == 1) return;
    zeroFlg = 0;
    movementY = 0;
    // Clearing the speed makes a press stop a running glide or spring.
    loopMovementY = 0;
    click_Y = def_click_Y = e ? e->stageY() : 0;
    mouseDownFlg = 1;
}

void MyScroll::_move(rt::MouseEvent& e) {
    auto container = TargetContainer.lock();
    if (!container) return;
    const double pointerY = e.stageY();
    if (mouseDownFlg == 1) {
        // A touch that wanders less than 11 units up or down is still a tap, not a drag.
        const int32_t d = rt::toInt32(def_click_Y - pointerY);
        // The difference is cut to whole units, so 10.9 still counts as a tap and 11 starts the
        // drag.
        if (!(d > 10 || d < -10)) return;
        mouseDownFlg = 3;
    }
    if (mouseDownFlg != 3) return;
    // The first step includes the distance held back by the threshold: pressed at 300 and next
    // heard at 285, the list moves up 15 at once.
    const double step = click_Y - pointerY;
    container->setY(container->y() - step);
    click_Y = def_click_Y = pointerY;
    movementY = step;
    if (zeroFlg == 0) loopMovementY = -step;
}

void MyScroll::_noTouch(rt::MouseEvent*) {
    // The speed is left in place, which is what lets play_loop carry on with a glide.
    mouseDownFlg = 0;
}

void MyScroll::_mouseLeave(rt::MouseEvent&) {
    mouseDownFlg = 0;
}

void MyScroll::play_loop() {
    if (!startFlg) return;
    auto container = TargetContainer.lock();
    if (!container) return;
    double y = container->y();
    // A list left beyond an end springs back; the spring replaces any glide.
    if (mouseDownFlg == 0 && zeroFlg == 0) {
        if (y < MIN_Y) {
            // An eighth of the gap, decaying by 0.92 a pass, adds up to about 1.44 gaps, enough to
            // reach the end. From 80 units out, a spring left to run starts at 10 and arrives on
            // the 15th pass.
            loopMovementY = (MIN_Y - y) / 8;
            zeroFlg = 1;
        } else if (y > MAX_Y) {
            loopMovementY = (MAX_Y - y) / 8;
            zeroFlg = 2;
        }
    }
    if (loopMovementY != 0 && mouseDownFlg == 0) {
        // A glide starting at 20 covers about 228 units in 55 passes before it falls under 0.2 and
        // stops.
        loopMovementY *= 0.92;
        // When the last drag step was under one unit, the spring is released at once and worked
        // out afresh each pass: a gap of 80 shrinks to 70.8, then to about 62.7.
        if (rt::toInt32(movementY) == 0) {
            movementY = 0;
            zeroFlg = 0;
        }
        if (loopMovementY > -0.2 && loopMovementY < 0.2) {
            loopMovementY = 0;
            zeroFlg = 0;
        }
        y += loopMovementY;
        // Only a spring is stopped at the end it heads for; a plain glide may run past an end, and
        // the next pass turns it back.
        if (zeroFlg == 2 && y <= MAX_Y) {
            y = MAX_Y;
            loopMovementY = 0;
            zeroFlg = 0;
        } else if (zeroFlg == 1 && y >= MIN_Y) {
            y = MIN_Y;
            loopMovementY = 0;
            zeroFlg = 0;
        }
        container->setY(y);
    }
    // Both calls run even without a glide, because drags and OrderDepth move only the container
    // and rely on this pass to update the children and thumb.
    _visibleCheck();
    if (depthManager) depthManager->synchroDepth(fractionOf(container->y() - MIN_Y, DISTANCE));
}

void MyScroll::_visibleCheck() {
    auto container = TargetContainer.lock();
    if (!container) return;
    const double y = container->y();
    if (y == TargetMementoY) return;
    if (!bandEdgeSet(VIEW_AREA_MIN_Y) && !bandEdgeSet(VIEW_AREA_MAX_Y)) return;
    TargetMementoY = y;
    // The one child left out of the count is the hit area. The cached list is rebuilt when the
    // count differs.
    if (static_cast<int>(containsObject.size()) != container->numChildren() - 1) {
        containsObject.clear();
        for (const auto& child : container->children()) {
            if (!dynamic_cast<DummySprite*>(child.get())) containsObject.push_back(child);
        }
    }
    for (const auto& weak : containsObject) {
        auto child = weak.lock();
        if (!child || !child->asMovieClip()) continue;
        const double top = child->y() + y;
        const double h = child->height();
        // With a band of 100 to 500 and a child 60 high, a top of 30 is hidden, as its bottom is
        // at 90. Below the band one extra height is allowed: 550 stays visible, 561 does not.
        if (top + h < VIEW_AREA_MIN_Y) {
            child->setVisible(false);
        } else if (top - h > VIEW_AREA_MAX_Y) {
            child->setVisible(false);
        } else {
            child->setVisible(true);
        }
    }
}

void MyScroll::_remove() {
    if (tgHitArea) {
        tgHitArea->_remove();
        tgHitArea.reset();
    }
    // The pair resets the press state through the usual path, but _tapDown returns early during a
    // press, so the positions and speeds are cleared explicitly as well.
    _tapDown();
    _noTouch();
    click_Y = def_click_Y = 0;
    loopMovementY = 0;
    movementY = 0;
    TargetMementoY = 0;
    DISTANCE = 0;
    MAX_Y = 0;
    MIN_Y = 0;
    if (depthManager) depthManager->_remove();
    depthManager.reset();
    containsObject.clear();
    unhear(containerHeard_);
    unhear(stageHeard_);
    unhear(sceneHeard_);
    for (Heard& h : handlers_) unhear(h);
    handlers_.clear();
    scene.reset();
    // With the container reference empty, later calls to the moving and measuring methods return
    // without effect.
    TargetContainer.reset();
}
