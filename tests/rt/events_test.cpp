/*
 * Checks how an event gets from dispatchEvent to its listeners: which are called, in what order,
 * and what happens when a listener alters the very thing being dispatched on. Bare dispatchers
 * show the rules for a single object, while sprites show the path through ancestors and the
 * question of lifetime. Listeners are lambdas that write into a test's locals, so those locals
 * must outlive the dispatches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/sprite.h"
#include "rt/timer.h"

namespace {

TEST(EventDispatcher, ListenersRunInTheOrderAddedAndOnlyForTheirType) {
    rt::EventDispatcher d;
    std::vector<std::string> log;
    d.addEventListener("complete", [&](rt::Event&) { log.push_back("a"); });
    d.addEventListener("change", [&](rt::Event&) { log.push_back("other type"); });
    d.addEventListener("complete", [&](rt::Event& e) {
        log.push_back("b");
        EXPECT_EQ(e.target(), &d);
        EXPECT_EQ(e.currentTarget(), &d);
    });
    rt::Event e("complete");
    // True means that no listener stopped the event; after stopImmediatePropagation the same call
    // returns false.
    EXPECT_TRUE(d.dispatchEvent(e));
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(d.hasEventListener("complete"));
    EXPECT_EQ(d.listenerCount("complete"), 2);
    EXPECT_FALSE(d.hasEventListener("exiting"));
}

TEST(EventDispatcher, TypedListenersOnlySeeTheirClassOfEvent) {
    rt::EventDispatcher d;
    int mouse = 0, any = 0;
    // The lambda's parameter type acts as a filter. The plain event is no MouseEvent, so this
    // listener is passed over for it, while the one below takes both events.
    d.addEventListener("x", [&](rt::MouseEvent&) { ++mouse; });
    d.addEventListener("x", [&](const rt::Event&) { ++any; });
    rt::Event plain("x");
    d.dispatchEvent(plain);
    rt::MouseEvent m("x");
    d.dispatchEvent(m);
    EXPECT_EQ(mouse, 1);
    EXPECT_EQ(any, 2);
}

TEST(EventDispatcher, ChangesDuringADispatch) {
    rt::EventDispatcher d;
    std::vector<std::string> log;
    // Gets its value only after the first listener is added, so that listener captures it by
    // reference and finds the real id when it runs.
    rt::ListenerId second = 0;
    bool added = false;
    d.addEventListener("t", [&](rt::Event&) {
        log.push_back("first");
        d.removeEventListener(second);  // not called later in this dispatch
        // Keeps the later dispatch from adding yet another copy.
        if (!added) {
            added = true;
            d.addEventListener("t", [&](rt::Event&) { log.push_back("added"); });  // from the next one
        }
    });
    second = d.addEventListener("t", [&](rt::Event&) { log.push_back("second"); });
    rt::Event e("t");
    d.dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    d.dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
    EXPECT_FALSE(d.removeEventListener(second)) << "already gone";
}

TEST(EventDispatcher, WeakListenerIsSkippedOnceItsOwnerIsGone) {
    rt::EventDispatcher d;
    int calls = 0;
    // Passed as the third argument, owner is watched but not kept alive: the reset below destroys
    // the string, and from then on the listener neither runs nor counts as present.
    auto owner = std::make_shared<std::string>("tap wrapper");
    d.addEventListener(
        "t", [&](rt::Event&) { ++calls; }, owner);
    rt::Event e("t");
    d.dispatchEvent(e);
    owner.reset();
    d.dispatchEvent(e);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(d.hasEventListener("t"));
}

TEST(EventDispatcher, StopImmediatePropagationSkipsTheRestHere) {
    rt::EventDispatcher d;
    int later = 0;
    d.addEventListener("t", [](rt::Event& e) { e.stopImmediatePropagation(); });
    d.addEventListener("t", [&](rt::Event&) { ++later; });
    rt::Event e("t");
    EXPECT_FALSE(d.dispatchEvent(e));
    EXPECT_EQ(later, 0);
}

TEST(EventDispatcher, RemovingByTypeOrAll) {
    rt::EventDispatcher d;
    int n = 0;
    d.addEventListener("a", [&](rt::Event&) { ++n; });
    d.addEventListener("b", [&](rt::Event&) { ++n; });
    d.removeEventListeners("a");
    EXPECT_FALSE(d.hasEventListener("a"));
    EXPECT_TRUE(d.hasEventListener("b"));
    d.removeAllEventListeners();
    rt::Event b("b");
    d.dispatchEvent(b);
    EXPECT_EQ(n, 0);
}

TEST(EventDispatcher, ListenerMayDropTheLastReferenceToItsDispatcher) {
    auto holder = std::make_shared<rt::Sprite>();
    int after = 0;
    // holder is captured by reference, so the reset drops the only outside reference while the
    // sprite is still dispatching. A captured copy would keep the sprite alive through its own
    // listener.
    holder->addEventListener("t", [&](rt::Event&) { holder.reset(); });
    holder->addEventListener("t", [&](rt::Event&) { ++after; });
    rt::Event e("t");
    holder->dispatchEvent(e);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(after, 1) << "the object lives until its dispatch is over";
    EXPECT_EQ(e.target(), nullptr) << "a kept record does not point at a freed object";
}

TEST(EventDispatcher, BubblingEventsReachAncestorsNonBubblingOnlyTheTarget) {
    auto parent = std::make_shared<rt::Sprite>();
    auto child = std::make_shared<rt::Sprite>();
    parent->addChild(child);
    std::vector<std::string> log;
    parent->addEventListener("b", [&](rt::Event& e) {
        log.push_back("parent");
        // target stays the object the event was sent to, while currentTarget is the one whose
        // listener is running.
        EXPECT_EQ(e.target(), child.get());
        EXPECT_EQ(e.currentTarget(), parent.get());
    });
    child->addEventListener("b", [&](rt::Event&) { log.push_back("child"); });
    // The second argument says whether the event goes on to the ancestors, so the first logs child
    // and parent, the second just child.
    rt::Event bubbling("b", true), flat("b", false);
    child->dispatchEvent(bubbling);
    child->dispatchEvent(flat);
    EXPECT_EQ(log, (std::vector<std::string>{"child", "parent", "child"}));
}

TEST(EventDispatcher, AncestorTakenOutDuringBubblingStillHearsIt) {
    auto grand = std::make_shared<rt::Sprite>();
    auto parent = std::make_shared<rt::Sprite>();
    auto child = std::make_shared<rt::Sprite>();
    grand->addChild(parent);
    parent->addChild(child);
    std::vector<std::string> log;
    child->addEventListener("b", [&](rt::Event&) {
        log.push_back("child");
        // This and the reset below drop both the container's and the test's hold on parent. grand
        // still hears the event although child is no longer beneath it, so the path cannot be
        // looked up afresh after each listener.
        grand->removeChild(*parent);
        parent.reset();  // the path keeps it alive until the dispatch ends
    });
    grand->addEventListener("b", [&](rt::Event&) { log.push_back("grand"); });
    rt::Event e("b", true);
    child->dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"child", "grand"}));
}

}  // namespace
