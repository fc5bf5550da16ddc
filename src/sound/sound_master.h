#pragma once
// The game's sounds by name: SoundMaster registers every effect ("se_...") and music track
// ("bgm_...") with its asset, start offset, play count (30000 plays endlessly) and volume,
// and forwards every operation to its registry `sm`. SoundDG offers a few of them as static
// functions through the root that regist() keeps.
#include <memory>
#include <string>

class Main;
class MySoundManager;

class SoundMaster {
public:
    // Registers every sound of the game, in the order of the game's sound table.
    explicit SoundMaster(Main* main);
    ~SoundMaster();
    SoundMaster(const SoundMaster&) = delete;
    SoundMaster& operator=(const SoundMaster&) = delete;

    Main* main;
    std::shared_ptr<MySoundManager> sm;

    // Applies the saved mute flag: soundNg 1 mutes music and effects, anything else (also
    // no value at all) lets both sound.
    void muteSet();

    void clearBGMAll();
    void clearSEAll();
    void clearBGM(const std::string& name);
    void clearSE(const std::string& name);
    void playBGM(const std::string& name);
    void playFadeBGM(const std::string& name, int msec = 1000);
    void stopBGM();
    void stopFadeBGM(int msec = 1000);
    void chudanBGM();
    void rePlayBGM();
    void volOffBGM();
    void volOnBGM();
    void resetBGM(const std::string& name);
    void playSE(const std::string& name);
    void stopSE(const std::string& name);
    void stopSEAll();
    void chudanSEAll();
    void rePlaySEAll();
    void volOffSE();
    void volOnSE();
    void resetSE(const std::string& name);
};

class SoundDG {
public:
    // Keeps the root and applies the saved mute flag, as SoundMaster::muteSet does.
    static void regist();
    static void setLoopFade(const std::string& name, int msec = 1000);
    static void addBGM(const std::string& name, const std::string& asset, double startTime, int loops,
                       double volume = 0.3);
    static void addSE(const std::string& name, const std::string& asset, double startTime, int loops,
                      double volume = 0.8);
    static void playSE(const std::string& name);
    static void playBGM(const std::string& name);
    static void stopBGM();
    static void stopSE(const std::string& name);
    static void playFadeBGM(const std::string& name);
    static void stopFadeBGM();

private:
    // The registered root's facade; none before regist() or once that root is gone.
    static SoundMaster* master();

    static inline Main* main = nullptr;
};
