/*
 * Draws a customer order for the popups, the delivery basket and the detail panel. The helpers
 * turn table texts, counts and friendship points into portraits, mark-up and bar widths, and
 * LineSlots places up to three order lines. OrderBox and OrderSyousaiWaku take their data from the
 * MainScene passed to _start(). After that _loop() moves the basket along its timeline, and
 * orderKinokoNumUpdate() redraws a count and hides a finished line in the detail panel. Line
 * arrays are indexed 1 to 3, with entry 0 unused.
 */
#include "popups/order_views.h"

#include <algorithm>

#include "data/tables.h"
#include "game/main_scene.h"
#include "game/order_rules.h"
#include "pieces/kinoko.h"
#include "pieces/picture_holders.h"
#include "popups/panel_parts.h"
#include "rt/html_text.h"
#include "shell/main.h"
#include "util/sutility.h"
#include "util/tutility.h"

namespace orderviews {

// The tables are reached through the Main singleton; until both exist the text is empty, so
// callers need no test of their own.
std::string irainushiText(int customer, int column) {
    Main* root = Main::getInstance();
    if (!root || !root->_tables) return "";
    return root->_tables->getIrainushiData(customer, column);
}

std::string irainushiLines(int customer, int column) {
    return Sutility::kaigyo_henkan(irainushiText(customer, column));
}

// change() has to come first, since the frame must be set on the sprite it leaves in place. A
// customer below 1 shows frame 1.
void showPortrait(OrderCharaPicture* picture, int customer) {
    if (!picture) return;
    picture->change();
    if (picture->picture) picture->picture->gotoFrame(std::clamp(customer, 1, GameState::ORDER_CHARA_PICTURE_MAX));
}

// With an order running, 3 of 5 is coloured and 5 of 5 is plain. With none running even 5 of 5 is
// coloured.
std::string deliveredMarkup(int num, int max, bool running) {
    const std::string count = rt::escapeHtml(std::to_string(num));
    if (!running || num < max) return "<font color='#BF3900'>" + count + "</font>";
    return count;
}

// The full value is raised to at least 1 and held as a double, which avoids a division by zero and
// keeps the fraction: 3 of 8 scales the bar to 0.375. Points beyond full stop at 1.
void showMeter(rt::MovieClip* meter, int points, int gain, int friendPoints) {
    if (!meter) return;
    const double full = std::max(1, friendPoints);
    if (auto bar = meter->getChildByName("meter1")) bar->setScaleX(std::clamp(points / full, 0.0, 1.0));
    if (auto bar = meter->getChildByName("meter2")) {
        bar->setVisible(gain >= 0);
        if (gain >= 0) bar->setScaleX(std::clamp(gain / full, 0.0, 1.0));
    }
}

// With slots placed at 100, 200 and 300, one line stands at 200, two at 150 and 250, and three at
// 100, 200 and 300. For one line every k gets the middle, as the other slots are hidden.
double slotX(const std::array<double, 4>& placed, int filled, int k) {
    if (filled == 1) return placed[2];
    if (filled == 2) return k == 1 ? (placed[1] + placed[2]) / 2 : (placed[2] + placed[3]) / 2;
    return placed[k];
}

// The x values are read once, before layout() moves anything. Binding again later would take moved
// positions for the placed ones, and the slots would drift.
void LineSlots::bind(const rt::DisplayObjectContainer& panel) {
    if (bound_) return;
    bound_ = true;
    for (int k = 1; k <= 3; ++k) {
        slots_[k] = panel.getChildByNameAs<rt::MovieClip>("picture" + std::to_string(k));
        x_[k] = slots_[k] ? slots_[k]->x() : 0;
    }
}

// Shows the first `filled` slots, so the order's lines must be packed from 1 without gaps. Zero
// lines hides all three and parks them at the one-line position.
void LineSlots::layout(int filled) {
    for (int k = 1; k <= 3; ++k) {
        if (!slots_[k]) continue;
        slots_[k]->setVisible(k <= filled);
        slots_[k]->setX(slotX(x_, std::max(filled, 1), k));
    }
}

void LineSlots::setNum(int line, const std::string& markup) {
    if (line < 1 || line > 3 || !slots_[line]) return;
    if (auto t = slots_[line]->getChildByNameAs<rt::TextField>("orderKinokoNumText")) t->setHtmlText(markup);
}

// Both boxes are measured in the panel's coordinates, so their centres can be compared: slots
// spanning 100 to 200 in a frame spanning 0 to 400 move by 50. Hidden slots neither count nor
// move. The shift is lost at the next layout(), which starts from the placed xs.
void LineSlots::centreIn(const rt::DisplayObject& frame) {
    const rt::DisplayObjectContainer* panel = frame.parent();
    if (!panel) return;
    rt::Rectangle shown;
    for (int k = 1; k <= 3; ++k)
        if (slots_[k] && slots_[k]->visible()) shown = shown.unionWith(slots_[k]->getBounds(panel));
    const rt::Rectangle room = frame.getBounds(panel);
    if (shown.isEmpty() || room.isEmpty()) return;
    const double dx = (room.x + room.width / 2) - (shown.x + shown.width / 2);
    for (int k = 1; k <= 3; ++k)
        if (slots_[k] && slots_[k]->visible()) slots_[k]->setX(slots_[k]->x() + dx);
}

void LineSlots::fill(MainScene& scene) {
    const game::OrderLines lines = game::orderLinesOf(scene);
    const bool running = scene.orderFlg > 0;
    for (int k = 1; k <= 3; ++k) {
        // An empty line keeps its old contents; the layout() at the end hides its slot.
        if (!slots_[k] || lines.rank[k] <= 0) continue;
        if (auto piece = slots_[k]->getChildByNameAs<Kinoko>("orderKinoko")) {
            piece->changeBig();
            piece->rank = lines.rank[k];
            if (auto picture = piece->picture()) picture->gotoFrame(lines.rank[k]);
        }
        if (auto t = slots_[k]->getChildByNameAs<rt::TextField>("orderKinokoRankText"))
            t->setText(std::to_string(lines.rank[k]));
        setNum(k, deliveredMarkup(lines.num[k], lines.max[k], running));
        if (auto t = slots_[k]->getChildByNameAs<rt::TextField>("orderKinokoMaxText"))
            t->setText(std::to_string(lines.max[k]));
    }
    layout(lines.filled());
}

}  // namespace orderviews

// ------------------------------------------------------------------ the basket

// The basket takes no touch: it has no tap of its own and takes its pieces by where they
// are dropped (the held piece's box against `dummy2`), so a press or a tap on the board
// pieces its panel lies over goes through to them.
OrderBox::OrderBox() : PlacedControl(Input::Off) {
    // The children are linked before the jump to the hidden rest frame. While `panel` is unlinked,
    // _start() fills no slots.
    addFrameScript(1, [this] {
        bindChildren();
        gotoAndStop(2);
    });
    addStopHidden(2);
    addStops({OPEN_POSE});
    addStopHidden(HIDDEN_FRAME);
    addStops({LAST_FRAME});
}

void OrderBox::linkChildren(pieces::ChildLinker& link) {
    link(mc, "mc");
    link(panel, "mc.mc");
    link(kago, "mc.kago");
    link(star, "mc.kago.star");
    link(waku, "mc.mc.waku");
    link(pictureWaku, "mc.mc.orderCharaPictureWaku");
    link(dummy2, "mc.mc.dummy2");
    link(orderCharaPicture, "mc.mc.orderCharaPicture");
}

// Once the children are let go the scene is dropped too, so _loop() and orderKinokoNumUpdate() do
// nothing until the next _start().
void OrderBox::releaseNamedChildren() {
    PlacedControl::releaseNamedChildren();
    scene_ = nullptr;
}

// Leaves the basket hidden at 0,0 with stat 1, so the caller has to place and show it. The closing
// loop also hides lines that are already full in the detail panel; since that panel's own _start()
// shows them again, it has to run before this one.
void OrderBox::_start(rt::DisplayObject& owner) {
    scene_ = dynamic_cast<MainScene*>(&owner);
    setPosition(0, 0);
    setVisible(false);
    stat = 1;
    keikaFrame = 0;
    if (!scene_) return;
    orderviews::showPortrait(orderCharaPicture.get(), scene_->orderCharaNo);
    if (panel) {
        slots_.bind(*panel);
        slots_.fill(*scene_);
    }
    for (int k = 1; k <= 3; ++k) orderKinokoNumUpdate(k);
}

// An empty line is skipped, because 0 delivered of 0 wanted would otherwise pass for a full one
// below.
void OrderBox::orderKinokoNumUpdate(int line) {
    if (!scene_ || line < 1 || line > 3) return;
    const game::OrderLines lines = game::orderLinesOf(*scene_);
    if (lines.rank[line] <= 0) return;
    const bool running = scene_->orderFlg > 0;
    slots_.setNum(line, orderviews::deliveredMarkup(lines.num[line], lines.max[line], running));
    if (running && lines.num[line] >= lines.max[line])
        if (auto* detail = dynamic_cast<OrderSyousaiWaku*>(scene_->orderSyousaiWaku.get())) detail->hideLine(line);
}

void OrderBox::showAsPicture() {
    if (kago) kago->setVisible(false);
    if (orderCharaPicture) orderCharaPicture->setVisible(false);
    if (pictureWaku) pictureWaku->setVisible(false);
    if (waku) {
        waku->gotoAndStop(2);
        slots_.centreIn(*waku);
    }
}

// Frames 3 to 13. This and canOpen() are never true together, and on frame 1 both are false.
bool OrderBox::takesDelivery() const {
    return currentFrame() >= OPEN_FRAME && currentFrame() <= OPEN_POSE;
}

// Frame 2 is the hidden start; from 14 on the basket is closing or hidden again.
bool OrderBox::canOpen() const {
    return currentFrame() == 2 || currentFrame() >= CLOSE_FRAME;
}

// Works only between _start() and removal. The open basket closes after about a second without a
// reason to stay, and one that is hidden when the order is over leaves the board. An open basket
// whose order has ended therefore closes first.
void OrderBox::_loop() {
    if (stat != 1 || !scene_) return;
    const int f = currentFrame();
    if (f == OPEN_POSE) {
        Kinoko* held = scene_->kinokoTemp.get();
        const bool starIdle = !star || star->currentFrame() == 2;
        const bool letGo = !held || !held->visible();
        // A visible held piece keeps the basket open if its rank is wanted, or if the star is
        // still shining. With nothing held the count runs even during the star.
        if (letGo || (!game::orderRankWanted(*scene_, held->rank) && starIdle)) {
            // Counts calls in a row: at 24 fps the 24th closes the basket, and one call with a
            // reason to stay starts the count again. The lower bound of 1 covers an fps of 0.
            if (++keikaFrame >= std::max(1, main ? main->fps : 24)) {
                gotoAndPlay(CLOSE_FRAME);
                keikaFrame = 0;
            }
        } else {
            keikaFrame = 0;
        }
    } else if ((f == 2 || f == HIDDEN_FRAME) && scene_->orderFlg == 0) {
        // The order has ended: a basket that never opened leaves as well as one that closed.
        gotoAndStop(LAST_FRAME);
    }
    // The frame is read again instead of using `f`, so a jump to the last frame just above is
    // finished in this same call. With stat 0 later calls return at once.
    if (currentFrame() == LAST_FRAME) {
        setVisible(false);
        stat = 0;
        if (rt::DisplayObjectContainer* parent = this->parent()) parent->removeChild(*this);
    }
}

// ------------------------------------------------------------------ the detail panel

OrderSyousaiWaku::OrderSyousaiWaku() : PlacedControl(Input::Off) {
    addFrameScript(1, [this] {
        bindChildren();
        stop();
    });
}

void OrderSyousaiWaku::linkChildren(pieces::ChildLinker& link) {
    link(orderCharaPicture, "orderCharaPicture");
    for (int k = 1; k <= 3; ++k) {
        const std::string n = std::to_string(k);
        link(kinoko[k], "kinoko" + n);
        link(star[k], "star" + n);
        link(kinokoRankText[k], "kinokoRank" + n + "Text");
    }
}

void OrderSyousaiWaku::_start(rt::DisplayObject& owner) {
    auto* scene = dynamic_cast<MainScene*>(&owner);
    if (!scene) return;
    // The placed xs are recorded on the first start only, as the code below moves the parts and a
    // later order must start from the same positions.
    if (!placed_) {
        placed_ = true;
        for (int k = 1; k <= 3; ++k) {
            kinokoX_[k] = kinoko[k] ? kinoko[k]->x() : 0;
            starX_[k] = star[k] ? star[k]->x() : 0;
            rankX_[k] = kinokoRankText[k] ? kinokoRankText[k]->x() : 0;
        }
    }
    orderviews::showPortrait(orderCharaPicture.get(), scene->orderCharaNo);
    const game::OrderLines lines = game::orderLinesOf(*scene);
    const int filled = std::max(1, lines.filled());
    for (int k = 1; k <= 3; ++k) {
        const bool on = lines.rank[k] > 0;
        if (kinoko[k]) {
            kinoko[k]->changeBig();
            kinoko[k]->rank = lines.rank[k];
            // The picture's frame is set only for a line in use, since rank 0 names no mushroom;
            // such a line is hidden just below.
            if (auto picture = kinoko[k]->picture(); picture && on) picture->gotoFrame(lines.rank[k]);
            kinoko[k]->setVisible(on);
            kinoko[k]->setX(orderviews::slotX(kinokoX_, filled, k));
        }
        if (star[k]) {
            star[k]->setVisible(on);
            star[k]->setX(orderviews::slotX(starX_, filled, k));
        }
        if (kinokoRankText[k]) {
            kinokoRankText[k]->setVisible(on);
            kinokoRankText[k]->setText(std::to_string(lines.rank[k]));
            kinokoRankText[k]->setX(orderviews::slotX(rankX_, filled, k));
        }
    }
    Tutility::toEnabled(*this, false);
}

// Only hides the parts: the other lines keep their places instead of closing the gap, and the next
// _start() shows the line again if it has a rank.
void OrderSyousaiWaku::hideLine(int line) {
    if (line < 1 || line > 3) return;
    if (kinoko[line]) kinoko[line]->setVisible(false);
    if (star[line]) star[line]->setVisible(false);
    if (kinokoRankText[line]) kinokoRankText[line]->setVisible(false);
}
