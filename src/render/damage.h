#pragma once
// The damage tracker: what part of a frame must be drawn again for it to show the display
// list as it is now, given the frame drawn from the same list before.
//
// It keeps, for every object drawn, where it was drawn (its place and colour on the frame)
// and the pixels it and its sub-tree covered. Each frame it walks the list, but only into
// trees the runtime stamped as changed since the last frame (the runtime's change epochs),
// and marks the pixels an object covered before and covers now wherever it moved, faded,
// changed content, came, went or changed its place among its siblings. Bitmaps whose
// pixels were rewritten are checked every frame, since one picture can be shown by many
// views that the runtime does not tell. Masked objects are always looked at: a mask can
// move with objects outside the masked tree.
//
// Damage is kept on a grid of 16-pixel tiles; the frame is then drawn again inside the
// dirty tiles only, and every sub-tree whose covered pixels miss them is skipped.
//
// A picture laid fully opaque over part of the frame (a popup's panel) hides what is drawn
// before it: while it stays as it was, what changes beneath it, inside the whole tiles its
// opaque part covers, leaves those tiles as they are.
//
// A frame where something drifts over most of it (the fever's mist) is drawn in two parts:
// the part drawn before the tree that changes most is kept as a picture of its own (the
// underlay), drawn again only where that part changed, and the frame is the underlay with
// the rest drawn over it. The tracker picks where the frame is split and tells where the
// underlay must be drawn again. Where no one tree changes most of it, but many little
// things move over a still background (the title, the board at rest), the split comes before
// the first thing drawn that changed: the still background is the underlay.
#include <cstdint>
#include <memory>
#include <vector>

#include "render/address_map.h"
#include "rt/display_object.h"
#include "rt/geometry.h"

namespace render {

// A rectangle of whole pixels, x1 and y1 excluded.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect unite(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

class DamageTracker {
public:
    static constexpr int kTile = 16;

    // An opaque picture drawn as a plain copy, as the compositor found it in the last frame.
    struct Cover {
        std::weak_ptr<const rt::EventDispatcher> owner;
        std::vector<const rt::DisplayObject*> path;  // from the root down to the object
        PixelRect tiles;                             // whole tiles under its opaque part
    };
    // The cover for the next walks, kept while it stays unchanged.
    void setCover(Cover cover) { cover_.at = std::move(cover); }

    // The cover, when the last walk found it unchanged (it is then drawn as before).
    const Cover* heldCover() const { return cover_.held ? &cover_.at : nullptr; }
    // Whether the cover lies in the underlay (it then hides nothing drawn over it).
    bool coverInUnderlay() const { return coverFirst_; }

    // Where the last walk split the frame: the path from the root down to the first
    // object of the part drawn over the underlay; null when the frame is drawn whole.
    const std::vector<const rt::DisplayObject*>* split() const {
        return split_.held ? &split_.at.path : nullptr;
    }
    // Whether the underlay is new this walk (to be drawn whole).
    bool splitFresh() const { return splitFresh_; }
    // The tiles of the underlay to draw again (all of them when it is new), as rectangles.
    std::vector<PixelRect> underRects() const;
    // The underlay is drawn whole this time (the renderer had none to keep).
    void drawUnderWhole() { splitFresh_ = true; }
    // Gives up the split. The next one is picked before the first change in the drawing
    // order (what never changes, a backdrop, lies before it), and again from where that lies
    // when one of those is given up; a few of those given up running, the frames are drawn
    // whole again, and not split for `rest` walks.
    void dropSplit(uint64_t rest);
    // While set, touches() tells of the underlay's tiles to draw again.
    void viewUnder(bool on) const { viewUnder_ = on; }

    // Walks the tree under `root`, drawn through `m` (root space to frame pixels) into a
    // frame of width x height pixels, and marks what differs from the last walk. With
    // `everything` (a first frame, a new frame size) every tile is dirty and the records
    // are made afresh.
    void track(const rt::DisplayObject& root, const rt::Matrix& m, int width, int height, bool everything);

    // What the last walk found dirty.
    bool nothingDirty() const { return dirtyTiles_ == 0; }
    bool allDirty() const { return dirtyTiles_ == tileCount(); }
    int dirtyTiles() const { return dirtyTiles_; }
    int tileCount() const { return cols_ * rows_; }
    // The dirty tiles as rectangles (runs along rows joined down the frame), clipped to it.
    std::vector<PixelRect> dirtyRects() const;
    // Whether any pixel of `r` lies in a dirty tile.
    bool touches(const PixelRect& r) const;

    // The pixels the sub-tree of `obj` covered at the last walk; null when it was not
    // drawn or is not known (the caller then draws it).
    const PixelRect* treeArea(const rt::DisplayObject& obj) const;

private:
    struct Kid {
        const rt::DisplayObject* object;
        PixelRect tree;
    };
    struct Node {
        std::weak_ptr<const rt::EventDispatcher> owner;
        bool unowned = false;  // no shared pointer holds the object
        bool listed = false;   // a bitmap in pictures_
        uint64_t walk = 0;     // the walk that last drew it
        bool drawn = false;
        bool layered = false;     // painted as one layer (a fading group)
        bool asOne = false;       // drawn as one picture
        bool masked = false;      // has a mask of its own
        bool maskInside = false;  // it or something below it has a mask
        rt::Matrix m;             // object to frame pixels
        rt::ColorTransform ct;    // as the compositor passes it down
        rt::Matrix maskM;
        uint64_t content = 0;          // content version drawn
        const void* pixels = nullptr;  // a bitmap's data, and its version, as drawn
        uint64_t pixelsVersion = 0;
        PixelRect own;        // the object's own content
        PixelRect tree;       // the object and everything drawn below it
        PixelRect layerArea;  // of a fading or masked tree: the layer it is painted through
        std::vector<Kid> kids;
        uint64_t marked = 0;      // pixels its sub-tree marked in the walk `markedWalk`
        uint64_t markedWalk = 0;
    };

    PixelRect visit(const rt::DisplayObject& obj, const rt::Matrix& m, const rt::ColorTransform& ct,
                    const rt::Matrix* parentM, bool fresh, bool covered, int depth,
                    bool* maskInside = nullptr);
    // Folds the marks made beneath the cover into the dirty tiles, leaving out those it
    // hides when it was found unchanged; keeps the split if it held.
    void applyWaypoints();
    // Picks where to split the next frames, from the marks of this walk: before the first
    // change inside the tree that changes most, or (after such a split was given up: what
    // lies beneath that tree changes too much) before the first change in the drawing order.
    void chooseSplit();
    bool mostChangePath(std::vector<const rt::DisplayObject*>& path) const;
    bool firstChangePath(std::vector<const rt::DisplayObject*>& path) const;
    // The pixels `o` and its sub-tree marked in this walk (0: drawn as it was, or not drawn).
    double markedThisWalk(const rt::DisplayObject* o) const;
    void takeSplit(Cover at);
    // A split before the first change, looked for again now and then.
    void repickSplit();
    static bool owns(const Node& n, const rt::DisplayObject& obj);
    // The records of a tree no longer drawn (its objects need not be alive).
    void forget(const rt::DisplayObject* obj);
    // What `obj` draws itself, in frame pixels (`asOne`: it is drawn as one picture).
    PixelRect ownArea(const rt::DisplayObject& obj, const rt::Matrix& m, bool asOne) const;
    PixelRect clamp(double x0, double y0, double x1, double y1) const;
    // Marks the tiles under `r`, as drawn where the walk stands (beneath the cover or not,
    // in the underlay or not).
    void mark(const PixelRect& r);
    // As drawn in the underlay (`under`) or not, beneath the cover or not.
    void markAs(const PixelRect& r, bool under, bool beneath);
    void checkPictures();
    void dropGone();
    // The tiles set in `tiles` as rectangles (runs along rows joined down the frame).
    std::vector<PixelRect> rectsOf(const std::vector<uint64_t>& tiles) const;
    // Marks what a child of a container drew, as drawn where that child stands: for a
    // container the cover or the split stands in (`coverDown`, `splitDown`), before or after
    // the child on its way down (among `count` children, the i-th found by `objectAt`).
    class KidMarker {
    public:
        template <class ObjectAt>
        KidMarker(DamageTracker& t, bool coverDown, bool splitDown, std::size_t count, ObjectAt objectAt);
        void mark(const PixelRect& r, std::size_t i) const;

    private:
        DamageTracker& t_;
        bool coverDown_, splitDown_;
        std::size_t coverWay_ = SIZE_MAX, splitWay_ = SIZE_MAX;
    };

    AddressMap<Node> nodes_;
    // Drawn bitmaps, whose pictures may change under them.
    std::vector<const rt::DisplayObject*> pictures_;
    uint64_t seen_ = 0;  // the runtime's change epoch the records are up to
    uint64_t walks_ = 0;
    int width_ = 0, height_ = 0;
    int cols_ = 0, rows_ = 0, words_ = 0;
    std::vector<uint64_t> tiles_;  // rows_ rows of words_ words, a bit per tile
    int dirtyTiles_ = 0;
    // A place in the drawing order (the cover, the split), followed down its path.
    struct Waypoint {
        Cover at;
        bool on = false;      // this walk looks for it
        bool passed = false;  // the walk has reached it
        bool broken = false;  // it, or where it stands, changed
        bool held = false;    // the last walk found it as it was
        std::size_t reach = 0;  // how far down its path the walk stands
        bool parentOnPath = false;
        void start();
    };
    Waypoint cover_, split_;
    bool splitFresh_ = false, nextSplitFresh_ = false;
    uint64_t splitRestUntil_ = 0;  // no split is picked before this walk
    bool splitShallow_ = false;    // the split is picked before the first change (see chooseSplit)
    uint64_t splitChosen_ = 0;     // the walk that picked the split
    int shallowDrops_ = 0;         // splits before the first change given up running
    bool coverFirst_ = false;      // the walk passed the cover before the split
    const rt::DisplayObject* root_ = nullptr;
    // The frame shows the tree at one pixel a unit, on whole pixels (as the game's window
    // does): only then is a still background split off beneath little changes.
    bool onePixelPerUnit_ = false;
    // Marks made beneath the cover (drawn in the underlay or not), and in the underlay.
    std::vector<uint64_t> below_, under_;
    uint64_t markedArea_ = 0;  // pixels marked so far in this walk, overlaps counted again
    mutable bool viewUnder_ = false;
};

}  // namespace render
