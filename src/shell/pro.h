#pragma once
// The flags of the current run that the title and game screens pass to each other (never
// saved), and the screen margins by which the screens push their top and bottom controls
// out onto the extra height of tall phones.
#include <cstdint>

class Main;

class Pro {
public:
    explicit Pro(Main* main);

    // Half the visible height beyond the stage, negative on a taller display: 0 on a display
    // of the stage's proportions or wider, at least -75 (the visible height stops at 1270).
    int32_t getStdY();
    // The same across: at least -120.
    int32_t getStdX();

    void setDougaInterFlg(int32_t v) { dougaInterFlg = v; }
    int32_t getDougaInterFlg() const { return dougaInterFlg; }
    void setTitleSceneToMainScene(int32_t v) { titleSceneToMainScene = v; }
    int32_t getTitleSceneToMainScene() const { return titleSceneToMainScene; }
    void setChudanOK_money(int32_t v) { chudanOK_money = v; }
    int32_t getChudanOK_money() const { return chudanOK_money; }
    void setChudanOK_other(int32_t v) { chudanOK_other = v; }
    int32_t getChudanOK_other() const { return chudanOK_other; }
    void setPlayOpening(int32_t v) { playOpening = v; }
    int32_t getPlayOpening() const { return playOpening; }

    Main* main;
    int32_t stdX = 0;  // the last margins computed
    int32_t stdY = 0;
    // 1 allows an interstitial on the next switch from the game screen to the game screen.
    int32_t dougaInterFlg = 0;
    // The game screen was opened from the title (it then applies the time spent away).
    int32_t titleSceneToMainScene = 0;
    // A suspension may restamp the idle money clock / the other timers' idle clock.
    int32_t chudanOK_money = 0;
    int32_t chudanOK_other = 0;
    // 1 while the opening story is replayed from the menu.
    int32_t playOpening = 0;
};
