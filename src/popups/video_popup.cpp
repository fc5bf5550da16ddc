/*
 * Keeps a popup's video button in step with its reward and runs the press that starts a video. The
 * loop refreshes the button about once a second, and pressVideo hands a press to the mediator. The
 * mediator's callback returns through finishVideo, which grants the reward and refreshes the
 * button from the reward flag.
 */
#include "popups/video_popup.h"

#include "ads/video_rewards_plus.h"
#include "shell/main.h"

namespace {

// Null when there is no Main instance or it holds no videoRewards, so callers test the result
// first.
VideoRewardsPlus* mediator() {
    Main* root = Main::getInstance();
    return root ? root->videoRewards.get() : nullptr;
}

}  // namespace

std::shared_ptr<rt::MovieClip> VideoPopup::dougaButton() const {
    return pop ? pop->getChildByNameAs<rt::MovieClip>("dougaButton") : nullptr;
}

std::shared_ptr<rt::MovieClip> VideoPopup::closeButton() const {
    return pop ? pop->getChildByNameAs<rt::MovieClip>("closeButton") : nullptr;
}

void VideoPopup::wireButtons() {
    if (auto b = dougaButton()) latch(*b, CODE_VIDEO);
    if (auto b = closeButton()) latch(*b, CODE_CLOSE);
}

void VideoPopup::setVideoReward() {
    // The flag is tested before the mediator, so a ready video cannot enable the button again once
    // the reward is paid.
    if (rewardFlag() > 0) {
        popups::enable(dougaButton(), false);
    } else if (VideoRewardsPlus* videos = mediator(); videos && videos->isAdAvailable()) {
        popups::enable(dougaButton(), true);
    }
}

void VideoPopup::finishVideo(bool watched) {
    if (!watched) return;
    isPlayed = true;
    // Granted before the refresh, so that setVideoReward reads the flag as the grant left it.
    grantReward();
    setVideoReward();
}

void VideoPopup::_loop() {
    // The mediator is asked about a ready video once a second, not every frame.
    const int fps = main ? main->fps : 24;
    // At 24 fps the refresh comes on the 24th call.
    if (++setVideoRewardFrame >= fps) {
        setVideoRewardFrame = 0;
        setVideoReward();
    }
    Popup::_loop();
}

namespace popups {

void pressVideo(const std::shared_ptr<VideoPopup>& popup, const std::function<void()>& openNoVideo) {
    if (!popup) return;
    playSE("se_button");
    if (Main::TEST_FLAG) {
        popup->finishVideo(true);
        return;
    }
    VideoRewardsPlus* videos = mediator();
    if (videos && videos->isAdAvailable()) {
        // The video may end after the popup is gone (the owner's teardown); the reward then
        // has nowhere to go.
        std::weak_ptr<VideoPopup> weak = popup;
        const bool started = videos->playAd([weak](bool watched) {
            if (auto p = weak.lock()) p->finishVideo(watched);
        });
        if (started) {
            popup->isPlayed = true;
            enable(popup->dougaButton(), false);
            return;
        }
    }
    if (openNoVideo) openNoVideo();
}

}  // namespace popups
