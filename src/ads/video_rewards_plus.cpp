#include "ads/video_rewards_plus.h"

#include "shell/main.h"

std::shared_ptr<VideoRewardsPlus> VideoRewardsPlus::getInstance() {
    static std::weak_ptr<VideoRewardsPlus> instance;
    auto held = instance.lock();
    if (!held) {
        held = std::make_shared<VideoRewardsPlus>();
        instance = held;
    }
    return held;
}

void VideoRewardsPlus::create() {
    main = Main::getInstance();
    if (!videoNG) videoNG = std::make_shared<VideoNG>();
}

bool VideoRewardsPlus::isAdAvailable() {
    return false;
}

bool VideoRewardsPlus::playAd(OnAdViewed) {
    return false;
}

bool VideoRewardsPlus::isAdAvailable_Inter() {
    return false;
}

bool VideoRewardsPlus::playAd_Inter(OnAdViewed) {
    return false;
}
