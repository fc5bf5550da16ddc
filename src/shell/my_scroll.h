#pragma once
// Drag scrolling of a masked list (the state viewer's lines): once a vertical drag passes
// 10 units the content follows the finger; after the release it glides on and slows by
// friction, springs back when it was left beyond either end, and clips of the content
// outside the visible band are hidden. An optional position bar (DepthManager: a thumb on
// a track, with up and down buttons) shows and sets the position.
//
// The scroller hears the runtime's press, release, roll-out and pointer-move events of the
// container directly and acts inside them; the position bar takes its touches through the
// tap manager. The owner calls play_loop every display frame and checkMySize whenever the
// content or the mask changes, and _remove when it is done with the scroller.
//
// y of the container runs from MIN_Y (the end of the content meets the bottom of the view)
// to MAX_Y (its start meets the top). Positions as percents: 1 shows the start, 0 the end.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "rt/events.h"
#include "rt/movie_clip.h"
#include "shell/dummy_sprite.h"

class MyScroll;

class DepthManager {
public:
    // Measures the thumb's travel along the track, makes the thumb insensitive to touch so
    // touches reach the track beneath, and takes the track's moves through the tap manager.
    DepthManager(MyScroll& monitor, const std::shared_ptr<rt::MovieClip>& depthBar,
                 const std::shared_ptr<rt::MovieClip>& _depthEventArea);
    ~DepthManager();
    DepthManager(const DepthManager&) = delete;
    DepthManager& operator=(const DepthManager&) = delete;

    // The step buttons, through the tap manager (they keep its common press tint).
    void addUpDownBtn(const std::shared_ptr<rt::MovieClip>& ue_btn,
                      const std::shared_ptr<rt::MovieClip>& shita_btn);
    // Shows the position (1 the start of the content, thumb at the top).
    void synchroDepth(double percents);
    // Lets go of the track and the buttons (tap manager included). Safe to call twice.
    void _remove();

    // Reactions: the thumb follows a finger dragged on the track; the buttons step by 5 %.
    void _barMove(rt::MouseEvent& e);
    void _scrollUp(rt::MouseEvent& e);
    void _scrollDown(rt::MouseEvent& e);

    std::weak_ptr<rt::MovieClip> myBar;           // the thumb
    std::weak_ptr<rt::MovieClip> depthEventArea;  // the track
    MyScroll* myMonitor = nullptr;
    // The thumb's travel in the coordinates of the track's parent.
    double MIN_Y = 0;
    double MAX_Y = 0;
    double DISTANCE = 0;
    std::weak_ptr<rt::MovieClip> myUEbtn;
    std::weak_ptr<rt::MovieClip> mySHITAbtn;
    double memento = 0;  // the last position shown

private:
    std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

class MyScroll {
public:
    explicit MyScroll(const std::shared_ptr<rt::MovieClip>& target);
    ~MyScroll();
    MyScroll(const MyScroll&) = delete;
    MyScroll& operator=(const MyScroll&) = delete;

    // While stopped, a drag still moves the content, but glide, spring, culling and the
    // position bar stay still.
    void _start() { startFlg = true; }
    void _stop() { startFlg = false; }
    // One frame step: spring, glide, culling and the position bar.
    void play_loop();
    // Rebuilds the touch region and the range of y.
    void checkMySize();
    // (y - MIN_Y) / DISTANCE within 0..1; 1 (the start) when the content cannot scroll.
    double getNowPercent() const;
    // y = MIN_Y + DISTANCE * percents, unclamped.
    void OrderDepth(double percents);
    void toUseDepthMeter(const std::shared_ptr<rt::MovieClip>& _sign,
                         const std::shared_ptr<rt::MovieClip>& depthEventArea,
                         const std::shared_ptr<rt::MovieClip>& depthUe = nullptr,
                         const std::shared_ptr<rt::MovieClip>& depthShita = nullptr);
    void toEjectDepthMeter();
    // A further clip that starts and drives the drag like the container.
    void addRegistHandler(const std::shared_ptr<rt::MovieClip>& obj);
    bool isMoving() const;

    // Event reactions.
    void _tapDown(rt::MouseEvent* e = nullptr);
    void _move(rt::MouseEvent& e);
    void _noTouch(rt::MouseEvent* e = nullptr);
    void _mouseLeave(rt::MouseEvent& e);
    // Hides the clips of the content outside the view band.
    void _visibleCheck();
    // Teardown; the scroller is not used again.
    void _remove();

    std::weak_ptr<rt::MovieClip> TargetContainer;
    std::shared_ptr<DummySprite> tgHitArea;
    bool startFlg = false;
    double DISTANCE = 0;
    std::unique_ptr<DepthManager> depthManager;
    double click_Y = 0;            // pointer y at the last drag step
    double def_click_Y = 0;        // pointer y the drag threshold is measured from
    double VIEW_AREA_MIN_Y = NAN;  // the mask's top and bottom (unset without a mask)
    double VIEW_AREA_MAX_Y = NAN;
    double MIN_Y = 0;
    double MAX_Y = 0;
    int32_t zeroFlg = 0;       // spring: 0 none, 1 toward MIN_Y, 2 toward MAX_Y
    int32_t mouseDownFlg = 0;  // touch: 0 idle, 1 pressed, 3 dragging
    double movementY = 0;      // the last drag step (previous pointer y minus current)
    double loopMovementY = 0;  // velocity of the glide or the spring, units a frame
    double MIN_HIT_SIZE = 0;   // least height of the touch region
    bool isMinimum = false;    // the content was lower than MIN_HIT_SIZE at the last measure
    std::weak_ptr<rt::DisplayObject> scene;
    double TargetMementoY = 0;
    std::vector<std::weak_ptr<rt::DisplayObject>> containsObject;

private:
    struct Heard {
        std::weak_ptr<rt::DisplayObject> obj;
        std::vector<rt::ListenerId> ids;
    };
    // Hears the press, move, release and roll-out of a clip that drives the drag.
    Heard hearDragSource(rt::DisplayObject& obj);
    static void unhear(Heard& heard);

    std::vector<Heard> handlers_;
    Heard containerHeard_;
    Heard sceneHeard_;
    Heard stageHeard_;
    std::shared_ptr<char> life_ = std::make_shared<char>(0);
};
