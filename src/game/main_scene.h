#pragma once
// The game screen. Until the game itself is built here it keeps the scene contract over an
// empty board backdrop: it runs its frame handler from construction, turns the idle advert
// and the resume interstitial on, starts the footer banner when the curtain opens, stamps
// the idle clocks and saves when the app is suspended, and in test builds its header
// button opens the state viewer.
#include <array>
#include <cstdint>
#include <memory>

#include "rt/movie_clip.h"
#include "shell/if_scene.h"
#include "shell/scene_loop.h"

class Main;

class MainScene : public rt::MovieClip, public IFScene {
public:
    static constexpr const char* CLASS_NAME = "MainScene";

    static constexpr int32_t KINOKO_MAX = 99;
    static constexpr int32_t MAP_X_MAX = 5;
    static constexpr int32_t MAP_Y_MAX = 5;
    static constexpr int32_t BOOK_RANK_MAX = 24;
    static constexpr int32_t JISSEKI_MAX = 48;
    static constexpr int32_t JISSEKI_NUM = 24;
    static constexpr double MONEY_MAX = 9.99999e+80;
    static constexpr int32_t ORDER_CHARA_PICTURE_MAX = 5;
    static constexpr int32_t KIRIFUKI_MAX = 40;
    static constexpr int32_t TUTORIAL_OPENING_SERIFU_MAX = 5;
    // Friend points at which customer 1..5 is a friend (slot 0 is no customer).
    static constexpr std::array<int32_t, 6> ORDER_CHARA_FRIEND_POINT_MAX = {0, 8, 8, 8, 8, 8};

    MainScene();
    ~MainScene() override;

    void _start() override;
    void play_loop(rt::Event& event) override;
    void _remove() override;
    void _delete() override;
    void _taiki() override;
    void _fukki() override;
    void _chudan() override;
    void _active() override;

    Main* main;
    std::shared_ptr<rt::MovieClip> mc;      // the screen's art
    std::shared_ptr<rt::MovieClip> header;  // top controls (with jisyaButton)
    std::shared_ptr<rt::MovieClip> footer;  // bottom controls
    int32_t onButtonFlg = 0;                // the latched button code: 1 the header's app button

private:
    void dataSave();
    // Stamps an idle clock (ms since 1970) when the run allows it or none is stored yet.
    void stampIdleClock(const char* key, int32_t allowed);

    SceneLoop loop_{*this};
};
