#pragma once
// The video-advert mediator: rewarded videos and video interstitials drawn from several ad
// networks. Each play suspends the app through the advertising manager and reports once,
// when the video closes, whether it was watched.
//
// This build has no video ad network yet: no video is ever ready, so nothing plays and the
// callers go on without one. The configuration fetcher keeps the resume protocol.
#include <cstdint>
#include <functional>
#include <memory>

class Main;

// The fetcher of the video networks' configuration.
class VideoNG {
public:
    // Restarts a request marked while suspended; here only the mark is cleared.
    void _fukki() { chudanFlg = 0; }

    int32_t chudanFlg = 0;  // a request failed while the app was suspended
};

class VideoRewardsPlus {
public:
    using OnAdViewed = std::function<void(bool watched)>;

    // The one mediator, made at the first call; it lives while someone holds it (the root).
    static std::shared_ptr<VideoRewardsPlus> getInstance();

    virtual ~VideoRewardsPlus() = default;

    // Binds the mediator to the root and starts fetching the networks' configuration.
    void create();

    // Rewarded videos: whether one is ready, and playing one (false when none starts).
    virtual bool isAdAvailable();
    virtual bool playAd(OnAdViewed onAdViewed);
    // Video interstitials.
    virtual bool isAdAvailable_Inter();
    virtual bool playAd_Inter(OnAdViewed onAdViewed);

    Main* main = nullptr;
    std::shared_ptr<VideoNG> videoNG;
    bool isVideoPlaying = false;  // a video advert is on screen
};
