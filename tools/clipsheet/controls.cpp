// Sheets of the shared building blocks (common.json) and of the controls placed in the
// screens' art (controls.json): `clipsheet --only controls`.
#include <string>
#include <vector>

#include "clipsheet.h"
#include "pieces/hud_controls.h"
#include "pieces/placed_buttons.h"
#include "pieces/register_controls.h"
#include "pieces/staging_controls.h"
#include "rt/library.h"
#include "rt/runtime.h"
#include "rt/text_field.h"

namespace {

// The sheet tool registers the character classes only; the controls' scripts are ours.
void ensureControlClasses() {
    // The flag is set only after registration returns, so if registering throws, the next call
    // tries again. The call needs a current runtime with its library, so it is made from inside
    // the shots' maker functions and not while the sheet lists are being built.
    static bool done = false;
    if (done) return;
    registerControlClasses(*rt::Runtime::current().services().library);
    done = true;
}

std::shared_ptr<rt::DisplayObject> withLabel(const std::string& name, const std::string& label,
                                             int frame = 1) {
    // The text goes only into a child called "label" that is a text field; the cast gives null for
    // a missing child or another type, and the clip is then shown without the text.
    ensureControlClasses();
    auto clip = clipsheet::create(name);
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(clip->getChildByName("label")))
        field->setText(label);
    clip->gotoAndStop(frame);
    return clip;
}

std::shared_ptr<rt::DisplayObject> still(const std::string& name, int frame = 1) {
    // Registration comes before create here, as in withLabel and make, so that the clip can be
    // built with its control class and not as a plain clip.
    ensureControlClasses();
    auto clip = clipsheet::create(name);
    clip->gotoAndStop(frame);
    return clip;
}

// Only frames above 1 are named in the caption: stillShot("Gomi", 35) reads "Gomi f35", while
// stillShot("Gomi", 1) reads "Gomi". The maker captures name and frame by value because it runs
// after this function has returned. No ticks are given, so the shot takes one cell at tick 0.
clipsheet::Shot stillShot(const std::string& name, int frame = 1) {
    return {name + (frame > 1 ? " f" + std::to_string(frame) : ""),
            [name, frame] { return still(name, frame); }};
}

// A new sheet at the end of `sheets`: `columns` cells a row, each cellWidth by cellHeight
// stage units with a shot's origin at (originX, originY) in its cell, drawn at `scale`
// pixels a unit.
clipsheet::Sheet& addSheet(std::vector<clipsheet::Sheet>& sheets, const std::string& file,
                           const std::string& title, int columns, int cellWidth, int cellHeight,
                           double originX, double originY, double scale = 1) {
    // The returned reference points into the vector, and adding another sheet may move its
    // elements. Each block below therefore finishes its sheet before the next addSheet call, and
    // its reference ends with the block.
    clipsheet::Sheet& s = sheets.emplace_back();
    s.file = file;
    s.title = title;
    s.columns = columns;
    s.cellWidth = cellWidth;
    s.cellHeight = cellHeight;
    s.originX = originX;
    s.originY = originY;
    s.scale = scale;
    return s;
}

std::vector<clipsheet::Sheet> commonSheets() {
    std::vector<clipsheet::Sheet> sheets;
    {
        clipsheet::Sheet& s = addSheet(sheets, "common_panels.png", "common.json: panels, insets, ribbons", 3,
                                       620, 860, 310, 430, 0.5);
        for (const char* n :
             {"CommonPanelL", "CommonPanelM", "CommonPanelS", "CommonInsetL", "CommonInsetM", "CommonInsetS"})
            s.shots.push_back(stillShot(n));
        s.shots.push_back({"CommonRibbon", [] { return withLabel("CommonRibbon", "ずかん"); }});
        s.shots.push_back({"CommonRibbonGreen", [] { return withLabel("CommonRibbonGreen", "たっせい！"); }});
        s.shots.push_back({"CommonRibbonBlue", [] { return withLabel("CommonRibbonBlue", "おしらせ"); }});
    }
    {
        clipsheet::Sheet& s =
            addSheet(sheets, "common_buttons.png", "common.json: buttons (frame 1 up, frame 2 down), marks",
                     6, 280, 140, 140, 70);
        // Each colour gives an up cell and a down cell side by side, so the five pills fill ten
        // cells. The lambdas copy n, which lives only for one turn of the loop.
        for (const char* c : {"Orange", "Green", "Blue", "Pink", "Gray"}) {
            std::string n = std::string("CommonPill") + c;
            s.shots.push_back({n, [n] { return withLabel(n, "OK"); }});
            s.shots.push_back({n + " f2", [n] { return withLabel(n, "OK", 2); }});
        }
        for (const char* c : {"Orange", "Green", "Blue", "Pink"}) {
            s.shots.push_back(stillShot(std::string("CommonRound") + c));
            s.shots.push_back(stillShot(std::string("CommonRound") + c, 2));
        }
        s.shots.push_back(stillShot("CommonCloseButton"));
        s.shots.push_back(stillShot("CommonCloseButton", 2));
        for (const char* n : {"CommonBadge", "CommonBadgeNew", "CommonPictureFrame",
                              "CommonPictureFrameRound", "FxCoin", "CommonVideoIcon", "CommonPlate"})
            s.shots.push_back(stillShot(n));
        // This clip is not stopped after it is made, so it plays from frame 1 and n ticks later is
        // expected on frame n + 1: ticks 0, 4 and 30 are labelled f1, f5 and f31.
        s.shots.push_back({"Bikkuri",
                           [] {
                               ensureControlClasses();
                               return clipsheet::create("Bikkuri");
                           },
                           {0, 4, 8, 12, 30},
                           {"f1", "f5", "f9", "f13", "f31"}});
    }
    return sheets;
}

// Digit d of a holder, as the owners show it.
void showDigit(const std::shared_ptr<BitmapHolder>& holder, int digit) {
    if (!holder) return;
    // change() comes first because the sprite is asked for after it and may still be null. Frames
    // count from 1 and digits from 0, hence the + 1: digit 0 is frame 1 and digit 9 is frame 10.
    holder->change();
    if (holder->sprite()) holder->sprite()->gotoFrame(digit + 1);
}

void setText(const std::shared_ptr<rt::TextField>& field, const std::string& text) {
    if (field) field->setText(text);
}

// Builds a control and returns it as its own class, so that callers can reach its named parts.
// create() already throws for an unknown name; the check here catches a clip that exists in the
// library but was built as some other class.
template <class T>
std::shared_ptr<T> make(const std::string& name) {
    ensureControlClasses();
    auto clip = std::dynamic_pointer_cast<T>(clipsheet::create(name));
    if (!clip) throw std::runtime_error("clipsheet: " + name + " is not built as its class");
    return clip;
}

// A shot of a clip playing from frame `from`. The captions are typed by hand and match the ticks
// by position, so a change to the start frame or the ticks needs new captions as well.
clipsheet::Shot played(const std::string& name, int from, std::vector<int> ticks,
                       std::vector<std::string> captions = {}) {
    return {name,
            [name, from] {
                auto clip = still(name, 1);
                auto mc = std::dynamic_pointer_cast<rt::MovieClip>(clip);
                // The clip is made visible before it plays, so that one which starts out hidden
                // still appears in its cells.
                mc->setVisible(true);
                mc->gotoAndPlay(from);
                return clip;
            },
            std::move(ticks), std::move(captions)};
}

// The charge becomes the mask's vertical scale, so 0.7 leaves the mask at seven tenths of full
// scale and 0 flattens it. With no time given the text field is still written, with an empty
// string, which clears any text it came with.
std::shared_ptr<rt::DisplayObject> sprayer(int frame, double charge, const std::string& time = "") {
    auto b = make<KirifukiButton>("KirifukiButton");
    b->gotoAndStop(frame);
    if (b->kirifukiMask) b->kirifukiMask->setScaleY(charge);
    setText(b->kirifukiKaifukuTimeText, time);
    return b;
}

std::shared_ptr<rt::DisplayObject> spawnButton() {
    auto b = make<KinokoSyutsugenButton>("KinokoSyutsugenButton");
    // Pairs each holder with the rank it shows, so the clips made are "Chara1" and "Chara9". A
    // missing holder is skipped before its clip is built.
    for (auto [holder, rank] : {std::pair{b->chara1, 1}, std::pair{b->chara2, 9}}) {
        if (!holder) continue;
        auto chara = clipsheet::create("Chara" + std::to_string(rank));
        // The clip is sent to "new" only when it has that label; otherwise it stays on the frame
        // it was created with.
        if (chara->frameOfLabel("new")) chara->gotoAndStop("new");
        holder->change(chara);
    }
    // A one-digit rank goes in the middle of the three digit holders and the outer two are hidden,
    // for both characters.
    showDigit(b->rank1_2, 1);
    b->rank1_1->setVisible(false);
    b->rank1_3->setVisible(false);
    showDigit(b->rank2_2, 9);
    b->rank2_1->setVisible(false);
    b->rank2_3->setVisible(false);
    return b;
}

std::shared_ptr<rt::DisplayObject> feverButton(bool ready) {
    auto b = make<FeverButton>("FeverButton");
    // Both states play the button itself from frame 3; they differ in the inner clips and in which
    // parts are visible. The shots' captions count from here: 4 ticks give f7 and 11 give f14.
    b->gotoAndPlay(3);
    if (ready) {
        b->mc->gotoAndPlay(2);
        b->waku->gotoAndStop(1);
    } else {
        b->mc->gotoAndStop(1);
        b->waku->gotoAndStop(2);
        setText(b->feverIntervalText, "54:59");
    }
    // The two pairs of parts exclude each other: fever and hikari show when the button is ready,
    // the interval and nokoriText when it is waiting.
    b->fever->setVisible(ready);
    b->hikari->setVisible(ready);
    b->feverIntervalText->setVisible(!ready);
    b->nokoriText->setVisible(!ready);
    return b;
}

std::shared_ptr<rt::DisplayObject> matome(int rank, const std::string& name, bool withAd) {
    auto m = make<NewKinokoMatome>("NewKinokoMatome");
    // changeBig() runs before the picture is asked for. The picture's frame is the rank itself,
    // with no + 1 as for digits, so rank 12 shows frame 12.
    if (m->kinokoPiece) {
        m->kinokoPiece->changeBig();
        if (auto pic = m->kinokoPiece->picture()) pic->gotoFrame(rank);
    }
    m->gotoAndPlay(2);
    for (auto& c : {m->rogo, m->kinoko, m->hikari}) c->gotoAndPlay(2);
    // Without the advert its two parts are hidden and the rest closes up around the gap. Y grows
    // downward, so the logo clip moves down 150, the card's contents move down 200 and the OK
    // button moves up 200.
    if (!withAd) {
        m->rectan540->setVisible(false);
        m->waku->setVisible(false);
        m->rogo->setY(m->rogo->y() + 150);
        // The parts have different classes, so the list holds plain pointers to their common base.
        // They own nothing; m keeps the parts alive through the loop. A part added to the card has
        // to be listed here too, or it stays behind when the others move.
        for (rt::DisplayObject* o : std::initializer_list<rt::DisplayObject*>{
                 m->book.get(), m->kinoko.get(), m->hikari.get(), m->syea.get(), m->kinokoWaku.get(),
                 m->rank1.get(), m->rank2.get(), m->rank3.get(), m->nameText.get(), m->ene.get(),
                 m->spec1Text.get(), m->spec2Text.get(), m->spec3Text.get(), m->spec4Text.get(),
                 m->specPointText.get()})
            o->setY(o->y() + 200);
        m->ok->setY(m->ok->y() - 200);
    }
    // What the card shows on the panel's frame 26.
    m->rank3->setVisible(false);
    // Ranks of one or two digits are handled, so the third holder stays hidden. A single digit
    // uses the first holder, moved to the second one's place in the middle.
    if (rank < 10) {
        showDigit(m->rank1, rank);
        m->rank2->setVisible(false);
        m->rank1->setX(m->rank2->x());
    } else {
        showDigit(m->rank1, rank / 10);
        showDigit(m->rank2, rank % 10);
        // Two digits are centred by moving each holder half a step right. With holders at 0, 40
        // and 80 they land on 20 and 60, around the old middle of 40. rank1 must move first,
        // because its new place is worked out from rank2's old one.
        m->rank1->setX((m->rank1->x() + m->rank2->x()) / 2);
        m->rank2->setX((m->rank2->x() + m->rank3->x()) / 2);
    }
    setText(m->nameText, name);
    setText(m->spec1Text, "2");
    setText(m->spec2Text, "187");
    setText(m->spec3Text, "A");
    return m;
}

// A speech bubble shown and held open on frame 14, where its pop-up has finished.
template <class T>
std::shared_ptr<T> openBubble(const std::string& name) {
    // Returned as its own class T, so that callers can go on to set the inner fukidashi clip, as
    // the count and ticket shots do.
    auto b = make<T>(name);
    b->setVisible(true);
    b->gotoAndStop(14);
    return b;
}

// The order button on a pressed frame, without the marks the game shows only on frame 1.
std::shared_ptr<rt::DisplayObject> orderButton(int frame) {
    auto b = make<OrderButton>("OrderButton");
    b->gotoAndStop(frame);
    // Hidden after the frame is chosen. The frame 1 shot calls still() directly instead of this
    // function, and so keeps its marks.
    b->mark->setVisible(false);
    b->bikkuri->setVisible(false);
    return b;
}

std::shared_ptr<rt::DisplayObject> title(bool friends) {
    auto t = make<TitleMC>("TitleMC");
    // The five characters are shown or hidden together, and a missing one is passed over. The clip
    // then plays on from the frame it was created on.
    for (auto& c : {t->orderChara1, t->orderChara2, t->orderChara3, t->orderChara4, t->orderChara5})
        if (c) c->setVisible(friends);
    t->play();
    return t;
}

std::vector<clipsheet::Sheet> controlSheets() {
    std::vector<clipsheet::Sheet> sheets;
    {
        clipsheet::Sheet& s =
            addSheet(sheets, "controls_hud.png", "controls.json: the game screen's placed controls", 6, 280,
                     220, 140, 130);
        s.shots.push_back({"KirifukiButton f1 (charge 0.7)", [] { return sprayer(1, 0.7); }});
        s.shots.push_back({"f2 pressed (0.4)", [] { return sprayer(2, 0.4); }});
        s.shots.push_back({"f3 refilling", [] { return sprayer(3, 0.0, "12:34"); }});
        s.shots.push_back(played("KirifukiFukidashi", 3, {12}, {"f14"}));
        s.shots.push_back({"fukidashi f2", [] {
                               auto b = openBubble<KirifukiFukidashi>("KirifukiFukidashi");
                               b->fukidashi->gotoAndStop(2);
                               return b;
                           }});
        s.shots.push_back({"GomiFukidashi count", [] {
                               auto b = openBubble<GomiFukidashi>("GomiFukidashi");
                               setText(b->fukidashi->ticketGomiNumText, "12");
                               return b;
                           }});
        s.shots.push_back({"GomiFukidashi ticket", [] {
                               auto b = openBubble<GomiFukidashi>("GomiFukidashi");
                               b->fukidashi->gotoAndStop(2);
                               return b;
                           }});
        s.shots.push_back(stillShot("Gomi", 1));
        s.shots.push_back(stillShot("Gomi", 2));
        s.shots.push_back(stillShot("Gomi", 35));
        // Played from a label, not a frame number. The captions put that label on frame 3: 3 + 2 =
        // 5, 3 + 5 = 8 and 3 + 25 = 28.
        s.shots.push_back({"Gomi eat2",
                           [] {
                               auto g = still("Gomi", 1);
                               std::dynamic_pointer_cast<rt::MovieClip>(g)->gotoAndPlay("eat2");
                               return g;
                           },
                           {2, 5, 20, 25},
                           {"f5", "f8", "f23", "f28"}});
        s.shots.push_back({"OrderButton f1 + mark", [] { return still("OrderButton", 1); }});
        s.shots.push_back({"OrderButton f2", [] { return orderButton(2); }});
        s.shots.push_back({"OrderButton f3", [] { return orderButton(3); }});
        s.shots.push_back(stillShot("MokuhyouButton"));
        s.shots.push_back({"KinokoSyutsugenButton", spawnButton});
        s.shots.push_back(played("KinokoSyutsugenRankMaxButton", 3, {3, 11}, {"f6", "f14"}));
        s.shots.push_back({"FeverButton ready", [] { return feverButton(true); }, {4, 11}, {"f7", "f14"}});
        s.shots.push_back({"FeverButton waiting", [] { return feverButton(false); }, {11}});
        s.shots.push_back(played("FeverDougaButton", 3, {6, 21}, {"f9", "f24"}));
        s.shots.push_back(played("BookRankUpMC", 3, {5, 12, 25}, {"f8", "f15", "f28"}));
        s.shots.push_back({"CharaFukidashi",
                           [] {
                               auto b = make<CharaFukidashi>("CharaFukidashi");
                               setText(b->fukidashiText, "いい天気だね！");
                               b->setVisible(true);
                               b->gotoAndPlay(3);
                               return b;
                           },
                           {20}});
    }
    {
        clipsheet::Sheet& s =
            addSheet(sheets, "controls_popups.png", "controls.json: popup buttons", 4, 380, 150, 190, 75);
        s.shots.push_back(stillShot("FriendButton"));
        s.shots.push_back(stillShot("OrderPopButton", 1));
        s.shots.push_back(stillShot("OrderPopButton", 2));
        s.shots.push_back({"DougaButton", [] { return still("DougaButton", 1); }});
        s.shots.push_back(played("DougaButton", 1, {8}, {"shine"}));
        s.shots.push_back(stillShot("KirifukiDougaButton", 1));
        s.shots.push_back({"KirifukiDougaButton f2 (3 tickets)", [] {
                               auto b = make<KirifukiDougaButton>("KirifukiDougaButton");
                               b->gotoAndStop(2);
                               setText(b->kirifukiTicketText, "3");
                               return b;
                           }});
    }
    {
        // The origin is the cell's top left corner, because the card's parts are laid out from
        // there over a full 640 by 1120 screen. At 0.45 pixels a unit each cell is 288 by 504
        // pixels.
        clipsheet::Sheet& s =
            addSheet(sheets, "controls_matome.png", "NewKinokoMatome (the card plays it from 2)", 4, 640,
                     1120, 0, 0, 0.45);
        s.shots.push_back({"with advert",
                           [] { return matome(12, "マッシュルーム", true); },
                           {6, 30, 72},
                           {"f8", "f32", "f73"}});
        // Rank 8 also takes the one-digit path in matome, while the rank 12 shots above take the
        // two-digit one, so the sheet covers both layouts of the number.
        s.shots.push_back(
            {"without advert", [] { return matome(8, "ひだまりキノコ", false); }, {72}, {"f73"}});
    }
    {
        clipsheet::Sheet& s = addSheet(sheets, "controls_title.png", "TitleMC (played from 1), HouchiAme", 4,
                                       640, 1120, 0, 0, 0.45);
        // Counted from frame 1, 8 ticks give f9 and 30 give f31. The cells at 60 and 120 ticks
        // both carry f53, so they show the title at rest.
        s.shots.push_back(
            {"TitleMC", [] { return title(false); }, {8, 30, 60, 120}, {"f9", "f31", "f53", "f53"}});
        s.shots.push_back({"friends shown", [] { return title(true); }, {90}});
        s.shots.push_back(played("HouchiAme", 2, {8, 28}));
    }
    {
        clipsheet::Sheet& s = addSheet(sheets, "controls_logo.png",
                                       "TitleRogo and TitleStart (played from 3)", 2, 660, 300, 330, 130);
        // Both clips start on frame 3, so each caption is 3 plus its ticks: 3, 20 and 45 give f6,
        // f23 and f48.
        s.shots.push_back(played("TitleRogo", 3, {3, 20, 45}, {"f6", "f23", "f48"}));
        s.shots.push_back(played("TitleStart", 3, {20, 35}, {"f23", "f38"}));
    }
    return sheets;
}

// Constructing this object registers the list under "controls", the name that --only takes. The
// common sheets come first and the control sheets are moved in after them. The unnamed namespace
// lets other files of the folder use the name kSheets too.
const clipsheet::SheetSource kSheets{"controls", [] {
                                         std::vector<clipsheet::Sheet> sheets = commonSheets();
                                         for (auto& s : controlSheets()) sheets.push_back(std::move(s));
                                         return sheets;
                                     }};

}  // namespace
