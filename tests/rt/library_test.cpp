/*
 * Loads symbol definitions from JSON text, has the library make clips from them, and checks the
 * children, timelines, classes and errors that result. Fixture tests write files into a temporary
 * folder and load it whole; most others pass inline text to loadString. A load reads and checks
 * the definitions, create builds a clip already showing its first frame, and gotoAndStop or the
 * runtime then moves the playhead. Names of nested symbols are looked up at create, which lets one
 * file use a symbol from another. The malformed table covers errors found while loading, with a
 * separate test for those found while making.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "rt/bitmap.h"
#include "rt/library.h"
#include "rt/movie_clip.h"
#include "rt/runtime.h"
#include "rt/sprite.h"
#include "rt/text_field.h"

namespace {

namespace fs = std::filesystem;

// A folder of library files for one test, removed afterwards.
class TempFolder {
public:
    // The process id keeps folders of test programs running side by side apart, and the counter
    // does the same for several folders within one process.
    TempFolder() {
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() /
                ("kinoko_library_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(path_);
    }
    ~TempFolder() {
        // The error code overload reports failure without throwing, so a folder that cannot be
        // removed does not end the program from inside a destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before the path is handed back and the library reads it.
        std::ofstream(path_ / name) << text;
        return (path_ / name).string();
    }
    std::string path() const { return path_.string(); }

private:
    fs::path path_;
};

template <class T>
std::shared_ptr<T> child(const rt::DisplayObjectContainer& c, const std::string& name) {
    return c.getChildByNameAs<T>(name);
}

// Written as a raw string so that the quotes inside the HTML keep their JSON backslashes; the text
// must not contain a closing parenthesis followed by a quote, which would end it early. Panel uses
// Badge from the other file, and the badge's keys at 1, 5 and 9 are the ones the nested clip test
// steps through.
const char* kPanels = R"({
  "symbols": [
    {"name": "Panel", "frames": 20, "labels": {"open": 3, "close": 15},
     "layers": [
       {"name": "back", "shape": [
          {"type": "roundRect", "width": 200, "height": 100, "radius": 12,
           "fill": {"gradient": "linear", "colors": ["#FFFFFF", "#FFE0A0"], "rotation": 90},
           "line": {"width": 3, "color": "#804000"}},
          {"type": "path", "d": "M 10 10 l 20 0 Q 40 10 40 20 Z", "fill": {"color": "#FFFFFF", "alpha": 0.5}}]},
       {"name": "title", "text": {"html": "<FONT COLOR=\"#FF0000\">きのこ</FONT>", "size": 24, "width": 180,
                                  "height": 30, "align": "center"}, "x": 10, "y": 8},
       {"name": "picture", "bitmap": "kinoko_1", "x": 50},
       {"name": "badge", "symbol": "Badge", "x": 150, "y": 50,
        "keys": [{"at": 1, "frame": 2}, {"at": 5, "frame": "spin", "play": true}, {"at": 9, "play": false}]},
       {"name": "dummy", "hitBox": {"x": -5, "y": -5, "width": 210, "height": 110}},
       {"name": "marker", "empty": true}
     ]}
  ]
})";

// Doubles as the good file in the malformed tests, which count on the name Badge. The layers of
// Seal are unnamed, which the loader accepts.
const char* kBadges = R"({
  "symbols": [
    {"name": "Badge", "frames": 10, "labels": {"spin": 4},
     "layers": [{"name": "ring", "shape": {"type": "circle", "radius": 10, "line": {"width": 2}}}]},
    {"name": "Seal", "onePicture": true,
     "layers": [{"text": {"text": "済", "color": "#804000"}, "x": 1}, {"text": {"text": "済"}}]}
  ]
})";

class LibraryTest : public ::testing::Test {
protected:
    // The text file is there to be passed over: reading it as JSON would make the load fail. The
    // bitmap source records its requests in asked, so tests can count how often the library went
    // to it.
    void load() {
        folder.write("panels.json", kPanels);
        folder.write("badges.json", kBadges);
        folder.write("notes.txt", "not a library file");
        library.setBitmapSource([this](const std::string& name) -> std::shared_ptr<rt::BitmapData> {
            asked.push_back(name);
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the name begins with kinoko_. Other names get null, as from a source without
            // that picture.
            if (name.rfind("kinoko_", 0) != 0) return nullptr;
            return std::make_shared<rt::BitmapData>(12, 8);
        });
        library.loadFolder(folder.path());
    }

    TempFolder folder;
    rt::Library library;
    std::vector<std::string> asked;
};

TEST_F(LibraryTest, MakesASymbolWithNamedChildrenOfTheirKinds) {
    load();
    auto panel = library.create("Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->totalFrames(), 20);
    EXPECT_EQ(panel->frameOfLabel("open"), 3);
    EXPECT_EQ(panel->frameOfLabel("close"), 15);
    ASSERT_EQ(panel->numChildren(), 6);
    // Layers listed bottom first stack in that order.
    const char* order[] = {"back", "title", "picture", "badge", "dummy", "marker"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(panel->getChildAt(i)->name(), order[i]);

    auto back = child<rt::Shape>(*panel, "back");
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->graphics().empty());
    EXPECT_TRUE(back->hitTestLocalContent(100, 50, true));

    auto title = child<rt::TextField>(*panel, "title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "きのこ");
    // Colour and size come from different places: red from the FONT tag in the HTML, 24 from the
    // size field of the layer.
    EXPECT_EQ(title->runs().at(0).style.color, 0xFF0000u);
    EXPECT_EQ(title->runs().at(0).style.size, 24);
    EXPECT_EQ(title->align(), rt::TextAlign::Center);
    EXPECT_DOUBLE_EQ(title->boxWidth(), 180);
    EXPECT_DOUBLE_EQ(title->x(), 10);
    EXPECT_FALSE(title->mouseEnabled());

    auto picture = child<rt::Bitmap>(*panel, "picture");
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->bitmapData());
    EXPECT_EQ(picture->bitmapData()->width(), 12);
    EXPECT_TRUE(picture->smoothing());

    auto badge = child<rt::MovieClip>(*panel, "badge");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->totalFrames(), 10);
    EXPECT_TRUE(child<rt::Shape>(*badge, "ring"));
    EXPECT_FALSE(badge->drawnAsOne());
    auto seal = library.create("Seal");
    ASSERT_TRUE(seal);
    EXPECT_TRUE(seal->drawnAsOne());
    EXPECT_EQ(seal->numChildren(), 2);  // its layers stay children all the same

    auto dummy = child<rt::Sprite>(*panel, "dummy");
    ASSERT_TRUE(dummy);
    EXPECT_FALSE(dummy->visible());
    EXPECT_TRUE(dummy->hitTestLocalContent(0, 0, true));  // a hidden box still has its shape
    auto marker = child<rt::Sprite>(*panel, "marker");
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->numChildren(), 0);
}

TEST_F(LibraryTest, BitmapsAreMadeOnceAndSharedAndMissingOnesAskedAgain) {
    load();
    auto a = library.create("Panel");
    auto b = library.create("Panel");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(child<rt::Bitmap>(*a, "picture")->bitmapData(), child<rt::Bitmap>(*b, "picture")->bitmapData());
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "kinoko_1"), 1);
    // A null answer is not remembered, so a picture that turns up later can still be found.
    EXPECT_FALSE(library.bitmap("missing"));
    EXPECT_FALSE(library.bitmap("missing"));
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "missing"), 2);
}

TEST_F(LibraryTest, NestedClipsShowTheFramesTheirKeyframesGive) {
    load();
    auto panel = library.create("Panel");
    ASSERT_TRUE(panel);
    auto badge = child<rt::MovieClip>(*panel, "badge");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->currentFrame(), 2);  // frame 1 of the panel sends it to 2 and stops it
    EXPECT_FALSE(badge->isPlaying());
    // This stops the panel alone; the key at 5 gives play as true, so the badge is left playing.
    panel->gotoAndStop(5);
    EXPECT_EQ(badge->currentFrame(), 4);  // the label "spin"
    EXPECT_TRUE(badge->isPlaying());
    panel->gotoAndStop(7);  // no keyframe here: the nested clip is left alone
    EXPECT_TRUE(badge->isPlaying());
    panel->gotoAndStop(9);
    EXPECT_FALSE(badge->isPlaying());
    // The key at 9 gives play without a frame, so the badge stops where it is. It is still on 4
    // although it was playing, because nothing here steps a runtime.
    EXPECT_EQ(badge->currentFrame(), 4);
}

TEST_F(LibraryTest, UnknownNameGivesNothing) {
    load();
    // An unknown name asked for directly gives null; one used inside a symbol's layers makes
    // create throw instead, as NestedUnknownNameOrLabelFailsWhenMade checks.
    EXPECT_EQ(library.create("NoSuchClip"), nullptr);
    EXPECT_TRUE(library.hasSymbol("Badge"));
    EXPECT_FALSE(library.hasSymbol("notes"));
}

TEST(Library, TweensBetweenKeyframes) {
    rt::Library library;
    library.loadString(R"({"symbols": [{"name": "Fly", "frames": 30, "layers": [
        {"name": "a", "empty": true, "keys": [
            {"at": 1, "x": 0, "y": 0, "alpha": 0, "ease": "linear"},
            {"at": 11, "x": 100, "y": 50, "alpha": 1, "ease": "quadOut"},
            {"at": 21, "x": 200},
            {"at": 25, "y": 80}]},
        {"name": "b", "empty": true, "color": {"tint": "#FF0000", "amount": 0},
         "keys": [{"at": 1, "ease": "linear"}, {"at": 11, "color": {"tint": "#FF0000", "amount": 1}}]}]}]})",
                       "fly.json");
    auto fly = library.create("Fly");
    ASSERT_TRUE(fly);
    auto a = fly->getChildByName("a");
    auto b = fly->getChildByName("b");
    // At frame 6 the linear tween is at (6 - 1) / (11 - 1) = 0.5, giving x 50, y 25 and half the
    // tint. At 16 the eased 0.75 gives x 100 + 0.75 * 100 = 175, while y stays 50 because the key
    // at 21 does not name it. That key has no ease, so nothing moves until y jumps to 80 at 25.
    struct Expect {
        int frame;
        double x, y, alpha, redOffset;
    };
    // linear 1..11, quadOut 11..21 (t = 0.5 gives 0.75), then held values and a jump at 25.
    const Expect table[] = {{1, 0, 0, 0, 0},       {6, 50, 25, 0.5, 127.5}, {11, 100, 50, 1, 255},
                            {16, 175, 50, 1, 255}, {21, 200, 50, 1, 255},   {24, 200, 50, 1, 255},
                            {25, 200, 80, 1, 255}, {30, 200, 80, 1, 255},   {3, 20, 10, 0.2, 51}};
    // The last row goes back from 30 to 3, so values have to follow from the frame itself and not
    // from the frames shown before it.
    for (const auto& e : table) {
        fly->gotoAndStop(e.frame);
        EXPECT_DOUBLE_EQ(a->x(), e.x) << "frame " << e.frame;
        EXPECT_DOUBLE_EQ(a->y(), e.y) << "frame " << e.frame;
        EXPECT_NEAR(a->alpha(), e.alpha, 1e-12) << "frame " << e.frame;
        EXPECT_NEAR(b->colorTransform().redOffset, e.redOffset, 1e-9) << "frame " << e.frame;
        // A tint mixes towards its colour: the red offset grows to 255 times the amount while the
        // multiplier shrinks to 1 minus it. At frame 6 that is 127.5 and 0.5.
        EXPECT_NEAR(b->colorTransform().redMultiplier, 1 - e.redOffset / 255, 1e-9) << "frame " << e.frame;
    }
}

TEST(Library, EasingsStartAtZeroEndAtOneAndKeepTheirShape) {
    using rt::Easing;
    for (auto e : {Easing::Linear, Easing::QuadIn, Easing::QuadOut, Easing::QuadInOut, Easing::CubicIn,
                   Easing::CubicOut, Easing::CubicInOut, Easing::BackOut, Easing::ElasticOut,
                   Easing::SineInOut, Easing::BounceOut}) {
        EXPECT_NEAR(rt::ease(e, 0), 0, 1e-12) << int(e);
        EXPECT_NEAR(rt::ease(e, 1), 1, 1e-12) << int(e);
    }
    // QuadIn squares 0.5 to 0.25; CubicOut is 1 - 0.5 * 0.5 * 0.5 = 0.875.
    EXPECT_DOUBLE_EQ(rt::ease(Easing::QuadIn, 0.5), 0.25);
    EXPECT_DOUBLE_EQ(rt::ease(Easing::CubicOut, 0.5), 0.875);
    EXPECT_DOUBLE_EQ(rt::ease(Easing::SineInOut, 0.5), 0.5);
    EXPECT_GT(rt::ease(Easing::BackOut, 0.8), 1.0);  // overshoots before settling
    // The first arc of the bounce touches the end value at this point: 7.5625 * (1 / 2.75)^2 = 1,
    // as 2.75 squared is 7.5625.
    EXPECT_NEAR(rt::ease(Easing::BounceOut, 1 / 2.75), 1.0, 1e-12);
    EXPECT_EQ(rt::easingFromName("elasticOut"), Easing::ElasticOut);
    EXPECT_FALSE(rt::easingFromName("QuadOut").has_value());
}

TEST(Library, GameSetPropertiesStayUntilTheArtAnimatesThem) {
    rt::Library library;
    library.loadString(R"({"symbols": [{"name": "Meter", "frames": 10, "layers": [
        {"name": "gauge", "empty": true, "x": 5, "y": 57.7, "keys": [{"at": 2, "y": 61.9}, {"at": 6, "x": 9}]}]}]})",
                       "meter.json");
    auto meter = library.create("Meter");
    auto gauge = meter->getChildByName("gauge");
    gauge->setScaleY(0.25);  // no key names it: the timeline never touches it
    gauge->setX(40);
    // Between frames 1 and 2 the art changes y from 57.7 to 61.9 and leaves x at 5, so y is
    // written and the 40 set by the game stays.
    meter->gotoAndStop(2);
    EXPECT_DOUBLE_EQ(gauge->y(), 61.9);
    EXPECT_DOUBLE_EQ(gauge->x(), 40);  // the art's x did not change between frames 1 and 2
    meter->gotoAndStop(1);
    EXPECT_DOUBLE_EQ(gauge->y(), 57.7);
    // Passing the key at 6 changes the art's x from 5 to 9, and the art's value then replaces the
    // game's 40.
    meter->gotoAndStop(7);
    EXPECT_DOUBLE_EQ(gauge->x(), 9);
    EXPECT_DOUBLE_EQ(gauge->scaleY(), 0.25);
}

TEST(Library, RangeLimitedLayersJoinAndLeaveWithThePlayhead) {
    rt::Library library;
    library.loadString(R"({"symbols": [{"name": "Pop", "frames": 8, "layers": [
        {"name": "under", "empty": true},
        {"name": "flash", "empty": true, "from": 3, "to": 5},
        {"name": "over", "empty": true, "from": 2}]}]})",
                       "pop.json");
    auto pop = library.create("Pop");
    auto code = std::make_shared<rt::Sprite>();
    pop->addChild(code);  // the game's own child, on top
    // Layers outside their range are missing from the children altogether, not just hidden: flash
    // starts at 3 and over at 2.
    EXPECT_FALSE(pop->getChildByName("flash"));
    EXPECT_FALSE(pop->getChildByName("over"));
    pop->gotoAndStop(3);
    auto flash = pop->getChildByName("flash");
    ASSERT_TRUE(flash);
    auto names = [&] {
        std::string s;
        for (const auto& c : pop->children()) s += (c == code ? std::string("code") : c->name()) + " ";
        return s;
    };
    // Art children keep their order among themselves; the game's child stays above them.
    EXPECT_EQ(names(), "under flash over code ");
    pop->gotoAndStop(6);
    EXPECT_FALSE(pop->getChildByName("flash"));
    // The local pointer keeps flash alive, so its parent can be read after it has left, and the
    // comparison below cannot be fooled by a new object at the same address.
    EXPECT_EQ(flash->parent(), nullptr);
    pop->gotoAndStop(4);
    EXPECT_EQ(pop->getChildByName("flash"), flash);  // the same object comes back
    EXPECT_EQ(names(), "under flash over code ");
    pop->gotoAndStop(1);
    EXPECT_EQ(names(), "under code ");
}

TEST(Library, MaskLayerMasksItsTarget) {
    rt::Library library;
    library.loadString(R"({"symbols": [{"name": "Window", "layers": [
        {"name": "hole", "shape": {"type": "rect", "width": 10, "height": 10, "fill": "#000000"}},
        {"name": "view", "empty": true, "mask": "hole"}]}]})",
                       "window.json");
    auto window = library.create("Window");
    EXPECT_EQ(window->getChildByName("view")->mask(), window->getChildByName("hole"));
}

// A game class: it adds its frame scripts in its constructor.
class Sparkle : public rt::MovieClip {
public:
    // Frame 1 jumps on to frame 2, which stops. Counting the runs and the children seen shows when
    // the library puts a clip on its first frame: the constructor itself runs before the art has
    // been added.
    Sparkle() {
        addFrameScript(1, [this] {
            ++frameOneRuns;
            childrenSeenOnFrameOne = numChildren();
            gotoAndStop(2);
        });
        addFrameScript(2, [this] { stop(); });
    }
    int frameOneRuns = 0;
    int childrenSeenOnFrameOne = -1;
};

TEST(Library, RegisteredClassIsBuiltFilledAndShowsFrameOneOnce) {
    rt::Library library;
    library.loadString(R"({"symbols": [
        {"name": "Sparkle", "frames": 6, "layers": [{"name": "glow", "empty": true}]},
        {"name": "Merge", "layers": [{"name": "sparkle", "symbol": "Sparkle"}, {"name": "bare", "symbol": "Bare"}]}]})",
                       "sparkle.json");
    library.registerClass<Sparkle>("Sparkle");
    library.registerClass<Sparkle>("Bare");  // a class with no symbol
    auto sparkle = library.createAs<Sparkle>("Sparkle");
    ASSERT_TRUE(sparkle);
    // One run although the script of frame 1 jumps straight to frame 2: the jump does not lead
    // back to it.
    EXPECT_EQ(sparkle->frameOneRuns, 1);
    EXPECT_EQ(sparkle->childrenSeenOnFrameOne, 1);  // filled before its first frame
    EXPECT_EQ(sparkle->currentFrame(), 2);
    EXPECT_EQ(sparkle->totalFrames(), 6);

    auto bare = library.createAs<Sparkle>("Bare");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->frameOneRuns, 1);
    // With no symbol to fill it the clip stays empty and has one frame, yet its first frame script
    // still runs.
    EXPECT_EQ(bare->numChildren(), 0);
    EXPECT_EQ(bare->totalFrames(), 1);

    // Placed in another symbol's art, the class is built as its class too.
    auto merge = library.create("Merge");
    auto nested = merge->getChildByNameAs<Sparkle>("sparkle");
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->frameOneRuns, 1);
    EXPECT_TRUE(merge->getChildByNameAs<Sparkle>("bare"));
}

// On the stage the runtime plays the clip: layers follow the playhead frame by frame, and
// the first frame, already shown by the library, is not shown a second time.
TEST(Library, PlayingOnTheStageDrivesTheLayers) {
    rt::Services services;
    services.clock = std::make_shared<rt::VirtualClock>();
    rt::Runtime runtime(services);
    rt::Library library;
    library.loadString(R"({"symbols": [{"name": "Blink", "frames": 6, "layers": [
        {"name": "star", "empty": true, "from": 3, "to": 4, "keys": [{"at": 3, "x": 0, "ease": "linear"}, {"at": 4, "x": 8}]}]}]})",
                       "blink.json");
    int frameOneRuns = 0;
    // A factory in place of a type: the library fills the plain clip it returns, so the six frames
    // and the star layer come from the symbol.
    library.registerClass("Blink", [&] {
        auto clip = std::make_shared<rt::MovieClip>();
        clip->addFrameScript(1, [&frameOneRuns] { ++frameOneRuns; });
        return clip;
    });
    auto blink = library.create("Blink");
    ASSERT_TRUE(blink);
    EXPECT_EQ(frameOneRuns, 1);
    runtime.stage().addChild(blink);
    std::vector<std::string> seen;
    for (int i = 0; i < 14 && seen.size() < 8; ++i) {
        runtime.step();
        auto star = blink->getChildByName("star");
        // An entry is the frame, with a star and x added while the layer is on: 3*0 and 4*8. The
        // layer's range includes its last frame, so 5 stands alone.
        seen.push_back(std::to_string(blink->currentFrame()) +
                       (star ? "*" + std::to_string(int(star->x())) : ""));
    }
    // The first entries may repeat frame 1 while the clip settles onto the stage.
    while (!seen.empty() && seen.front() == "1") seen.erase(seen.begin());
    // Eight steps were recorded, so at most two leading entries of frame 1 may be dropped for six
    // to remain.
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 6),
              (std::vector<std::string>{"2", "3*0", "4*8", "5", "6", "1"}));
    EXPECT_EQ(frameOneRuns, 2);  // once made, once when the loop came round
}

TEST(Library, FamilyTemplateMakesEveryMember) {
    rt::Library library;
    library.loadString(R"({"families": [{
        "names": "Chara{n}", "from": 1, "to": 99, "except": [7],
        "values": {"cap": ["#E8604C", "#F2A93B", "#7BC67E"], "bob": {"start": 2, "step": 0.5}},
        "symbol": {"frames": 24, "labels": {"new": 2},
                   "layers": [{"name": "mc", "bitmap": "kinoko_{n}", "y": "{bob}",
                               "keys": [{"at": 1}, {"at": 12, "y": -4}]},
                              {"name": "cap", "shape": {"type": "circle", "radius": "{n}", "fill": "{cap}"}},
                              {"name": "tag", "text": "No.{n} {{{cap}}}"}]}}]})",
                       "charas.json");
    EXPECT_TRUE(library.hasSymbol("Chara1"));
    EXPECT_TRUE(library.hasSymbol("Chara99"));
    // Inside the range 1 to 99 but listed under except; 100 is just past the end.
    EXPECT_FALSE(library.hasSymbol("Chara7"));
    EXPECT_FALSE(library.hasSymbol("Chara100"));

    std::vector<std::string> bitmaps;
    // Set after the load, so the picture is asked for when the clip is made. The list ends up
    // holding kinoko_5 alone, so no other member's picture was requested.
    library.setBitmapSource([&](const std::string& name) {
        bitmaps.push_back(name);
        return std::make_shared<rt::BitmapData>(4, 4);
    });
    auto c5 = library.create("Chara5");
    ASSERT_TRUE(c5);
    EXPECT_EQ(c5->totalFrames(), 24);
    EXPECT_EQ(c5->frameOfLabel("new"), 2);
    EXPECT_EQ(bitmaps, std::vector<std::string>{"kinoko_5"});
    // Both value kinds count from the first member. For Chara5 that is 4 steps, so bob is 2 + 0.5
    // * 4 = 4 and the colour index is 4 modulo 3 = 1, giving #F2A93B. Chara3 takes the third
    // colour and Chara4 starts over with the first.
    EXPECT_DOUBLE_EQ(c5->getChildByName("mc")->y(), 2 + 0.5 * 4);
    // Three braces: the doubled pair stands for a literal brace and the inner pair marks the
    // value, so the text keeps one brace on both sides of the colour.
    EXPECT_EQ(c5->getChildByNameAs<rt::TextField>("tag")->text(), "No.5 {#F2A93B}");  // the list repeats
    const auto* symbol = library.symbol("Chara5");
    ASSERT_TRUE(symbol);
    EXPECT_DOUBLE_EQ(symbol->layers[1].shapes[0].radius, 5);
    EXPECT_EQ(symbol->layers[1].shapes[0].fill->color, 0xF2A93Bu);
    EXPECT_EQ(library.symbol("Chara3")->layers[1].shapes[0].fill->color, 0x7BC67Eu);
    EXPECT_EQ(library.symbol("Chara4")->layers[1].shapes[0].fill->color, 0xE8604Cu);
}

TEST(Library, ThePackageSpellingOfAClassNameMakesTheSameClip) {
    struct Customer : rt::MovieClip {};
    rt::Library library;
    library.registerClass<Customer>("OrderChara1");
    library.loadString(R"({"families": [{"names": "Chara{n}", "from": 1, "to": 3,
                            "symbol": {"frames": 24, "layers": [{"name": "mc", "shape": {"type": "circle", "radius": 3, "fill": "#E8604C"}}]}}],
                           "symbols": [{"name": "OrderChara1", "frames": 5}]})",
                       "charas.json");
    auto plain = library.create("Chara2");
    // The prefix is dropped for families, symbols and classes alike, so both spellings lead to one
    // definition.
    auto packaged = library.create("movieClips.Chara2");
    ASSERT_TRUE(plain);
    ASSERT_TRUE(packaged);
    EXPECT_EQ(packaged->totalFrames(), plain->totalFrames());
    EXPECT_TRUE(packaged->getChildByName("mc"));
    EXPECT_TRUE(library.hasSymbol("movieClips.Chara3"));
    EXPECT_TRUE(library.symbol("movieClips.Chara1"));
    auto customer = library.create("movieClips.OrderChara1");
    EXPECT_TRUE(std::dynamic_pointer_cast<Customer>(customer));
    EXPECT_EQ(customer->totalFrames(), 5);
    EXPECT_TRUE(library.hasClass("movieClips.OrderChara1"));
    // Only the game's own package; nothing else is stripped.
    for (const char* none : {"movieClips.Chara4", "other.Chara2", "movieClips.", "movieclips.Chara2"}) {
        // The four names fail for different reasons: no fourth member, another package, no name
        // after the prefix, and a prefix in the wrong case.
        SCOPED_TRACE(none);
        EXPECT_FALSE(library.create(none));
    }
}

struct Malformed {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string json;
    // For a family member this is its finished name, such as C1; it stays empty when the failure
    // comes before a name is known.
    std::string symbol;   // expected in the error
    // A path with indices counted from 0. An index follows shape only when the JSON gives a list
    // there: shape.fill for one object, shape[1].fill.colors for the second of several.
    std::string field;    // expected field (exact)
    std::string message;  // a part of the message
};

// Cases print by name (their padding bytes are not a value).
void PrintTo(const Malformed& c, std::ostream* os) {
    *os << c.name;
}

class LibraryMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(LibraryMalformed, FailsNamingFileSymbolAndField) {
    const auto& c = GetParam();
    TempFolder folder;
    folder.write("a_good.json", kBadges);  // loads before bad.json
    std::string path = folder.write("bad.json", c.json);
    rt::Library library;
    try {
        library.loadFolder(folder.path());
        FAIL() << "loaded without an error";
    } catch (const rt::LibraryError& e) {
        EXPECT_EQ(e.file(), path);
        EXPECT_EQ(e.symbol(), c.symbol);
        EXPECT_EQ(e.field(), c.field);
        EXPECT_NE(e.message().find(c.message), std::string::npos) << e.what();
        std::string what = e.what();
        EXPECT_NE(what.find(path), std::string::npos) << what;
        EXPECT_NE(what.find(c.field), std::string::npos) << what;
    }
    EXPECT_TRUE(library.hasSymbol("Badge"));  // good files stay loaded
    EXPECT_FALSE(library.hasSymbol("A"));     // a failing file adds nothing
}

// Puts the symbol under test second, after a good one, so field paths begin with symbols[1] and
// the file fails after part of it was read. The 10 frames are the limit in messages such as from 1
// to 10. The extra text goes straight after the frame count and so has to start with a comma.
std::string one(const std::string& layers, const std::string& extra = "") {
    return R"({"symbols": [{"name": "Okay", "frames": 3}, {"name": "A", "frames": 10)" + extra +
           R"(, "layers": [)" + layers + "]}]}";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryMalformed,
    ::testing::Values(
        Malformed{"notJson", "{\"symbols\": [", "", "", "not valid JSON"},
        Malformed{"unknownTopField", R"({"symbol": []})", "", "symbol", "unknown field"},
        Malformed{"missingName", R"({"symbols": [{"frames": 2}]})", "", "symbols[0].name", "missing"},
        Malformed{"badFrames", R"({"symbols": [{"name": "A", "frames": 0}]})", "A", "symbols[0].frames",
                  "from 1"},
        Malformed{"labelPastEnd", one("", R"(, "labels": {"end": 11})"), "A", "symbols[1].labels.end",
                  "from 1 to 10"},
        Malformed{"noContent", one(R"({"name": "x"})"), "A", "symbols[1].layers[0]", "exactly one of"},
        Malformed{"twoContents", one(R"({"empty": true, "symbol": "Badge"})"), "A", "symbols[1].layers[0]",
                  "exactly one of"},
        Malformed{"typoInLayer", one(R"({"empty": true, "scalex": 2})"), "A", "symbols[1].layers[0].scalex",
                  "unknown field"},
        Malformed{"badEase", one(R"({"empty": true, "keys": [{"at": 1, "ease": "quadOutt"}]})"), "A",
                  "symbols[1].layers[0].keys[0].ease", "unknown easing \"quadOutt\""},
        Malformed{"keysBackwards", one(R"({"empty": true, "keys": [{"at": 5}, {"at": 5}]})"), "A",
                  "symbols[1].layers[0].keys[1].at", "forward"},
        Malformed{"keyPastEnd", one(R"({"empty": true, "keys": [{"at": 11}]})"), "A",
                  "symbols[1].layers[0].keys[0].at", "from 1 to 10"},
        Malformed{"badColour", one(R"({"shape": {"type": "rect", "width": 1, "height": 1, "fill": "red"}})"),
                  "A", "symbols[1].layers[0].shape.fill", "colour"},
        Malformed{"shapeWithoutSize", one(R"({"shape": {"type": "rect", "width": 1, "fill": "#000000"}})"),
                  "A", "symbols[1].layers[0].shape.height", "missing"},
        Malformed{"shapeDrawsNothing", one(R"({"shape": {"type": "circle", "radius": 3}})"), "A",
                  "symbols[1].layers[0].shape", "draws nothing"},
        Malformed{"badPath", one(R"({"shape": {"type": "path", "d": "M 0 0 L 5", "line": {}}})"), "A",
                  "symbols[1].layers[0].shape.d", "number expected"},
        Malformed{"gradientOneColour", one(R"({"shape": [{"type": "circle", "radius": 1, "fill": "#000000"},
                                    {"type": "circle", "radius": 1, "fill": {"gradient": "radial", "colors": ["#000000"]}}]})"),
                  "A", "symbols[1].layers[0].shape[1].fill.colors", "two colours"},
        Malformed{"badAlign", one(R"({"text": {"text": "x", "align": "middle"}})"), "A",
                  "symbols[1].layers[0].text.align", "left, center or right"},
        Malformed{"alphaOutOfRange", one(R"({"empty": true, "alpha": 2})"), "A", "symbols[1].layers[0].alpha",
                  "from 0 to 1"},
        Malformed{"frameOnAShape", one(R"({"empty": true, "keys": [{"at": 2, "frame": 3}]})"), "A",
                  "symbols[1].layers[0].keys[0].frame", "only a symbol instance"},
        Malformed{"playOnAMarker", one(R"({"empty": true, "play": true})"), "A", "symbols[1].layers[0].play",
                  "only a symbol instance"},
        Malformed{"onePictureThatPlays", one(R"({"empty": true})", R"(, "onePicture": true)"), "A",
                  "symbols[1].onePicture", "one frame"},
        Malformed{"rangeBackwards", one(R"({"empty": true, "from": 6, "to": 2})"), "A",
                  "symbols[1].layers[0].to", "before from"},
        Malformed{"duplicateLayerName",
                  one(R"({"name": "mc", "empty": true}, {"name": "mc", "empty": true})"), "A",
                  "symbols[1].layers[1].name", "already named"},
        Malformed{"maskMissing", one(R"({"empty": true, "mask": "nothing"})"), "A",
                  "symbols[1].layers[0].mask", "no layer named"},
        Malformed{"duplicateAcrossFiles", R"({"symbols": [{"name": "Badge"}]})", "Badge", "symbols[0]",
                  "already defined in"},
        Malformed{"nestingLoop",
                  R"({"symbols": [{"name": "A", "layers": [{"symbol": "B"}]},
                                  {"name": "B", "layers": [{"empty": true}, {"symbol": "A"}]}]})",
                  "B", "symbols[1].layers[1].symbol", "contains itself (A -> B -> A)"},
        Malformed{
            "familyUnknownValue",
            R"({"families": [{"names": "C{n}", "from": 1, "to": 3, "symbol": {"layers": [{"bitmap": "k_{m}"}]}}]})",
            "C1", "families[0].symbol.layers[0].bitmap", "no family value named {m}"},
        Malformed{"familyNameWithoutNumber",
                  R"({"families": [{"names": "C", "from": 1, "to": 3, "symbol": {}}]})", "C",
                  "families[0].names", "{n}"},
        Malformed{"familyMemberBroken",
                  R"({"families": [{"names": "C{n}", "from": 1, "to": 3, "values": {"f": [2, 2, 0]},
                                    "symbol": {"frames": "{f}"}}]})",
                  "C3", "families[0].symbol.frames", "from 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Library, NestedUnknownNameOrLabelFailsWhenMade) {
    rt::Library library;
    // The load accepts both: names in a layer are looked up when a clip is made, which also lets
    // Labelled use Plain before it is defined.
    library.loadString(R"({"symbols": [
        {"name": "Holder", "layers": [{"name": "x", "symbol": "Ghost"}]},
        {"name": "Labelled", "layers": [{"symbol": "Plain", "frame": "nowhere"}]},
        {"name": "Plain", "frames": 3}]})",
                       "holder.json");
    try {
        library.create("Holder");
        FAIL();
    } catch (const rt::LibraryError& e) {
        EXPECT_EQ(e.symbol(), "Holder");
        EXPECT_EQ(e.field(), "symbols[0].layers[0].symbol");
        EXPECT_NE(e.message().find("Ghost"), std::string::npos);
    }
    try {
        // Plain exists but has no labels, so the frame is at fault and not the symbol.
        library.create("Labelled");
        FAIL();
    } catch (const rt::LibraryError& e) {
        EXPECT_EQ(e.field(), "symbols[1].layers[0].frame");
        EXPECT_NE(e.message().find("nowhere"), std::string::npos);
    }
}

TEST(Library, MissingFolderFails) {
    rt::Library library;
    EXPECT_THROW(library.loadFolder("/nonexistent/kinoko/clips"), rt::LibraryError);
}

// The example in the library's README is real: it loads and makes a clip.
TEST(Library, ReadmeExampleLoads) {
    std::ifstream in(std::string(KINOKO_SOURCE_DIR) + "/assets/clips/README.md");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    std::string readme = text.str();
    // The last such heading is taken, and the first JSON block after it is the example, so moving
    // either in the README changes what is loaded.
    auto example = readme.rfind("## Example");
    ASSERT_NE(example, std::string::npos);
    auto begin = readme.find("```json\n", example);
    ASSERT_NE(begin, std::string::npos);
    // Skips the opening fence itself: three ticks, json and the newline are 8 characters.
    begin += 8;
    auto end = readme.find("```", begin);
    rt::Library library;
    library.loadString(readme.substr(begin, end - begin), "README.md");
    auto badge = library.create("ExampleBadge");
    ASSERT_TRUE(badge);
    EXPECT_FALSE(badge->getChildByName("shine"));
    badge->gotoAndStop(7);
    auto shine = badge->getChildByName("shine");
    ASSERT_TRUE(shine);
    // By frame 7 the fade is half done, and quadOut at 0.5 gives 0.75, leaving an alpha of 0.25.
    EXPECT_NEAR(shine->alpha(), 1 - rt::ease(rt::Easing::QuadOut, 0.5), 1e-12);
    EXPECT_EQ(badge->getChildByNameAs<rt::TextField>("label")->text(), "1");
}

}  // namespace
