#pragma once
// The mist sprayer's recovery window and its quick recovery.
//
// KirifukiKaifukuPop: while the sprayer refills, water droplets stand on a window; every
// droplet rubbed off flies into the gauge and takes 2 s off the wait. When the wait ends
// (by droplets, the clock, a ticket or a video) a jar rises from the gauge, flies onto the
// sprayer button and splashes there; the sprayer is full and the window closes by itself.
// OK closes it without ending the wait.
//   frames: 1 goes to 2 (idle); 3..23 the opening, resting at 23 where the window `waku`
//   opens from its frame 2; the window closes from its 15 and, at its last frame, the popup
//   plays 24..40 and waits at 40; the last frame, 41, detaches it.
//   codes: onButtonFlg 1 OK, 2 quick recovery; onButtonDownFlg 1 pressed, 2 moved on the
//   window (moveX, moveY the stage point); onButtonUpFlg 1 released, 2 left the window.
//
// KirifukiKaifukuDougaPop: ends the wait at once with a mist ticket when one is held (its
// ticket look, chosen at opening), else with a rewarded video. codes: 1 ticket or video,
// 2 close.
#include <array>
#include <memory>

#include "pieces/chara.h"
#include "popups/video_popup.h"

class KirifukiKaifukuPop : public Popup {
public:
    static constexpr const char* CLASS_NAME = "KirifukiKaifukuPop";
    static constexpr int SUITEKI_MAX = 33;
    static constexpr std::array<double, 5> SUITEKI_TARGET_X = {-40, -20, 0, 20, 40};
    static constexpr std::array<double, 5> SUITEKI_TARGET_Y = {7, 7, 7, 7, 7};
    static constexpr double SUITEKI_FACTOR = 0.7;
    static constexpr double WATER_FACTOR = 0.68;
    static constexpr int OPEN_POSE = 23;
    static constexpr int CLOSE_FROM = 24;
    static constexpr int CLOSED = 40;
    static constexpr int WAKU_CLOSE_FROM = 15;
    static constexpr int WATER_LEAVES_WINDOW = 26;
    static constexpr int WATER_FLIES = 40;
    static constexpr int WATER_OK = 99;
    enum Code : int32_t { OK = 1, QUICK = 2 };

    KirifukiKaifukuPop();

    // The touch game.
    std::array<std::shared_ptr<rt::MovieClip>, SUITEKI_MAX + 1> suiteki{};
    std::array<int32_t, SUITEKI_MAX + 1> suitekiEvent{};
    int32_t suitekiFallEvent = 0;
    int32_t waterEvent = 0;
    // Input latches.
    int32_t onButtonDownFlg = 0, onButtonUpFlg = 0;
    double moveX = 0, moveY = 0;

    std::shared_ptr<rt::MovieClip> okButton, dougaButton, water, suitekiMaxMC, suitekiFallBase, suitekiFall,
        dummyMC;
    std::shared_ptr<rt::TextField> kirifukiKaifukuTimeText;
    std::shared_ptr<rt::DisplayObject> layerWaterNakaDummy, layerWaterUeDummy;

    // Redraws the gauge and the time left; with no time left, starts the one jar.
    void kirifukiKaifukuTimeUpdate();
    // The tickets shown on the quick-recovery button.
    void showTickets(int32_t tickets);

    // The owner's close by OK: the window closes from its frame 15 and takes no more touches.
    void close() override;

    // The gauge's frame for a share of the wait done.
    static int gaugeFrame(double share);

protected:
    void wireButtons() override;
    void fill() override;
    void step() override;
    void linkChildren(pieces::ChildLinker& link) override;

private:
    struct Flight {
        double sx = 0, sy = 0, ex = 0, ey = 0, d = 0, d0 = 0;
    };
    static void setUp(Flight& f, const rt::DisplayObject& obj, double ex, double ey);
    // One step; true on arrival. Droplets fade in the last 20 units.
    static bool fly(Flight& f, rt::DisplayObject& obj, double factor, bool fade);
    void dropletArrived(int i);
    void jarStep();

    std::array<rt::Point, SUITEKI_MAX + 1> suitekiInit_{};
    std::array<Flight, SUITEKI_MAX + 1> suitekiFlight_{};
    rt::Point fallInit_{};
    Flight fallFlight_, waterFlight_;
    bool jarLeftWindow_ = false;
};

class KirifukiKaifukuDougaPop : public VideoPopup {
public:
    static constexpr const char* CLASS_NAME = "KirifukiKaifukuDougaPop";
    KirifukiKaifukuDougaPop() = default;

    // Tickets held when the popup opened; it chooses the look for the popup's life.
    int32_t kirifukiTicketKioku = 0;

protected:
    int32_t rewardFlag() const override;
    void grantReward() override;
    void fill() override;
    void step() override;

private:
    std::shared_ptr<rt::MovieClip> carried_[2];
    double carriedBase_ = 0;
};
