#include "render/damage.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "render/draw_rules.h"
#include "rt/bitmap.h"
#include "rt/sprite.h"
#include "rt/text_field.h"

namespace render {

namespace {

// Records of objects gone are dropped every this many frames.
constexpr uint64_t kSweepEvery = 48;
// A split before the first change in the drawing order is looked for again this often.
constexpr uint64_t kRepickEvery = 48;
// A split before the first change given up this many times running (without lasting until it
// is looked for again) gives splitting up for a while.
constexpr int kMostShallowDrops = 3;

// The bits, in word `w` of a row of tiles, of the columns tx0..tx1 (both included).
uint64_t wordBits(int tx0, int tx1, int w) {
    const int lo = std::max(tx0, w * 64) - w * 64, hi = std::min(tx1, w * 64 + 63) - w * 64;
    return (hi == 63 ? ~uint64_t{0} : ((uint64_t{1} << (hi + 1)) - 1)) & ~((uint64_t{1} << lo) - 1);
}

}  // namespace

bool DamageTracker::owns(const Node& n, const rt::DisplayObject& obj) {
    // An object no shared pointer holds (one made on the stack) is known by its address.
    if (n.unowned) return obj.weak_from_this().expired();
    // The record is kept under the address of the object it was made for: while that one
    // lives, it is the object there.
    return !n.owner.expired();
}

PixelRect PixelRect::unite(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

void DamageTracker::track(const rt::DisplayObject& root, const rt::Matrix& m, int width, int height,
                          bool everything) {
    const uint64_t upTo = rt::DisplayObject::closeChangeEpoch();
    if (width != width_ || height != height_) {
        width_ = std::max(0, width);
        height_ = std::max(0, height);
        cols_ = (width_ + kTile - 1) / kTile;
        rows_ = (height_ + kTile - 1) / kTile;
        words_ = (cols_ + 63) / 64;
        everything = true;
    }
    tiles_.assign(std::size_t(rows_) * std::size_t(words_), 0);
    dirtyTiles_ = 0;
    ++walks_;
    if (everything) {
        nodes_.clear();
        pictures_.clear();
        cover_ = Waypoint{};
        split_ = Waypoint{};
        nextSplitFresh_ = false;
    }
    // Marks made from here until the walk reaches the cover are of what lies beneath it,
    // and until it reaches the split, of the underlay.
    cover_.start();
    split_.start();
    coverFirst_ = false;
    if (cover_.on || split_.on) below_.assign(tiles_.size(), 0);
    if (split_.on) under_.assign(tiles_.size(), 0);
    markedArea_ = 0;
    root_ = &root;
    onePixelPerUnit_ = m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0 && std::floor(m.tx) == m.tx &&
                       std::floor(m.ty) == m.ty;
    if (!everything) checkPictures();
    visit(root, m, rt::ColorTransform{}, nullptr, everything, everything, 0);
    applyWaypoints();
    // A split found in the last walk, held in this one: its underlay is drawn whole now, or,
    // when nothing is drawn this time, on the next frame that draws (what lies in the
    // renderer's underlay until then is an earlier split's).
    splitFresh_ = split_.held && nextSplitFresh_;
    nextSplitFresh_ = splitFresh_ && dirtyTiles_ == 0;
    if (!everything && !split_.held) {
        chooseSplit();
    } else if (!everything && splitShallow_ && walks_ >= splitChosen_ + kRepickEvery) {
        repickSplit();
    }
    if (everything) mark({0, 0, width_, height_});
    seen_ = upTo;
    if (walks_ % kSweepEvery == 0) dropGone();
}

const PixelRect* DamageTracker::treeArea(const rt::DisplayObject& obj) const {
    const Node* n = nodes_.find(&obj);
    if (!n || !n->drawn || !owns(*n, obj)) return nullptr;
    return &n->tree;
}

PixelRect DamageTracker::visit(const rt::DisplayObject& obj, const rt::Matrix& m,
                               const rt::ColorTransform& ct, const rt::Matrix* parentM, bool fresh,
                               bool covered, int depth, bool* maskInsideOut) {
    // Whether this is the cover, the split or one of the containers they stand in, where
    // the walk expects it.
    auto follow = [&obj](Waypoint& w, bool& onPath, bool& isEnd) {
        onPath = w.on && w.parentOnPath && w.reach < w.at.path.size() && w.at.path[w.reach] == &obj;
        w.parentOnPath = false;
        isEnd = onPath && w.reach + 1 == w.at.path.size();
        if (isEnd) {
            // It, and everything after it, is drawn after the place.
            w.passed = true;
            if (w.at.owner.lock().get() != &obj) w.broken = true;
        }
        if (onPath) ++w.reach;
    };
    bool onPath = false, isCover = false, onSplit = false, isSplit = false;
    follow(cover_, onPath, isCover);
    follow(split_, onSplit, isSplit);
    if (isSplit) coverFirst_ = cover_.passed;
    struct Reach {
        DamageTracker& t;
        bool cover, split;
        ~Reach() {
            if (cover) --t.cover_.reach;
            if (split) --t.split_.reach;
        }
    } reach{*this, onPath, onSplit};
    const uint64_t markedBefore = markedArea_;
    // References into the map stay valid while the walk below adds records.
    Node& n = nodes_[&obj];
    struct Tell {
        Node& n;
        bool* out;
        const uint64_t& marked;
        uint64_t before, walk;
        ~Tell() {
            if (out) *out = n.maskInside;
            n.marked = marked - before;
            n.markedWalk = walk;
        }
    } tell{n, maskInsideOut, markedArea_, markedBefore, walks_};
    if (!owns(n, obj)) {
        // A record of an earlier object at this address: what that one drew is marked
        // by the parent it was taken from.
        n = Node{};
        n.owner = obj.weak_from_this();
        n.unowned = n.owner.expired();
        fresh = true;
    }
    if (fresh) n.drawn = false;
    if (!drawable(m) || transparent(ct) || depth >= kMaxDepth) {
        if (onPath) cover_.broken = true;
        if (onSplit) split_.broken = true;
        if (n.drawn && !covered) mark(n.tree);
        forget(&obj);
        n.own = n.tree = {};
        n.walk = walks_;
        return {};
    }
    // Not drawn last frame: nothing of what is known below counts.
    if (!n.drawn) fresh = true;

    const rt::DisplayObject* mask = obj.mask().get();
    rt::Matrix maskM;
    if (mask) maskM = maskMatrix(obj, m, parentM, *mask);
    const bool moved = fresh || !(n.m == m) || !(n.ct == ct);
    const bool maskMoved =
        (mask != nullptr) != n.masked ||
        (mask && (!(maskM == n.maskM) || mask->treeChangeStamp() > seen_ || obj.changeStamp() > seen_));
    if (!moved && !maskMoved && !n.maskInside && obj.treeChangeStamp() <= seen_) {
        // What lies in here is as it was, the places too.
        if (onPath) cover_.passed = true;
        if (onSplit) split_.passed = true;
        // Both in here: which comes first is not known; taken as the cover.
        if (onSplit) coverFirst_ = cover_.passed;
        return n.tree;
    }

    const bool asOne = drawnAsOne(obj);
    const bool layered = asOne || paintsAsLayer(obj, ct);
    // A layer is as large as everything below it, drawn or not (hidden, off the frame):
    // where it starts decides how its insides are sampled, so a new size redraws it all.
    PixelRect layerArea;
    if (layered || mask) {
        const rt::Rectangle b = m.transformRect(obj.getBounds(&obj));
        layerArea = clamp(std::floor(b.x), std::floor(b.y), std::ceil(b.right()), std::ceil(b.bottom()));
    }
    // Moved, faded, re-masked, or now painted as one layer: all it covered goes, and all
    // it covers now comes (below, once the sub-tree is measured).
    const bool whole =
        moved || maskMoved || layered != n.layered || asOne != n.asOne || !(layerArea == n.layerArea);
    if (whole && !covered && !fresh) mark(n.tree);
    const PixelRect own = ownArea(obj, m, asOne);
    bool redraw = n.content != obj.contentVersion();
    if (const rt::Bitmap* bitmap = obj.asBitmap()) {
        const rt::BitmapData* data = bitmap->bitmapData().get();
        const uint64_t version = data ? data->version() : 0;
        redraw = redraw || data != n.pixels || version != n.pixelsVersion;
        if (!n.listed && !n.unowned) pictures_.push_back(&obj);
        n.listed = true;
        n.pixels = data;
        n.pixelsVersion = version;
    }
    if (redraw && !whole && !covered) {
        mark(n.own);
        mark(own);
    }
    // The cover, or where it stands, moved or changed: it hides nothing this frame. (A
    // container's own drawing lies beneath its children, the cover among them.)
    if (onPath && (whole || (isCover && redraw))) cover_.broken = true;
    // Those the split stands in are drawn straight onto the frame, and stay put; the first
    // object over the underlay may change as it will.
    if (onSplit && !isSplit && (whole || layered || mask)) split_.broken = true;

    PixelRect tree = own;
    bool maskInside = mask != nullptr;
    if (const rt::DisplayObjectContainer* c = obj.asContainer()) {
        const auto& children = c->children();
        const bool kidsCovered = covered || whole;
        rt::ColorTransform inner = ct;
        if (layered) inner.alphaMultiplier = 1;
        const int kidDepth = depth + ((mask || layered) ? 1 : 0);

        bool same = !fresh && n.kids.size() == children.size();
        if (same && obj.changeStamp() > seen_) {
            for (std::size_t i = 0; same && i < children.size(); ++i)
                same = n.kids[i].object == children[i].get();
        }
        std::vector<char> freshKid;
        if (!same) {
            freshKid.assign(children.size(), fresh ? 1 : 0);
            if (!fresh) {
                // Who went, who came, and whether those that stayed changed their order.
                std::unordered_map<const rt::DisplayObject*, std::size_t> before;
                for (std::size_t j = 0; j < n.kids.size(); ++j) before.emplace(n.kids[j].object, j);
                std::vector<char> stayed(n.kids.size(), 0);
                std::vector<std::size_t> from(children.size(), SIZE_MAX);
                bool reordered = false;
                std::size_t last = 0;
                bool any = false;
                for (std::size_t i = 0; i < children.size(); ++i) {
                    auto it = before.find(children[i].get());
                    if (it == before.end()) {
                        freshKid[i] = 1;
                        continue;
                    }
                    stayed[it->second] = 1;
                    from[i] = it->second;
                    if (any && it->second < last) reordered = true;
                    last = it->second;
                    any = true;
                }
                // Of those gone from a container the cover or the split stands in, the
                // ones drawn before its way down lay beneath it, or in the underlay.
                const KidMarker gone(*this, onPath && !isCover, onSplit && !isSplit, n.kids.size(),
                                     [&](std::size_t j) { return n.kids[j].object; });
                for (std::size_t j = 0; j < n.kids.size(); ++j) {
                    if (stayed[j]) continue;
                    if (!kidsCovered) gone.mark(n.kids[j].tree, j);
                    forget(n.kids[j].object);
                }
                if (reordered && onPath) cover_.broken = true;
                if (reordered && onSplit) split_.broken = true;
                if (reordered) {
                    // Drawn again in their new order, where they were and where they are.
                    for (std::size_t i = 0; i < children.size(); ++i) {
                        if (from[i] == SIZE_MAX) continue;
                        if (!kidsCovered) mark(n.kids[from[i]].tree);
                        freshKid[i] = 1;
                    }
                }
            }
        }

        // The same children: their records are brought up to date in place.
        std::vector<Kid> kids;
        if (!same) kids.reserve(children.size());
        for (std::size_t i = 0; i < children.size(); ++i) {
            const rt::DisplayObject& child = *children[i];
            PixelRect t;
            if (child.visible() && !child.maskedObject()) {
                cover_.parentOnPath = onPath;
                split_.parentOnPath = onSplit;
                bool inside = false;
                t = visit(child, m * child.matrix(), inner.concatInner(child.colorTransform()), &m,
                          !same && freshKid[i], kidsCovered, kidDepth, &inside);
                maskInside = maskInside || inside;
            } else {
                forget(&child);  // hidden, or serving as a mask: what it drew goes
                if (!kidsCovered && same) mark(n.kids[i].tree);
            }
            tree = tree.unite(t);
            if (same) {
                n.kids[i].tree = t;
            } else {
                kids.push_back({&child, t});
            }
        }
        if (!same && !fresh) {
            // A child that stayed but is not drawn now: what it drew goes too.
            std::unordered_map<const rt::DisplayObject*, const PixelRect*> was;
            for (const Kid& k : n.kids) was.emplace(k.object, &k.tree);
            const KidMarker hidden(*this, onPath && !isCover, onSplit && !isSplit, children.size(),
                                   [&](std::size_t i) { return children[i].get(); });
            for (std::size_t i = 0; i < children.size(); ++i) {
                if (kids[i].tree.empty() && !freshKid[i] && !kidsCovered) {
                    if (auto it = was.find(kids[i].object); it != was.end()) hidden.mark(*it->second, i);
                }
            }
        }
        if (!same) n.kids = std::move(kids);
    }

    if (whole && !covered) mark(tree);
    n.drawn = true;
    n.walk = walks_;
    n.layered = layered;
    n.asOne = asOne;
    n.masked = mask != nullptr;
    n.maskInside = maskInside;
    n.m = m;
    n.ct = ct;
    n.maskM = maskM;
    n.layerArea = layerArea;
    n.content = obj.contentVersion();
    n.own = own;
    n.tree = tree;
    return tree;
}

template <class ObjectAt>
DamageTracker::KidMarker::KidMarker(DamageTracker& t, bool coverDown, bool splitDown, std::size_t count,
                                    ObjectAt objectAt)
    : t_(t), coverDown_(coverDown), splitDown_(splitDown) {
    auto wayDown = [&](const Waypoint& w, bool down) {
        if (!down) return SIZE_MAX;
        for (std::size_t i = 0; i < count; ++i)
            if (objectAt(i) == w.at.path[w.reach]) return i;
        return SIZE_MAX;
    };
    coverWay_ = wayDown(t.cover_, coverDown);
    splitWay_ = wayDown(t.split_, splitDown);
}

void DamageTracker::KidMarker::mark(const PixelRect& r, std::size_t i) const {
    // Its way down not found among them: the place itself is new, and hides nothing.
    const bool beneath = coverDown_ ? coverWay_ != SIZE_MAX && i < coverWay_ : t_.cover_.on && !t_.cover_.passed;
    const bool under = splitDown_ ? splitWay_ != SIZE_MAX && i < splitWay_ : t_.split_.on && !t_.split_.passed;
    t_.markAs(r, under, beneath);
}

void DamageTracker::Waypoint::start() {
    on = !at.path.empty() && !at.owner.expired();
    passed = broken = held = false;
    reach = 0;
    parentOnPath = true;
    if (!on) at = Cover{};
}

void DamageTracker::applyWaypoints() {
    const bool splitOn = split_.on;
    split_.held = splitOn && split_.passed && !split_.broken;
    if (splitOn && !split_.held) {
        // Where it stood changed (another screen): the next split is looked for anew.
        split_ = Waypoint{};
        splitShallow_ = false;
    }
    if (!cover_.on && !splitOn) return;
    // Drawn beneath the cover, in the underlay or not.
    if (splitOn) {
        for (std::size_t i = 0; i < below_.size(); ++i) below_[i] |= under_[i];
    }
    if (cover_.on && cover_.passed && !cover_.broken && !cover_.at.tiles.empty()) {
        cover_.held = true;
        const PixelRect& c = cover_.at.tiles;
        const int tx0 = c.x0 / kTile, tx1 = (c.x1 + kTile - 1) / kTile - 1;
        const int ty0 = c.y0 / kTile, ty1 = std::min(rows_, (c.y1 + kTile - 1) / kTile) - 1;
        for (int ty = std::max(0, ty0); ty <= ty1; ++ty) {
            uint64_t* row = &below_[std::size_t(ty) * std::size_t(words_)];
            for (int w = std::max(0, tx0) / 64; w <= std::min(tx1, cols_ - 1) / 64; ++w)
                row[w] &= ~wordBits(tx0, tx1, w);
        }
    } else if (cover_.on) {
        cover_ = Waypoint{};  // until the compositor finds one again
    }
    dirtyTiles_ = 0;
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        tiles_[i] |= below_[i];
        dirtyTiles_ += std::popcount(tiles_[i]);
    }
}

void DamageTracker::chooseSplit() {
    if (walks_ < splitRestUntil_) return;
    // Only a frame where much of it changes is worth drawing in two parts: split beneath
    // what changes most where that is most of it, otherwise beneath all that changes.
    const double frame = double(width_) * height_;
    const Node* root = nodes_.find(root_);
    if (!root || root->markedWalk != walks_ || double(root->marked) < 0.1 * frame) return;
    const bool muchChanges = double(root->marked) >= 0.5 * frame;
    Cover at;
    if (!splitShallow_ && muchChanges && mostChangePath(at.path)) {
        takeSplit(std::move(at));
        return;
    }
    // Nothing that changes stands over most of what is kept unchanged beneath it (the
    // title's sky, under clouds, letters and figures that all move a little), or what lies
    // beneath what changes most changed too much (the board under the fever's mist): the
    // split comes before the first thing drawn that changed.
    at.path.clear();
    if (firstChangePath(at.path)) takeSplit(std::move(at));
}

double DamageTracker::markedThisWalk(const rt::DisplayObject* o) const {
    const Node* k = nodes_.find(o);
    return k && k->drawn && k->markedWalk == walks_ ? double(k->marked) : 0.0;
}

bool DamageTracker::mostChangePath(std::vector<const rt::DisplayObject*>& path) const {
    // Down the tree, into the child that marks most of it while there is one; the split
    // comes before the first of its children that changed.
    const Node* n = nodes_.find(root_);
    const double most = double(n->marked);
    path.push_back(root_);
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        if (n->layered || n->masked) return false;  // drawn as one layer: not to be split
        const rt::DisplayObject* into = nullptr;
        const rt::DisplayObject* firstChanged = nullptr;
        for (const Kid& k : n->kids) {
            const double m = markedThisWalk(k.object);
            if (m > 0 && !firstChanged) firstChanged = k.object;
            if (m >= 0.5 * most) {
                into = k.object;
                break;
            }
        }
        if (!into) {
            if (!firstChanged || firstChanged == n->kids.front().object) return false;
            path.push_back(firstChanged);
            return true;
        }
        path.push_back(into);
        n = nodes_.find(into);  // markedThisWalk() found it
    }
    return true;
}

bool DamageTracker::firstChangePath(std::vector<const rt::DisplayObject*>& path) const {
    // Only on a frame at one pixel a unit (see onePixelPerUnit_).
    if (!onePixelPerUnit_) return false;
    // Down the tree into the first child that changed, to the first thing drawn that
    // changed: everything drawn before it stayed as it was.
    const Node* n = nodes_.find(root_);
    path.push_back(root_);
    bool before = false;  // something unchanged is drawn before it
    for (int depth = 0; depth < kMaxDepth && n && !n->layered && !n->masked; ++depth) {
        const rt::DisplayObject* firstChanged = nullptr;
        bool ahead = false;
        for (const Kid& k : n->kids) {
            if (markedThisWalk(k.object) > 0) {
                firstChanged = k.object;
                break;
            }
            ahead = true;
        }
        if (!firstChanged) break;  // it changed itself: the split comes before it
        before = before || ahead;
        path.push_back(firstChanged);
        n = nodes_.find(firstChanged);
        // Into a container that draws nothing of its own only: its children then lie on
        // either side of the split; one that draws is kept whole over the underlay.
        if (n && (n->kids.empty() || !n->own.empty())) break;
    }
    return before && path.size() >= 2;
}

void DamageTracker::takeSplit(Cover at) {
    const Node* firstNode = nodes_.find(at.path.back());
    if (!firstNode || firstNode->unowned) return;
    at.owner = firstNode->owner;
    split_ = Waypoint{};
    split_.at = std::move(at);
    nextSplitFresh_ = true;
    splitChosen_ = walks_;
}

void DamageTracker::repickSplit() {
    // What changes first may come later in the drawing order now (an opening has played):
    // the split follows it, the underlay drawn whole again only when it moved.
    splitChosen_ = walks_;
    shallowDrops_ = 0;
    Cover at;
    if (!firstChangePath(at.path) || at.path == split_.at.path) return;
    takeSplit(std::move(at));
}

std::vector<PixelRect> DamageTracker::underRects() const {
    if (splitFresh_) return {PixelRect{0, 0, width_, height_}};
    return rectsOf(under_);
}

void DamageTracker::dropSplit(uint64_t rest) {
    split_ = Waypoint{};
    splitFresh_ = nextSplitFresh_ = false;
    // A split beneath the tree that changes most is given up for one before the first change
    // in the drawing order at once. One of those given up (something before it changes now:
    // an opening plays) is looked for again at once, from where the first change lies now;
    // given up a few times running, the frames are drawn whole for a while.
    if (!splitShallow_) {
        splitShallow_ = true;
        shallowDrops_ = 0;
    } else if (++shallowDrops_ >= kMostShallowDrops) {
        splitShallow_ = false;
        splitRestUntil_ = walks_ + rest;
    }
}

void DamageTracker::forget(const rt::DisplayObject* obj) {
    // Only the records are read: the objects below may be gone.
    Node* n = nodes_.find(obj);
    // One taken to another parent and drawn there this frame keeps its record.
    if (!n || !n->drawn || n->walk == walks_) return;
    n->drawn = false;
    std::vector<Kid> kids = std::move(n->kids);
    n->kids.clear();
    for (const Kid& k : kids) forget(k.object);
}

PixelRect DamageTracker::ownArea(const rt::DisplayObject& obj, const rt::Matrix& m, bool asOne) const {
    rt::Rectangle local;
    double pad = 0;
    if (asOne) {
        local = obj.getBounds(&obj);  // its raster, drawn as text and shapes are
        pad = 2 / rasterScale(m);
    } else if (const rt::Bitmap* bitmap = obj.asBitmap()) {
        const auto& data = bitmap->bitmapData();
        if (!data || data->disposed() || data->width() < 1 || data->height() < 1) return {};
        local = data->rect();
        pad = 1;  // bilinear sampling reaches a source pixel past a turned picture's edge
    } else if (hasOwnContent(obj)) {
        local = obj.localContentBounds();
        pad = 2 / rasterScale(m);  // the raster's spare pixel and its sampling
    } else {
        return {};
    }
    if (local.isEmpty()) return {};
    const rt::Rectangle d =
        m.transformRect({local.x - pad, local.y - pad, local.width + 2 * pad, local.height + 2 * pad});
    return clamp(d.x - 1, d.y - 1, d.right() + 1, d.bottom() + 1);
}

PixelRect DamageTracker::clamp(double x0, double y0, double x1, double y1) const {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return {0, 0, width_, height_};  // nowhere to tell: everywhere
    auto fit = [](double v, int hi) { return int(std::clamp(v, 0.0, double(hi))); };
    return {fit(std::floor(x0), width_), fit(std::floor(y0), height_), fit(std::ceil(x1), width_),
            fit(std::ceil(y1), height_)};
}

void DamageTracker::mark(const PixelRect& r) {
    markAs(r, split_.on && !split_.passed, cover_.on && !cover_.passed);
}

void DamageTracker::markAs(const PixelRect& r, bool under, bool beneath) {
    if (r.empty()) return;
    markedArea_ += uint64_t(r.x1 - r.x0) * uint64_t(r.y1 - r.y0);
    under = under && split_.on;
    beneath = beneath && (cover_.on || split_.on);
    const int tx0 = r.x0 / kTile, tx1 = (r.x1 - 1) / kTile;
    const int ty0 = r.y0 / kTile, ty1 = (r.y1 - 1) / kTile;
    auto set = [&](std::vector<uint64_t>& tiles, bool count) {
        for (int ty = ty0; ty <= ty1; ++ty) {
            uint64_t* row = &tiles[std::size_t(ty) * std::size_t(words_)];
            for (int w = tx0 / 64; w <= tx1 / 64; ++w) {
                const uint64_t bits = wordBits(tx0, tx1, w);
                if (count) dirtyTiles_ += std::popcount(bits & ~row[w]);
                row[w] |= bits;
            }
        }
    };
    // In the underlay: drawn again there, and on the frame as what lies beneath the cover
    // (the underlay is drawn before it). Beneath the cover only: hidden where it covers.
    // Anything else shows.
    if (under) set(under_, false);
    if (under && beneath) return;
    if (beneath) {
        set(below_, false);
        return;
    }
    set(tiles_, true);
}

bool DamageTracker::touches(const PixelRect& r) const {
    if (viewUnder_) {
        if (r.empty()) return false;
        if (splitFresh_) return true;
    } else if (r.empty() || dirtyTiles_ == 0) {
        return false;
    }
    const std::vector<uint64_t>& tiles = viewUnder_ ? under_ : tiles_;
    const int tx0 = r.x0 / kTile, tx1 = (r.x1 - 1) / kTile;
    const int ty0 = r.y0 / kTile, ty1 = (r.y1 - 1) / kTile;
    for (int ty = ty0; ty <= ty1; ++ty) {
        const uint64_t* row = &tiles[std::size_t(ty) * std::size_t(words_)];
        for (int w = tx0 / 64; w <= tx1 / 64; ++w) {
            const uint64_t bits = wordBits(tx0, tx1, w);
            if (row[w] & bits) return true;
        }
    }
    return false;
}

std::vector<PixelRect> DamageTracker::dirtyRects() const {
    return rectsOf(tiles_);
}

std::vector<PixelRect> DamageTracker::rectsOf(const std::vector<uint64_t>& tiles) const {
    std::vector<PixelRect> done;
    std::vector<PixelRect> open;  // in tiles, growing down while the rows below match
    auto bit = [&](int ty, int tx) {
        return (tiles[std::size_t(ty) * std::size_t(words_) + std::size_t(tx / 64)] >> (tx % 64)) & 1;
    };
    for (int ty = 0; ty <= rows_; ++ty) {
        std::vector<PixelRect> runs;
        if (ty < rows_) {
            for (int tx = 0; tx < cols_;) {
                if (!bit(ty, tx)) {
                    ++tx;
                    continue;
                }
                int end = tx;
                while (end < cols_ && bit(ty, end)) ++end;
                runs.push_back({tx, ty, end, ty + 1});
                tx = end;
            }
        }
        std::vector<PixelRect> next;
        for (PixelRect& run : runs) {
            auto it = std::find_if(open.begin(), open.end(),
                                   [&](const PixelRect& o) { return o.x0 == run.x0 && o.x1 == run.x1; });
            if (it != open.end()) {
                it->y1 = run.y1;
                next.push_back(*it);
                it->x0 = it->x1 = -1;  // taken
            } else {
                next.push_back(run);
            }
        }
        for (const PixelRect& o : open) {
            if (o.x0 >= 0 || o.x1 >= 0) done.push_back(o);
        }
        open = std::move(next);
    }
    for (PixelRect& r : done) {
        r = {r.x0 * kTile, r.y0 * kTile, std::min(r.x1 * kTile, width_), std::min(r.y1 * kTile, height_)};
    }
    return done;
}

void DamageTracker::checkPictures() {
    for (const rt::DisplayObject* obj : pictures_) {
        Node* found = nodes_.find(obj);
        if (!found) continue;
        Node& n = *found;
        // listed: the record is still that of a bitmap (not of a later object there).
        if (!n.listed || !n.drawn || n.unowned || n.owner.expired()) continue;
        const rt::BitmapData* data = static_cast<const rt::Bitmap*>(obj)->bitmapData().get();
        const uint64_t version = data ? data->version() : 0;
        if (data == n.pixels && version == n.pixelsVersion) continue;
        // New pixels under an unchanged view: drawn again where it shows (a picture
        // keeps its size; one disposed shrinks to nothing), wherever it stands.
        markAs(n.own, true, false);
        n.pixels = data;
        n.pixelsVersion = version;
    }
}

void DamageTracker::dropGone() {
    nodes_.eraseIf([](const void*, const Node& n) { return !n.unowned && n.owner.expired(); });
    std::sort(pictures_.begin(), pictures_.end());
    pictures_.erase(std::unique(pictures_.begin(), pictures_.end()), pictures_.end());
    std::erase_if(pictures_, [&](const rt::DisplayObject* obj) { return !nodes_.contains(obj); });
}

}  // namespace render
