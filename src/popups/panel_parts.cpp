/*
 * Fits numbers and labels into panel text fields, puts characters into holders and reads cells of
 * the kinds table. A BigNumber takes its placed x and box width from the whole field when it is
 * built; show() then sets the texts and withUnit_ and runs layOut(), which leaves the end of the
 * row in end_. placeLabel() reads both results, so it has to come after show(). Fields missing
 * from the art are skipped.
 */
#include "popups/panel_parts.h"

#include <algorithm>

#include "data/tables.h"
#include "game/main_scene.h"
#include "pieces/chara.h"
#include "rt/number.h"
#include "shell/main.h"
#include "util/tutility.h"

namespace popups {

namespace {
constexpr const char* SILHOUETTE = "0x422100";
}

BigNumber::BigNumber(const rt::DisplayObjectContainer& panel, const std::string& prefix, double xAlone)
    : BigNumber(panel.getChildByNameAs<rt::TextField>(prefix + "1Text"),
                panel.getChildByNameAs<rt::TextField>(prefix + "PointText"),
                panel.getChildByNameAs<rt::TextField>(prefix + "2Text"),
                panel.getChildByNameAs<rt::TextField>(prefix + "3Text"), xAlone) {}

BigNumber::BigNumber(std::shared_ptr<rt::TextField> w, std::shared_ptr<rt::TextField> p,
                     std::shared_ptr<rt::TextField> d, std::shared_ptr<rt::TextField> u, double xAlone)
    : whole(std::move(w)), point(std::move(p)), decimals(std::move(d)), unit(std::move(u)), xAlone_(xAlone) {
    // The placed x and width are read once, before layOut() changes the box. Later layouts start
    // from these values, so a long number does not leave its widened box to the next, shorter one.
    if (whole) {
        xWith_ = whole->x();
        wholeWidth_ = whole->boxWidth();
    }
}

BigNumber BigNumber::shifted(const rt::DisplayObjectContainer& panel, const std::string& prefix, double dx) {
    BigNumber n(panel, prefix, 0);
    // The offset can be applied only after construction, because the constructor is what reads
    // xWith_ from the field.
    n.xAlone_ = n.xWith_ + dx;
    return n;
}

BigNumber& BigNumber::at(double xWithUnit, double xAlone) {
    xWith_ = xWithUnit;
    xAlone_ = xAlone;
    return *this;
}

void BigNumber::show(const std::array<std::string, 3>& texts) {
    // The unit text alone decides the form, and the flag must be set before layOut(), which picks
    // the x and the fields to place by it.
    withUnit_ = !texts[2].empty();
    setText(whole, texts[0]);
    setText(decimals, texts[1]);
    setText(unit, texts[2]);
    layOut();
    popups::show(point, withUnit_);
    popups::show(decimals, withUnit_);
    popups::show(unit, withUnit_);
    popups::show(whole, true);
}

void BigNumber::layOut() {
    using rt::TextField;
    constexpr double g = TextField::kGutter;
    if (!whole) return;
    // The whole part keeps its placed box while its text fits and grows away from the side
    // it is aligned to where it does not (a right-aligned part grows to the left, towards
    // its own edge of the panel, never over the point).
    const double x0 = withUnit_ ? xWith_ : xAlone_;
    const double tw = whole->textWidth();
    const double w = std::max(wholeWidth_, tw + 2 * g);
    // With a gutter of 2, a box of 100 and text 120 wide, w is 124. Right-aligned, left is x0 - 24
    // and the glyphs end at x0 + 98, so the right edge stays put; centred, left is x0 - 12 and
    // they end at x0 + 110.
    double left = x0, glyphsEnd = x0 + g + tw;
    switch (whole->align()) {
        case rt::TextAlign::Right:
            left = x0 + wholeWidth_ - w;
            glyphsEnd = left + w - g;
            break;
        case rt::TextAlign::Center:
            left = x0 + (wholeWidth_ - w) / 2;
            glyphsEnd = left + (w + tw) / 2;
            break;
        default:
            break;
    }
    whole->setBoxSize(w, whole->boxHeight());
    whole->setX(left);
    // The point, decimals and unit follow, each box just holding its text.
    double x = glyphsEnd;
    if (withUnit_)
        for (const auto& field : {point, decimals, unit}) {
            if (!field) continue;
            field->setBoxSize(field->textWidth() + 2 * g, field->boxHeight());
            field->setX(x);
            // The next box starts where these glyphs end, so boxes overlap by one gutter and the
            // glyphs stay one gutter apart.
            x += g + field->textWidth();
        }
    end_ = x;
}

void BigNumber::placeLabel(rt::TextField* label, double xWithUnit, double xAlone) const {
    // With end_ at 210, a label placed at 200 moves to 214, while one placed at 230 stays there.
    if (label) label->setX(std::max(withUnit_ ? xWithUnit : xAlone, end_ + LABEL_GAP));
}

void BigNumber::showAlone(const std::string& text) {
    show({text, "", ""});
}

void BigNumber::setVisible(bool visible) {
    popups::show(whole, visible);
    // Showing the number again brings back only the fields of its last form, so a value without a
    // unit does not regain its point.
    popups::show(point, visible && withUnit_);
    popups::show(decimals, visible && withUnit_);
    popups::show(unit, visible && withUnit_);
}

std::array<std::string, 3> moneyTexts(double value) {
    return GameState::getMoneySpecStringText(value);
}

void showChara(CharaHolder& holder, MainScene* scene, int rank) {
    std::shared_ptr<rt::MovieClip> chara = scene ? scene->setCharaMC(rank) : nullptr;
    // The jump is made only for a clip that has the label; one without it goes to the holder at
    // its current frame.
    if (chara && chara->frameOfLabel("new") > 0) chara->gotoAndStop("new");
    holder.change(chara);
}

void silhouette(rt::DisplayObject& obj, bool on) {
    Tutility::changeColor(obj, SILHOUETTE, on ? 1 : 0);
    // The light of the "new" pose shines from a kind the player has; a shape still to come
    // stands without it (flat brown rays would only smudge the panel).
    for (const char* light : {"newRays", "newHalo", "kirari1", "kirari2", "kirari3"})
        if (auto part = findChild(obj, light)) part->setVisible(!on);
}

void freeze(rt::DisplayObject& obj) {
    Tutility::_stopAllClips(obj);
}

std::shared_ptr<rt::DisplayObject> findChild(const rt::DisplayObject& top, const std::string& name) {
    const rt::DisplayObjectContainer* c = top.asContainer();
    if (!c) return nullptr;
    // Direct children are compared before any descent, so a near match wins over a deeper one
    // under an earlier sibling. `top` itself is not compared.
    for (const auto& child : c->children())
        if (child && child->name() == name) return child;
    for (const auto& child : c->children())
        if (child)
            if (auto found = findChild(*child, name)) return found;
    return nullptr;
}

void setText(const std::shared_ptr<rt::TextField>& field, const std::string& text) {
    if (field) field->setText(text);
}

void show(const std::shared_ptr<rt::DisplayObject>& obj, bool visible) {
    if (obj) obj->setVisible(visible);
}

std::string kinokoData(int rank, int column) {
    Main* root = Main::getInstance();
    if (!root || !root->_tables) return "";
    return root->_tables->getKinokoData(rank, column);
}

double kinokoNumber(int rank, int column) {
    return rt::stringToNumber(kinokoData(rank, column));
}

}  // namespace popups
