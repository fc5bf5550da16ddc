#pragma once
// The order views that are no popups, and what every order view shows the same way.
//
//   OrderBox          the delivery basket under the board while an order runs. Timeline:
//                     1 goes to 2; 2 rests hidden; 3..13 it opens and stops open on 13;
//                     14..20 it closes and rests hidden on 20; 21 is its last frame. Its
//                     inner clip `mc` stands on 1 and plays from 2 while a wanted piece
//                     hovers; `mc.mc` is the panel (portrait, the three line slots, the drop
//                     box `dummy2`), `mc.kago` the basket with its `star`, which rests on 2
//                     and plays from 3 at each delivery. It answers no tap and lets taps
//                     through to the pieces under it.
//   OrderSyousaiWaku  the panel at the top of the desk that shows what the running order
//                     still wants: the customer, and per line a mushroom, a star and the
//                     rank. It takes no touch.
//
// Line slots (the order popup, the basket): `picture1`..`picture3`, each with the wanted
// mushroom `orderKinoko` in its large form, `orderKinokoRankText`, the delivered count
// `orderKinokoNumText` (mark-up) and the wanted count `orderKinokoMaxText`. One line stands
// in the middle slot; two stand between the three slots; three stay as placed.
#include <array>
#include <memory>
#include <string>

#include "pieces/placed_control.h"

class MainScene;
class Kinoko;
class OrderCharaPicture;

namespace orderviews {

// A customer's text from the customer table (row = customer 1..5); "" without tables.
std::string irainushiText(int customer, int column);
// The same with "@" as line breaks (descriptions and order messages).
std::string irainushiLines(int customer, int column);

// The portrait of a customer: a fresh sprite, then its frame (clamped into 1..5).
void showPortrait(OrderCharaPicture* picture, int customer);

// The delivered count as the order views show it: in the short colour while the line still
// lacks pieces (or while no order runs), plain once it is full.
std::string deliveredMarkup(int num, int max, bool running);

// The friendship meter: bar `meter1` at points / 8, bar `meter2` at `gain` / 8 when gain is
// 0 or more, hidden when it is below 0.
void showMeter(rt::MovieClip* meter, int points, int gain, int friendPoints);

// The three line slots of a panel and the x each was placed at.
class LineSlots {
public:
    void bind(const rt::DisplayObjectContainer& panel);
    // Fills the filled lines of the owner's order and applies the layout.
    void fill(MainScene& scene);
    // Moves the slots for `filled` lines and hides the ones not used.
    void layout(int filled);
    void setNum(int line, const std::string& markup);
    // Moves the shown slots sideways so that they stand in the middle of `frame` (a child
    // of the same panel).
    void centreIn(const rt::DisplayObject& frame);
    std::shared_ptr<rt::MovieClip> slot(int line) const { return slots_[line]; }

private:
    std::array<std::shared_ptr<rt::MovieClip>, 4> slots_{};
    std::array<double, 4> x_{};
    bool bound_ = false;
};

// The x of slot k (1..3) for `filled` lines, from the three placed xs.
double slotX(const std::array<double, 4>& placed, int filled, int k);

}  // namespace orderviews

class OrderBox : public PlacedControl {
public:
    static constexpr const char* CLASS_NAME = "OrderBox";
    static constexpr int OPEN_FRAME = 3, OPEN_POSE = 13, CLOSE_FRAME = 14, HIDDEN_FRAME = 20, LAST_FRAME = 21;

    OrderBox();

    int32_t stat = 0;
    int32_t keikaFrame = 0;

    void _start(rt::DisplayObject& owner);
    void _loop();
    // Redraws line k's delivered count; a full line of a running order also leaves the
    // detail panel.
    void orderKinokoNumUpdate(int line);

    // The basket as a picture of the order alone (the cancel question): without its basket
    // drawing and portrait, its frame on frame 2 and the lines in the middle of it.
    void showAsPicture();

    // Opening or open: a drop now counts.
    bool takesDelivery() const;
    // Hidden (new or again) or closing: a wanted piece opens it again.
    bool canOpen() const;

    std::shared_ptr<rt::MovieClip> mc, panel, kago, star, waku;
    std::shared_ptr<rt::DisplayObject> pictureWaku, dummy2;
    std::shared_ptr<OrderCharaPicture> orderCharaPicture;

protected:
    void linkChildren(pieces::ChildLinker& link) override;
    void releaseNamedChildren() override;

private:
    MainScene* scene_ = nullptr;
    orderviews::LineSlots slots_;
};

class OrderSyousaiWaku : public PlacedControl {
public:
    static constexpr const char* CLASS_NAME = "OrderSyousaiWaku";

    OrderSyousaiWaku();

    void _start(rt::DisplayObject& owner);
    // A full line leaves the panel: its mushroom, star and rank hide.
    void hideLine(int line);

    std::shared_ptr<OrderCharaPicture> orderCharaPicture;
    std::array<std::shared_ptr<Kinoko>, 4> kinoko{};
    std::array<std::shared_ptr<rt::DisplayObject>, 4> star{};
    std::array<std::shared_ptr<rt::TextField>, 4> kinokoRankText{};

protected:
    void linkChildren(pieces::ChildLinker& link) override;

private:
    std::array<double, 4> kinokoX_{}, starX_{}, rankX_{};
    bool placed_ = false;
};
