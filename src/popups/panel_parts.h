#pragma once
// What the popups' panels show the same way:
//   - big numbers: a money-like value in four text fields (the whole part, the point, three
//     decimals, the unit letter); below 1000 the unit is empty, the point, decimals and unit
//     hide and the whole part moves over to stand alone. The point, decimals and unit
//     follow the whole part's last digit, each box fitted to its text, and a whole part too
//     long for its box grows away from its aligned side, so no digit is cut by its box
//     whatever the number's length;
//   - characters: a holder shows the character of a mushroom rank standing at its "new"
//     pose; a kind not yet unlocked shows as a flat brown silhouette.
#include <array>
#include <memory>
#include <string>

#include "rt/movie_clip.h"
#include "rt/text_field.h"

class CharaHolder;
class MainScene;

namespace popups {

class BigNumber {
public:
    BigNumber() = default;
    // The fields `<prefix>1Text`, `<prefix>PointText`, `<prefix>2Text`, `<prefix>3Text` of
    // `panel`. The whole part stands at its placed x while the unit shows; `xAlone` is its x
    // without the unit.
    BigNumber(const rt::DisplayObjectContainer& panel, const std::string& prefix, double xAlone);
    // Explicit fields (the cards name theirs their own way).
    BigNumber(std::shared_ptr<rt::TextField> whole, std::shared_ptr<rt::TextField> point,
              std::shared_ptr<rt::TextField> decimals, std::shared_ptr<rt::TextField> unit, double xAlone);

    // As above, the whole part standing alone `dx` from its placed x.
    static BigNumber shifted(const rt::DisplayObjectContainer& panel, const std::string& prefix, double dx);
    // The whole part's left edge with the unit and alone, in place of the placed ones.
    BigNumber& at(double xWithUnit, double xAlone);

    // Shows the three texts of a value, as the game screen's big-number text gives them.
    void show(const std::array<std::string, 3>& texts);
    // Shows a plain text in the whole field alone ("???" for a price not yet known).
    void showAlone(const std::string& text);
    void setVisible(bool visible);
    // Whether the last value had a unit (the point and decimals show).
    bool withUnit() const { return withUnit_; }
    // Where the row's last glyph ends: a label that follows the number stands no nearer.
    double end() const { return end_; }
    // Puts the label that follows the number at its place for the form shown, moved on
    // where the number runs longer, so that `LABEL_GAP` stays between them.
    void placeLabel(rt::TextField* label, double xWithUnit, double xAlone) const;
    static constexpr double LABEL_GAP = 4;

    std::shared_ptr<rt::TextField> whole, point, decimals, unit;

private:
    // The fields shown, left to right, each right after the one before.
    void layOut();

    double xWith_ = 0, xAlone_ = 0, wholeWidth_ = 0;
    bool withUnit_ = false;
    double end_ = 0;
};

// The big-number texts of a value.
std::array<std::string, 3> moneyTexts(double value);

// The holder shows the character of `rank` stopped at its "new" pose; nothing when the
// library has no such character.
void showChara(CharaHolder& holder, MainScene* scene, int rank);
// The flat silhouette of a kind not yet unlocked (strength 1), without the light of its
// "new" pose, or the normal colours and light (0).
void silhouette(rt::DisplayObject& obj, bool on);
// Stops every clip below `obj` (a silhouette that must not move).
void freeze(rt::DisplayObject& obj);

// The first child named `name` anywhere below `top` (the art may wrap a button in the clip
// that animates it), or null.
std::shared_ptr<rt::DisplayObject> findChild(const rt::DisplayObject& top, const std::string& name);
template <class T = rt::MovieClip>
std::shared_ptr<T> findChildAs(const rt::DisplayObject& top, const std::string& name) {
    return std::dynamic_pointer_cast<T>(findChild(top, name));
}

void setText(const std::shared_ptr<rt::TextField>& field, const std::string& text);
void show(const std::shared_ptr<rt::DisplayObject>& obj, bool visible);

// A cell of the kinds table ("" without tables).
std::string kinokoData(int rank, int column);
double kinokoNumber(int rank, int column);

}  // namespace popups
