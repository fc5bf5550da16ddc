/*
 * Drives MyClickManager with pointer events on a virtual stage and checks which handlers run, in
 * what order and with what look on the object. A touch is delivered through the display tree
 * first; the manager queues the handlers and runs them later in the same tick. Handlers, key, tint
 * and press state of an object sit in one wrapper in the manager's list, so registrations on the
 * same object affect one another. Most tests register, send pointer events, step the runtime so
 * that the queue runs, and then read the log.
 */
#include "shell/my_click_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell_input_fixture.h"
#include "util/tutility.h"

namespace {

using shell_test::boxClip;
using shell_test::TestScene;
using Strings = std::vector<std::string>;

// stage > root > screen (a scene over the whole stage) > button (100,100 100x50)
class TapManager : public shell_test::ShellInputTest {
protected:
    // The members below are initialised before this body runs, so both clips exist when they are
    // attached to the base's root.
    TapManager() {
        root->addChild(screen);
        screen->addChild(button);
    }

    // Makes a handler that adds its name to the log. It captures the fixture, so it must not be
    // called after the test has ended.
    MyClickManager::Handler logs(std::string what) {
        return [this, what](rt::MouseEvent&) { log.push_back(what); };
    }

    std::shared_ptr<TestScene> screen = boxClip<TestScene>("screen", 0, 0, 640, 1120);
    std::shared_ptr<rt::MovieClip> button = boxClip("button", 100, 100, 100, 50);
    Strings log;
};

// The button's centre: 100 + 100 / 2 and 100 + 50 / 2.
constexpr double kButtonX = 150, kButtonY = 125;
// Still over the screen, but clear of the button.
constexpr double kAwayX = 400, kAwayY = 700;

// Gives red, green and blue the same multiplier and offset, which is how the manager's tints look:
// tint(0.7, 76.5) turns a channel c into 0.7 * c + 76.5.
rt::ColorTransform tint(double multiplier, double offset, double alpha = 1) {
    rt::ColorTransform ct;
    ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = multiplier;
    ct.redOffset = ct.greenOffset = ct.blueOffset = offset;
    ct.alphaMultiplier = alpha;
    return ct;
}

// ---- deferral ----

TEST_F(TapManager, HandlersRunAfterTheWholeDeliveryInTheSameTickWithTheirOwnRecords) {
    // The handlers copy what they see into these, and the checks compare them once the tick is
    // over.
    std::optional<rt::MouseEvent> pressRecord, tapRecord;
    std::optional<rt::ColorTransform> lookAtTap;
    uint64_t tickAtTap = 0;
    manager().addEventListenerDownUp(
        *button,
        [&](rt::MouseEvent& e) {
            log.push_back("press handler");
            pressRecord = e;
        },
        [&](rt::MouseEvent& e) {
            log.push_back("tap handler");
            tapRecord = e;
            lookAtTap = button->colorTransform();
            tickAtTap = runtime.tickCount();
        });
    // The stage hears each touch last of all the objects it bubbles through.
    stage.addEventListener(rt::MouseEvent::MOUSE_DOWN,
                           [&](rt::MouseEvent&) { log.push_back("press delivered"); });
    stage.addEventListener(rt::MouseEvent::MOUSE_UP,
                           [&](rt::MouseEvent&) { log.push_back("release delivered"); });

    runtime.pointerDown(kButtonX, kButtonY);
    // Released a little away from the press, so that each handler can be shown to get its own
    // record and not a shared one.
    runtime.pointerUp(kButtonX + 5, kButtonY + 3);
    runtime.step();

    // Both deliveries come before both handlers: a handler run straight from the delivery would
    // stand ahead of "press delivered".
    EXPECT_EQ(log, (Strings{"press delivered", "release delivered", "press handler", "tap handler"}));
    EXPECT_EQ(tickAtTap, runtime.tickCount());
    ASSERT_TRUE(pressRecord && tapRecord);
    EXPECT_EQ(pressRecord->type(), rt::MouseEvent::MOUSE_DOWN);
    EXPECT_EQ(pressRecord->stageX(), kButtonX);
    EXPECT_EQ(tapRecord->type(), rt::MouseEvent::MOUSE_UP);
    EXPECT_EQ(tapRecord->stageX(), kButtonX + 5);
    EXPECT_EQ(tapRecord->stageY(), kButtonY + 3);
    EXPECT_EQ(tapRecord->targetObject(), button.get());
    EXPECT_EQ(*lookAtTap, rt::ColorTransform{}) << "the press tint is gone before the tap runs";

    runtime.step(3);
    EXPECT_EQ(log.size(), 4u) << "each handler once";
}

TEST_F(TapManager, APressOnAPieceQueuesThePieceBeforeTheScreenAndBothReadThePiecesKey) {
    std::vector<int32_t> keysInPiece, keysInScreen;
    // The screen is registered before the pieces, yet the piece's handler is expected first: the
    // order follows the bubbling, not the registration.
    manager().addEventListenerDownUp(
        *screen,
        [&](rt::MouseEvent& e) {
            log.push_back("screen");
            keysInScreen.push_back(manager().getKey(e));
        },
        logs("screen up"));
    for (int row = 1; row <= 5; ++row) {
        for (int col = 1; col <= 5; ++col) {
            auto piece = boxClip("piece", 20 + (col - 1) * 120, 200 + (row - 1) * 120, 100, 100);
            screen->addChild(piece);
            manager().addEventListenerDown(*piece, [&](rt::MouseEvent& e) {
                log.push_back("piece");
                keysInPiece.push_back(manager().getKey(e));
            });
            // Zero means no change of colour on a press.
            manager().setDownMeido(*piece, 0);
            // Numbers the pieces 1 to 25 row by row: row 3, column 2 gives 2 * 5 + 2 = 12.
            manager().setKey(*piece, (row - 1) * 5 + col);
        }
    }
    struct Cell {
        int row, col;
    };
    for (Cell c : {Cell{1, 1}, Cell{1, 5}, Cell{3, 2}, Cell{5, 5}}) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " col " << c.col);
        log.clear();
        // The centre of the piece, 50 units in from its corner: row 3, column 2 is touched at
        // (190, 490).
        runtime.pointerDown(70 + (c.col - 1) * 120, 250 + (c.row - 1) * 120);
        runtime.step();
        EXPECT_EQ(log, (Strings{"piece", "screen"}));
        const int32_t key = (c.row - 1) * 5 + c.col;
        // getKey reads the touched object, not the one that listens, so both handlers must see the
        // same number.
        EXPECT_EQ(keysInPiece.back(), key);
        EXPECT_EQ(keysInScreen.back(), key) << "the screen's record has the piece as its target";
        runtime.pointerUp(70 + (c.col - 1) * 120, 250 + (c.row - 1) * 120);
        runtime.step();
    }
}

// ---- presses that wander ----

TEST_F(TapManager, OnlyAPressAndReleaseOnTheButtonTaps) {
    struct Case {
        const char* name;
        rt::Point down;
        std::vector<rt::Point> moves;
        rt::Point up;
        Strings expected;
    };
    const rt::Point on{kButtonX, kButtonY}, away{kAwayX, kAwayY};
    // Sliding off ends the press with "out", and coming back does not revive it. In the third case
    // no move is sent: the release itself takes the pointer off, so it counts as sliding off too.
    // In the last case the button never saw a press, so it reports nothing.
    const Case cases[] = {
        {"press and release on it",
         on,
         {{kButtonX + 10, kButtonY}},
         {kButtonX + 10, kButtonY},
         {"down", "up"}},
        {"slide off, release elsewhere", on, {away}, away, {"down", "out"}},
        {"release elsewhere without a move", on, {}, away, {"down", "out"}},
        {"slide off and back, release on it", on, {away, on}, on, {"down", "out"}},
        {"press elsewhere, slide on, release on it", away, {on}, on, {}},
    };
    manager().addEventListenerDownUp(*button, logs("down"), logs("up"));
    manager().addEventListenerOut(*button, logs("out"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        runtime.pointerDown(c.down.x, c.down.y);
        // Stepped after every event, so that the manager's deferred work for one event is done
        // before the next.
        runtime.step();
        for (const rt::Point& m : c.moves) {
            runtime.pointerMove(m.x, m.y);
            runtime.step();
        }
        runtime.pointerUp(c.up.x, c.up.y);
        runtime.step(2);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(button->colorTransform(), rt::ColorTransform{}) << "idle look after every ending";
    }
}

TEST_F(TapManager, AReleaseHandlerHearsEveryReleaseOverItsObject) {
    // Unlike the tap slot, this one needs no press of its own: the second case releases on the
    // button after a press elsewhere and still counts.
    manager().addEventListenerUP(*button, logs("up"));
    const rt::Point on{kButtonX, kButtonY}, away{kAwayX, kAwayY};
    struct Case {
        const char* name;
        rt::Point down, up;
        int releases;
    } cases[] = {
        {"pressed and released on it", on, on, 1},
        {"pressed elsewhere, released on it", away, on, 1},
        {"pressed on it, released elsewhere", on, away, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        runtime.pointerDown(c.down.x, c.down.y);
        runtime.step();
        runtime.pointerMove(c.up.x, c.up.y);
        runtime.pointerUp(c.up.x, c.up.y);
        runtime.step();
        EXPECT_EQ(log.size(), static_cast<size_t>(c.releases));
    }
}

TEST_F(TapManager, ARollOutWithoutAPressOrATapSlotCallsNothing) {
    // Roll-out alone, with no press or tap slot on the same object.
    manager().addEventListenerOut(*button, logs("out only"));
    auto surface = boxClip("surface", 300, 300, 100, 100);
    screen->addChild(surface);
    // This object does get a slot that follows presses, but a move slot together with roll-out
    // still gives no "surface out".
    manager().addEventListenerMove(*surface, logs("move"));
    manager().addEventListenerOut(*surface, logs("surface out"));
    for (rt::Point p : {rt::Point{kButtonX, kButtonY}, rt::Point{350, 350}}) {
        runtime.pointerDown(p.x, p.y);
        runtime.step();
        runtime.pointerMove(kAwayX, kAwayY);
        runtime.pointerUp(kAwayX, kAwayY);
        runtime.step(2);
    }
    EXPECT_EQ(log, Strings{}) << "a move-and-roll-out wrapper has no roll-out call, and a lone roll-out "
                                 "slot never sees a press";
}

// ---- the move poll ----

TEST_F(TapManager, TheMovePollCallsOncePerFrameWhileThePointerIsOffThePressPoint) {
    // A drag surface placed and scaled, so that the kept record is re-aimed through a transform.
    auto surface = boxClip("surface", 50, 60, 250, 400);
    // Scaled by 2 from (50, 60), the surface covers 50 to 550 across and 60 to 860 down, so every
    // point used below lies on it.
    surface->setScale(2);
    screen->addChild(surface);
    std::vector<rt::MouseEvent> moves;
    manager().addEventListenerDownUp(*surface, logs("down"), logs("up"));
    manager().addEventListenerMove(*surface, [&](rt::MouseEvent& e) { moves.push_back(e); });
    manager().addEventListenerOut(*surface, logs("out"));

    // A fractional position counts as off the press point even when the pointer is held still. The
    // manager behaves as if it compared with whole units: 300.5 is never equal to one, so three
    // frames give three calls, while (300, 500) gives none.
    struct Case {
        const char* name;
        rt::Point press;
        size_t callsInThreeFrames;
    } cases[] = {
        {"held still at a whole position", {300, 500}, 0},
        {"held still at a fractional x", {300.5, 500}, 3},
        {"held still at a fractional y", {300, 500.25}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        moves.clear();
        runtime.pointerDown(c.press.x, c.press.y);
        runtime.step(3);
        ASSERT_EQ(moves.size(), c.callsInThreeFrames);
        for (const auto& m : moves) {
            EXPECT_DOUBLE_EQ(m.stageX(), c.press.x);
            EXPECT_DOUBLE_EQ(m.stageY(), c.press.y);
        }

        // Moved: one call a frame at the new place, local to the press target.
        moves.clear();
        // In the surface's own units this is (320 - 50) / 2 = 135 and (540 - 60) / 2 = 240.
        runtime.pointerMove(320, 540);
        runtime.step(2);
        ASSERT_EQ(moves.size(), 2u);
        EXPECT_DOUBLE_EQ(moves[1].stageX(), 320);
        EXPECT_DOUBLE_EQ(moves[1].stageY(), 540);
        EXPECT_DOUBLE_EQ(moves[1].localX(), (320 - 50) / 2.0);
        EXPECT_DOUBLE_EQ(moves[1].localY(), (540 - 60) / 2.0);
        EXPECT_EQ(moves[1].type(), rt::MouseEvent::MOUSE_DOWN) << "the kept press record, re-aimed";

        runtime.pointerUp(320, 540);
        runtime.step();
        // Calls made up to the frame of the release are dropped; only those after it would be
        // wrong.
        moves.clear();
        runtime.step(3);
        EXPECT_TRUE(moves.empty()) << "the poll ends with the press";
    }
}

TEST_F(TapManager, StoppingThePollsKeepsThePressSoTheReleaseStillTaps) {
    int moves = 0;
    manager().addEventListenerDownUp(*screen, logs("down"), logs("up"));
    manager().addEventListenerMove(*screen, [&](rt::MouseEvent&) { ++moves; });
    // The half unit keeps the poll calling without any pointer move.
    runtime.pointerDown(300.5, 500);
    runtime.step(2);
    EXPECT_EQ(moves, 2);
    // Ends the calls but not the press, so a caller may stop dragging and still get the release
    // handler.
    manager().moveTimerStopAll();
    runtime.step(3);
    EXPECT_EQ(moves, 2);
    runtime.pointerUp(300.5, 500);
    runtime.step();
    EXPECT_EQ(log, (Strings{"down", "up"}));
    // A new press polls again.
    runtime.pointerDown(300.5, 500);
    runtime.step();
    EXPECT_EQ(moves, 3);
}

TEST_F(TapManager, ThePollDoesNothingWhileTheAppIsSuspended) {
    int moves = 0;
    manager().addEventListenerDownUp(*screen, logs("down"), logs("up"));
    manager().addEventListenerMove(*screen, [&](rt::MouseEvent&) { ++moves; });
    runtime.pointerDown(300.5, 500);
    runtime.step();
    EXPECT_EQ(moves, 1);
    // While this flag is set the poll skips its frames and does not make up for them: one call
    // before and two after the pause give 3, not 6.
    root->chudanFlg = 1;
    runtime.step(3);
    EXPECT_EQ(moves, 1);
    root->chudanFlg = 0;
    runtime.step(2);
    EXPECT_EQ(moves, 3);
}

// ---- slots ----

TEST_F(TapManager, ARegistrationOnATakenSlotIsRefused) {
    using Reg = std::function<void(MyClickManager&, rt::DisplayObject&, MyClickManager::Handler)>;
    // The four ways of registering, wrapped to one signature so that each case can name its pair.
    const Reg tap = [](MyClickManager& m, rt::DisplayObject& o, MyClickManager::Handler h) {
        m.addEventListener(o, std::move(h));
    };
    const Reg down = [](MyClickManager& m, rt::DisplayObject& o, MyClickManager::Handler h) {
        m.addEventListenerDown(o, std::move(h));
    };
    // The same handler goes into both slots, which is why one tap on such a button logs "first"
    // twice.
    const Reg downUp = [](MyClickManager& m, rt::DisplayObject& o, MyClickManager::Handler h) {
        m.addEventListenerDownUp(o, h, h);
    };
    const Reg up = [](MyClickManager& m, rt::DisplayObject& o, MyClickManager::Handler h) {
        m.addEventListenerUP(o, std::move(h));
    };
    // A tap registration needs both the press and the release slot: it is refused when either is
    // taken, and it blocks both for later ones. The handler that came first stays and the later
    // one is dropped without an error.
    struct Case {
        const char* name;
        Reg first, second;
        Strings expected;  // after a press and a release on the button
    } cases[] = {
        {"tap, then tap", tap, tap, {"first"}},
        {"tap, then press", tap, down, {"first"}},
        {"press, then tap", down, tap, {"first"}},
        {"press, then press", down, down, {"first"}},
        {"press-and-release, then tap", downUp, tap, {"first", "first"}},
        {"release, then tap", up, tap, {"first"}},
        {"tap, then release", tap, up, {"first"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh button per case at the place of the fixture's own. Added later, it lies on top
        // and takes the touch.
        auto b = boxClip("b", 100, 100, 100, 50);
        screen->addChild(b);
        c.first(manager(), *b, logs("first"));
        c.second(manager(), *b, logs("second"));
        log.clear();
        tapAt(kButtonX, kButtonY);
        EXPECT_EQ(log, c.expected);
        // The next case puts its button in the same place, so this one must be gone from both the
        // registry and the screen.
        manager().removeEventListener(*b);
        screen->removeChild(*b);
    }
}

TEST_F(TapManager, TheDragSurfaceFillsFourSlotsOfOneWrapper) {
    manager().addEventListenerDownUp(*screen, logs("down"), logs("up"));
    manager().addEventListenerMove(*screen, logs("move"));
    manager().addEventListenerOut(*screen, logs("out"));
    // Three registrations on one object share a wrapper, where the first fills two slots and the
    // others one each.
    ASSERT_EQ(manager().myClickArr.size(), 1u);
    const MyClick& c = *manager().myClickArr.front();
    EXPECT_TRUE(c.func1Flg && c.func2Flg && c.func3Flg && c.func4Flg);
    EXPECT_FALSE(c.func5Flg);
}

TEST_F(TapManager, ARepeatedTapRegistrationPutsTheCommonPressTintBack) {
    manager().addEventListener(*button, logs("tap"));
    manager().setDownMeido(*button, 0);
    // The handler is refused, but the call still resets the press tint from 0 to the common 0.7. A
    // special tint must therefore be set after the last tap registration.
    manager().addEventListener(*button, logs("refused"));
    runtime.pointerDown(kButtonX, kButtonY);
    runtime.step();
    EXPECT_EQ(button->colorTransform(), tint(0.7, 0));
    runtime.pointerUp(kButtonX, kButtonY);
    runtime.step();
    EXPECT_EQ(log, Strings{"tap"});
}

// ---- the press tint ----

TEST_F(TapManager, ThePressTintDarkensOrPalesOnlyWhatMayBeTinted) {
    enum class Who { button, scene, root };
    struct Case {
        const char* name;
        // The point pressed below lies on the button, and the touch bubbles on to the scene and
        // the root, so one position serves all three.
        Who who;
        double alpha;
        // A value d gives the multiplier 1 - d and the offset 255 * d: 0.3 becomes 0.7 and 76.5,
        // and 0 leaves the colours alone. With no value the common tint applies, which darkens to
        // 0.7 without an offset.
        std::optional<double> downMeido;  // setDownMeido after registering
        bool moveSlot;
        // Alpha is carried through in every case. An object with alpha 0, one with a move slot, a
        // scene and the root keep their colours when pressed.
        rt::ColorTransform pressed;
    } cases[] = {
        {"common tint", Who::button, 1, std::nullopt, false, tint(0.7, 0)},
        {"half transparent", Who::button, 0.5, std::nullopt, false, tint(0.7, 0, 0.5)},
        {"fully transparent", Who::button, 0, std::nullopt, false, tint(1, 0, 0)},
        {"paler", Who::button, 1, 0.3, false, tint(0.7, 76.5)},
        {"neutral", Who::button, 1, 0.0, false, tint(1, 0)},
        {"with a move slot", Who::button, 1, std::nullopt, true, tint(1, 0)},
        {"a scene", Who::scene, 1, std::nullopt, false, tint(1, 0)},
        {"the root", Who::root, 1, std::nullopt, false, tint(1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The casts give the three kinds of object one type, which the conditional needs to yield
        // a reference.
        rt::DisplayObject& obj = c.who == Who::button  ? static_cast<rt::DisplayObject&>(*button)
                                 : c.who == Who::scene ? static_cast<rt::DisplayObject&>(*screen)
                                                       : static_cast<rt::DisplayObject&>(*root);
        obj.setColorTransform(tint(1, 0, c.alpha));
        manager().addEventListener(obj, logs("tap"));
        if (c.downMeido) manager().setDownMeido(obj, *c.downMeido);
        if (c.moveSlot) manager().addEventListenerMove(obj, logs("move"));
        runtime.pointerDown(kButtonX, kButtonY);
        runtime.step();
        EXPECT_EQ(obj.colorTransform(), c.pressed);
        runtime.pointerUp(kButtonX, kButtonY);
        runtime.step();
        EXPECT_EQ(obj.colorTransform(), tint(1, 0, c.alpha)) << "idle again, alpha kept";
        manager().removeEventListener(obj);
        // The button serves several cases, so alpha and tint are put back for the next one.
        obj.setColorTransform({});
    }
}

TEST_F(TapManager, TheTintReplacesAColourTheObjectCarried) {
    rt::ColorTransform red;
    red.redOffset = 80;
    button->setColorTransform(red);
    manager().addEventListener(*button, logs("tap"));
    tapAt(kButtonX, kButtonY);
    // The red offset does not come back after the tap: apart from alpha, the manager does not keep
    // a colour that the object had before.
    EXPECT_EQ(button->colorTransform(), rt::ColorTransform{});
}

// ---- two-frame mode ----

TEST_F(TapManager, ATwoFrameButtonShowsFrameTwoOnlyWhilePressed) {
    button->setTotalFrames(2);
    // Left on frame 2 so that the return to frame 1 can come only from the registration.
    button->gotoAndStop(2);
    manager().addEventListener2(*button, logs("tap"));
    EXPECT_EQ(button->currentFrame(), 1);
    EXPECT_FALSE(button->isPlaying());

    runtime.pointerDown(kButtonX, kButtonY);
    runtime.step();
    EXPECT_EQ(button->currentFrame(), 2);
    runtime.pointerUp(kButtonX, kButtonY);
    runtime.step();
    EXPECT_EQ(button->currentFrame(), 1);
    EXPECT_EQ(log, Strings{"tap"});

    // A second press, this time ended by sliding off: frame 1 must come back without a release on
    // the button.
    runtime.pointerDown(kButtonX, kButtonY);
    runtime.step();
    runtime.pointerMove(kAwayX, kAwayY);
    runtime.step();
    EXPECT_EQ(button->currentFrame(), 1) << "sliding off ends the press";
}

TEST_F(TapManager, TwoFrameModeStartsEvenWhenTheTapSlotIsTaken) {
    button->setTotalFrames(2);
    manager().addEventListener(*button, logs("first"));
    button->gotoAndStop(2);
    // The handler is refused because the slot is taken, but the button is switched to two-frame
    // mode all the same and goes back to frame 1.
    manager().addEventListener2(*button, logs("second"));
    EXPECT_EQ(button->currentFrame(), 1);
    runtime.pointerDown(kButtonX, kButtonY);
    runtime.step();
    EXPECT_EQ(button->currentFrame(), 2);
    runtime.pointerUp(kButtonX, kButtonY);
    runtime.step();
    EXPECT_EQ(log, Strings{"first"});
}

// ---- removal ----

TEST_F(TapManager, RemovingEverythingUnderAPopupSparesWhatWasTakenOutOfIt) {
    auto popup = boxClip("popup", 0, 0, 10, 10);
    auto panel = std::make_shared<rt::MovieClip>();
    auto ok = boxClip("ok", 100, 100, 100, 50);
    auto close = boxClip("close", 300, 100, 100, 50);
    auto inner = boxClip("inner", 100, 300, 100, 50);
    auto moved = boxClip("moved", 300, 300, 100, 50);
    screen->addChild(popup);
    popup->addChild(ok);
    popup->addChild(close);
    popup->addChild(panel);
    panel->addChild(inner);
    popup->addChild(moved);
    // The popup has a key and no handler. That alone puts it in the registry, so the removal has
    // to cover the popup itself as well as what lies under it.
    manager().setKey(*popup, 9);
    for (auto& b : {ok, close, inner, moved}) manager().addEventListener(*b, logs(b->name()));
    manager().addEventListener(*screen, logs("screen"));

    // Moved to the screen before the removal: what counts is where an object hangs when
    // removeEventListenerAll is called, not where it was registered.
    popup->removeChild(*moved);
    screen->addChild(moved);
    manager().removeEventListenerAll(*popup);

    EXPECT_FALSE(manager().hitCheck(*popup));
    EXPECT_FALSE(manager().hitCheck(*ok));
    EXPECT_FALSE(manager().hitCheck(*close));
    EXPECT_FALSE(manager().hitCheck(*inner));
    EXPECT_TRUE(manager().hitCheck(*moved));
    EXPECT_TRUE(manager().hitCheck(*screen));

    tapAt(150, 125);  // ok
    tapAt(150, 325);  // inner
    tapAt(350, 325);  // moved
    // The taps on ok and inner reach only the screen's handler, one entry each. The third reaches
    // moved and then the screen, so four entries in all.
    EXPECT_EQ(log, (Strings{"screen", "screen", "moved", "screen"}));
}

// A button that registers itself while it is being built (before a shared pointer holds it).
class SelfTappingButton : public rt::MovieClip {
public:
    // During construction no shared pointer owns the object yet, so shared_from_this would fail
    // here; the manager has to manage with the plain reference.
    SelfTappingButton(MyClickManager& m, int& taps) {
        graphics().beginFill(0x00FF00);
        graphics().drawRect(0, 0, 100, 50);
        m.addEventListener(*this, [&taps](rt::MouseEvent&) { ++taps; });
    }
};

TEST_F(TapManager, AnObjectMayRegisterItselfInItsConstructor) {
    int taps = 0;
    auto b = std::make_shared<SelfTappingButton>(manager(), taps);
    b->setPosition(100, 400);
    screen->addChild(b);
    tapAt(150, 425);
    EXPECT_EQ(taps, 1);
    // The entry made during construction must still be found once a shared pointer owns the
    // object.
    EXPECT_TRUE(manager().hitCheck(*b));
}

TEST_F(TapManager, AQueuedCallRunsOnceUnlessItsObjectIsFreedBeforeTheTimer) {
    // Only the end of the object's life cancels a queued call. Taking the object off the screen or
    // removing its registration comes too late for a tap that is already queued.
    enum class Then { nothing, freeTheButton, takeItOut, unregisterIt, unregisterItsScreen };
    struct Case {
        const char* name;
        Then then;
        int taps;
    } cases[] = {
        {"nothing happens meanwhile", Then::nothing, 1},
        {"the button is freed", Then::freeTheButton, 0},
        {"it is taken off its screen, still alive", Then::takeItOut, 1},
        {"its wrapper is removed", Then::unregisterIt, 1},
        {"everything under its screen is removed", Then::unregisterItsScreen, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = boxClip("b", 100, 400, 100, 50);
        screen->addChild(b);
        int taps = 0;
        manager().addEventListener(*b, [&taps](rt::MouseEvent&) { ++taps; });
        // The release reaches the stage last; what it does happens after the tap was queued
        // and before its 1 ms timer runs.
        const rt::ListenerId id = stage.addEventListener(rt::MouseEvent::MOUSE_UP, [&](rt::MouseEvent&) {
            switch (c.then) {
                case Then::nothing:
                    break;
                case Then::freeTheButton:
                    screen->removeChild(*b);
                    // The screen has let go in the line before, so this drops the last owner and
                    // frees the button.
                    b.reset();
                    break;
                case Then::takeItOut:
                    screen->removeChild(*b);
                    break;
                case Then::unregisterIt:
                    manager().removeEventListener(*b);
                    break;
                case Then::unregisterItsScreen:
                    manager().removeEventListenerAll(*screen);
                    break;
            }
        });
        tapAt(150, 425);
        EXPECT_EQ(taps, c.taps);
        // The listener refers to this round's locals, so it must go before they do.
        stage.removeEventListener(id);
        // Empty after the case that freed the button. In the case that took it off the screen it
        // lives on without a parent, hence the second check.
        if (b) {
            manager().removeEventListener(*b);
            if (b->parent()) screen->removeChild(*b);
        }
    }
}

TEST_F(TapManager, TheRegistryLetsGoOfFreedObjects) {
    int taps = 0;
    {
        auto b = boxClip("b", 100, 400, 100, 50);
        auto self = std::make_shared<SelfTappingButton>(manager(), taps);
        manager().addEventListener(*b, logs("b"));
        manager().setKey(*b, 3);
        // Two wrappers for two objects: the tap and the key of b share one.
        EXPECT_EQ(manager().myClickArr.size(), 2u);
    }
    // The list is read after a lookup, not straight after the scope. What is promised is that
    // entries of freed objects are gone once the registry has been used again.
    EXPECT_FALSE(manager().hitCheck(*screen));
    EXPECT_TRUE(manager().myClickArr.empty());
}

// ---- keys, switches and queries ----

TEST_F(TapManager, TheKeyIsReadFromTheInnermostTouchedObject) {
    // Covers 110 to 130 on the stage in both directions, so the touch at (115, 115) lands on it.
    auto icon = boxClip("icon", 10, 10, 20, 20);
    button->addChild(icon);
    manager().setKey(*button, 7);
    std::vector<int32_t> keys;
    manager().addEventListenerDown(*button, [&](rt::MouseEvent& e) { keys.push_back(manager().getKey(e)); });
    struct Case {
        const char* name;
        bool iconTakesTouches;
        int32_t key;
    } cases[] = {{"the touch lands on an unregistered child", true, 0},
                 {"the child is made insensitive", false, 7}};
    // The button's handler runs both times, as the touch bubbles up to it. Only the target
    // differs: the icon has no key and reads as 0, while with the icon insensitive the button is
    // the target and gives 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tutility::toEnabled(*icon, c.iconTakesTouches);
        tapAt(115, 115);
        ASSERT_FALSE(keys.empty());
        EXPECT_EQ(keys.back(), c.key);
    }
}

TEST_F(TapManager, InputSwitchedOffIgnoresPressesAndTaps) {
    manager().addEventListenerDownUp(*button, logs("down"), logs("up"));
    // No value means that the object is not registered, which is different from a registered one
    // switched off.
    EXPECT_FALSE(manager().getClickFlg(*screen).has_value());
    manager().setClickFlg(*button, false);
    EXPECT_EQ(manager().getClickFlg(*button), false);
    tapAt(kButtonX, kButtonY);
    EXPECT_EQ(log, Strings{});
    // A press that is ignored must not tint either.
    EXPECT_EQ(button->colorTransform(), rt::ColorTransform{});
    manager().setClickFlg(*button, true);
    tapAt(kButtonX, kButtonY);
    EXPECT_EQ(log, (Strings{"down", "up"}));
}

TEST_F(TapManager, ACancelledPressGivesNoTap) {
    manager().addEventListener2(*button, logs("tap"));
    button->setTotalFrames(2);
    // Returns whether there was a press to cancel; nothing is pressed yet.
    EXPECT_FALSE(manager().downCancel(*button));
    runtime.pointerDown(kButtonX, kButtonY);
    runtime.step();
    EXPECT_TRUE(manager().is_down(*button));
    // Cancelling puts back both the colour and the first frame at once, without a step in between.
    EXPECT_TRUE(manager().downCancel(*button));
    EXPECT_FALSE(manager().is_down(*button));
    EXPECT_EQ(button->colorTransform(), rt::ColorTransform{});
    EXPECT_EQ(button->currentFrame(), 1);
    // Released on the button itself, which would be a tap had the press not been cancelled.
    runtime.pointerUp(kButtonX, kButtonY);
    runtime.step();
    EXPECT_EQ(log, Strings{});
}

TEST_F(TapManager, APressedObjectThatMovedFromUnderThePointerIsFound) {
    manager().addEventListener(*button, logs("tap"));
    runtime.pointerDown(kButtonX, kButtonY);
    runtime.step();
    EXPECT_EQ(manager().searchUpErrorMC(), nullptr);
    // The button jumps to 400 while the pointer stays at 150. No pointer event is sent, so nothing
    // has told the button that it lost the pointer.
    button->setX(400);
    // is_down also asks whether the pointer is still over the object, so it turns false although
    // the press was not ended. searchUpErrorMC finds just such a left-over press.
    EXPECT_FALSE(manager().is_down(*button));
    EXPECT_EQ(manager().searchUpErrorMC(), button);
}

TEST_F(TapManager, TheIdleTintAppliesAtOnceAndAfterEveryPress) {
    manager().addEventListener(*button, logs("tap"));
    manager().setDefaultMeido(*button, 0.5);
    // Worked out like a press tint: 1 - 0.5 = 0.5 and 255 * 0.5 = 127.5. After a press this idle
    // look returns, not the plain colours.
    EXPECT_EQ(button->colorTransform(), tint(0.5, 127.5));
    tapAt(kButtonX, kButtonY);
    EXPECT_EQ(button->colorTransform(), tint(0.5, 127.5));
}

TEST_F(TapManager, RollOverHandlersRunWhenThePointerEnters) {
    manager().addEventListenerOver(*button, logs("over"));
    // Starts the pointer off the button, so that the next move is a real entry.
    runtime.pointerMove(kAwayX, kAwayY);
    runtime.step();
    runtime.pointerMove(kButtonX, kButtonY);
    runtime.step();
    // A move within the button is no new entry and must not call the handler again.
    runtime.pointerMove(kButtonX + 1, kButtonY);
    runtime.step();
    EXPECT_EQ(log, Strings{"over"});
}

}  // namespace
