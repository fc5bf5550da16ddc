#pragma once
// The player registry of the game's sounds: one MySound per registered name, effects and
// music apart. It keeps one current music track, the five most recently started effects
// loaded in a cache, fades music in 100 ms steps of play position, pauses and resumes
// every sound around an app suspension and mutes music and effects apart. While the app is
// suspended (Main::chudanFlg 1) play, stop, volume, resume and release calls and the
// per-frame step do nothing; the pause calls still act.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class Main;
class MySound;

namespace rt {
class DisplayObject;
class Sound;
}  // namespace rt

class MySoundManager {
public:
    // Volume constants: the number in the name divided by 100.
    static constexpr double VOLME_0 = 0.0;
    static constexpr double VOLME_10 = 0.1;
    static constexpr double VOLME_20 = 0.2;
    static constexpr double VOLME_30 = 0.3;
    static constexpr double VOLME_40 = 0.4;
    static constexpr double VOLME_50 = 0.5;
    static constexpr double VOLME_60 = 0.6;
    static constexpr double VOLME_70 = 0.7;
    static constexpr double VOLME_80 = 0.8;
    static constexpr double VOLME_90 = 0.9;
    static constexpr double VOLME_100 = 1.0;
    static constexpr double VOLME_110 = 1.1;
    static constexpr double VOLME_120 = 1.2;
    static constexpr double VOLME_130 = 1.3;
    static constexpr double VOLME_140 = 1.4;
    static constexpr double VOLME_150 = 1.5;
    static constexpr double VOLME_160 = 1.6;
    static constexpr double VOLME_170 = 1.7;
    static constexpr double VOLME_180 = 1.8;
    static constexpr double VOLME_190 = 1.9;
    static constexpr double VOLME_200 = 2.0;
    static constexpr double VOLME_210 = 2.1;
    static constexpr double VOLME_220 = 2.2;
    static constexpr double VOLME_230 = 2.3;
    static constexpr double VOLME_240 = 2.4;
    static constexpr double VOLME_250 = 2.5;

    // Takes the root and subscribes the per-frame step.
    MySoundManager();
    ~MySoundManager();
    MySoundManager(const MySoundManager&) = delete;
    MySoundManager& operator=(const MySoundManager&) = delete;

    std::string nowBGM;  // the current music track, "" when none
    Main* main;
    int cacheSEMax = 5;
    std::map<std::string, std::shared_ptr<MySound>> mySoundSEArr;
    std::map<std::string, std::shared_ptr<MySound>> mySoundBGMArr;
    std::map<std::string, std::shared_ptr<MySound>> cacheSEArray;

    // Registration: an empty or already registered name (in its kind) is ignored; a volume
    // above 2.5 becomes 2.5.
    void addSE(const std::string& name, const std::string& asset, double startTime, int loops, double volume);
    void addBGM(const std::string& name, const std::string& asset, double startTime, int loops,
                double volume);

    // Music: one current track.
    void playBGM(const std::string& name);
    void playFadeBGM(const std::string& name, int msec = 1000);
    void stopBGM();
    void stopFadeBGM(int msec = 1000);

    // Effects and the cache.
    void playSE(const std::string& name);
    void stopSE(const std::string& name);
    void stopSEAll();

    // Pause and resume around an app suspension (and the idle advert, for music).
    void chudanBGM();
    void chudanSEAll();
    void rePlayBGM();
    void rePlaySEAll();

    // Mute by kind.
    void volOffBGM();
    void volOffSE();
    void volOnBGM();
    void volOnSE();

    // Lets go of every sound that is not playing (at every scene switch).
    void no_play_del_all();

    // The per-frame step.
    void sound_loop();

    // Volume envelopes (the game sets none).
    void setLoopFedeBGM(const std::string& name, int msec = 1000);
    void startVolBGM(const std::string& name, double volume);
    void insertVolBGM(const std::string& name, int millisecond, double volume);
    void endVolBGM(const std::string& name, double volume);
    void resetBGM(const std::string& name);
    void startVolSE(const std::string& name, double volume);
    void insertVolSE(const std::string& name, int millisecond, double volume);
    void endVolSE(const std::string& name, double volume);
    void resetSE(const std::string& name);

    // Releasing sounds.
    void clearBGM(const std::string& name);
    void clearSE(const std::string& name);
    void clearBGMAll();
    void clearSEAll();

    // --- for the players
    // True while the app is suspended.
    bool suspended() const;
    // A packaged sound from the platform; none without a sound system or asset.
    std::shared_ptr<rt::Sound> createSound(const std::string& asset) const;
    double wallNow() const;
    uint64_t nextPlaySeq() { return ++playSeq_; }
    // A sound stopped: an effect leaves the cache.
    void leaveCache(const MySound* sound);
    // A fade-out of a track has run its course.
    void fadeOutEnded(MySound* sound);

private:
    static void add(std::map<std::string, std::shared_ptr<MySound>>& kind, MySoundManager* owner,
                    const std::string& name, const std::string& asset, double startTime, int loops,
                    double volume);
    static MySound* find(const std::map<std::string, std::shared_ptr<MySound>>& kind,
                         const std::string& name);
    void startBGM(const std::string& name, int msec);
    static void pauseKind(std::map<std::string, std::shared_ptr<MySound>>& kind);
    static void muteKind(std::map<std::string, std::shared_ptr<MySound>>& kind, bool off);

    std::shared_ptr<rt::DisplayObject> loopObject_;  // never shown; carries the frame listener
    uint64_t playSeq_ = 0;
};
