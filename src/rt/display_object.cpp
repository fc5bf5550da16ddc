/*
 * Keeps the display tree: containers own their children through shared pointers, while the links
 * back to parent, stage and masked object are raw and have to be cleared by hand. Position, scale
 * and rotation feed a cached matrix, and bounds, hit tests and coordinate conversions multiply
 * these matrices along the parent chain. Changes are stamped upwards by noteChange, and changes to
 * a child list also by noteStructureChange, which decides whether a kept list of clips still
 * holds. Adding and removing first settle the links and stage pointers of the whole subtree and
 * only then dispatch the stage events, because listeners may alter the tree again.
 */
#include "rt/display_object.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "rt/runtime.h"
#include "rt/stage.h"

namespace rt {

// ---- DisplayObject ----

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
    // The mask may outlive this object through another owner, so its raw back link must go. The
    // test matters because a later setMask on another object may have claimed the same mask.
    if (mask_ && mask_->maskOf_ == this) mask_->maskOf_ = nullptr;
}

void DisplayObject::noteChange() {
    // A second change in the same epoch stops at the first stamped object instead of climbing to
    // the root. This holds across moves between parents because attach and detachAt stamp the
    // container itself.
    const uint64_t epoch = changeEpoch_;
    changeStamp_ = epoch;
    // An ancestor already stamped in this epoch has its own ancestors stamped too.
    for (DisplayObject* o = this; o && o->treeChangeStamp_ != epoch; o = o->parent_)
        o->treeChangeStamp_ = epoch;
}

void DisplayObject::setX(double v) {
    // Written as a negated equality so that NaN, which equals nothing, counts as a change.
    if (!(v == x_)) noteChange();
    x_ = v;
    // Position touches only the translation, so a valid matrix is patched in place. This also
    // keeps any skew given through setMatrix; a stale matrix picks up x_ when it is rebuilt.
    if (!matrixDirty_) matrix_.tx = v;
}

void DisplayObject::setY(double v) {
    if (!(v == y_)) noteChange();
    y_ = v;
    if (!matrixDirty_) matrix_.ty = v;
}

void DisplayObject::setPosition(double x, double y) {
    setX(x);
    setY(y);
}

void DisplayObject::setScaleX(double v) {
    if (!(v == scaleX_)) noteChange();
    scaleX_ = v;
    matrixDirty_ = true;
}

void DisplayObject::setScaleY(double v) {
    if (!(v == scaleY_)) noteChange();
    scaleY_ = v;
    matrixDirty_ = true;
}

void DisplayObject::setScale(double v) {
    if (!(v == scaleX_ && v == scaleY_)) noteChange();
    scaleX_ = scaleY_ = v;
    matrixDirty_ = true;
}

void DisplayObject::setRotation(double degrees) {
    if (!std::isfinite(degrees)) degrees = 0;
    // Brings the angle into -180 to 180: 270 becomes -90, -190 becomes 170, and 540 becomes 180.
    double r = std::fmod(degrees, 360.0);
    if (r > 180) r -= 360;
    if (r < -180) r += 360;
    if (!(r == rotation_)) noteChange();
    rotation_ = r;
    matrixDirty_ = true;
}

void DisplayObject::setAlpha(double v) {
    if (!(v == colorTransform_.alphaMultiplier)) noteChange();
    // Alpha is stored inside the colour transform, so setColorTransform replaces it too.
    colorTransform_.alphaMultiplier = v;
}

void DisplayObject::setVisible(bool v) {
    if (v != visible_) noteChange();
    visible_ = v;
}

void DisplayObject::rebuildMatrix() const {
    matrix_ = Matrix::compose(x_, y_, scaleX_, scaleY_, rotation_);
    matrixDirty_ = false;
}

// Rebuilt on demand, so several scale and rotation changes in a row cost one compose. Though
// const, the call may write the cache.
const Matrix& DisplayObject::matrix() const {
    if (matrixDirty_) rebuildMatrix();
    return matrix_;
}

void DisplayObject::setMatrix(const Matrix& m) {
    noteChange();
    // The matrix is kept exactly as given, skew included, and the parts are only read back from
    // it. A later change of scale or rotation composes a new matrix from those parts, and the skew
    // is gone.
    matrix_ = m;
    matrixDirty_ = false;
    x_ = m.tx;
    y_ = m.ty;
    scaleX_ = std::sqrt(m.a * m.a + m.b * m.b);
    scaleY_ = std::sqrt(m.c * m.c + m.d * m.d);
    // A mirror is booked on the vertical scale. With a = -1 and d = 1 the parts read scaleX 1,
    // scaleY -1 and rotation 180, which describe the same picture as a horizontal flip.
    if (m.determinant() < 0) scaleY_ = -scaleY_;
    rotation_ = (m.a == 0 && m.b == 0) ? 0 : std::atan2(m.b, m.a) * 180.0 / std::numbers::pi;
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = matrix();
    // Each parent goes on the left, so the object's own matrix applies first and the topmost
    // ancestor's last.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->matrix() * m;
    return m;
}

void DisplayObject::setColorTransform(const ColorTransform& ct) {
    if (!(ct == colorTransform_)) noteChange();
    colorTransform_ = ct;
}

ColorTransform DisplayObject::concatenatedColorTransform() const {
    ColorTransform ct = colorTransform_;
    for (const DisplayObject* p = parent_; p; p = p->parent_) ct = p->colorTransform_.concatInner(ct);
    return ct;
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    // The old and the new mask are drawn, or no longer drawn, where they stand.
    noteChange();
    if (mask_) mask_->noteChange();
    // The old mask is released before the new one is claimed, so setting the same mask again
    // leaves its back link in place. hitTestHere uses that link to leave masks out of the shape.
    if (mask_ && mask_->maskOf_ == this) mask_->maskOf_ = nullptr;
    mask_ = std::move(mask);
    if (mask_) mask_->maskOf_ = this;
    if (mask_) mask_->noteChange();
}

DisplayObject* DisplayObject::root() {
    DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// Each piece of content is carried straight to the target space before boxes are joined; boxing a
// rotated child at every level would make the result grow. Hidden children and children serving as
// masks count too.
Rectangle DisplayObject::boundsThrough(const Matrix& toTarget) const {
    Rectangle r = toTarget.transformRect(localContentBounds());
    if (const auto* c = asContainer()) {
        for (const auto& child : c->children())
            r = r.unionWith(child->boundsThrough(toTarget * child->matrix()));
    }
    return r;
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    if (!targetSpace || targetSpace == this) return boundsThrough(Matrix{});
    // Goes up from this object and down into the target. For two unscaled siblings at x 130 and x
    // 100, this object's origin lands at 30.
    Matrix toTarget = targetSpace->concatenatedMatrix().inverted() * concatenatedMatrix();
    return boundsThrough(toTarget);
}

double DisplayObject::width() const {
    // Measured in the parent's space, so own scale and rotation are included but those of the
    // ancestors are not.
    return boundsThrough(matrix()).width;
}
double DisplayObject::height() const {
    return boundsThrough(matrix()).height;
}

// The drawn size follows the scale. Unrotated, the new scale is the value over the
// unscaled size. Rotated by t, the drawn width is |cos t| sx w + |sin t| sy h: solve it for
// the scale along the axis being set, or, where that has no positive answer (turned nearly
// a quarter), scale both axes alike.
void DisplayObject::setWidth(double v) {
    Rectangle local = boundsThrough(Matrix{});
    // Nothing with an extent means no scale could reach the asked size, so the object is left
    // alone.
    if (!(local.width > 0) && !(local.height > 0)) return;
    if (rotation_ == 0) {
        if (!(local.width > 0)) return;
        // A local width of 50 set to 100 gives scale 2. copysign keeps a mirrored object mirrored,
        // and a scale of 0 counts as positive.
        setScaleX(std::copysign(v / local.width, scaleX_ == 0 ? 1.0 : scaleX_));
        return;
    }
    double t = rotation_ * std::numbers::pi / 180.0;
    double cs = std::abs(std::cos(t)), sn = std::abs(std::sin(t));
    // What remains for the width once the height's share is taken off. Turned 30 degrees, with
    // local size 100 by 20 and scaleY 1, a value of 100 leaves 90, and 90 / 86.6 gives a scaleX of
    // about 1.04.
    double rest = v - sn * std::abs(scaleY_) * local.height;
    // The cosine of a quarter turn comes out near 6e-17 rather than 0, so the bound keeps the
    // division from blowing up.
    if (cs * local.width > 1e-9 && rest > 0) {
        setScaleX(std::copysign(rest / (cs * local.width), scaleX_ == 0 ? 1.0 : scaleX_));
        return;
    }
    double w = width();
    if (!(w > 0)) return;
    scaleX_ *= v / w;
    scaleY_ *= v / w;
    matrixDirty_ = true;
}

void DisplayObject::setHeight(double v) {
    Rectangle local = boundsThrough(Matrix{});
    if (!(local.width > 0) && !(local.height > 0)) return;
    if (rotation_ == 0) {
        if (!(local.height > 0)) return;
        setScaleY(std::copysign(v / local.height, scaleY_ == 0 ? 1.0 : scaleY_));
        return;
    }
    double t = rotation_ * std::numbers::pi / 180.0;
    double cs = std::abs(std::cos(t)), sn = std::abs(std::sin(t));
    // As in setWidth with the axes exchanged: here the width takes its share first. Turned 30
    // degrees, with local size 100 by 20 and scaleX 1, a value of 60 leaves 10 for the height, a
    // scaleY of about 0.58.
    double rest = v - sn * std::abs(scaleX_) * local.width;
    if (cs * local.height > 1e-9 && rest > 0) {
        setScaleY(std::copysign(rest / (cs * local.height), scaleY_ == 0 ? 1.0 : scaleY_));
        return;
    }
    double h = height();
    if (!(h > 0)) return;
    scaleX_ *= v / h;
    scaleY_ *= v / h;
    matrixDirty_ = true;
}

Point DisplayObject::localToGlobal(const Point& local) const {
    return concatenatedMatrix().transformPoint(local);
}

Point DisplayObject::globalToLocal(const Point& global) const {
    return concatenatedMatrix().inverted().transformPoint(global);
}

namespace {
Point pointerOnStage(const Stage* stage) {
    // An object off the stage has no pointer of its own to ask, so the current runtime's stage
    // stands in; without a runtime the answer is a default point.
    if (stage) return {stage->pointerX(), stage->pointerY()};
    if (auto* rt = Runtime::currentOrNull()) return {rt->stage().pointerX(), rt->stage().pointerY()};
    return {};
}
}  // namespace

double DisplayObject::mouseX() const {
    return globalToLocal(pointerOnStage(stage_)).x;
}
double DisplayObject::mouseY() const {
    return globalToLocal(pointerOnStage(stage_)).y;
}

bool DisplayObject::hitTestLocalContent(double x, double y, bool) const {
    Rectangle r = localContentBounds();
    return !r.isEmpty() && r.contains(x, y);
}

bool DisplayObject::hitTestHere(const Point& local, bool shapeFlag, bool includeHidden) const {
    if (mask_) {
        // The mask may sit elsewhere in the tree, so the point travels through global coordinates.
        // hitTestPoint ignores visibility here, so a hidden mask still cuts.
        Point g = localToGlobal(local);
        if (!mask_->hitTestPoint(g.x, g.y, true)) return false;
    }
    if (hitTestLocalContent(local.x, local.y, shapeFlag)) return true;
    if (const auto* c = asContainer()) {
        const auto& kids = c->children();
        // Starts at the end of the list, which is the top of the stack. The result is a plain yes
        // or no, so the order affects only how soon a hit is found.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if ((*it)->maskOf_) continue;  // a mask is not part of the shape it cuts
            if ((*it)->hitTestFromParent(local, shapeFlag, includeHidden)) return true;
        }
    }
    return false;
}

bool DisplayObject::hitTestFromParent(const Point& parentPoint, bool shapeFlag, bool includeHidden) const {
    if (!includeHidden && !visible_) return false;
    bool ok = true;
    Matrix inv = matrix().inverted(&ok);
    // A matrix without an inverse, such as one with a scale of 0, flattens the object to a line or
    // a point, so it counts as missed.
    if (!ok) return false;
    return hitTestHere(inv.transformPoint(parentPoint), shapeFlag, includeHidden);
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
    // Without shapeFlag only the bounding box is compared, with no regard to masks. With it, the
    // point is taken to the parent's space, because hitTestFromParent applies this object's own
    // matrix, and hidden objects are included.
    if (!shapeFlag) return boundsThrough(concatenatedMatrix()).contains(stageX, stageY);
    Point p{stageX, stageY};
    if (parent_) p = parent_->globalToLocal(p);
    return hitTestFromParent(p, true, true);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    // Compares upright boxes on the stage, so two rotated objects can count as touching while
    // their shapes are apart.
    return boundsThrough(concatenatedMatrix()).intersects(other.boundsThrough(other.concatenatedMatrix()));
}

bool DisplayObject::dispatchEvent(Event& event) {
    if (!event.bubbles()) return EventDispatcher::dispatchEvent(event);
    event.setTarget(this);
    // The path is fixed before delivery and kept alive through it: a listener that takes
    // an object out of the tree does not change who hears the event.
    std::vector<std::shared_ptr<EventDispatcher>> keep;
    std::vector<DisplayObject*> path;
    for (DisplayObject* o = this; o; o = o->parent_) {
        path.push_back(o);
        // An object not owned by a shared pointer yields null here: it still hears the event but
        // is not kept alive.
        keep.push_back(o->weak_from_this().lock());
    }
    for (DisplayObject* o : path) {
        o->deliverHere(event);
        // Checked after an object's delivery is over, so stopping spares the ancestors further up.
        // The return value is then false.
        if (event.propagationStopped()) break;
    }
    return !event.propagationStopped();
}

void DisplayObject::setStageTree(DisplayObject& top, Stage* stage,
                                 std::vector<std::shared_ptr<DisplayObject>>* notify, bool keepJoinTick) {
    // The walk only gathers listeners into notify; the caller dispatches once the whole subtree
    // has its new stage. A null notify makes the change silent, as the container's destructor
    // needs.
    const char* type = stage ? Event::ADDED_TO_STAGE : Event::REMOVED_FROM_STAGE;
    uint64_t tick = (stage && stage->runtime()) ? stage->runtime()->tickCount() : 0;
    // Iterative pre-order walk: parents hear the event before their children.
    std::vector<DisplayObject*> todo{&top};
    while (!todo.empty()) {
        DisplayObject* o = todo.back();
        todo.pop_back();
        o->stage_ = stage;
        if (stage && !keepJoinTick) o->stageJoinTick_ = tick;
        // Runs in the middle of the walk: this object already has its new stage, but its
        // descendants still have the old one.
        o->stageChanged();
        if (notify && o->hasEventListener(type)) {
            if (auto sp = std::static_pointer_cast<DisplayObject>(o->weak_from_this().lock()))
                notify->push_back(sp);
        }
        if (auto* c = o->asContainer()) {
            // Pushed in reverse so that the first child is popped, and therefore told, first.
            for (auto it = c->children().rbegin(); it != c->children().rend(); ++it)
                todo.push_back(it->get());
        }
    }
}

// ---- InteractiveObject ----

InteractiveObject::~InteractiveObject() {
    if (hitArea_ && hitArea_->hitAreaOf_ == this) hitArea_->hitAreaOf_ = nullptr;
}

void InteractiveObject::setHitArea(std::shared_ptr<DisplayObject> area) {
    // The same back link rule as for masks: released only if still ours, since another object may
    // have claimed the area.
    if (hitArea_ && hitArea_->hitAreaOf_ == this) hitArea_->hitAreaOf_ = nullptr;
    hitArea_ = std::move(area);
    if (hitArea_) hitArea_->hitAreaOf_ = this;
}

// ---- DisplayObjectContainer ----

void DisplayObjectContainer::setDrawnAsOne(bool v) {
    if (v != drawnAsOne_) noteChange();
    drawnAsOne_ = v;
}

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children held by others outlive the container, so their parent link must not dangle. They
    // leave the stage without an event.
    for (auto& c : children_) {
        c->parent_ = nullptr;
        if (c->stage_) setStageTree(*c, nullptr, nullptr);
    }
}

namespace {
void dispatchStageEvents(std::vector<std::shared_ptr<DisplayObject>>& list, const char* type) {
    // The list holds shared pointers, so an object dropped by an earlier listener stays alive
    // until its own turn, and still gets its event.
    for (auto& o : list) {
        Event e(type);
        o->dispatchEvent(e);
    }
}
}  // namespace

void DisplayObjectContainer::attach(std::shared_ptr<DisplayObject> child, int index) {
    if (!child) throw std::invalid_argument("addChild: the child is null");
    // Starting at this container also catches adding it to itself. A loop in the tree would make
    // the walks up the parents endless, and checking before the first change means a throw leaves
    // both trees as they were.
    for (const DisplayObject* p = this; p; p = p->parent_) {
        if (p == child.get())
            throw std::invalid_argument(
                "addChild: an object cannot be added as a child of itself or of one of its children");
    }
    noteChange();
    noteStructureChange();
    if (child->parent_ == this) {
        // Moving within this container: no stage change.
        auto it = std::find(children_.begin(), children_.end(), child);
        children_.erase(it);
        // The index counts places after the removal: moving A to 2 in A, B, C gives B, C, A, and 3
        // is cut back to 2.
        index = std::min(index, numChildren());
        children_.insert(children_.begin() + index, std::move(child));
        return;
    }
    // A move from one parent to another on the same stage still tells the tree it left and
    // joined the stage, but its timelines go on at their pace: it never left the display.
    const bool staysOnStage = child->stage_ != nullptr && child->stage_ == stage_;
    // This clears the child's stage, which is why staysOnStage is worked out beforehand. It also
    // runs listeners, which may shrink this container, so the index is limited again below.
    if (child->parent_) child->parent_->removeChild(*child);
    index = std::min(index, numChildren());
    DisplayObject& c = *child;
    children_.insert(children_.begin() + index, std::move(child));
    c.parent_ = this;
    if (c.stage_ != stage_) {
        std::vector<std::shared_ptr<DisplayObject>> notify;
        setStageTree(c, stage_, &notify, staysOnStage);
        dispatchStageEvents(notify, stage_ ? Event::ADDED_TO_STAGE : Event::REMOVED_FROM_STAGE);
    }
}

DisplayObject& DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    DisplayObject& c = *child;
    // A child already here is taken out before it is put back, so with three children the last
    // place is 2, not 3.
    int end = child && child->parent_ == this ? numChildren() - 1 : numChildren();
    attach(std::move(child), end);
    return c;
}

DisplayObject& DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    // An index equal to the number of children is allowed and appends.
    if (index < 0 || index > numChildren()) throw std::out_of_range("addChildAt: index out of range");
    DisplayObject& c = *child;
    attach(std::move(child), index);
    return c;
}

// The caller must have checked the index. The child is out of the list and has no parent before
// listeners run, and the returned pointer may be its last owner, so dropping it can destroy the
// child.
std::shared_ptr<DisplayObject> DisplayObjectContainer::detachAt(int index) {
    std::shared_ptr<DisplayObject> child = std::move(children_[std::size_t(index)]);
    children_.erase(children_.begin() + index);
    child->parent_ = nullptr;
    noteChange();
    noteStructureChange();
    if (child->stage_) {
        std::vector<std::shared_ptr<DisplayObject>> notify;
        setStageTree(*child, nullptr, &notify);
        dispatchStageEvents(notify, Event::REMOVED_FROM_STAGE);
    }
    return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject& child) {
    if (child.parent_ != this)
        throw std::invalid_argument("removeChild: the object must be a child of the caller");
    return detachAt(getChildIndex(child));
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) throw std::out_of_range("removeChildAt: index out of range");
    return detachAt(index);
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex) {
    // Clearing an already empty container from 0 is accepted instead of throwing.
    if (children_.empty() && beginIndex == 0) return;
    if (beginIndex < 0 || beginIndex >= numChildren() || endIndex < beginIndex)
        throw std::out_of_range("removeChildren: index out of range");
    // Both ends are included, and an end past the last child is cut back: 1 to 99 on five children
    // removes 1 to 4.
    endIndex = std::min(endIndex, numChildren() - 1);
    // Detach first, then tell: listeners see the container already without them.
    std::vector<std::shared_ptr<DisplayObject>> removed(children_.begin() + beginIndex,
                                                        children_.begin() + endIndex + 1);
    children_.erase(children_.begin() + beginIndex, children_.begin() + endIndex + 1);
    noteChange();
    noteStructureChange();
    // One list serves the whole batch, so the first listener already finds every removed child
    // without parent or stage.
    std::vector<std::shared_ptr<DisplayObject>> notify;
    for (auto& c : removed) {
        c->parent_ = nullptr;
        if (c->stage_) setStageTree(*c, nullptr, &notify);
    }
    dispatchStageEvents(notify, Event::REMOVED_FROM_STAGE);
}

const std::shared_ptr<DisplayObject>& DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) throw std::out_of_range("getChildAt: index out of range");
    return children_[std::size_t(index)];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (const auto& c : children_) {
        if (c->name() == name) return c;
    }
    return nullptr;
}

// A linear search by identity. Its throw is also what rejects strangers in setChildIndex and
// swapChildren.
int DisplayObjectContainer::getChildIndex(const DisplayObject& child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == &child) return int(i);
    }
    throw std::invalid_argument("getChildIndex: the object must be a child of the caller");
}

void DisplayObjectContainer::setChildIndex(DisplayObject& child, int index) {
    int from = getChildIndex(child);
    if (index < 0 || index >= numChildren()) throw std::out_of_range("setChildIndex: index out of range");
    if (from == index) return;
    noteChange();
    noteStructureChange();
    // The index is the final place: moving A from 0 to 2 in A, B, C, D gives B, C, A, D. Parent
    // and stage stay the same, so no events are due.
    auto sp = std::move(children_[std::size_t(from)]);
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, std::move(sp));
}

void DisplayObjectContainer::swapChildren(DisplayObject& a, DisplayObject& b) {
    swapChildrenAt(getChildIndex(a), getChildIndex(b));
}

void DisplayObjectContainer::swapChildrenAt(int i, int j) {
    if (i < 0 || j < 0 || i >= numChildren() || j >= numChildren())
        throw std::out_of_range("swapChildrenAt: index out of range");
    if (i != j) {
        noteChange();
        noteStructureChange();
    }
    std::swap(children_[std::size_t(i)], children_[std::size_t(j)]);
}

void DisplayObjectContainer::noteStructureChange() {
    ++structureVersion_;
    // Goes all the way to the top, unlike noteChange: each structure change has a new number, so
    // no ancestor can be stamped with it already. appendTimelineClips compares these stamps with
    // the version its list was built at.
    for (DisplayObject* o = this; o; o = o->parent_) o->treeStructure_ = structureVersion_;
}

void DisplayObjectContainer::appendTimelineClips(std::vector<DisplayObject*>& out) const {
    // Kept while nothing below changed its children: every object listed is still there,
    // held by its parent, in the same order.
    if (!timelineClipsKept_ || treeStructure_ > timelineClipsAt_) {
        timelineClips_.clear();
        for (const auto& child : children_) {
            if (child->asMovieClip()) timelineClips_.push_back(child.get());
            // A nested container answers from its own kept list, so a change in one branch does
            // not make the unchanged ones be walked again. A clip comes before the clips inside
            // it.
            if (const DisplayObjectContainer* c = child->asContainer()) c->appendTimelineClips(timelineClips_);
        }
        // A separate flag, because an empty list is also a valid result worth keeping.
        timelineClipsKept_ = true;
        timelineClipsAt_ = structureVersion_;
    }
    // Adds to what the caller already has in out, which is not cleared.
    out.insert(out.end(), timelineClips_.begin(), timelineClips_.end());
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    // Climbs from the object instead of searching down, so the cost is its depth. A container
    // contains itself, and null gives false.
    for (const DisplayObject* o = object; o; o = o->parent_) {
        if (o == this) return true;
    }
    return false;
}

}  // namespace rt
