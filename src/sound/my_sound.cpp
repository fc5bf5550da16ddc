#include "sound/my_sound.h"

#include <algorithm>
#include <cmath>

#include "rt/sound.h"
#include "sound/my_sound_manager.h"

MySound::MySound(MySoundManager* mySoundManager_, std::string SoundClass_, double startTime_, int loops_,
                 double volume, std::string namae_)
    : mySoundManager(mySoundManager_),
      SoundClass(std::move(SoundClass_)),
      defVol(volume),
      startTime(startTime_),
      loops(std::max(1, loops_)),
      namae(std::move(namae_)) {}

MySound::~MySound() {
    // A player that goes away takes its sound with it.
    if (soundChannel) releaseChannel();
}

bool MySound::loadAsset() {
    sound = mySoundManager->createSound(SoundClass);
    if (!sound) return false;
    const double len = (sound->lengthMs() - startTime) / 100;
    soundLen = std::isfinite(len) && len > 0 ? static_cast<int>(len) : 0;
    // A fresh asset starts with an unset table; the envelope's points are kept while the
    // asset comes and goes, so they are laid over it again.
    fillEnvelope();
    return true;
}

void MySound::releaseChannel() {
    auto ch = std::move(soundChannel);
    soundChannel.reset();
    ch->setPassEndHandler({});
    ch->stop();
}

void MySound::setChannelVolume(double volume) {
    if (soundChannel) soundChannel->setVolume(volume);
}

double MySound::envelopeAt(int step) const {
    if (volumeArr.empty()) return defVol;
    const int at = std::clamp(step, 0, static_cast<int>(volumeArr.size()) - 1);
    const double v = volumeArr[static_cast<std::size_t>(at)];
    return v < 0 ? defVol : v;  // an unset step plays at the registered volume
}

double MySound::restingVolume() const {
    return namiFlg() ? envelopeAt(nowPos) : defVol;
}

namespace {
// The volume table of a fade over `len` steps: down from `full` to 0 (out) or up from 0
// to `full` (in). A fade of no steps ends on its first step and never reads its table.
std::vector<double> fadeTable(bool out, double full, int len) {
    std::vector<double> t(static_cast<std::size_t>(len) + 1, out ? full : 0.0);
    if (len == 0) return t;
    for (int i = 0; i <= len; ++i) {
        const double v = out ? full - full / len * i : full / len * i;
        t[static_cast<std::size_t>(i)] = out ? std::max(0.0, v) : std::min(full, v);
    }
    return t;
}
}  // namespace

void MySound::_play(int msec) {
    if (!sound && !loadAsset()) {
        // No such asset on this platform: nothing sounds and the name stays released.
        playFlg = 0;
        rePlayFlg = 0;
        return;
    }
    // One channel per name: a new play cuts off the pass in progress.
    if (soundChannel) releaseChannel();

    double vol = 0;
    if (offFlg == 0) {
        if (rePlayFlg == 0) nowPos = 0;
        if (namiFlg()) {
            vol = envelopeAt(nowPos);
        } else if (msec > 0) {
            fadeFlg = 2;
            fadeCnt = 0;
            fadeVol = defVol;
            fadeLen = msec / 100;
            fadeArray = fadeTable(false, fadeVol, fadeLen);
            vol = 0;
        } else if (fadeFlg != 0) {
            // A fade carries on across passes and over a pause.
            vol = fadeArray.empty() ? 0 : fadeArray[std::min<std::size_t>(fadeCnt, fadeArray.size() - 1)];
        } else {
            vol = defVol;
        }
    }

    const double from = rePlayFlg ? std::max(0, chudan_position) : startTime;
    rePlayFlg = 0;
    lastPlayTime = mySoundManager->wallNow();
    playSeq = mySoundManager->nextPlaySeq();
    soundChannel = sound->play(from, 1, vol);
    if (!soundChannel) {
        // The platform had no channel free: the play ends before it began.
        playFlg = 0;
        return;
    }
    playFlg = 1;
    std::weak_ptr<MySound> self = weak_from_this();
    const rt::SoundChannel* channel = soundChannel.get();
    soundChannel->setPassEndHandler([self, channel] {
        auto s = self.lock();
        if (s && s->soundChannel.get() == channel) s->onPlaybackComplete();
    });
}

void MySound::onPlaybackComplete() {
    ++loop_cnt;
    // Once the count is reached the play is over: a one-pass sound ends after its one pass.
    if (loop_cnt >= loops) {
        soundChannel.reset();
        playFlg = 0;
        return;
    }
    _play(0);
}

void MySound::_stop() {
    playFlg = 0;
    chudanFlg = 0;
    loop_cnt = 0;
    fadeFlg = 0;
    if (soundChannel) {
        const double p = soundChannel->position();
        chudan_position = std::isfinite(p) && p > 0 ? static_cast<int>(p) : 0;
        releaseChannel();
    }
    sound.reset();
    mySoundManager->leaveCache(this);
}

void MySound::_stop_fade(int msec) {
    if (!soundChannel) return;
    fadeFlg = 1;
    fadeCnt = 0;
    fadeVol = soundChannel->volume();
    fadeLen = std::max(0, msec / 100);
    fadeArray = fadeTable(true, fadeVol, fadeLen);
}

void MySound::_chudan() {
    if (playFlg == 0) return;
    const int fade = fadeFlg;
    _stop();
    chudanFlg = 1;
    fadeFlg = fade;  // the fade carries on after the resume
}

void MySound::_rePlay() {
    if (chudanFlg == 0) return;
    chudanFlg = 0;
    rePlayFlg = 1;
    _play(0);
}

void MySound::sound_loop() {
    if (!soundChannel) return;
    const double step = std::ceil(soundChannel->position() / 100);
    const int p = std::isfinite(step) ? static_cast<int>(step) : 0;
    if (p == nowPos) return;
    if (offFlg) {
        // Muted: silent, and neither a fade nor an envelope moves on.
        if (soundChannel->volume() != 0) setChannelVolume(0);
        return;
    }
    nowPos = p;
    if (fadeFlg == 1) {
        ++fadeCnt;
        if (fadeCnt >= fadeLen) {
            mySoundManager->fadeOutEnded(this);
            return;
        }
        setChannelVolume(fadeArray[static_cast<std::size_t>(fadeCnt)]);
    } else if (fadeFlg == 2) {
        ++fadeCnt;
        if (fadeCnt >= fadeLen) {
            setChannelVolume(fadeVol);
            fadeFlg = 0;
            return;
        }
        setChannelVolume(fadeArray[static_cast<std::size_t>(fadeCnt)]);
    } else if (namiFlg()) {
        const double v = envelopeAt(nowPos);
        if (v != soundChannel->volume()) setChannelVolume(v);
    }
}

void MySound::soundDelete() {
    if (!sound) return;
    _stop();
    soundLen = 0;
    volumeArr.clear();
}

// ---- volume envelope ----

void MySound::setPoint(int step, double volume) {
    pointVol_[step] = volume > 0 ? volume : 0;  // below 0 (and NaN) becomes 0
    fillEnvelope();
}

void MySound::fillEnvelope() {
    posArr.clear();
    volumeArr.assign(static_cast<std::size_t>(soundLen) + 1, -1.0);
    if (pointVol_.empty()) {
        loopFlg = 0;
        return;
    }
    // Points lie within the asset's steps; one beyond them stands for the end.
    std::map<int, double> points;
    for (const auto& [step, v] : pointVol_) points[std::clamp(step, 0, soundLen)] = v;
    for (const auto& [step, v] : points) {
        posArr.push_back(step);
        volumeArr[static_cast<std::size_t>(step)] = v;
    }
    for (std::size_t i = 1; i < posArr.size(); ++i) {
        const int a = posArr[i - 1];
        const int b = posArr[i];
        const double va = points[a];
        const double vb = points[b];
        for (int k = a; k <= b; ++k)
            volumeArr[static_cast<std::size_t>(k)] = std::max(0.0, va + (vb - va) / (b - a) * (k - a));
    }
    loopFlg = (posArr.size() > 2 || volumeArr.front() != volumeArr.back()) ? 1 : 0;
}

void MySound::_start_vol(double volume) {
    if (!sound && !loadAsset()) return;
    setPoint(0, volume);
}

void MySound::_end_vol(double volume) {
    if (!sound && !loadAsset()) return;
    setPoint(soundLen, volume);
}

void MySound::_insert_vol(int millisecond, double volume) {
    if (!sound && !loadAsset()) return;
    const int step = std::max(100, millisecond) / 100;
    setPoint(std::min(step, soundLen), volume);
}

void MySound::_reset_vol() {
    pointVol_.clear();
    loopFlg = 0;
    // Letting go of a channel that still sounds would leave it beyond reach: stop it.
    _stop();
    posArr.clear();
    volumeArr.clear();
}
