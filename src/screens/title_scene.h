#pragma once
// The title screen: the first scene of every run and the scene a long absence returns to.
// It shows the animated title with the game's logo and the customers the player has
// befriended, plays the main music, keeps the idle advert and the resume interstitial off,
// asks once for push registration and opens the maker's promotion page once per run. Its
// start button leads to the game screen; the privacy button opens the privacy page, the
// friend button the invitation to the game's chat account, the share button the share popup.
//
// Like the game screen it only latches a button code in its tap handlers (1 start,
// 2 privacy policy, 3 chat-friend invitation, 4 share) and acts on it in play_loop.
#include <cstdint>
#include <memory>
#include <vector>

#include "rt/movie_clip.h"
#include "shell/if_scene.h"
#include "shell/scene_loop.h"

class Main;
class LinePop;
class SharePop;

class TitleScene : public rt::MovieClip, public IFScene {
public:
    static constexpr const char* CLASS_NAME = "TitleScene";
    static constexpr int32_t BUTTON_START = 1;
    static constexpr int32_t BUTTON_PRIVACY = 2;
    static constexpr int32_t BUTTON_FRIEND = 3;
    static constexpr int32_t BUTTON_SHARE = 4;

    TitleScene();
    ~TitleScene() override;

    void _start() override;
    void play_loop(rt::Event& event) override;
    void _remove() override;
    void _delete() override;
    void _taiki() override;
    void _fukki() override;
    void _chudan() override;
    void _active() override;

    // A new character clip of the rank ("Chara" and the rank), or none.
    std::shared_ptr<rt::MovieClip> setCharaMC(int32_t charaRank);

    Main* main;
    std::shared_ptr<rt::MovieClip> mc;  // the screen's art, which holds every part below
    std::shared_ptr<rt::MovieClip> startButton;
    std::shared_ptr<rt::MovieClip> privacyPolicyButton;
    std::shared_ptr<rt::MovieClip> friendButton;
    std::shared_ptr<rt::MovieClip> shareButton;
    std::shared_ptr<rt::MovieClip> titleMC;
    std::shared_ptr<rt::MovieClip> layerPopDummy;  // popups go in at its index
    std::shared_ptr<LinePop> linePop;              // the chat-friend invitation while open
    std::shared_ptr<SharePop> sharePop;            // the share popup while open
    int32_t keikaFrame = 0;                        // frames since _start, held at fps
    int32_t onButtonFlg = 0;
    double saUe = 0;  // the top and bottom margins of a taller display
    double saShita = 0;
    int32_t soundSetFlg = 0;
    int32_t loadOK = 0;
    std::vector<int32_t> orderCharaFriendPoint;  // customers 1..5 (slot 0 unused)

private:
    void hookButton(const std::shared_ptr<rt::MovieClip>& button, int32_t code);
    void runTitle();
    void popupRows();

    SceneLoop loop_{*this};
    int rogoFrame_ = 0;  // the logo's frame at the last look, so each letter sounds once
};
