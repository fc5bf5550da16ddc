/*
 * Routes play, stop, pause, mute and envelope requests by sound name to the players held in two
 * maps, one for music and one for effects. A frame listener advances fades and varying envelopes,
 * and a finished fade-out comes back through fadeOutEnded(). Players also call back when they
 * stop, so a stop can erase a cacheSEArray entry while a manager method is still running. nowBGM
 * ties the music calls together: a track becomes current before it plays and stays current when it
 * is paused or ends by itself.
 */
#include "sound/my_sound_manager.h"

#include <tuple>

#include "rt/runtime.h"
#include "rt/sound.h"
#include "rt/sprite.h"
#include "shell/main.h"
#include "sound/my_sound.h"

MySoundManager::MySoundManager() : main(Main::getInstance()), loopObject_(std::make_shared<rt::Shape>()) {
    loopObject_->addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) { sound_loop(); });
}

MySoundManager::~MySoundManager() = default;

bool MySoundManager::suspended() const {
    // Without a root object the manager counts as running, so no call is held back.
    return main != nullptr && main->chudanFlg != 0;
}

std::shared_ptr<rt::Sound> MySoundManager::createSound(const std::string& asset) const {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    // A null result makes MySound::loadAsset() fail, and _play() then ends with playFlg 0.
    if (!runtime || !runtime->services().sound) return nullptr;
    return runtime->services().sound->load(asset);
}

double MySoundManager::wallNow() const {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    // Without a runtime the time is 0, which leaves playSeq alone to order the effects for
    // eviction.
    return runtime ? runtime->clock().wallMs() : 0;
}

MySound* MySoundManager::find(const std::map<std::string, std::shared_ptr<MySound>>& kind,
                              const std::string& name) {
    auto it = kind.find(name);
    // The pointer is borrowed from the map's shared_ptr, and null means the name is not registered
    // in this kind.
    return it == kind.end() ? nullptr : it->second.get();
}

// ---- registration ----

void MySoundManager::add(std::map<std::string, std::shared_ptr<MySound>>& kind, MySoundManager* owner,
                         const std::string& name, const std::string& asset, double startTime, int loops,
                         double volume) {
    // The first registration of a name stays.
    if (name.empty() || kind.count(name) != 0) return;
    // The comparison also turns a NaN offset into 0. The volume is limited here, before it becomes
    // the player's defVol.
    kind[name] = std::make_shared<MySound>(owner, asset, startTime > 0 ? startTime : 0, loops,
                                           rt::clampSoundVolume(volume), name);
}

void MySoundManager::addSE(const std::string& name, const std::string& asset, double startTime, int loops,
                           double volume) {
    add(mySoundSEArr, this, name, asset, startTime, loops, volume);
}

void MySoundManager::addBGM(const std::string& name, const std::string& asset, double startTime, int loops,
                            double volume) {
    add(mySoundBGMArr, this, name, asset, startTime, loops, volume);
}

// ---- music ----

void MySoundManager::startBGM(const std::string& name, int msec) {
    if (suspended()) return;
    // The lookup comes before any stop, so an unknown name leaves the current music playing.
    MySound* track = find(mySoundBGMArr, name);
    // The current track is left alone whatever its state, even when it has ended.
    if (!track || name == nowBGM) return;
    // _stop() also clears the old track's pause and fade, so neither can carry over to its next
    // start.
    if (MySound* current = find(mySoundBGMArr, nowBGM)) current->_stop();
    nowBGM = name;
    track->_play(msec);
}

void MySoundManager::playBGM(const std::string& name) {
    startBGM(name, 0);
}

void MySoundManager::playFadeBGM(const std::string& name, int msec) {
    startBGM(name, msec);
}

void MySoundManager::stopBGM() {
    if (suspended()) return;
    if (MySound* current = find(mySoundBGMArr, nowBGM)) current->_stop();
    nowBGM = "";
}

void MySoundManager::stopFadeBGM(int msec) {
    if (suspended() || nowBGM.empty()) return;
    MySound* current = find(mySoundBGMArr, nowBGM);
    if (!current) return;
    if (!current->soundChannel) {
        // Ended or paused: nothing to fade, so it stops at once and stays current.
        current->_stop();
        return;
    }
    // This only begins the fade. The track stays current until sound_loop() has counted the steps
    // out, and starting the same name meanwhile does not cancel it. For 1000 ms there are 10
    // steps, and the tenth stops the track.
    current->_stop_fade(msec);
}

void MySoundManager::fadeOutEnded(MySound* sound) {
    // This runs inside the player's own sound_loop(), which returns straight afterwards because
    // the channel and the asset are gone.
    sound->_stop();
    if (find(mySoundBGMArr, nowBGM) == sound) nowBGM = "";
}

// ---- effects and the cache ----

void MySoundManager::playSE(const std::string& name) {
    if (suspended()) return;
    auto it = mySoundSEArr.find(name);
    if (it == mySoundSEArr.end()) return;
    std::shared_ptr<MySound> se = it->second;
    // Playing comes before the cache check, so a cached effect also gets a new lastPlayTime and
    // playSeq and becomes the youngest for eviction.
    se->_play(0);
    if (cacheSEArray.count(name) != 0) return;
    if (!se->sound) return;  // nothing could be loaded, so there is nothing to hold
    // The cache keeps the effects started most recently: the one started longest ago goes,
    // even while it still sounds.
    while (!cacheSEArray.empty() && static_cast<int>(cacheSEArray.size()) >= cacheSEMax) {
        // With cacheSEMax 5 and cached effects started at 100, 200, 300, 400 and 500 ms, a sixth
        // one started at 600 pushes out the one from 100.
        auto oldest = cacheSEArray.begin();
        for (auto c = cacheSEArray.begin(); c != cacheSEArray.end(); ++c) {
            if (std::tie(c->second->lastPlayTime, c->second->playSeq) <
                std::tie(oldest->second->lastPlayTime, oldest->second->playSeq))
                oldest = c;
        }
        std::shared_ptr<MySound> evicted = oldest->second;
        // leaveCache() erases the entry during this call, so the iterator must not be used
        // afterwards. That erase is also what shrinks the map and lets the while loop end.
        evicted->_stop();  // leaves the cache
    }
    cacheSEArray[name] = se;
}

void MySoundManager::leaveCache(const MySound* sound) {
    auto it = cacheSEArray.find(sound->namae);
    // A music track and an effect may share a name. Comparing the players keeps a stopping track
    // from throwing out the effect cached under that name.
    if (it != cacheSEArray.end() && it->second.get() == sound) cacheSEArray.erase(it);
}

void MySoundManager::stopSE(const std::string& name) {
    if (suspended()) return;
    if (MySound* se = find(mySoundSEArr, name)) se->_stop();
}

void MySoundManager::stopSEAll() {
    if (suspended()) return;
    // The walk goes over the registry, not cacheSEArray, because each _stop() may erase from the
    // cache and would invalidate an iterator there.
    for (auto& [name, se] : mySoundSEArr) se->_stop();
}

// ---- pause and resume ----

void MySoundManager::pauseKind(std::map<std::string, std::shared_ptr<MySound>>& kind) {
    for (auto& [name, s] : kind) {
        // A sound already paused has playFlg 0, so without this skip a second pause call would
        // reach _stop() and lose its pending resume.
        if (s->chudanFlg) continue;
        if (s->playFlg) {
            s->_chudan();
        } else {
            s->_stop();  // nothing to keep: let its asset go
        }
    }
}

// The pauses act also while the app is suspended: the suspension itself calls them.
void MySoundManager::chudanBGM() {
    pauseKind(mySoundBGMArr);
}

void MySoundManager::chudanSEAll() {
    pauseKind(mySoundSEArr);
}

void MySoundManager::rePlayBGM() {
    // The suspension flag must be cleared before the resume calls, or they return here and the
    // sounds stay paused.
    if (suspended()) return;
    MySound* current = find(mySoundBGMArr, nowBGM);
    // A track that had already ended when the pause came has chudanFlg 0 and stays silent.
    if (current && current->chudanFlg) current->_rePlay();
}

void MySoundManager::rePlaySEAll() {
    if (suspended()) return;
    for (auto& [name, se] : mySoundSEArr)
        if (se->chudanFlg) se->_rePlay();
}

// ---- mute ----

void MySoundManager::muteKind(std::map<std::string, std::shared_ptr<MySound>>& kind, bool off) {
    for (auto& [name, s] : kind) {
        // The flag is set on idle sounds too, so a later _play() starts them at volume 0 while
        // muted.
        s->offFlg = off ? 1 : 0;
        if (s->playFlg && s->soundChannel) s->setChannelVolume(off ? 0 : s->restingVolume());
    }
}

void MySoundManager::volOffBGM() {
    if (!suspended()) muteKind(mySoundBGMArr, true);
}
void MySoundManager::volOffSE() {
    if (!suspended()) muteKind(mySoundSEArr, true);
}
void MySoundManager::volOnBGM() {
    if (!suspended()) muteKind(mySoundBGMArr, false);
}
void MySoundManager::volOnSE() {
    if (!suspended()) muteKind(mySoundSEArr, false);
}

// ---- releasing ----

void MySoundManager::no_play_del_all() {
    if (suspended()) return;
    // A paused sound is not playing either: it loses its pause. The current track stays.
    for (auto* kind : {&mySoundBGMArr, &mySoundSEArr})
        for (auto& [name, s] : *kind)
            if (s->playFlg == 0) s->_stop();
}

void MySoundManager::clearBGM(const std::string& name) {
    // The player is fetched first because name may refer to nowBGM itself, which stopBGM()
    // empties.
    MySound* track = find(mySoundBGMArr, name);
    if (!track) return;
    if (name == nowBGM) stopBGM();
    track->soundDelete();
}

void MySoundManager::clearSE(const std::string& name) {
    if (MySound* se = find(mySoundSEArr, name)) se->soundDelete();
}

void MySoundManager::clearBGMAll() {
    for (auto& [name, s] : mySoundBGMArr) s->soundDelete();
}

void MySoundManager::clearSEAll() {
    for (auto& [name, s] : mySoundSEArr) s->soundDelete();
}

// ---- the per-frame step ----

void MySoundManager::sound_loop() {
    if (suspended()) return;
    for (auto& [name, s] : mySoundBGMArr) {
        // A step may end the track through fadeOutEnded(), but that erases nothing from this map,
        // so the iteration stays valid.
        std::shared_ptr<MySound> keep = s;
        // A flat envelope leaves loopFlg 0 and needs no steps, since _play() has already set its
        // one volume.
        if (keep->playFlg && ((keep->loopFlg && keep->namiFlg()) || keep->fadeFlg != 0)) keep->sound_loop();
    }
    for (auto& [name, s] : mySoundSEArr) {
        std::shared_ptr<MySound> keep = s;
        // Fades are not checked here: playSE() starts without a fade-in and effects are stopped at
        // once.
        if (keep->playFlg && keep->loopFlg && keep->namiFlg()) keep->sound_loop();
    }
}

// ---- volume envelopes ----

void MySoundManager::setLoopFedeBGM(const std::string& name, int msec) {
    if (suspended()) return;
    MySound* track = find(mySoundBGMArr, name);
    if (!track) return;
    // Silent at both ends of every pass, the registered volume msec in from each end.
    track->_start_vol(0);
    track->_insert_vol(msec, track->defVol);
    // soundLen is known only once the asset is loaded, which _start_vol() has seen to. For
    // soundLen 300 and msec 1000 the points are 0 at step 0, defVol at steps 10 and 290, and 0 at
    // step 300.
    track->_insert_vol(track->soundLen * 100 - msec, track->defVol);
    track->_end_vol(0);
}

void MySoundManager::startVolBGM(const std::string& name, double volume) {
    // Setting a point loads the asset if it was released, because steps are measured against
    // soundLen, but it does not start playback.
    if (MySound* s = find(mySoundBGMArr, name)) s->_start_vol(volume);
}
void MySoundManager::insertVolBGM(const std::string& name, int millisecond, double volume) {
    // Time is cut to whole steps: 250 ms lands on step 2, anything below 100 ms on step 1, and a
    // time past the end on the last step.
    if (MySound* s = find(mySoundBGMArr, name)) s->_insert_vol(millisecond, volume);
}
void MySoundManager::endVolBGM(const std::string& name, double volume) {
    if (MySound* s = find(mySoundBGMArr, name)) s->_end_vol(volume);
}
void MySoundManager::resetBGM(const std::string& name) {
    if (MySound* s = find(mySoundBGMArr, name)) s->_reset_vol();
}
void MySoundManager::startVolSE(const std::string& name, double volume) {
    if (MySound* s = find(mySoundSEArr, name)) s->_start_vol(volume);
}
void MySoundManager::insertVolSE(const std::string& name, int millisecond, double volume) {
    if (MySound* s = find(mySoundSEArr, name)) s->_insert_vol(millisecond, volume);
}
void MySoundManager::endVolSE(const std::string& name, double volume) {
    if (MySound* s = find(mySoundSEArr, name)) s->_end_vol(volume);
}
void MySoundManager::resetSE(const std::string& name) {
    // Dropping the envelope also stops the effect and takes it out of the cache. The next playSE()
    // uses the registered volume unless effects are muted.
    if (MySound* s = find(mySoundSEArr, name)) s->_reset_vol();
}
