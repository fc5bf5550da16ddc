/*
 * Fetches the video networks' set-up from the server, then picks, shows and reloads their adverts.
 * VideoRewardID decodes the reply and its apply() hands each network its keys, zones and weights,
 * which the mediator stores while it starts the first loads. A play runs from play() through
 * candidates() and ready() to startShow(), and ends in closed(), reached from a network's handler
 * or from the watchdog. playDotti, playNo_ and playNetwork_ describe the play in progress and
 * decide which late events still count. Handlers capture a raw `this`, so each first checks the
 * alive_ token.
 */
#include "ads/video_rewards_plus.h"

#include <cmath>
#include <utility>

#include "ads/ad_manager.h"
#include "rt/device.h"
#include "rt/http.h"
#include "rt/number.h"
#include "rt/settings.h"
#include "rt/runtime.h"
#include "rt/timer.h"
#include "shell/main.h"
#include "util/my_util.h"

namespace {

// Gives a default DeviceInfo when there is no runtime or no device service, so callers need no
// null check.
rt::DeviceInfo device() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (runtime && runtime->services().device) return *runtime->services().device;
    return rt::DeviceInfo{};
}

bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// A weight text: a number cut towards zero; empty or unreadable gives 0.
int32_t weightOf(const std::string& text) {
    return rt::toInt32(rt::stringToNumber(text));
}

// Takes both letter cases: 'f' and 'F' give 15. The -1 for any other character lets
// percentDecode() refuse the text.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns "a%20b+c" into "a b c". On false, `out` still holds what was decoded before the bad
// escape, so it must not be used.
bool percentDecode(const std::string& in, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '+') {
            out += ' ';
        } else if (in[i] == '%') {
            // Two characters must follow the '%'. For "%4" the size is 2 and 0 + 2 >= 2, so it
            // fails; "%41" has size 3 and passes.
            if (i + 2 >= in.size()) return false;
            const int hi = hexValue(in[i + 1]), lo = hexValue(in[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += in[i];
        }
    }
    return true;
}

}  // namespace

// ---- the configuration fetcher ----

int32_t VideoRewardID::osNumber() {
    const rt::DeviceInfo d = device();
    // The iPad test reads the os text, not the manufacturer, and is reached only for an iOS
    // device.
    if (contains(d.manufacturer, "iOS")) return contains(d.os, "iPad") ? 3 : 2;
    if (contains(d.manufacturer, "Android") || contains(d.manufacturer, "Linux")) return 1;
    return 4;
}

// Splits before decoding, so an encoded '&' or '=' inside a value survives. One bad piece fails
// the whole text, and `out` then holds only the pairs read before it.
bool VideoRewardID::decodePairs(const std::string& text, std::map<std::string, std::string>& out) {
    out.clear();
    std::size_t from = 0;
    // `<=` lets a trailing '&' produce one more, empty piece; having no '=', it makes the text
    // fail. An empty text fails the same way.
    while (from <= text.size()) {
        const auto amp = text.find('&', from);
        const std::string piece =
            text.substr(from, amp == std::string::npos ? std::string::npos : amp - from);
        // Only the first '=' separates: "k=a=b" gives the name "k" and the value "a=b".
        const auto eq = piece.find('=');
        if (eq == std::string::npos) return false;
        std::string name, value;
        if (!percentDecode(piece.substr(0, eq), name) || !percentDecode(piece.substr(eq + 1), value))
            return false;
        // emplace keeps the first value when a name comes twice.
        out.emplace(name, value);
        if (amp == std::string::npos) break;
        from = amp + 1;
    }
    return true;
}

VideoRewardID::VideoRewardID(VideoRewardsPlus* video_rewards, Main* main)
    : ServerFetch(main), main(main), video_rewards(video_rewards) {
    // The base address must be complete before start(), since attemptUrl() builds each request
    // from it. A null main falls back to the default server and a fixed application number.
    url = (main ? main->domain : std::string(rt::kDefaultServerBase)) +
          "/api_v1/get_reword_ver2.php?app_id=" + std::to_string(main ? main->appID : 154) +
          "&os=" + std::to_string(osNumber());
    start();
}

std::string VideoRewardID::attemptUrl() {
    // A new random number for each attempt makes it unlikely that a cache answers a retry with an
    // older reply.
    return url + "&xram=" + std::to_string(MyUtil::xGetRandom(1, 1000));
}

// The pairs are decoded in full before apply() sees them, so an unreadable reply returns false and
// changes no network's configuration.
bool VideoRewardID::handleReply(const std::string& body) {
    const std::string text = MyUtil::trim(body);
    if (text.empty()) return true;  // no network for this app: the fetch ends
    std::map<std::string, std::string> pairs;
    if (!decodePairs(text, pairs)) return false;
    apply(std::move(pairs));
    return true;
}

// Takes the map by value because it edits it: blanking a key here is how a network is switched off
// before set-up.
void VideoRewardID::apply(std::map<std::string, std::string> v) {
    const rt::DeviceInfo d = device();
    const bool ios = contains(d.manufacturer, "iOS");
    // Part of nearly every key name in the reply; any device that is not iOS reads the "and"
    // entries.
    const std::string own = ios ? "ios" : "and";
    if (!MyUtil::checkJP()) {
        // Outside Japan the networks that serve there take the place of maio and nend.
        for (const std::string inter : {"", "_inter"}) {
            // True when the reply gives the network a readable weight of 0 or more for this kind.
            // A missing entry, an unreadable one or "-1" does not count.
            auto counts = [&](const std::string& stem) {
                auto it = v.find(stem + "_per_" + own + inter);
                return it != v.end() && !std::isnan(rt::stringToNumber(it->second)) &&
                       rt::stringToNumber(it->second) >= 0;
            };
            // Rewarded and interstitial are judged apart. With "admob_per_and" at "20" and neither
            // network's interstitial weight given, only "nend_key_and" and "maio_key_and" are
            // blanked, and the "_inter" keys stay. A blank key leaves the network's weight for
            // that kind at -1, which candidates() leaves out.
            if (counts("vungle") || counts("admob")) {
                v["nend_key_" + own + inter] = "";
                v["maio_key_" + own + inter] = "";
            }
        }
    }
    // The desktop build plays as the systems' "Windows": no network serves it.
    if (!ios && d.isDesktop()) return;
    // Reads a missing entry as empty without adding it to the map; the set-up methods take an
    // empty key as "does not serve this kind".
    auto get = [&](const std::string& key) {
        auto it = v.find(key);
        return it == v.end() ? std::string() : it->second;
    };
    // The order must match the parameters of the create methods, as the calls below pass the
    // entries by index. For maio on Android they are "maio_key_and", "maio_zone_and",
    // "maio_per_and", the same three with "_inter", and last the child-directed flag, which all
    // networks share.
    auto args = [&](const std::string& stem) {
        std::array<std::string, 7> a{get(stem + "_key_" + own),
                                     get(stem + "_zone_" + own),
                                     get(stem + "_per_" + own),
                                     get(stem + "_key_" + own + "_inter"),
                                     get(stem + "_zone_" + own + "_inter"),
                                     get(stem + "_per_" + own + "_inter"),
                                     get(VIDEO_CHILD_DIRECTED)};
        return a;
    };
    // A raw pointer back to the mediator, which passed itself in create() and keeps this fetcher
    // in videoNG.
    VideoRewardsPlus& m = *video_rewards;
    auto a = args("vungle");
    m.createVungle(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    a = args("maio");
    m.createMaio(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    a = args("nend");
    m.createNend(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    a = args("admob");
    m.createAdmob(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    a = args("adx");
    m.createAdx(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
}

// ---- the mediator ----

std::shared_ptr<VideoRewardsPlus> VideoRewardsPlus::getInstance() {
    // A weak reference does not keep the mediator alive: callers must hold the returned pointer.
    // Once the last holder lets go, the next call builds a new mediator with no configuration and
    // no fetcher.
    static std::weak_ptr<VideoRewardsPlus> instance;
    auto held = instance.lock();
    if (!held) {
        held = std::make_shared<VideoRewardsPlus>();
        instance = held;
    }
    return held;
}

VideoRewardsPlus::~VideoRewardsPlus() {
    if (watchdog_) watchdog_->stop();
}

bool VideoRewardsPlus::create() {
    main = Main::getInstance();
    // A second call rebinds main but keeps the existing fetcher, so the configuration is not
    // requested again by a new one.
    if (!videoNG) videoNG = std::make_shared<VideoRewardID>(this, main);
    return isMaioCreated;
}

// Looks the networks up afresh on each call. Without a runtime or a phone service the set is
// empty, so callers test the network they want before using it.
rt::VideoNetworks VideoRewardsPlus::networks() const {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (!runtime || !runtime->services().phone) return {};
    return runtime->services().phone->video;
}

void VideoRewardsPlus::createMaio(const std::string& key, const std::string& zone, const std::string& per,
                                  const std::string& keyInter, const std::string& zoneInter,
                                  const std::string& perInter, const std::string&) {
    // The first successful start wins. After a failed one isMaioCreated is still false, so a later
    // call may try again.
    if (isMaioCreated || (key.empty() && keyInter.empty())) return;
    if (!key.empty()) {
        priority_maio_per = weightOf(per);
        maio_zone = zone;
        maio_use = 1;
    }
    if (!keyInter.empty()) {
        priority_maio_per_inter = weightOf(perInter);
        maio_zone_inter = zoneInter;
        maio_use_inter = 1;
    }
    // maio is started once for both kinds, with the rewarded key if there is one; afterwards the
    // zones tell the kinds apart.
    auto maio = networks().maio;
    bool started = false;
    try {
        started = maio && maio->start(!key.empty() ? key : keyInter);
    } catch (const std::exception&) {
        started = false;
    }
    // Clearing both use flags makes ready() refuse maio. Its weights stay, so it can still be
    // drawn, but play() then moves on to the next candidate.
    if (!started) {
        maio_use = maio_use_inter = 0;
        return;
    }
    isMaioCreated = true;
}

void VideoRewardsPlus::watchNendObject(const std::shared_ptr<rt::VideoAdObject>& v, int32_t kind) {
    // The advert object may outlive the mediator. The token expires with the mediator, and testing
    // it first keeps the handlers from touching a dead `this`.
    std::weak_ptr<const void> alive = alive_;
    rt::VideoAdObject::Handlers h;
    h.completed = [this, alive] {
        if (!alive.expired() && playDotti == 0) isNendEndView = true;
    };
    h.closed = [this, alive, kind] {
        // The kind test drops a close from the nend object that is not of the kind being played;
        // closed() makes the remaining checks.
        if (!alive.expired() && playDotti == kind) closed(PriorityNendNum, playNo_);
    };
    v->setHandlers(std::move(h));
}

void VideoRewardsPlus::createNend(const std::string& key, const std::string& zone, const std::string& per,
                                  const std::string& keyInter, const std::string& zoneInter,
                                  const std::string& perInter, const std::string&) {
    if (isNendCreated || (key.empty() && keyInter.empty())) return;
    if (!key.empty()) {
        priority_nend_per = weightOf(per);
        nend_zone = zone;
    }
    if (!keyInter.empty()) {
        priority_nend_per_inter = weightOf(perInter);
        nend_zone_inter = zoneInter;
    }
    auto nend = networks().nend;
    if (!nend) return;
    // Turns an exception or a missing object into null, so a failure of one kind does not stop the
    // other from being set up. Handlers go on before the load, so no event of the load can be
    // missed.
    auto make = [&](bool rewarded, const std::string& k,
                    const std::string& z) -> std::shared_ptr<rt::VideoAdObject> {
        try {
            auto v = rewarded ? nend->createRewarded(z, k) : nend->createInterstitial(z, k);
            if (!v) return nullptr;
            watchNendObject(v, rewarded ? 0 : 1);
            v->load("", false);
            return v;
        } catch (const std::exception&) {
            return nullptr;
        }
    };
    // The assignment inside the condition is meant: the object is stored, and the flag is set only
    // if it is not null.
    if (!key.empty() && (nendVideo = make(true, key, zone))) isNendCreated = true;
    if (!keyInter.empty() && (nendVideo_inter = make(false, keyInter, zoneInter))) isNendCreated_inter = true;
}

// Serves both AdMob and Ad Exchange; `network` chooses which pair of flags a reward sets.
void VideoRewardsPlus::watchAdmobObject(const std::shared_ptr<rt::VideoAdObject>& v, int32_t network,
                                        int32_t kind) {
    std::weak_ptr<const void> alive = alive_;
    rt::VideoAdObject::Handlers h;
    // A reward sets two flags with different readers: the EndView one tells closed() that the
    // video was watched, the ActiveCancel one lets left() report that the user went to another
    // app.
    h.reward = [this, alive, network, kind] {
        if (alive.expired() || kind != 0) return;
        (network == PriorityAdmobNum ? isAdmobEndView : isAdxEndView) = true;
        (network == PriorityAdmobNum ? isAdmobActiveCancel : isAdxActiveCancel) = true;
    };
    h.leftApplication = [this, alive, network, kind] {
        if (!alive.expired()) left(network, kind);
    };
    h.closed = [this, alive, network, kind] {
        if (!alive.expired() && playDotti == kind) closed(network, playNo_);
    };
    v->setHandlers(std::move(h));
}

// One set-up for two networks that share the same kit; `isAdmob` picks which set of members each
// step writes.
void VideoRewardsPlus::setUpAdmobLike(int32_t network, const std::string& key, const std::string& zone,
                                      const std::string& per, const std::string& keyInter,
                                      const std::string& zoneInter, const std::string& perInter,
                                      const std::string& chd) {
    const bool isAdmob = network == PriorityAdmobNum;
    if ((isAdmob ? isAdmobCreated : isAdxCreated) || (key.empty() && keyInter.empty())) return;
    // The flag is on for a number of 1 or more once cut towards zero: "1" is on, "0" and "0.5" are
    // off.
    const bool childDirected = rt::toInt32(rt::stringToNumber(chd)) > 0;
    (isAdmob ? admobChildDirected : adxChildDirected) = childDirected;
    if (!key.empty()) {
        (isAdmob ? priority_admob_per : priority_adx_per) = weightOf(per);
        (isAdmob ? admob_zone : adx_zone) = zone;
    }
    if (!keyInter.empty()) {
        (isAdmob ? priority_admob_per_inter : priority_adx_per_inter) = weightOf(perInter);
        (isAdmob ? admob_zone_inter : adx_zone_inter) = zoneInter;
    }
    auto kit = networks().admob;
    if (!kit) return;
    if (!key.empty()) {
        try {
            if (kit->isSupported()) kit->initialise(key);
            // Where rewarded video is not supported the network still counts as created, but its
            // object stays null and ready() answers false.
            if (kit->isRewardedSupported()) {
                auto v = kit->createRewarded();
                if (v) {
                    watchAdmobObject(v, network, 0);
                    v->load(zone, childDirected);
                }
                (isAdmob ? admobVideo : adxVideo) = v;
            }
            (isAdmob ? isAdmobCreated : isAdxCreated) = true;
        } catch (const std::exception&) {
        }
    }
    // Has its own try block, so an exception in the rewarded half does not cost the interstitial.
    if (!keyInter.empty()) {
        try {
            if (kit->isSupported()) kit->initialise(keyInter);
            if (kit->isSupported() && kit->isInterstitialSupported()) {
                // An interstitial object that already exists keeps its handlers and is only loaded
                // again.
                auto& slot = isAdmob ? admobVideo_inter : adxVideo_inter;
                if (!slot) {
                    slot = kit->createInterstitial();
                    if (slot) watchAdmobObject(slot, network, 1);
                }
                if (slot) slot->load(zoneInter, childDirected);
                (isAdmob ? isAdmobCreated_inter : isAdxCreated_inter) = true;
            }
        } catch (const std::exception&) {
        }
    }
}

void VideoRewardsPlus::createAdmob(const std::string& key, const std::string& zone, const std::string& per,
                                   const std::string& keyInter, const std::string& zoneInter,
                                   const std::string& perInter, const std::string& chd) {
    setUpAdmobLike(PriorityAdmobNum, key, zone, per, keyInter, zoneInter, perInter, chd);
}

void VideoRewardsPlus::createAdx(const std::string& key, const std::string& zone, const std::string& per,
                                 const std::string& keyInter, const std::string& zoneInter,
                                 const std::string& perInter, const std::string& chd) {
    setUpAdmobLike(PriorityAdxNum, key, zone, per, keyInter, zoneInter, perInter, chd);
}

// An unknown network gets -1, the same answer as one that does not serve the kind.
int32_t VideoRewardsPlus::weight(int32_t network, int32_t kind) const {
    switch (network) {
        case PriorityVungleNum:
            return kind == 0 ? priority_vungle_per : priority_vungle_per_inter;
        case PriorityMaioNum:
            return kind == 0 ? priority_maio_per : priority_maio_per_inter;
        case PriorityNendNum:
            return kind == 0 ? priority_nend_per : priority_nend_per_inter;
        case PriorityAdmobNum:
            return kind == 0 ? priority_admob_per : priority_admob_per_inter;
        case PriorityAdxNum:
            return kind == 0 ? priority_adx_per : priority_adx_per_inter;
        default:
            return -1;
    }
}

// Null for Vungle and maio: maio shows through its network by zone and has no object per video.
std::shared_ptr<rt::VideoAdObject> VideoRewardsPlus::object(int32_t network, int32_t kind) const {
    switch (network) {
        case PriorityNendNum:
            return kind == 0 ? nendVideo : nendVideo_inter;
        case PriorityAdmobNum:
            return kind == 0 ? admobVideo : admobVideo_inter;
        case PriorityAdxNum:
            return kind == 0 ? adxVideo : adxVideo_inter;
        default:
            return nullptr;
    }
}

// maio is asked whether the zone can show now; the others need an object that has finished
// loading.
bool VideoRewardsPlus::ready(int32_t network, int32_t kind) {
    if (network == PriorityVungleNum) return false;
    if (network == PriorityMaioNum) {
        auto maio = networks().maio;
        return isMaioCreated && (kind == 0 ? maio_use : maio_use_inter) == 1 && maio &&
               maio->canShow(kind == 0 ? maio_zone : maio_zone_inter);
    }
    auto v = object(network, kind);
    return v && v->isLoaded();
}

// Looks at readiness only, not at the weights or at isVideoPlaying, so playAd() can still return
// false after a true here.
bool VideoRewardsPlus::isAdAvailable() {
    for (int32_t n : {PriorityMaioNum, PriorityNendNum, PriorityAdmobNum, PriorityAdxNum})
        if (ready(n, 0)) return true;
    return false;
}

bool VideoRewardsPlus::isAdAvailable_Inter() {
    for (int32_t n : {PriorityMaioNum, PriorityNendNum, PriorityAdmobNum, PriorityAdxNum})
        if (ready(n, 1)) return true;
    return false;
}

// Every order equally likely (Fisher-Yates): a network's place in the fallback order must
// not lean on where the bag put it.
void VideoRewardsPlus::shuffle(std::vector<int32_t>& list) {
    // Swaps place i - 1 with a random place from 0 to i - 1, itself included, then leaves it
    // fixed. Lists of no or one entry pass unchanged.
    for (std::size_t i = list.size(); i > 1; --i) {
        const auto j = static_cast<std::size_t>(MyUtil::xGetRandom(0, static_cast<int32_t>(i) - 1));
        std::swap(list[i - 1], list[j]);
    }
}

// Draws from a bag that is refilled only when empty, so over one full bag each network comes first
// exactly as often as its weight says. With maio 50, nend 10, AdMob 30, Ad Exchange 0 and Vungle
// -1 the bag holds 10 + 2 + 6 = 18 entries. If nend is drawn, the order is 3, 2, 4, 5: nend, then
// the heaviest other, then the rest.
std::vector<int32_t> VideoRewardsPlus::candidates(int32_t kind) {
    std::vector<int32_t>& bag = kind == 0 ? isPlayPriority : isPlayPriority_inter;
    if (bag.empty()) {
        // One entry per full 5 of weight: 12 gives 2 entries, and 0 or -1 gives none.
        for (int32_t n = 1; n <= VIDEO_LENGTH; ++n)
            for (int32_t k = 0; k < weight(n, kind) / 5; ++k) bag.push_back(n);
        shuffle(bag);
    }
    std::vector<int32_t> order;
    // Still empty after the refill: the networks of weight 0 are offered in random order. With
    // every weight at -1, as before the configuration arrives, the order is empty and play()
    // returns false.
    if (bag.empty()) {
        for (int32_t n = 1; n <= VIDEO_LENGTH; ++n)
            if (weight(n, kind) == 0) order.push_back(n);
        shuffle(order);
        return order;
    }
    // The entry is spent even if this network proves not ready and another one plays.
    const int32_t first = bag.back();
    bag.pop_back();
    order.push_back(first);
    // The heaviest other network with a weight above 0. The strict comparison lets the lower
    // number win a tie, and 0 means none was found.
    int32_t best = 0;
    for (int32_t n = 1; n <= VIDEO_LENGTH; ++n)
        if (n != first && weight(n, kind) > 0 && (best == 0 || weight(n, kind) > weight(best, kind)))
            best = n;
    std::vector<int32_t> rest;
    for (int32_t n = 1; n <= VIDEO_LENGTH; ++n)
        if (n != first && n != best && weight(n, kind) >= 0) rest.push_back(n);
    // With a heaviest fallback the rest follow in number order. Without one, the rest all have
    // weight 0, so chance orders them.
    if (best != 0) {
        order.push_back(best);
    } else {
        shuffle(rest);
    }
    order.insert(order.end(), rest.begin(), rest.end());
    return order;
}

bool VideoRewardsPlus::playAd(OnAdViewed onAdViewed) {
    return play(0, std::move(onAdViewed));
}

bool VideoRewardsPlus::playAd_Inter(OnAdViewed onAdViewed) {
    return play(1, std::move(onAdViewed));
}

// True once a show has begun. On false the callback is dropped without being called, so the caller
// must act on the result itself.
bool VideoRewardsPlus::play(int32_t kind, OnAdViewed onAdViewed) {
    if (isVideoPlaying) return false;
    playDotti = kind;
    for (int32_t n : candidates(kind)) {
        if (n == PriorityVungleNum || !ready(n, kind)) continue;
        // The whole state of the play must be set before startShow(): a network may close from
        // inside its show, and closed() ignores a close unless isVideoPlaying and playNetwork_
        // already match.
        isVideoPlaying = true;
        onAdViewedFunction = std::move(onAdViewed);
        ++playNo_;
        playNetwork_ = n;
        startShow(n, kind);
        // The network might have closed already, from inside its show.
        if (isVideoPlaying && main && main->adManager) main->adManager->_videoStart();
        return true;
    }
    return false;
}

bool VideoRewardsPlus::startShow(int32_t n, int32_t kind) {
    // Copied into the timer's handler, so a timer left from an earlier play finds a different
    // playNo_ and does nothing.
    const uint64_t thisPlay = playNo_;
    std::weak_ptr<const void> alive = alive_;
    if (rt::Runtime::currentOrNull()) {
        // Fires once, 180000 ms (three minutes) after the start. Without a current runtime the
        // play goes on with no watchdog.
        watchdog_ = std::make_shared<rt::Timer>(WATCHDOG_MS, 1);
        watchdog_->addEventListener(rt::TimerEvent::TIMER, [this, alive, thisPlay](rt::Event&) {
            if (alive.expired() || thisPlay != playNo_ || !isVideoPlaying) return;
            // The network never said the video closed: it was not watched, and the app
            // must not stay suspended for ever.
            isMaioEndView = isNendEndView = isAdmobEndView = isAdxEndView = false;
            closed(playNetwork_, thisPlay);
        });
        watchdog_->start();
    }
    switch (n) {
        case PriorityMaioNum: {
            // A flag left from an earlier play would make this one count as watched, so each
            // network's flag is cleared before its show.
            isMaioEndView = false;
            auto maio = networks().maio;
            rt::MaioNetwork::Listener l;
            // A skipped video is not watched, but a click counts as watched; whichever event comes
            // last decides.
            l.finished = [this, alive](const std::string&, int, bool skipped, const std::string&) {
                if (!alive.expired() && playDotti == 0) isMaioEndView = !skipped;
            };
            l.clicked = [this, alive](const std::string&) {
                if (!alive.expired() && playDotti == 0) isMaioEndView = true;
            };
            l.closed = [this, alive](const std::string&) {
                if (!alive.expired()) closed(PriorityMaioNum, playNo_);
            };
            // Set anew for each play, and before show(), so that events sent from inside show()
            // are heard.
            maio->setListener(std::move(l));
            maio->show(kind == 0 ? maio_zone : maio_zone_inter);
            return true;
        }
        case PriorityNendNum:
            isNendEndView = false;
            break;
        case PriorityAdmobNum:
            isAdmobEndView = false;
            // Cleared only for a rewarded video, as left() does not need it for an interstitial.
            if (kind == 0) isAdmobActiveCancel = false;
            break;
        case PriorityAdxNum:
            isAdxEndView = false;
            if (kind == 0) isAdxActiveCancel = false;
            break;
        default:
            return false;
    }
    // play() calls this only after ready() found a loaded object, so it is not null here. Its
    // handlers were attached at set-up.
    object(n, kind)->show();
    return true;
}

// Leaving from an interstitial is always reported, from a rewarded video only once its reward has
// arrived.
void VideoRewardsPlus::left(int32_t network, int32_t kind) {
    if (!main || !main->adManager) return;
    const bool rewardSeen = network == PriorityAdmobNum ? isAdmobActiveCancel : isAdxActiveCancel;
    if (kind == 1 || rewardSeen) main->adManager->_videoLeft();
}

void VideoRewardsPlus::closed(int32_t network, uint64_t play) {
    // One callback per play: a close of another play, or a second close, changes nothing.
    if (!isVideoPlaying || play != playNo_ || network != playNetwork_) return;
    if (watchdog_) watchdog_->stop();
    // Stays false for an interstitial, whose callback therefore always hears false.
    bool watched = false;
    if (playDotti == 0) {
        switch (network) {
            case PriorityMaioNum:
                watched = isMaioEndView;
                break;
            case PriorityNendNum:
                watched = isNendEndView;
                break;
            case PriorityAdmobNum:
                watched = isAdmobEndView;
                break;
            case PriorityAdxNum:
                watched = isAdxEndView;
                break;
            default:
                break;
        }
    }
    // Taken out of the member before the call, so a close arriving from inside the callback finds
    // nothing to call a second time. A moved-from std::function has no specified content, hence
    // the explicit null.
    OnAdViewed callback = std::move(onAdViewedFunction);
    onAdViewedFunction = nullptr;
    // isVideoPlaying is still true here, so a new play requested from inside the callback is
    // refused.
    if (callback) callback(watched);
    // maio gets no load call from here; the other networks' objects must load again before ready()
    // can accept them for another play.
    if (network == PriorityMaioNum) {
        isMaioEndView = false;
    } else if (auto v = object(network, playDotti)) {
        const bool chd = network == PriorityAdxNum ? adxChildDirected : admobChildDirected;
        std::string zone;
        if (network == PriorityAdmobNum) zone = playDotti == 0 ? admob_zone : admob_zone_inter;
        if (network == PriorityAdxNum) zone = playDotti == 0 ? adx_zone : adx_zone_inter;
        v->load(zone, chd);
    }
    // Cleared before _videoEnd(), so the mediator already accepts a new play when the advertising
    // manager is told.
    isVideoPlaying = false;
    if (main && main->adManager) main->adManager->_videoEnd();
}
