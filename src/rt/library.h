#pragma once
// The clip library: the game's art as data. Every *.json file of the build's clips/ folder
// defines symbols (timeline clips with frames, labels and layers; the format is documented
// in assets/clips/README.md) and families of symbols made from one template (the 99
// character clips). The library loads them once at start-up and makes clips by class name:
//
//   - a name with a registered C++ class: the class is built (its constructor adds the
//     frame scripts and fields), then filled from the symbol of that name if there is one
//     (its layers as children, its frame count, labels and timeline content);
//   - a name with only a symbol: a plain MovieClip of the symbol;
//   - any other name: an empty pointer.
//
// A made clip has shown its first frame (timeline content applied, frame-1 script run)
// before the caller gets it. Instances of other symbols inside a symbol are made by class
// name the same way, so a registered class placed in the art is built as its class.
//
// Malformed files fail at load with a LibraryError that names the file, the symbol and the
// field.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "rt/bitmap.h"
#include "rt/geometry.h"
#include "rt/movie_clip.h"
#include "rt/sprite.h"
#include "rt/text_field.h"

namespace rt {

class LibraryError : public std::runtime_error {
public:
    LibraryError(std::string file, std::string symbol, std::string field, std::string message);
    const std::string& file() const { return file_; }
    const std::string& symbol() const { return symbol_; }
    const std::string& field() const { return field_; }
    const std::string& message() const { return message_; }

private:
    std::string file_, symbol_, field_, message_;
};

// How a tween moves from one keyframe to the next. None holds the keyframe's values.
enum class Easing {
    None,
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    BackOut,
    ElasticOut,
    SineInOut,
    BounceOut
};
// The eased progress for t in 0..1 (0 at 0 and 1 at 1; backOut and elasticOut overshoot).
double ease(Easing easing, double t);
// The name used in the files ("quadOut"), and back; nullopt for an unknown name.
std::optional<Easing> easingFromName(std::string_view name);

// ---- The symbols as plain data (what the files say, checked) ----

namespace clip {

struct Fill {
    bool gradient = false;
    uint32_t color = 0;  // solid
    double alpha = 1;    // solid
    GradientType type = GradientType::linear;
    std::vector<uint32_t> colors;
    std::vector<double> alphas;
    std::vector<double> ratios;
    std::optional<Rectangle> box;  // the gradient box; the primitive's bounds when absent
    double rotation = 0;           // degrees
    double focalPointRatio = 0;
};

struct Line {
    double width = 1;
    uint32_t color = 0;
    double alpha = 1;
};

struct PathCommand {
    enum class Op { Move, Line, Curve, Cubic } op = Op::Move;
    double v[6] = {0, 0, 0, 0, 0, 0};  // absolute coordinates: x y | cx cy x y | c1 c2 x y
};

struct Primitive {
    enum class Type { Rect, RoundRect, Circle, Ellipse, Path } type = Type::Rect;
    double x = 0, y = 0, width = 0, height = 0, radius = 0, ellipseWidth = 0, ellipseHeight = 0;
    std::vector<PathCommand> path;
    std::optional<Fill> fill;
    std::optional<Line> line;
    Rectangle bounds() const;
};

struct Text {
    std::string content;  // plain text or mark-up
    bool html = false;
    TextFormat format;  // font, size, color, bold, align, leading as given
    double width = 100, height = 100;
    bool wrap = false;
    bool multiline = true;
    TextFieldAutoSize autoSize = TextFieldAutoSize::None;
    bool selectable = false;
    bool mouseEnabled = false;
};

// A nested clip's frame: a number or a label.
struct FrameRef {
    int number = 0;
    std::string label;
    bool operator==(const FrameRef&) const = default;
};

// Properties a layer sets on its child; unset ones are left alone.
struct Properties {
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    std::optional<bool> visible;
    std::optional<ColorTransform> color;  // alphaMultiplier unused: alpha is its own property
    std::optional<FrameRef> frame;        // nested clips: go to this frame (and stop unless play)
    std::optional<bool> play;             // nested clips: play or stop
};

struct Key {
    int at = 1;
    Properties values;
    Easing ease = Easing::None;  // the tween from this key to the next
};

struct Layer {
    enum class Kind { Shape, Text, Bitmap, Symbol, HitBox, Empty } kind = Kind::Empty;
    std::string name;
    int from = 1, to = 1;  // frames on which the child is on the clip
    std::vector<Primitive> shapes;
    Text text;
    std::string bitmap;
    bool smoothing = true;
    std::string symbol;
    Rectangle hitBox;
    std::string mask;  // the layer whose child masks this one
    Properties base;   // before and without keys
    std::vector<Key> keys;
    std::string field;  // where it stands in its file ("layers[3]"), for messages
};

struct Symbol {
    std::string name;
    int frames = 1;
    bool onePicture = false;  // still inside: drawn as one picture (see setDrawnAsOne)
    std::vector<FrameLabel> labels;
    std::vector<Layer> layers;  // bottom first
    std::string file;
    std::string field;  // "symbols[2]" or "families[0]" (member of a family)
};

}  // namespace clip

// Draws one primitive of the art into a graphics list, as the library draws a shape layer
// (code that stretches a piece of art to fit redraws it from the symbol's own data).
void drawPrimitive(Graphics& graphics, const clip::Primitive& primitive);

class Library {
public:
    using Factory = std::function<std::shared_ptr<MovieClip>()>;
    // Makes a packaged bitmap by name (the platform decodes bitmaps/<name>.png); null when
    // there is none.
    using BitmapSource = std::function<std::shared_ptr<BitmapData>(const std::string& name)>;

    Library();
    ~Library();

    // Every *.json file of the folder, in name order. A file that fails adds nothing.
    void loadFolder(const std::string& folder);
    void loadFile(const std::string& path);
    // One file's text; `source` names it in messages.
    void loadString(std::string_view json, const std::string& source);

    // The factory builds the C++ class; it adds frame scripts and fields in its constructor.
    void registerClass(const std::string& name, Factory factory);
    template <class T>
    void registerClass(const std::string& name) {
        registerClass(name, [] { return std::make_shared<T>(); });
    }

    // The game names some classes with their package ("movieClips.Chara" + rank,
    // "movieClips.OrderChara" + n) and some without: both spellings are one class.
    static std::string className(std::string_view name);

    bool hasSymbol(const std::string& name) const;
    bool hasClass(const std::string& name) const;
    const clip::Symbol* symbol(const std::string& name) const;
    std::vector<std::string> symbolNames() const;
    std::vector<std::string> classNames() const;

    // Null for a name with neither class nor symbol. A nested instance of such a name is an
    // error of the art and throws LibraryError.
    std::shared_ptr<MovieClip> create(const std::string& name);
    template <class T>
    std::shared_ptr<T> createAs(const std::string& name) {
        return std::dynamic_pointer_cast<T>(create(name));
    }

    void setBitmapSource(BitmapSource source);
    // A packaged bitmap, made once and shared; null when it cannot be made (asked again on
    // the next call).
    std::shared_ptr<BitmapData> bitmap(const std::string& name);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
