#pragma once
// One player per registered sound name: its own channel, its passes from the start offset,
// its pause position, its fade and its volume envelope. Only the registry (MySoundManager)
// drives it; the asset is loaded at the first play and let go again at every stop and pause,
// so only sounds in use hold sound data.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class Sound;
class SoundChannel;
}  // namespace rt

class MySoundManager;

class MySound : public std::enable_shared_from_this<MySound> {
public:
    // A play count below 1 becomes 1; nothing is loaded yet.
    MySound(MySoundManager* mySoundManager, std::string SoundClass, double startTime, int loops,
            double volume, std::string namae);
    ~MySound();
    MySound(const MySound&) = delete;
    MySound& operator=(const MySound&) = delete;

    // Starts a pass (cutting off the one in progress); a positive msec fades the pass in.
    void _play(int msec = 0);
    // Stops and lets go of the asset; the position is kept in chudan_position.
    void _stop();
    // Fades the playing channel out over msec, counted in 100 ms steps of play position.
    void _stop_fade(int msec);
    // Pause (only while playing) and resume from the paused position.
    void _chudan();
    void _rePlay();
    // One per-frame step: at most one fade or envelope step per 100 ms of play position.
    void sound_loop();
    // The end of a pass: the next pass, or the end of the play once the count is reached.
    void onPlaybackComplete();
    // Stops, lets go of the asset and drops the envelope table.
    void soundDelete();
    // The volume envelope over steps 0..soundLen (100 ms each from the start offset).
    void _start_vol(double volume);
    void _end_vol(double volume);
    void _insert_vol(int millisecond, double volume);
    void _reset_vol();

    MySoundManager* mySoundManager;
    std::string SoundClass;                          // the packaged asset
    std::shared_ptr<rt::Sound> sound;                // loaded asset, none when released
    std::shared_ptr<rt::SoundChannel> soundChannel;  // the pass now playing
    int soundLen = 0;                                // steps of 100 ms after the start offset
    double defVol;                                   // the registered volume
    int loopFlg = 0;                                 // the envelope varies
    int nowPos = 0;                                  // the 100 ms step of the last step taken
    double startTime;                                // start offset in ms
    int loops;                                       // play count (30000 for endless)
    int offFlg = 0;                                  // muted
    int playFlg = 0;                                 // from a play until a stop, pause or last pass end
    int rePlayFlg = 0;                               // the next pass resumes from chudan_position
    int chudan_position = -1;                        // ms from the asset's start at the last stop
    int loop_cnt = 0;                                // passes completed since the last stop or pause
    int chudanFlg = 0;                               // paused, waiting to be resumed
    int fadeFlg = 0;                                 // 0 none, 1 fading out, 2 fading in
    double fadeVol = 0;                              // full volume of the fade
    int fadeLen = 0;                                 // fade steps
    int fadeCnt = 0;                                 // fade steps taken
    std::string namae;                               // the registered name
    double lastPlayTime = 0;                         // wall-clock ms of the latest pass start
    std::vector<double> volumeArr;                   // envelope volume per step, -1 unset
    std::vector<int> posArr;                         // envelope points, ascending
    std::vector<double> fadeArray;                   // fade volume per step 0..fadeLen

    // Order of the latest pass start among all sounds: breaks ties of lastPlayTime when
    // several effects start within the same millisecond.
    uint64_t playSeq = 0;

    // The volume a playing channel should have now, outside of a fade: the envelope's at
    // nowPos when one is set, else the registered volume.
    double restingVolume() const;
    // 1 while an envelope is set: it has points.
    int namiFlg() const { return pointVol_.empty() ? 0 : 1; }
    // Hands a volume to the channel (if any).
    void setChannelVolume(double volume);

private:
    bool loadAsset();
    void releaseChannel();
    double envelopeAt(int step) const;
    void setPoint(int step, double volume);
    void fillEnvelope();

    std::map<int, double> pointVol_;  // the envelope's points, kept while the asset comes and goes
};
