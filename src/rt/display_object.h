#pragma once
// The display list. Objects are held by std::shared_ptr (make them with std::make_shared);
// a container owns its children, and a child's parent is a plain back pointer that removal
// clears. Masks and hit areas are held by shared pointer too.
//
// Position, scale, rotation (degrees) and the colour transform are the object's own; its
// alpha is the alpha multiplier of that colour transform, so replacing the colour
// transform replaces the alpha too (the tap manager's tint keeps and restores it).
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/events.h"
#include "rt/geometry.h"

namespace rt {

class Bitmap;
class DisplayObjectContainer;
class Graphics;
class InteractiveObject;
class MovieClip;
class TextField;
class Stage;

class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v);
    // Degrees, kept within -180..180.
    double rotation() const { return rotation_; }
    void setRotation(double degrees);
    double alpha() const { return colorTransform_.alphaMultiplier; }
    void setAlpha(double v);
    bool visible() const { return visible_; }
    void setVisible(bool v);

    // The drawn size in the parent's coordinates (bounds including this object's own
    // transform). Setting it changes the scale so that the drawn size becomes the value;
    // an object that draws nothing keeps its scale.
    double width() const;
    double height() const;
    virtual void setWidth(double v);
    virtual void setHeight(double v);

    // The local transform. Setting a matrix keeps it exactly (skew included) and derives
    // x, y, scale and rotation from it; setting one of those afterwards rebuilds the
    // matrix from the parts.
    const Matrix& matrix() const;
    void setMatrix(const Matrix& m);
    // Local to stage (or to the root of a tree that is not on the stage).
    Matrix concatenatedMatrix() const;

    // Replaced wholesale; its alpha multiplier is the object's alpha.
    const ColorTransform& colorTransform() const { return colorTransform_; }
    void setColorTransform(const ColorTransform& ct);
    ColorTransform concatenatedColorTransform() const;

    // Only the parts of this object under the mask's shape are drawn and touched; the mask
    // itself is not drawn. Null removes it.
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> mask);
    // Set while this object serves as another object's mask or hit area.
    DisplayObject* maskedObject() const { return maskOf_; }
    InteractiveObject* hitAreaOwner() const { return hitAreaOf_; }

    DisplayObjectContainer* parent() const { return parent_; }
    // The stage this object is on, or null.
    Stage* stage() const { return stage_; }
    bool onStage() const { return stage_ != nullptr; }
    // The topmost ancestor (the stage when on it).
    DisplayObject* root();

    // Bounds of everything this object and its descendants draw (hidden ones included),
    // in the coordinate space of `targetSpace` (null: this object's own space).
    Rectangle getBounds(const DisplayObject* targetSpace) const;
    Point localToGlobal(const Point& local) const;
    Point globalToLocal(const Point& global) const;
    // Where the pointer is, in this object's coordinates.
    double mouseX() const;
    double mouseY() const;

    // Whether a stage point lies on this object: within its stage bounds, or with
    // shapeFlag on its drawn shape (descendants included, hidden ones too; a mask limits
    // the shape).
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;
    // Whether the stage bounds of the two objects overlap.
    bool hitTestObject(const DisplayObject& other) const;

    // Content hooks for subclasses that draw (graphics, bitmaps, text): the bounds of the
    // object's own content in local space (empty when it draws nothing), and whether a
    // local point is on it (the shape when shapeFlag, else the bounds).
    virtual Rectangle localContentBounds() const { return {}; }
    virtual bool hitTestLocalContent(double x, double y, bool shapeFlag) const;

    // Changes whenever what this object itself draws changes (renderer caches).
    uint64_t contentVersion() const { return contentVersion_; }

    // Change tracking for a renderer that redraws only what changed. A change to how an
    // object draws (transform, alpha, colour, visibility, mask, content, its list of
    // children) stamps the object with the current change epoch, and the object and its
    // ancestors with it as their tree stamp; a subtree whose tree stamp is not later than
    // what a renderer last saw is as that renderer drew it. closeChangeEpoch() ends the
    // current epoch and returns it: every change after the call has a greater stamp.
    uint64_t changeStamp() const { return changeStamp_; }
    uint64_t treeChangeStamp() const { return treeChangeStamp_; }
    static uint64_t closeChangeEpoch() { return changeEpoch_++; }

    // Kind tests without a dynamic_cast.
    virtual InteractiveObject* asInteractive() { return nullptr; }
    virtual const InteractiveObject* asInteractive() const { return nullptr; }
    virtual DisplayObjectContainer* asContainer() { return nullptr; }
    virtual const DisplayObjectContainer* asContainer() const { return nullptr; }
    virtual MovieClip* asMovieClip() { return nullptr; }
    virtual const MovieClip* asMovieClip() const { return nullptr; }
    virtual const Bitmap* asBitmap() const { return nullptr; }
    virtual const TextField* asTextField() const { return nullptr; }
    // The vector drawing of a shape or a sprite; null for the other kinds.
    virtual const Graphics* ownGraphics() const { return nullptr; }

    bool dispatchEvent(Event& event) override;

    // The tick in which this object last joined the stage (timelines start advancing on
    // the tick after).
    uint64_t stageJoinTick() const { return stageJoinTick_; }

protected:
    void bumpContentVersion() {
        ++contentVersion_;
        noteChange();
    }
    // Stamps this object, and its ancestors' trees, with the current change epoch.
    void noteChange();
    // Called after the object joined or left a stage (events are dispatched afterwards).
    virtual void stageChanged() {}

private:
    friend class DisplayObjectContainer;
    friend class InteractiveObject;
    friend class Graphics;  // bumps its owner's content version
    friend class Stage;     // is on itself

    void rebuildMatrix() const;
    // Shape or bounds test of a point given in the parent's coordinates.
    bool hitTestFromParent(const Point& parentPoint, bool shapeFlag, bool includeHidden) const;
    bool hitTestHere(const Point& local, bool shapeFlag, bool includeHidden) const;
    Rectangle boundsThrough(const Matrix& toTarget) const;
    // keepJoinTick: the tree is moving between parents on one stage; its clips keep the
    // tick they joined on (they keep their pace instead of waiting a tick).
    static void setStageTree(DisplayObject& top, Stage* stage,
                             std::vector<std::shared_ptr<DisplayObject>>* joined, bool keepJoinTick = false);

    std::string name_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool visible_ = true;
    mutable Matrix matrix_;
    mutable bool matrixDirty_ = false;
    ColorTransform colorTransform_;
    std::shared_ptr<DisplayObject> mask_;
    DisplayObject* maskOf_ = nullptr;
    InteractiveObject* hitAreaOf_ = nullptr;
    DisplayObjectContainer* parent_ = nullptr;
    Stage* stage_ = nullptr;
    uint64_t contentVersion_ = 1;
    uint64_t stageJoinTick_ = 0;
    static inline uint64_t changeEpoch_ = 1;
    // Counts changes to lists of children (one came, went or moved among its siblings);
    // an object's tree stamp is the count at the last such change in its tree.
    static inline uint64_t structureVersion_ = 0;
    uint64_t treeStructure_ = 0;
    uint64_t changeStamp_ = changeEpoch_;
    uint64_t treeChangeStamp_ = changeEpoch_;

    friend class InputRouter;
};

// An object that can take pointer input.
class InteractiveObject : public DisplayObject {
public:
    ~InteractiveObject() override;

    // When false the object is not a pointer target and input passes through it to what
    // lies beneath (its children are not affected).
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }

    // Where the object takes input: the hit area's shape replaces this object's own (and
    // its children's) for pointer targeting. The hit area need not be visible: a hidden
    // box still lends its shape. It does not take input itself.
    const std::shared_ptr<DisplayObject>& hitArea() const { return hitArea_; }
    void setHitArea(std::shared_ptr<DisplayObject> area);

    InteractiveObject* asInteractive() override { return this; }
    const InteractiveObject* asInteractive() const override { return this; }

private:
    bool mouseEnabled_ = true;
    std::shared_ptr<DisplayObject> hitArea_;
};

class DisplayObjectContainer : public InteractiveObject {
public:
    ~DisplayObjectContainer() override;

    // When false the container is the target of any touch on its children.
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    // Drawn as one picture: what it holds is drawn once onto a picture of its own, kept
    // while none of it changes, and the picture is drawn where the container stands, however
    // it moves, turns, grows or fades (for art that is still inside, such as lettering
    // outlined by copies of itself). Nothing changes for touches or the children.
    bool drawnAsOne() const { return drawnAsOne_; }
    void setDrawnAsOne(bool v);

    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    // Adding a child that has a parent moves it. Adding the container to itself or below
    // itself throws std::invalid_argument; an index outside 0..numChildren throws
    // std::out_of_range.
    DisplayObject& addChild(std::shared_ptr<DisplayObject> child);
    DisplayObject& addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // Removing an object that is not a child throws std::invalid_argument.
    std::shared_ptr<DisplayObject> removeChild(DisplayObject& child);
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child) {
        return removeChild(*child);
    }
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    // Removes the children from beginIndex to endIndex, both included (clamped to the last
    // child); a begin below 0 or past the end throws std::out_of_range when there are children.
    void removeChildren(int beginIndex = 0, int endIndex = INT_MAX);

    // An index outside the children throws std::out_of_range.
    const std::shared_ptr<DisplayObject>& getChildAt(int index) const;
    // The first child of that name, or null.
    std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
    template <class T>
    std::shared_ptr<T> getChildByNameAs(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(getChildByName(name));
    }
    // Throws std::invalid_argument when `child` is not a child.
    int getChildIndex(const DisplayObject& child) const;
    void setChildIndex(DisplayObject& child, int index);
    void swapChildren(DisplayObject& a, DisplayObject& b);
    void swapChildrenAt(int i, int j);
    // True for the container itself and everything below it.
    bool contains(const DisplayObject* object) const;

    DisplayObjectContainer* asContainer() override { return this; }
    const DisplayObjectContainer* asContainer() const override { return this; }

    // Appends the movie clips below the container in timeline order (pre-order, children in
    // index order, a clip before its own children). The list of a tree is kept while no
    // list of children in it changes, so a tick walks only the trees that changed.
    void appendTimelineClips(std::vector<DisplayObject*>& out) const;

private:
    void attach(std::shared_ptr<DisplayObject> child, int index);
    std::shared_ptr<DisplayObject> detachAt(int index);
    // Stamps the container and its ancestors: their lists of clips are made again.
    void noteStructureChange();

    std::vector<std::shared_ptr<DisplayObject>> children_;
    bool mouseChildren_ = true;
    bool drawnAsOne_ = false;
    mutable std::vector<DisplayObject*> timelineClips_;
    mutable bool timelineClipsKept_ = false;
    mutable uint64_t timelineClipsAt_ = 0;  // the structure count they were listed at
};

}  // namespace rt
