/*
 * Keeps symbols read from JSON by name and builds live clips from them. Loading parses the text,
 * refuses names already taken and checks that no symbol contains itself; names of nested symbols
 * are resolved only when a clip is made, so files and classes may come in in either order but must
 * be there before create needs them. create makes the clip from its registered class or as a plain
 * MovieClip, gives it one child per layer (nested symbols go through create again) and hands it a
 * SymbolTimeline. As the playhead arrives on a frame, that timeline finds each layer's key, blends
 * towards the next and writes what changed to the child. Instances share the symbol, its
 * precomputed layer states and the loaded bitmaps; children and playback state belong to each
 * instance.
 */
#include "rt/library.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "rt/library_load.h"

namespace rt {

// ---- Errors and easings ----

namespace {

// Empty parts are left out with their separators: file a.json, symbol Door, no field and message
// "bad" give: a.json: symbol "Door": bad.
std::string errorText(const std::string& file, const std::string& symbol, const std::string& field,
                      const std::string& message) {
    std::string s = file;
    if (!symbol.empty()) s += ": symbol \"" + symbol + "\"";
    if (!field.empty()) s += ": " + field;
    return s + ": " + message;
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// The base class is initialised first, so errorText reads the four strings before they are moved
// into the members.
LibraryError::LibraryError(std::string file, std::string symbol, std::string field, std::string message)
    : std::runtime_error(errorText(file, symbol, field, message)),
      file_(std::move(file)),
      symbol_(std::move(symbol)),
      field_(std::move(field)),
      message_(std::move(message)) {}

// Progress outside 0 to 1 is held at the ends. None gives 0 throughout, so a blend with it stays
// at its start; the other curves run from 0 to 1, and BackOut and ElasticOut pass above 1 on the
// way, so callers must bear results beyond the range.
double ease(Easing easing, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (easing) {
        case Easing::None:
            return 0;
        case Easing::Linear:
            return t;
        case Easing::QuadIn:
            return t * t;
        case Easing::QuadOut:
            return 1 - (1 - t) * (1 - t);
        case Easing::QuadInOut:
            // The halves meet at t = 0.5, where both forms give 0.5, so there is no jump when the
            // branch changes.
            return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
        case Easing::CubicIn:
            return t * t * t;
        case Easing::CubicOut:
            return 1 - std::pow(1 - t, 3);
        case Easing::CubicInOut:
            return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
        case Easing::BackOut: {
            const double c1 = 1.70158, c3 = c1 + 1;
            // Overshoots before settling: t = 0.5 gives 1 - 0.338 + 0.425, about 1.088.
            return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
        }
        case Easing::ElasticOut: {
            // The formula does not quite land at the end: at t = 1 it gives 1 + 0.5/1024, about
            // 1.0005. Returning t there makes the move finish exactly on its target.
            if (t == 0 || t == 1) return t;
            return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * (2 * kPi / 3)) + 1;
        }
        case Easing::SineInOut:
            return -(std::cos(kPi * t) - 1) / 2;
        case Easing::BounceOut: {
            const double n1 = 7.5625, d1 = 2.75;
            // Four parabolas, each later one shifted to its own lowest point by the subtraction
            // from t. They join at height 1: the first ends at t = 1/2.75 with 7.5625 / 7.5625 =
            // 1, and the second starts there with 0.25 + 0.75 = 1.
            if (t < 1 / d1) return n1 * t * t;
            if (t < 2 / d1) {
                t -= 1.5 / d1;
                return n1 * t * t + 0.75;
            }
            if (t < 2.5 / d1) {
                t -= 2.25 / d1;
                return n1 * t * t + 0.9375;
            }
            t -= 2.625 / d1;
            return n1 * t * t + 0.984375;
        }
    }
    return t;
}

// The match is exact, case included, and an unknown name gives nullopt rather than a default
// curve.
std::optional<Easing> easingFromName(std::string_view name) {
    static const std::pair<std::string_view, Easing> names[] = {
        {"none", Easing::None},           {"linear", Easing::Linear},
        {"quadIn", Easing::QuadIn},       {"quadOut", Easing::QuadOut},
        {"quadInOut", Easing::QuadInOut}, {"cubicIn", Easing::CubicIn},
        {"cubicOut", Easing::CubicOut},   {"cubicInOut", Easing::CubicInOut},
        {"backOut", Easing::BackOut},     {"elasticOut", Easing::ElasticOut},
        {"sineInOut", Easing::SineInOut}, {"bounceOut", Easing::BounceOut}};
    for (const auto& [n, e] : names) {
        if (n == name) return e;
    }
    return std::nullopt;
}

// The box of the geometry alone: the line's width is not added, and for a path the control points
// count too, so the box may be larger than the curve drawn. drawPrimitive uses it as the
// gradient's box when the fill names none.
Rectangle clip::Primitive::bounds() const {
    switch (type) {
        case Type::Rect:
        case Type::RoundRect:
        case Type::Ellipse:
            return {x, y, width, height};
        case Type::Circle:
            return {x - radius, y - radius, 2 * radius, 2 * radius};
        case Type::Path: {
            if (path.empty()) return {};
            double l = path[0].v[0], t = path[0].v[1], r = l, b = t;
            for (const auto& c : path) {
                // A command uses only the first pairs of v: three for a cubic, two for a curve,
                // one for a move or line. Reading more would stretch the box with values that are
                // not points of the path.
                int points = c.op == PathCommand::Op::Cubic ? 3 : c.op == PathCommand::Op::Curve ? 2 : 1;
                for (int k = 0; k < points; ++k) {
                    l = std::min(l, c.v[2 * k]);
                    r = std::max(r, c.v[2 * k]);
                    t = std::min(t, c.v[2 * k + 1]);
                    b = std::max(b, c.v[2 * k + 1]);
                }
            }
            return {l, t, r - l, b - t};
        }
    }
    return {};
}

// ---- The timeline of a symbol instance ----

namespace {

// The state a layer gives its child on a frame.
struct LayerState {
    // The defaults are the neutral state, and they also stand in for a property that neither the
    // base nor a key so far has named.
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
    ColorTransform color;
};

// Which properties a layer's keys name (bits).
constexpr unsigned kX = 1, kY = 2, kScaleX = 4, kScaleY = 8, kRotation = 16, kAlpha = 32, kVisible = 64,
                   kColor = 128;

// Tests whether a property is given, not its value, so an x of 0 or a visible of false counts.
// Frame and play have no bit: they are one-time commands, carried out by command().
unsigned controlledBy(const clip::Properties& p) {
    return (p.x ? kX : 0u) | (p.y ? kY : 0u) | (p.scaleX ? kScaleX : 0u) | (p.scaleY ? kScaleY : 0u) |
           (p.rotation ? kRotation : 0u) | (p.alpha ? kAlpha : 0u) | (p.visible ? kVisible : 0u) |
           (p.color ? kColor : 0u);
}

// Properties not given keep their value, which is how a key inherits from those before it: a key
// with x = 10 followed by one with only y = 5 leaves x = 10, y = 5.
void merge(LayerState& s, const clip::Properties& p) {
    if (p.x) s.x = *p.x;
    if (p.y) s.y = *p.y;
    if (p.scaleX) s.scaleX = *p.scaleX;
    if (p.scaleY) s.scaleY = *p.scaleY;
    if (p.rotation) s.rotation = *p.rotation;
    if (p.alpha) s.alpha = *p.alpha;
    if (p.visible) s.visible = *p.visible;
    if (p.color) s.color = *p.color;
}

// t is not limited here, so an overshooting easing goes past b: from 0 to 100 at 1.088 gives
// 108.8.
double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

// A layer's state as each of its keys leaves it (the base, then every key up to it merged
// in): worked out once per symbol, so a frame's state is a lookup and one blend.
struct LayerTrack {
    LayerState base;
    std::vector<LayerState> after;
};

// after gets exactly one entry per key, in key order; stateAt relies on this when it uses one
// index for both lists.
std::vector<LayerTrack> tracksOf(const clip::Symbol& symbol) {
    std::vector<LayerTrack> tracks(symbol.layers.size());
    for (std::size_t i = 0; i < symbol.layers.size(); ++i) {
        const clip::Layer& layer = symbol.layers[i];
        LayerTrack& t = tracks[i];
        merge(t.base, layer.base);
        LayerState s = t.base;
        t.after.reserve(layer.keys.size());
        for (const clip::Key& key : layer.keys) {
            merge(s, key.values);
            t.after.push_back(s);
        }
    }
    return tracks;
}

// The keys go forward (the loader refuses others): the last one at or before the frame.
int keyAt(const clip::Layer& layer, int frame) {
    // Finds the first key past the frame and steps back one. With keys at 1, 10 and 20, frame 10
    // gives index 1 and frame 25 gives index 2; a frame before the first key gives -1, meaning the
    // base state.
    auto past = std::upper_bound(layer.keys.begin(), layer.keys.end(), frame,
                                 [](int f, const clip::Key& key) { return f < key.at; });
    return static_cast<int>(past - layer.keys.begin()) - 1;
}

// `k`: keyAt(layer, frame).
LayerState stateAt(const clip::Layer& layer, const LayerTrack& track, int frame, int k) {
    if (k < 0) return track.base;
    const LayerState& s = track.after[static_cast<std::size_t>(k)];
    const clip::Key& key = layer.keys[static_cast<std::size_t>(k)];
    // The key's state holds as it is when it does not ease, when no key follows to blend towards,
    // or when the frame is the key's own.
    if (key.ease == Easing::None || static_cast<std::size_t>(k) + 1 >= layer.keys.size() || frame <= key.at)
        return s;
    const clip::Key& next = layer.keys[static_cast<std::size_t>(k) + 1];
    const LayerState& to = track.after[static_cast<std::size_t>(k) + 1];
    // The easing belongs to the key being left and covers the stretch up to the next one: keys at
    // 10 and 20 on frame 15 give 5 / 10 = 0.5. The divisor is above 0 because keys go forward, and
    // the casts keep the division from dropping its fraction.
    double e = ease(key.ease, double(frame - key.at) / double(next.at - key.at));
    // Starting from a copy leaves what is not blended, such as visible, at the earlier key's value
    // until the playhead reaches the next key.
    LayerState out = s;
    out.x = lerp(s.x, to.x, e);
    out.y = lerp(s.y, to.y, e);
    out.scaleX = lerp(s.scaleX, to.scaleX, e);
    out.scaleY = lerp(s.scaleY, to.scaleY, e);
    out.rotation = lerp(s.rotation, to.rotation, e);
    // An overshooting easing would take alpha past 1 here (0 to 1 with BackOut reaches about
    // 1.088), so it is held in range; position, scale and rotation may overshoot.
    out.alpha = std::clamp(lerp(s.alpha, to.alpha, e), 0.0, 1.0);
    const ColorTransform& a = s.color;
    const ColorTransform& b = to.color;
    out.color.redMultiplier = lerp(a.redMultiplier, b.redMultiplier, e);
    out.color.greenMultiplier = lerp(a.greenMultiplier, b.greenMultiplier, e);
    out.color.blueMultiplier = lerp(a.blueMultiplier, b.blueMultiplier, e);
    out.color.redOffset = lerp(a.redOffset, b.redOffset, e);
    out.color.greenOffset = lerp(a.greenOffset, b.greenOffset, e);
    out.color.blueOffset = lerp(a.blueOffset, b.blueOffset, e);
    out.color.alphaOffset = lerp(a.alphaOffset, b.alphaOffset, e);
    return out;
}

// alphaMultiplier is left out on purpose: apply fills it from the child's own alpha, so it is no
// part of the timeline's colour.
bool sameColor(const ColorTransform& a, const ColorTransform& b) {
    return a.redMultiplier == b.redMultiplier && a.greenMultiplier == b.greenMultiplier &&
           a.blueMultiplier == b.blueMultiplier && a.redOffset == b.redOffset &&
           a.greenOffset == b.greenOffset && a.blueOffset == b.blueOffset && a.alphaOffset == b.alphaOffset;
}

// A label wins over the number, which counts only when the label is empty.
int frameOf(MovieClip& nested, const clip::FrameRef& f) {
    return f.label.empty() ? f.number : nested.frameOfLabel(f.label);
}

// A frame without a play value stops there: frame 5 alone means gotoAndStop(5). Play without a
// frame starts or stops the clip where it stands, and with neither the clip is left alone.
void command(MovieClip& nested, const clip::Properties& p) {
    if (p.frame) {
        int target = frameOf(nested, *p.frame);
        if (target < 1) return;  // checked when the instance was made
        if (p.play.value_or(false)) {
            nested.gotoAndPlay(target);
        } else {
            nested.gotoAndStop(target);
        }
    } else if (p.play) {
        if (*p.play) {
            nested.play();
        } else {
            nested.stop();
        }
    }
}

// Sets the layers' children from the keyframes as the playhead arrives on a frame. A
// property is written only when the timeline's value for it changes (or the first time),
// so a property the game sets on a placed child stays until the art animates it again;
// properties no key names are never touched. Children of layers with a frame range join
// the clip when the playhead enters the range and leave it when it leaves (the same
// object each time, so references the game keeps stay good). Nested clips get their
// frame and play commands on arriving at the keyframe that gives them.
class SymbolTimeline : public TimelineContent {
public:
    // One slot per layer, at the same index as the layer and its track. It owns the child, which
    // therefore lives on while it is off the clip. last is what the timeline last worked out, not
    // what the child holds now, so changes made by the game are not seen as differences.
    struct Slot {
        std::shared_ptr<DisplayObject> child;
        unsigned controlled = 0;
        bool present = false;
        bool written = false;
        LayerState last;
    };

    SymbolTimeline(std::shared_ptr<const clip::Symbol> symbol, std::shared_ptr<const std::vector<LayerTrack>> tracks)
        : symbol_(std::move(symbol)), tracks_(std::move(tracks)) {}

    std::vector<Slot>& slots() { return slots_; }

    // Puts the children on the clip that belong on its current frame, bottom layer first.
    void attach(MovieClip& clip) {
        // Uses the clip's present frame, as a class may have moved its playhead while being built.
        // Each child is added on top of the ones before, so layer order becomes depth order. No
        // property is written here; apply does that.
        const int frame = clip.currentFrame();
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            const auto& layer = symbol_->layers[i];
            if (frame >= layer.from && frame <= layer.to) {
                clip.addChild(slots_[i].child);
                slots_[i].present = true;
            }
        }
    }

    bool appliedOnce() const { return appliedOnce_; }

    void apply(MovieClip& clip, int frame) override {
        // Layers outside their range go through the state and command steps too, so a child is up
        // to date when it joins the clip again.
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            const clip::Layer& layer = symbol_->layers[i];
            Slot& slot = slots_[i];
            DisplayObject& child = *slot.child;
            bool inRange = frame >= layer.from && frame <= layer.to;
            // present records what the timeline did, not where the child is now: a child the game
            // took off stays off until the playhead leaves the range and enters it again.
            if (inRange && !slot.present) {
                clip.addChildAt(slot.child, insertionIndex(clip, i));
                slot.present = true;
            } else if (!inRange && slot.present) {
                // The game may have moved the child to another parent, and then it is not this
                // clip's to remove.
                if (child.parent() == &clip) clip.removeChild(child);
                slot.present = false;
            }
            const int k = keyAt(layer, frame);
            // A layer without keys gives its child the same state on every frame: once
            // written, there is nothing to write again.
            if (slot.controlled && !(slot.written && layer.keys.empty())) {
                LayerState s = stateAt(layer, (*tracks_)[i], frame, k);
                const LayerState& was = slot.last;
                // On the first write last holds only defaults, so comparing with it would skip a
                // controlled property whose value happens to be the default, whatever the child
                // itself has.
                const bool all = !slot.written;
                auto changed = [&](unsigned bit, bool differs) {
                    return (slot.controlled & bit) && (all || differs);
                };
                if (changed(kX, s.x != was.x)) child.setX(s.x);
                if (changed(kY, s.y != was.y)) child.setY(s.y);
                if (changed(kScaleX, s.scaleX != was.scaleX)) child.setScaleX(s.scaleX);
                if (changed(kScaleY, s.scaleY != was.scaleY)) child.setScaleY(s.scaleY);
                if (changed(kRotation, s.rotation != was.rotation)) child.setRotation(s.rotation);
                // Colour goes before alpha. The transform carries an alpha multiplier as well, so
                // it is given the child's current alpha to leave that unchanged, and an alpha from
                // the timeline is then written over it.
                if (changed(kColor, !sameColor(s.color, was.color))) {
                    ColorTransform ct = s.color;
                    ct.alphaMultiplier = child.alpha();
                    child.setColorTransform(ct);
                }
                if (changed(kAlpha, s.alpha != was.alpha)) child.setAlpha(s.alpha);
                if (changed(kVisible, s.visible != was.visible)) child.setVisible(s.visible);
                slot.last = s;
                slot.written = true;
            }
            if (layer.kind == clip::Layer::Kind::Symbol) {
                auto* nested = dynamic_cast<MovieClip*>(slot.child.get());
                if (!nested) continue;
                // The base command runs once, on the first apply, and before the key's command, so
                // a key on that same frame has the last word.
                if (!appliedOnce_) command(*nested, layer.base);
                // Only landing on the key's own frame gives its command: with a key at 10, a jump
                // from 1 to 12 takes its state but not its frame or play.
                if (k >= 0 && layer.keys[static_cast<std::size_t>(k)].at == frame)
                    command(*nested, layer.keys[static_cast<std::size_t>(k)].values);
            }
        }
        appliedOnce_ = true;
    }

private:
    // Just below the nearest layer above that is on the clip, else just above the nearest
    // one below, else on top.
    int insertionIndex(MovieClip& clip, std::size_t layer) const {
        // Taking the index of the nearest child above pushes that child up by one. With layers 0
        // and 2 on the clip at indexes 0 and 1, layer 1 goes in at 1 and layer 2 moves to 2.
        // Children the game has moved elsewhere are passed over, as they have no index here.
        for (std::size_t j = layer + 1; j < slots_.size(); ++j) {
            if (slots_[j].present && slots_[j].child->parent() == &clip)
                return clip.getChildIndex(*slots_[j].child);
        }
        // The test comes before the decrement, so the unsigned index runs from layer - 1 down to 0
        // and does not wrap.
        for (std::size_t j = layer; j-- > 0;) {
            if (slots_[j].present && slots_[j].child->parent() == &clip)
                return clip.getChildIndex(*slots_[j].child) + 1;
        }
        return clip.numChildren();
    }

    std::shared_ptr<const clip::Symbol> symbol_;
    std::shared_ptr<const std::vector<LayerTrack>> tracks_;
    std::vector<Slot> slots_;
    // Lets the base commands run once only, and tells create whether the first frame has reached
    // the children.
    bool appliedOnce_ = false;
};

}  // namespace

void drawPrimitive(Graphics& g, const clip::Primitive& p) {
    using Type = clip::Primitive::Type;
    if (p.line) {
        g.lineStyle(p.line->width, p.line->color, p.line->alpha);
    } else {
        // The primitives of one layer share a Graphics, so one without a line must clear the style
        // or it would be drawn with the line of the one before.
        g.lineStyle();
    }
    if (p.fill) {
        const clip::Fill& f = *p.fill;
        if (f.gradient) {
            // The box is the fill's own or else the primitive's bounds. Rotation is given in
            // degrees and turned into radians: 90 becomes about 1.571.
            Rectangle box = f.box.value_or(p.bounds());
            Matrix m =
                GradientStyle::createGradientBox(box.width, box.height, f.rotation * kPi / 180, box.x, box.y);
            g.beginGradientFill(f.type, f.colors, f.alphas, f.ratios, m, f.focalPointRatio);
        } else {
            g.beginFill(f.color, f.alpha);
        }
    }
    switch (p.type) {
        case Type::Rect:
            g.drawRect(p.x, p.y, p.width, p.height);
            break;
        case Type::RoundRect:
            g.drawRoundRect(p.x, p.y, p.width, p.height, p.ellipseWidth, p.ellipseHeight);
            break;
        case Type::Circle:
            g.drawCircle(p.x, p.y, p.radius);
            break;
        case Type::Ellipse:
            g.drawEllipse(p.x, p.y, p.width, p.height);
            break;
        case Type::Path:
            for (const auto& c : p.path) {
                switch (c.op) {
                    case clip::PathCommand::Op::Move:
                        g.moveTo(c.v[0], c.v[1]);
                        break;
                    case clip::PathCommand::Op::Line:
                        g.lineTo(c.v[0], c.v[1]);
                        break;
                    case clip::PathCommand::Op::Curve:
                        g.curveTo(c.v[0], c.v[1], c.v[2], c.v[3]);
                        break;
                    case clip::PathCommand::Op::Cubic:
                        g.cubicCurveTo(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]);
                        break;
                }
            }
            break;
    }
    if (p.fill) g.endFill();
}

namespace {

std::shared_ptr<TextField> makeText(const clip::Text& t) {
    auto field = std::make_shared<TextField>();
    // The default format goes in before the content, since it applies to text set after it;
    // auto-size is set last, when box, wrapping and text are all in place.
    field->setDefaultTextFormat(t.format);
    field->setBoxSize(t.width, t.height);
    field->setWordWrap(t.wrap);
    field->setMultiline(t.multiline);
    field->setSelectable(t.selectable);
    field->setMouseEnabled(t.mouseEnabled);
    if (t.html) {
        field->setHtmlText(t.content);
    } else {
        field->setText(t.content);
    }
    field->setAutoSize(t.autoSize);
    return field;
}

}  // namespace

// ---- The library ----

struct Library::Impl {
    std::map<std::string, std::shared_ptr<const clip::Symbol>> symbols;
    std::map<std::string, Factory> classes;
    BitmapSource bitmapSource;
    // Only bitmaps that were found are kept here; they stay for the library's life and are shared
    // by the clips that show them.
    std::map<std::string, std::shared_ptr<BitmapData>> bitmaps;
    // The symbols' layer states, shared by their instances (a symbol never changes once loaded).
    std::map<std::shared_ptr<const clip::Symbol>, std::shared_ptr<const std::vector<LayerTrack>>> tracks;
    std::vector<std::string> making;  // the names being made, outermost first

    // A symbol that contains itself through its instances would never finish being made.
    void checkNesting() const {
        // A depth-first walk along symbol layers. A name not yet in the map reads as 0, not
        // visited; 1 means it is on the current chain, so meeting it again is a loop; 2 means all
        // below it has been checked, so a symbol used in many places is walked once.
        std::map<std::string, int> state;  // 1 visiting, 2 done
        std::vector<std::string> chain;
        std::function<void(const clip::Symbol&)> visit = [&](const clip::Symbol& s) {
            state[s.name] = 1;
            chain.push_back(s.name);
            for (const auto& layer : s.layers) {
                if (layer.kind != clip::Layer::Kind::Symbol) continue;
                auto it = symbols.find(layer.symbol);
                // An unknown name is no error yet: it may be a class, or a symbol from a file
                // still to be loaded. makeChild reports it if it is still missing when a clip is
                // made.
                if (it == symbols.end()) continue;
                int st = state[layer.symbol];
                if (st == 1) {
                    std::string loop;
                    // The message starts where the loop does, not at the outermost symbol: with
                    // the chain A, B, C and C containing B it reads B -> C -> B.
                    auto from = std::find(chain.begin(), chain.end(), layer.symbol);
                    for (auto c = from; c != chain.end(); ++c) loop += *c + " -> ";
                    throw LibraryError(s.file, s.name, layer.field + ".symbol",
                                       "the symbol contains itself (" + loop + layer.symbol + ")");
                }
                if (st == 0) visit(*it->second);
            }
            chain.pop_back();
            state[s.name] = 2;
        };
        for (const auto& [name, s] : symbols) {
            if (state[name] == 0) visit(*s);
        }
    }

    std::shared_ptr<DisplayObject> makeChild(Library& library, const clip::Symbol& s,
                                             const clip::Layer& layer) {
        using Kind = clip::Layer::Kind;
        switch (layer.kind) {
            case Kind::Shape: {
                auto shape = std::make_shared<Shape>();
                for (const auto& p : layer.shapes) drawPrimitive(shape->graphics(), p);
                return shape;
            }
            case Kind::Text:
                return makeText(layer.text);
            case Kind::Bitmap:
                // The bitmap is null when no source is set or the source has no such picture; the
                // layer still gets its Bitmap, so slots and layers stay in step.
                return std::make_shared<Bitmap>(library.bitmap(layer.bitmap), layer.smoothing);
            case Kind::Symbol: {
                // Going through create means a nested symbol gets its registered class and its own
                // timeline, and is also covered by the check on clips being made.
                auto nested = library.create(layer.symbol);
                if (!nested) {
                    throw LibraryError(s.file, s.name, layer.field + ".symbol",
                                       "no symbol or class named \"" + layer.symbol + "\"");
                }
                // Labels can be checked only now, on the finished clip, which has the labels of
                // its symbol and those its class may have added. A misspelt label thus fails when
                // the clip is made instead of being skipped by command() during play.
                auto checkLabel = [&](const clip::Properties& p, const std::string& where) {
                    if (p.frame && p.frame->label.size() && nested->frameOfLabel(p.frame->label) == 0) {
                        throw LibraryError(
                            s.file, s.name, where + ".frame",
                            "\"" + layer.symbol + "\" has no label \"" + p.frame->label + "\"");
                    }
                };
                checkLabel(layer.base, layer.field);
                for (std::size_t k = 0; k < layer.keys.size(); ++k) {
                    checkLabel(layer.keys[k].values, layer.field + ".keys[" + std::to_string(k) + "]");
                }
                return nested;
            }
            case Kind::HitBox: {
                auto box = std::make_shared<Sprite>();
                // The fill with alpha 0 gives the sprite its area without showing anything, and
                // the sprite is hidden as well.
                box->graphics().beginFill(0x000000, 0);
                box->graphics().drawRect(layer.hitBox.x, layer.hitBox.y, layer.hitBox.width,
                                         layer.hitBox.height);
                box->graphics().endFill();
                box->setVisible(false);
                return box;
            }
            case Kind::Empty:
                return std::make_shared<Sprite>();
        }
        return std::make_shared<Sprite>();
    }

    // Order matters: every layer needs its slot before masks are linked and before attach, which
    // index layers by slot. The timeline is handed over last, with its children already on the
    // clip.
    void fill(Library& library, MovieClip& clip, const std::shared_ptr<const clip::Symbol>& s) {
        clip.setTotalFrames(s->frames);
        clip.setDrawnAsOne(s->onePicture);
        for (const auto& label : s->labels) clip.addLabel(label.name, label.frame);
        // A reference into the map, so the states worked out for the first instance are stored for
        // the later ones.
        std::shared_ptr<const std::vector<LayerTrack>>& track = tracks[s];
        if (!track) track = std::make_shared<const std::vector<LayerTrack>>(tracksOf(*s));
        auto timeline = std::make_shared<SymbolTimeline>(s, track);
        auto& slots = timeline->slots();
        for (const auto& layer : s->layers) {
            SymbolTimeline::Slot slot;
            slot.child = makeChild(library, *s, layer);
            if (!layer.name.empty()) slot.child->setName(layer.name);
            slot.controlled = controlledBy(layer.base);
            // The bits of base and keys are joined, so a property named only by a later key is
            // controlled from the start: with x given only at frame 10, the frames before it set x
            // to the default 0.
            for (const auto& key : layer.keys) slot.controlled |= controlledBy(key.values);
            slots.push_back(std::move(slot));
        }
        // A second pass, because a mask may be a layer further up whose child did not exist yet
        // while the slots were being filled.
        for (std::size_t i = 0; i < s->layers.size(); ++i) {
            const auto& maskName = s->layers[i].mask;
            if (maskName.empty()) continue;
            for (std::size_t j = 0; j < s->layers.size(); ++j) {
                if (s->layers[j].name == maskName) slots[i].child->setMask(slots[j].child);
            }
        }
        timeline->attach(clip);
        clip.setTimelineContent(timeline);
    }
};

Library::Library() : impl_(std::make_unique<Impl>()) {}
Library::~Library() = default;

void Library::loadFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw LibraryError(folder, "", "", "no such folder");
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path().string());
    }
    if (ec) throw LibraryError(folder, "", "", "cannot be listed: " + ec.message());
    // Directory order differs between systems; sorting makes the load order, and so which file a
    // duplicate name is reported in, the same everywhere. Subfolders are not entered, and files
    // loaded before a failing one stay loaded.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) loadFile(f);
}

void Library::loadFile(const std::string& path) {
    // Binary mode hands the parser the bytes unchanged, without line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LibraryError(path, "", "", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    loadString(text.str(), path);
}

// A text is taken whole or not at all. Names are compared with the loaded symbols before anything
// is added; the nesting check has to come after adding, since a loop may run through symbols of
// several files, and its failure takes this text's symbols out again.
void Library::loadString(std::string_view json, const std::string& source) {
    auto parsed = clip::parseLibraryText(json, source);
    for (const auto& s : parsed) {
        auto it = impl_->symbols.find(s.name);
        if (it != impl_->symbols.end()) {
            throw LibraryError(
                source, s.name, s.field,
                "the symbol is already defined in " + it->second->file + " at " + it->second->field);
        }
    }
    std::vector<std::string> added;
    for (auto& s : parsed) {
        // The name is copied first because the symbol is moved into the map on the same line that
        // needs its key.
        std::string name = s.name;
        added.push_back(name);
        impl_->symbols.emplace(std::move(name), std::make_shared<const clip::Symbol>(std::move(s)));
    }
    try {
        impl_->checkNesting();
    } catch (...) {
        for (const auto& name : added) impl_->symbols.erase(name);
        throw;
    }
}

// Registering a name again replaces its factory for clips made from then on.
void Library::registerClass(const std::string& name, Factory factory) {
    impl_->classes[name] = std::move(factory);
}

// Drops one leading package prefix, so movieClips.Door and Door find the same entry; other names
// pass unchanged.
std::string Library::className(std::string_view name) {
    constexpr std::string_view kPackage = "movieClips.";
    if (name.substr(0, kPackage.size()) == kPackage) name.remove_prefix(kPackage.size());
    return std::string(name);
}

bool Library::hasSymbol(const std::string& name) const {
    return impl_->symbols.count(className(name)) > 0;
}
bool Library::hasClass(const std::string& name) const {
    return impl_->classes.count(className(name)) > 0;
}

// The pointer is owned by the library and good while the library lives, as loaded symbols are not
// replaced or removed.
const clip::Symbol* Library::symbol(const std::string& name) const {
    auto it = impl_->symbols.find(className(name));
    return it == impl_->symbols.end() ? nullptr : it->second.get();
}

std::vector<std::string> Library::symbolNames() const {
    std::vector<std::string> names;
    for (const auto& [name, s] : impl_->symbols) names.push_back(name);
    return names;
}

std::vector<std::string> Library::classNames() const {
    std::vector<std::string> names;
    for (const auto& [name, f] : impl_->classes) names.push_back(name);
    return names;
}

// A name may have a symbol, a class or both. With both, the class makes the object and the symbol
// fills it; a class alone gets no timeline from here; with neither the result is null, which
// callers must check.
std::shared_ptr<MovieClip> Library::create(const std::string& spelled) {
    const std::string name = className(spelled);
    auto sit = impl_->symbols.find(name);
    auto cit = impl_->classes.find(name);
    if (sit == impl_->symbols.end() && cit == impl_->classes.end()) return nullptr;
    // Catches what checkNesting cannot, as that follows symbol layers only: a class Door whose
    // factory calls create for Door would otherwise recurse without end.
    if (std::find(impl_->making.begin(), impl_->making.end(), name) != impl_->making.end()) {
        std::string file = sit != impl_->symbols.end() ? sit->second->file : std::string();
        throw LibraryError(file, name, "", "the clip is made again while it is being made");
    }
    impl_->making.push_back(name);
    // Takes the name off again on every way out, exceptions included; a name left behind would
    // make each later create of it fail. Nested calls finish first, so the last entry is the right
    // one.
    struct Pop {
        std::vector<std::string>& v;
        ~Pop() { v.pop_back(); }
    } pop{impl_->making};

    std::shared_ptr<MovieClip> clip =
        cit != impl_->classes.end() ? cit->second() : std::make_shared<MovieClip>();
    if (!clip) return nullptr;
    if (sit != impl_->symbols.end()) impl_->fill(*this, *clip, sit->second);
    clip->runInitialFrame();
    // A class that moved its own playhead while it was built has skipped the first frame;
    // its children still take the state of the frame it stands on.
    if (auto* timeline = dynamic_cast<SymbolTimeline*>(clip->timelineContent().get())) {
        // Without this, children would keep the state they were made with until the playhead next
        // moved.
        if (!timeline->appliedOnce()) timeline->apply(*clip, clip->currentFrame());
    }
    return clip;
}

// Bitmaps already loaded stay in the cache and are not fetched again from the new source.
void Library::setBitmapSource(BitmapSource source) {
    impl_->bitmapSource = std::move(source);
}

// A miss is not remembered, so the source is asked again next time and may deliver later. The name
// is used as given, without the prefix handling of className.
std::shared_ptr<BitmapData> Library::bitmap(const std::string& name) {
    auto it = impl_->bitmaps.find(name);
    if (it != impl_->bitmaps.end()) return it->second;
    if (!impl_->bitmapSource) return nullptr;
    auto data = impl_->bitmapSource(name);
    if (data) impl_->bitmaps.emplace(name, data);
    return data;
}

}  // namespace rt
