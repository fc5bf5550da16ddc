#pragma once
// The video-advert mediator: rewarded videos (kind 0) and video interstitials (kind 1)
// drawn by weight from several ad networks (1 Vungle, never set up; 2 maio; 3 nend; 4 AdMob;
// 5 Ad Exchange), whose keys, zones and weights come from the advert server at start-up
// (VideoRewardID). A play suspends the app through the advertising manager and calls the
// caller back exactly once, when the video closes, with whether it was watched; only then is
// a reward due. A video whose network never reports its close is closed by a watchdog.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/server_fetch.h"
#include "rt/phone.h"

namespace rt {
class Timer;
}  // namespace rt
class Main;
class VideoRewardsPlus;

// The fetcher of the video networks' configuration: one request at start-up, retried
// every 15 s after a failure while the app runs (after the resume when it failed while
// suspended).
class VideoRewardID : public ServerFetch {
public:
    VideoRewardID(VideoRewardsPlus* video_rewards, Main* main);

    // The operating-system number of the device (1 Android or Linux, 2 iPhone, 3 iPad, 4 any
    // other system).
    static int32_t osNumber();
    // A reply read as URL-encoded pairs; false when it cannot be read so.
    static bool decodePairs(const std::string& text, std::map<std::string, std::string>& out);

    static constexpr const char* VIDEO_CHILD_DIRECTED = "chd";

    Main* main;
    VideoRewardsPlus* video_rewards;
    std::string url;

protected:
    std::string attemptUrl() override;
    bool handleReply(const std::string& body) override;

private:
    void apply(std::map<std::string, std::string> pairs);
};

using VideoNG = VideoRewardID;

class VideoRewardsPlus {
public:
    using OnAdViewed = std::function<void(bool watched)>;

    static std::shared_ptr<VideoRewardsPlus> getInstance();

    virtual ~VideoRewardsPlus();

    // Binds the mediator to the root and starts fetching the configuration. True when maio
    // is already set up (never, at start-up).
    bool create();

    // The set-up of each network with (rewarded key, zone, weight, interstitial key, zone,
    // weight, child-directed flag), called by the fetcher once for the handled reply.
    void createVungle(const std::string&, const std::string&, const std::string&, const std::string&,
                      const std::string&, const std::string&, const std::string&) {}
    void createMaio(const std::string& key, const std::string& zone, const std::string& per,
                    const std::string& keyInter, const std::string& zoneInter, const std::string& perInter,
                    const std::string& chd);
    void createNend(const std::string& key, const std::string& zone, const std::string& per,
                    const std::string& keyInter, const std::string& zoneInter, const std::string& perInter,
                    const std::string& chd);
    void createAdmob(const std::string& key, const std::string& zone, const std::string& per,
                     const std::string& keyInter, const std::string& zoneInter, const std::string& perInter,
                     const std::string& chd);
    void createAdx(const std::string& key, const std::string& zone, const std::string& per,
                   const std::string& keyInter, const std::string& zoneInter, const std::string& perInter,
                   const std::string& chd);

    virtual bool isAdAvailable();
    virtual bool playAd(OnAdViewed onAdViewed);
    virtual bool isAdAvailable_Inter();
    virtual bool playAd_Inter(OnAdViewed onAdViewed);

    static constexpr int32_t PriorityVungleNum = 1;
    static constexpr int32_t PriorityMaioNum = 2;
    static constexpr int32_t PriorityNendNum = 3;
    static constexpr int32_t PriorityAdmobNum = 4;
    static constexpr int32_t PriorityAdxNum = 5;
    static constexpr int32_t VIDEO_LENGTH = 5;
    // How long a video may stay on screen before the mediator gives up waiting for its close.
    static constexpr double WATCHDOG_MS = 180000;

    // The weight of a network for a kind (-1: it does not serve the kind).
    int32_t weight(int32_t network, int32_t kind) const;
    // The candidate order of a play request (takes one entry out of the kind's bag).
    std::vector<int32_t> candidates(int32_t kind);
    // Whether a network has a video of the kind ready.
    bool ready(int32_t network, int32_t kind);

    Main* main = nullptr;
    std::shared_ptr<VideoRewardID> videoNG;
    bool isVideoPlaying = false;  // a video started by the mediator is on screen

    // Configuration (Vungle never set up).
    int32_t priority_vungle_per = -1, priority_vungle_per_inter = -1;
    int32_t priority_maio_per = -1, priority_maio_per_inter = -1;
    int32_t priority_nend_per = -1, priority_nend_per_inter = -1;
    int32_t priority_admob_per = -1, priority_admob_per_inter = -1;
    int32_t priority_adx_per = -1, priority_adx_per_inter = -1;
    std::string vungle_zone, vungle_zone_inter, maio_zone, maio_zone_inter, nend_zone, nend_zone_inter;
    std::string admob_zone, admob_zone_inter, adx_zone, adx_zone_inter;
    bool isMaioCreated = false;
    int32_t maio_use = 0, maio_use_inter = 0;
    bool isNendCreated = false, isNendCreated_inter = false;
    bool isAdmobCreated = false, isAdmobCreated_inter = false;
    bool isAdxCreated = false, isAdxCreated_inter = false;
    std::shared_ptr<rt::VideoAdObject> nendVideo, nendVideo_inter, admobVideo, admobVideo_inter, adxVideo,
        adxVideo_inter;
    bool admobChildDirected = false, adxChildDirected = false;

    std::vector<int32_t> isPlayPriority, isPlayPriority_inter;
    int32_t playDotti = 0;
    OnAdViewed onAdViewedFunction;
    bool isMaioEndView = false, isNendEndView = false, isAdmobEndView = false, isAdxEndView = false;
    bool isAdmobActiveCancel = false, isAdxActiveCancel = false;

private:
    bool play(int32_t kind, OnAdViewed onAdViewed);
    bool startShow(int32_t network, int32_t kind);
    void shuffle(std::vector<int32_t>& list);
    std::shared_ptr<rt::VideoAdObject> object(int32_t network, int32_t kind) const;
    void watchNendObject(const std::shared_ptr<rt::VideoAdObject>& v, int32_t kind);
    void watchAdmobObject(const std::shared_ptr<rt::VideoAdObject>& v, int32_t network, int32_t kind);
    void setUpAdmobLike(int32_t network, const std::string& key, const std::string& zone,
                        const std::string& per, const std::string& keyInter, const std::string& zoneInter,
                        const std::string& perInter, const std::string& chd);
    // The close of the play `play` by `network`: the callback, the next load, the resume.
    void closed(int32_t network, uint64_t play);
    void left(int32_t network, int32_t kind);
    rt::VideoNetworks networks() const;

    uint64_t playNo_ = 0;      // the current play; a close of an older one is ignored
    int32_t playNetwork_ = 0;  // the network showing the current play
    std::shared_ptr<rt::Timer> watchdog_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};
