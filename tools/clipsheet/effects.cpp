// Sheets of the effect, marker and tutorial clips (the effects_*.json files): every clip at
// three moments of its animation, shown over the desk it plays on: `clipsheet --only effects`.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clipsheet.h"
#include "pieces/kinoko.h"
#include "pieces/library_clip.h"
#include "pieces/picture_holders.h"
#include "pieces/register_effects.h"
#include "rt/library.h"
#include "rt/runtime.h"
#include "rt/sprite.h"
#include "rt/text_field.h"

namespace {

using clipsheet::Sheet;
using clipsheet::Shot;

// The sheet tool registers the character classes only; the effects' scripts are ours.
void ensureEffectClasses() {
    // The clips of these sheets come from effect() or boardPiece(), and both call this before
    // create(), so the effect classes are registered by the time a clip is built.
    static bool done = false;
    if (done) return;
    registerEffectClasses(*rt::Runtime::current().services().library);
    done = true;
}

std::shared_ptr<rt::MovieClip> effect(const std::string& name) {
    ensureEffectClasses();
    return clipsheet::create(name);
}

// The desk the game is played on, as a backdrop for light effects.
std::shared_ptr<rt::Sprite> desk(double x, double y, double w, double h) {
    // The gradient is turned a quarter circle, so it runs from the lighter brown at the top to the
    // darker one at the bottom. Its box is the same as the rectangle's, which makes the blend span
    // the desk exactly once.
    auto back = std::make_shared<rt::Sprite>();
    rt::Matrix m = rt::GradientStyle::createGradientBox(w, h, 3.14159265 / 2, x, y);
    back->graphics().beginGradientFill(rt::GradientType::linear, {0xCFA26A, 0xA87A48}, {1, 1}, {0, 255}, m);
    back->graphics().drawRect(x, y, w, h);
    back->graphics().endFill();
    return back;
}

// A board cell with a mushroom on it, as the game screen lays them out.
std::shared_ptr<rt::DisplayObject> piece(int rank) {
    // The cell is added first so that the mushroom is drawn over it. The bitmap has its centre on
    // its origin, so scaling to 0.95 keeps it centred and the offset of -30 lifts it above the
    // cell's origin.
    auto holder = std::make_shared<rt::Sprite>();
    holder->addChild(effect("Cell"));
    auto picture = clipsheet::packagedBitmap("kinoko_" + std::to_string(rank));
    picture->setY(-30);
    picture->setScale(0.95);
    holder->addChild(picture);
    return holder;
}

// Declared ahead because boardPiece calls it, while its definition needs at() and showDigit(),
// which come further down.
void rank(rt::MovieClip& label, int value);

// A board piece as the game screen shows it: the mushroom's board form with its rank label
// (the golden look for the best kinds).
std::shared_ptr<rt::DisplayObject> boardPiece(int r, bool best) {
    // Calls create() directly to get the piece as a Kinoko, so it has to register the classes
    // itself instead of relying on effect().
    ensureEffectClasses();
    auto p = std::dynamic_pointer_cast<Kinoko>(clipsheet::create("Kinoko"));
    // change() runs before the picture is asked for. The picture's frame is the rank itself, so
    // rank 7 shows frame 7.
    p->change();
    if (auto pic = p->picture()) pic->gotoFrame(r);
    if (auto label = p->rankHyouji()) {
        // Frame 2 of the label is the golden look and frame 1 the plain one. The frame is chosen
        // first and the digits are filled in afterwards.
        label->gotoAndStop(best ? 2 : 1);
        rank(*label, r);
    }
    return p;
}

// The root is what gets photographed; the clip is a second handle on one of its children, so that
// callers can adjust the clip without searching for it.
struct Scene {
    std::shared_ptr<rt::Sprite> root;
    std::shared_ptr<rt::MovieClip> clip;
};

// The clip over a backdrop, started the way its owner starts it.
Scene scene(const std::string& name, double w, double h, double ox, double oy, int startFrame,
            bool withPiece = false, double scale = 1, double dy = 0) {
    Scene s;
    s.root = std::make_shared<rt::Sprite>();
    // The desk starts at (-ox, -oy) so that it fills the cell exactly. With a 180 by 170 cell and
    // its origin at (90, 100), it runs from -90 to 90 across and from -100 to 70 down.
    s.root->addChild(desk(-ox, -oy, w, h));
    // Children are drawn in the order they are added: the desk, then the piece, then the clip.
    // Adding the piece later would cover the effect.
    if (withPiece) s.root->addChild(piece(7));
    s.clip = effect(name);
    s.clip->setScale(scale);
    s.clip->setY(dy);
    s.root->addChild(s.clip);
    // A start frame of 0 leaves the clip just as it was created, which the "flying" shots and
    // still() rely on.
    if (startFrame > 0) s.clip->gotoAndPlay(startFrame);
    return s;
}

// Assumes that the clip advances one frame a tick from its start: start 3 with ticks 3, 10 and 26
// gives f6, f13 and f29. A clip that waits on a frame needs captions written by hand, as the
// "flying" shots have.
std::vector<std::string> frameCaptions(int start, const std::vector<int>& ticks) {
    std::vector<std::string> out;
    for (int t : ticks) out.push_back("f" + std::to_string(start + t));
    return out;
}

// Three moments of a clip started at `start`, `ticks` after the start.
void moments(Sheet& sheet, const std::string& name, int start, std::vector<int> ticks, bool withPiece = false,
             double scale = 1, std::function<void(rt::MovieClip&)> fill = {}, double dy = 0) {
    // The cell's size and origin are copied now because the maker runs later, when the sheet may
    // have moved in its vector. A sheet must therefore have these fields set before its first
    // moments() or still() call, or the desk is drawn to the default cell.
    const double w = sheet.cellWidth, h = sheet.cellHeight, ox = sheet.originX, oy = sheet.originY;
    sheet.shots.push_back({name,
                           [=] {
                               Scene s = scene(name, w, h, ox, oy, start, withPiece, scale, dy);
                               // The fill function runs after the clip has been started, and an
                               // empty one is skipped. It runs once for the shot's object, before
                               // any tick, so what it sets must last through all the moments.
                               if (fill) fill(*s.clip);
                               return std::shared_ptr<rt::DisplayObject>(s.root);
                           },
                           ticks, frameCaptions(start, ticks)});
}

// The scene is built with start frame 0 and the clip is then stopped on the wanted frame before it
// is filled. With no ticks given, the shot is a single cell.
void still(Sheet& sheet, const std::string& caption, const std::string& name, int frame,
           std::function<void(rt::MovieClip&)> fill = {}) {
    const double w = sheet.cellWidth, h = sheet.cellHeight, ox = sheet.originX, oy = sheet.originY;
    sheet.shots.push_back({caption, [=] {
                               Scene s = scene(name, w, h, ox, oy, 0);
                               s.clip->gotoAndStop(frame);
                               if (fill) fill(*s.clip);
                               return std::shared_ptr<rt::DisplayObject>(s.root);
                           }});
}

// Finds a nested child by a dotted path, so "mc.combo1" is combo1 inside mc. Callers test the
// result, or pass it to showDigit(), which accepts null.
template <class T>
std::shared_ptr<T> at(rt::DisplayObject& top, const std::string& path) {
    return pieces::childAtPathAs<T>(top, path);
}

void showDigit(BitmapHolder* holder, int digit) {
    if (!holder) return;
    // The sprite is looked up only after change(). Digit 0 is on frame 1, so digit 9 is on frame
    // 10.
    holder->change();
    if (holder->sprite()) holder->sprite()->gotoFrame(digit + 1);
}

void rank(rt::MovieClip& label, int value) {
    const std::string digits = std::to_string(value);
    // One row for each number of digits, with places 16 units apart and centred on 0. The value
    // must lie between 0 and 999: its length picks the row, and there are only three rows and
    // three holders.
    const double xs[3][3] = {{0}, {-8, 8}, {-16, 0, 16}};
    for (int i = 0; i < 3; ++i) {
        auto holder = at<BookRankMC>(label, "rank" + std::to_string(i + 1));
        if (!holder) continue;
        // Holders beyond the last digit are hidden. For 42 the row is {-8, 8}: rank1 shows 4 at
        // -8, rank2 shows 2 at 8 and rank3 disappears. For 7 only rank1 is left, at 0.
        holder->setVisible(i < int(digits.size()));
        if (i < int(digits.size())) {
            holder->setX(xs[digits.size() - 1][i]);
            showDigit(holder.get(), digits[std::size_t(i)] - '0');
        }
    }
}

std::vector<Sheet> effectSheets() {
    std::vector<Sheet> sheets;
    {
        Sheet& s = sheets.emplace_back();
        s.file = "effects_board.png";
        s.title = "effects: cells, marks, rank labels, output sparkle, new-kind hint, carried items";
        s.columns = 6;
        s.cellWidth = 180;
        s.cellHeight = 170;
        s.originX = 90;
        s.originY = 100;
        still(s, "Cell", "Cell", 1);
        still(s, "CellMark", "CellMark", 1);
        still(s, "CellMark2", "CellMark2", 1);
        still(s, "DummyMC (draws nothing)", "DummyMC", 1);
        still(s, "RankHyouji f1 (7)", "RankHyouji", 1, [](rt::MovieClip& c) { rank(c, 7); });
        still(s, "RankHyouji f2 (42)", "RankHyouji", 2, [](rt::MovieClip& c) { rank(c, 42); });
        // As a board piece carries them: the sparkle 55 above the piece, the hint at its picture.
        moments(s, "KinokoEne", 3, {3, 10, 26}, true, 1, {}, -55);
        moments(s, "NewKinokoMC", 2, {2, 8, 15}, true, 1, {}, -30);
        still(s, "CharaTicket f1", "CharaTicket", 1);
        still(s, "CharaTicket f2", "CharaTicket", 2);
        still(s, "CharaWater f1", "CharaWater", 1);
        still(s, "CharaWater f2", "CharaWater", 2);
        still(s, "CharaHa", "CharaHa", 1);
    }
    {
        Sheet& s = sheets.emplace_back();
        s.file = "effects_bursts.png";
        s.title = "effects: merges, particles, bursts, coins, fever sparkles";
        s.columns = 6;
        s.cellWidth = 200;
        s.cellHeight = 200;
        s.originX = 100;
        s.originY = 110;
        moments(s, "KinokoMergeMC", 3, {2, 6, 14}, false, 1.1);
        moments(s, "NewKinokoHikari", 3, {2, 8, 40}, false, 1.1);
        // Built by hand because the clip is not started: both cells show frame 1, with ticks
        // passing between them. The numbers given to scene() repeat this sheet's cell size and
        // origin and must change along with them.
        s.shots.push_back({"BookJouka flying",
                           [] {
                               Scene sc = scene("BookJouka", 200, 200, 100, 110, 0);
                               return std::shared_ptr<rt::DisplayObject>(sc.root);
                           },
                           {0, 3},
                           {"f1", "f1"}});
        moments(s, "BookJouka", 2, {2, 6, 14});
        moments(s, "BookJoukaEnsyutsu", 3, {3, 9, 18});
        // The two digit holders are filled with 1 and 2, so the combo reads 12.
        moments(s, "ComboMC", 3, {2, 8, 24}, false, 1.1, [](rt::MovieClip& c) {
            showDigit(at<BitmapHolder>(c, "mc.combo1").get(), 1);
            showDigit(at<BitmapHolder>(c, "mc.combo2").get(), 2);
        });
        moments(s, "ComboBonus", 3, {2, 7, 16}, false, 1.1);
        s.shots.push_back({"OrderEne flying",
                           [] {
                               Scene sc = scene("OrderEne", 200, 200, 100, 110, 0);
                               return std::shared_ptr<rt::DisplayObject>(sc.root);
                           },
                           {0, 3, 6},
                           {"f1", "f1", "f1"}});
        moments(s, "OrderEne", 2, {2, 6, 14});
        moments(s, "FeverEf", 3, {3, 7, 15});
        moments(s, "WaterMC2", 2, {2, 6, 13});
        moments(s, "WaterMC1", 3, {4, 20, 47});
        moments(s, "WindowKey", 3, {4, 10, 20});
        // The outer clip plays from frame 3 while its inner mc is held on frame 3, so the cells
        // differ by the outer animation alone. The captions are 3 plus the ticks: f5, f9 and f24.
        s.shots.push_back({"FeverNokoriFive",
                           [] {
                               Scene sc = scene("FeverNokoriFive", 200, 200, 100, 110, 0);
                               sc.clip->setVisible(true);
                               sc.clip->gotoAndPlay(3);
                               if (auto mc = at<rt::MovieClip>(*sc.clip, "mc")) mc->gotoAndStop(3);
                               return std::shared_ptr<rt::DisplayObject>(sc.root);
                           },
                           {2, 6, 21},
                           {"f5", "f9", "f24"}});
        moments(s, "Yubi1", 0, {0}, false);
        moments(s, "Yubi2", 2, {3, 6, 12});
    }
    {
        // A few at twice their size, to judge outlines and gradients.
        Sheet& s = sheets.emplace_back();
        s.file = "effects_detail.png";
        s.title = "effects at twice their size";
        s.columns = 6;
        s.cellWidth = 150;
        s.cellHeight = 150;
        s.originX = 75;
        s.originY = 85;
        // Two pixels a unit turn the 150 unit cell into 300 pixels. The clips and the desk are
        // still placed in stage units, so nothing else needs doubling.
        s.scale = 2;
        moments(s, "KinokoMergeMC", 3, {6}, false, 1.1);
        moments(s, "ComboMC", 3, {8}, false, 1.1, [](rt::MovieClip& c) {
            showDigit(at<BitmapHolder>(c, "mc.combo1").get(), 1);
            showDigit(at<BitmapHolder>(c, "mc.combo2").get(), 2);
        });
        moments(s, "ComboBonus", 3, {6}, false, 1.1);
        moments(s, "OrderEne", 2, {5});
        moments(s, "FeverEf", 3, {6});
        moments(s, "WindowKey", 3, {9});
        moments(s, "BookJouka", 2, {5});
        moments(s, "WaterMC1", 3, {30});
        moments(s, "WaterMC2", 2, {6});
        moments(s, "Yubi1", 0, {0});
        still(s, "RankHyouji f1", "RankHyouji", 1, [](rt::MovieClip& c) { rank(c, 7); });
        still(s, "RankHyouji f2", "RankHyouji", 2, [](rt::MovieClip& c) { rank(c, 42); });
    }
    {
        Sheet& s = sheets.emplace_back();
        s.file = "effects_banners.png";
        s.title = "effects: banners and notices";
        s.columns = 3;
        s.cellWidth = 520;
        s.cellHeight = 230;
        s.originX = 260;
        s.originY = 115;
        moments(s, "OrderStart", 3, {4, 20, 58});
        moments(s, "FeverNokoriMC", 3, {4, 11, 15}, false, 1, [](rt::MovieClip& c) {
            if (auto t = at<rt::TextField>(c, "mc.nokoriText")) t->setText("30");
        });
        s.shots.push_back({"JissekiOshirase",
                           [] {
                               // The size and origin repeat this sheet's fields, and the clip
                               // starts on frame 3, so 4, 12 and 114 ticks give f7, f15 and f117.
                               Scene sc = scene("JissekiOshirase", 520, 230, 260, 115, 3, false, 1, 0);
                               sc.clip->setX(-139);
                               auto& c = *sc.clip;
                               // Each part is looked up and checked on its own, so one that is not
                               // found does not stop the others from being set.
                               if (auto p = at<BitmapHolder>(c, "mc.jissekiMC.jissekiPicture")) {
                                   p->change();
                                   if (p->sprite()) p->sprite()->gotoFrame(3);
                               }
                               if (auto b = at<rt::DisplayObject>(c, "mc.jissekiMC.bikkuri"))
                                   b->setVisible(false);
                               if (auto t = at<rt::TextField>(c, "mc.jissekiMC.jissekiNoText"))
                                   t->setVisible(false);
                               if (auto t = at<rt::TextField>(c, "mc.jissekiNameText"))
                                   t->setText("エサやり上手");
                               return std::shared_ptr<rt::DisplayObject>(sc.root);
                           },
                           {4, 12, 114},
                           {"f7", "f15", "f117"}});
        moments(s, "Moji", 3, {0, 8, 14});
    }
    {
        Sheet& s = sheets.emplace_back();
        s.file = "effects_screen.png";
        s.title = "effects: the fever mist and the tutorial backdrop over the board";
        s.columns = 3;
        s.cellWidth = 640;
        s.cellHeight = 1120;
        s.originX = 0;
        s.originY = 0;
        // A whole 640 by 1120 screen comes out at about 230 by 403 pixels a cell.
        s.scale = 0.36;
        // The board of the game screen with clips over it, each placed and started as its owner does.
        struct OnBoard {
            std::string name;
            double x, y;
            // 0 leaves the clip as created; a higher number plays it from that frame.
            int start;
        };
        // Returns a maker that holds its own copy of the clip list. The whole board is built
        // afresh on each call, so shots share no objects and stepping one cannot disturb another.
        auto boardWith = [](std::vector<OnBoard> clips) {
            return [=] {
                auto root = std::make_shared<rt::Sprite>();
                root->addChild(desk(0, 0, 640, 1120));
                // One rank for each cell, row by row, mixing one-digit and two-digit labels. The
                // last two, 91 and 99, reach the limit of 91 used below and get the golden look.
                const int ranks[25] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 13, 18,
                                       24, 25, 31, 35, 44, 52, 60, 67, 75, 83, 91, 99};
                // Cells first, then the pieces row by row, as the game screen layers them.
                auto cellAt = [](int i, int j) {
                    // The board is a slanted grid: each row moves 45.7 left and 63.9 down, each
                    // column 79.1 right and 25 down. Row 1, column 1 is at (254, 418) and row 4,
                    // column 4 at (354.2, 684.7).
                    return rt::Point{254 + (i - 1) * -45.7 + (j - 1) * 79.1,
                                     418 + (i - 1) * 63.9 + (j - 1) * 25};
                };
                for (int i = 1; i <= 5; ++i)
                    for (int j = 1; j <= 5; ++j) {
                        auto c = effect("Cell");
                        c->setPosition(cellAt(i, j).x, cellAt(i, j).y);
                        root->addChild(c);
                    }
                for (int i = 1; i <= 5; ++i)
                    for (int j = 1; j <= 5; ++j) {
                        // Rows and columns count from 1 and the table from 0: row 5, column 4
                        // reads entry 23, which is 91.
                        const int r = ranks[(i - 1) * 5 + j - 1];
                        auto p = boardPiece(r, r >= 91);
                        p->setPosition(cellAt(i, j).x, cellAt(i, j).y);
                        root->addChild(p);
                    }
                // Added last, so the clips lie over all the cells and pieces, and over one another
                // in the order of the list.
                for (const OnBoard& o : clips) {
                    auto clip = effect(o.name);
                    clip->setPosition(o.x, o.y);
                    root->addChild(clip);
                    if (o.start > 0) clip->gotoAndPlay(o.start);
                }
                return std::shared_ptr<rt::DisplayObject>(root);
            };
        };
        // Shorthand for a board with one clip. The start frame comes before the position here,
        // whereas OnBoard takes it last.
        auto board = [boardWith](const std::string& name, int start, double x, double y) {
            return boardWith({{name, x, y, start}});
        };
        // Started on 3, the mist is at f13 after 10 ticks and at f43 after 40. The third cell, 7
        // ticks later, is still f43 because the mist stands there; the closing part is started
        // separately from 44 in the next shot.
        s.shots.push_back({"Kiri", board("Kiri", 3, 320, 560), {10, 40, 47}, {"f13", "f43", "f43 (later)"}});
        s.shots.push_back({"Kiri closing", board("Kiri", 44, 320, 560), {5}, {"f49"}});
        s.shots.push_back({"TutorialHaikei1", board("TutorialHaikei1", 3, 0, 0), {13}, {"f16"}});
        // The merge tutorial's finger beside the piece of row 4, column 4; the sprayer
        // tutorial's caption and finger above the footer.
        const double p44x = 254 + 3 * -45.7 + 3 * 79.1, p44y = 418 + 3 * 63.9 + 3 * 25;
        // The position repeats the grid formula for row 4, column 4, because cellAt exists only
        // inside the board's maker; a change to the grid must be made in both. The finger lands at
        // about (394.2, 704.7).
        s.shots.push_back({"Yubi1 at row 4, column 4", boardWith({{"Yubi1", p44x + 40, p44y + 20, 0}}), {0}});
        s.shots.push_back(
            {"Moji and Yubi2", boardWith({{"Moji", 320, 779, 3}, {"Yubi2", 357, 846, 2}}), {6}});
        // The mist's top edge at its full size, to judge the puffs over the desk.
        Sheet& d = sheets.emplace_back();
        d.file = "effects_mist.png";
        d.title = "effects: the fever mist standing (frame 43), top and bottom of the screen";
        d.columns = 2;
        d.cellWidth = 640;
        d.cellHeight = 420;
        d.scale = 0.8;
        d.originX = 0;
        d.originY = 0;
        d.shots.push_back({"Kiri top", board("Kiri", 3, 320, 560), {40}, {"f43"}});
        // Only the mist is moved up by 700, so that its part from 700 to 1120 falls in the 420
        // unit high cell. The board stays where it is, so the top rows are seen behind the mist's
        // lower edge.
        d.shots.push_back({"Kiri bottom", board("Kiri", 3, 320, 560 - 700), {40}, {"f43"}});
        // The sprayer tutorial's caption and finger, lower half of the screen (made last: a new
        // sheet moves the others).
        Sheet& t = sheets.emplace_back();
        t.file = "effects_tutorial.png";
        t.title = "effects: the sprayer tutorial's caption (320, 779) and finger (357, 846)";
        t.columns = 2;
        t.cellWidth = 640;
        t.cellHeight = 420;
        t.scale = 0.8;
        t.originX = 0;
        // The negative origin puts the stage's y of 600 at the top of the cell, which then shows
        // 600 to 1020. The caption at 779 falls 179 units down and the finger at 846 falls 246.
        t.originY = -600;
        // Each cell names two frames, since the clips start apart: Moji on 3 and Yubi2 on 2. After
        // 1 tick they are on f4 and f3, after 6 on f9 and f8.
        t.shots.push_back({"Moji and Yubi2",
                           boardWith({{"Moji", 320, 779, 3}, {"Yubi2", 357, 846, 2}}),
                           {1, 6},
                           {"f4 / f3", "f9 / f8"}});
    }
    return sheets;
}

// Only the function is handed over here; the sheets are built when it is called. The makers inside
// them wait longer still, until their shots are taken, when a runtime is there to build the clips.
const clipsheet::SheetSource kSheets{"effects", [] { return effectSheets(); }};

}  // namespace
