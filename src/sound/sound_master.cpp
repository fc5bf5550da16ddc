/*
 * Holds the game's sound tables and hands them to a MySoundManager, then lets the rest of the
 * program drive that manager by sound name. A SoundMaster registers both tables while it is
 * constructed and afterwards passes each operation on. SoundDG is the static route to the same
 * object: regist() has to run first, because it keeps the root through which later calls find the
 * SoundMaster. As long as that root is absent, replaced or without a SoundMaster, the SoundDG
 * calls do nothing.
 */
#include "sound/sound_master.h"

#include "shell/main.h"
#include "sound/my_sound_manager.h"
#include "store/my_sql_lite.h"

namespace {

using M = MySoundManager;

// One registration, passed field by field to addSE or addBGM. Later play and stop calls use the
// name, so it is the asset, not the name, that may repeat from row to row.
struct SoundRow {
    const char* name;
    const char* asset;
    double startTime;  // ms into the asset where every pass starts
    int loops;         // passes; 30000 plays endlessly
    double volume;
};

// Travels in the same argument as an ordinary pass count, so no row can ask for exactly 30000
// finite passes.
constexpr int ENDLESS = 30000;

// The game's effects, in the order they are registered.
constexpr SoundRow kSE[] = {
    {"se_shikkeRankUp", "se_shikkeRankUp", 200, 1, M::VOLME_90},
    {"se_shikkeRankDown", "se_shikkeRankDown", 0, 1, M::VOLME_50},
    {"se_kirifuki", "se_kirifuki", 0, 1, M::VOLME_100},
    {"se_kirifukiEmpty", "se_kirifukiEmpty", 0, 1, M::VOLME_180},
    {"se_bookRankUp", "se_bookRankUp", 0, 1, M::VOLME_250},
    {"se_kirifukiKaifukuEnsyutsu", "se_kirifukiKaifukuEnsyutsu", 0, 1, M::VOLME_120},
    {"se_suiteki", "se_suiteki", 0, 1, M::VOLME_100},
    {"se_kirifukiKaifukuButton", "se_kirifukiKaifukuButton", 0, 1, M::VOLME_120},
    {"se_houchiBonus", "se_houchiBonus", 0, 1, M::VOLME_100},
    {"se_jouka", "se_jouka", 0, 1, M::VOLME_250},
    {"se_kaisyuu", "se_kaisyuu", 0, 1, M::VOLME_120},
    {"se_kago", "se_kago", 0, 1, M::VOLME_100},
    {"se_orderTassei", "se_orderTassei", 0, 1, M::VOLME_60},
    {"se_openingFukidashi", "se_openingFukidashi", 0, 1, M::VOLME_100},
    {"se_openingGakkari", "se_openingGakkari", 0, 1, M::VOLME_120},
    {"se_openingCry", "se_openingCry", 0, 1, M::VOLME_60},
    {"se_kirifukiTicket", "se_kirifukiTicket", 0, 1, M::VOLME_120},
    {"se_chara", "se_chara", 0, 1, M::VOLME_40},
    {"se_kirakira", "se_kirakira", 0, 1, M::VOLME_80},
    {"se_newKinoko", "se_newKinoko", 0, ENDLESS, M::VOLME_100},
    {"se_newKinokoNarisou", "se_newKinokoNarisou", 0, 1, M::VOLME_250},
    {"se_newKinokoMoji", "se_newKinokoMoji", 0, 1, M::VOLME_100},
    {"se_gomi", "se_gomi", 0, 1, M::VOLME_80},
    {"se_titleMoji", "se_titleMoji", 0, 1, M::VOLME_200},
    // A second name for the same letters, so both can sound at once on their own channels.
    {"se_titleMoji2", "se_titleMoji", 0, 1, M::VOLME_200},
    {"se_windowKey", "se_windowKey", 0, 1, M::VOLME_200},
    {"se_feverNokori", "se_feverNokori", 0, 1, M::VOLME_80},
    {"se_page", "se_page", 0, 1, M::VOLME_80},
    {"se_button", "se_button", 0, 1, M::VOLME_100},
    {"se_jissekiGet", "se_jissekiGet", 0, 1, M::VOLME_100},
    {"se_buttonKaihou", "se_buttonKaihou", 0, 1, M::VOLME_70},
    {"se_closeButton", "se_closeButton", 0, 1, M::VOLME_100},
};

// The game's music, in the order it is registered.
constexpr SoundRow kBGM[] = {
    {"bgm_bookRankUpPop", "bgm_bookRankUpPop", 0, 1, M::VOLME_120},
    {"bgm_houchi", "bgm_houchi", 80, ENDLESS, M::VOLME_180},
    {"bgm_ending", "bgm_ending", 0, 1, M::VOLME_150},
    {"bgm_orderStart", "bgm_orderStart", 0, 1, M::VOLME_100},
    {"bgm_kinokoKaihou", "bgm_kinokoKaihou", 0, 1, M::VOLME_100},
    {"bgm_newKinoko", "bgm_newKinoko", 0, ENDLESS, M::VOLME_120},
    {"bgm_feverResult", "bgm_feverResult", 0, 1, M::VOLME_100},
    {"bgm_fever", "bgm_fever", 0, ENDLESS, M::VOLME_100},
    {"bgm_main1", "bgm_main1", 80, ENDLESS, M::VOLME_150},
    {"bgm_main3", "bgm_main3", 50, ENDLESS, M::VOLME_80},
};

}  // namespace

// The root pointer is only stored here, not read, so this can run while the root is still being
// built. The saved mute flag is not applied yet either; that takes a later muteSet(), which
// SoundDG::regist() calls.
SoundMaster::SoundMaster(Main* main_) : main(main_), sm(std::make_shared<MySoundManager>()) {
    for (const SoundRow& r : kSE) sm->addSE(r.name, r.asset, r.startTime, r.loops, r.volume);
    // For example, the bgm_houchi row becomes a track that starts 80 ms into its asset and repeats
    // endlessly.
    for (const SoundRow& r : kBGM) sm->addBGM(r.name, r.asset, r.startTime, r.loops, r.volume);
}

// Gives up this object's share of the manager; a copy of sm held elsewhere keeps the manager
// alive.
SoundMaster::~SoundMaster() = default;

// Reads the flag at the moment of the call, so a later change of soundNg is heard only after
// another muteSet(). Without a root or a save store the flag counts as 0 and the sound is on.
void SoundMaster::muteSet() {
    // A flag read back after a restart is text ("1"); no value, or anything but 1, is sound on.
    const int soundNg = (main && main->so) ? main->so->data.get("soundNg").toInt32() : 0;
    if (soundNg == 1) {
        volOffBGM();
        volOffSE();
    } else {
        // Turned on explicitly, so that a call after the flag was cleared undoes an earlier mute.
        volOnBGM();
        volOnSE();
    }
}

void SoundMaster::clearBGMAll() {
    sm->clearBGMAll();
}
void SoundMaster::clearSEAll() {
    sm->clearSEAll();
}
void SoundMaster::clearBGM(const std::string& name) {
    sm->clearBGM(name);
}
void SoundMaster::clearSE(const std::string& name) {
    sm->clearSE(name);
}
void SoundMaster::playBGM(const std::string& name) {
    sm->playBGM(name);
}
void SoundMaster::playFadeBGM(const std::string& name, int msec) {
    sm->playFadeBGM(name, msec);
}
void SoundMaster::stopBGM() {
    sm->stopBGM();
}
void SoundMaster::stopFadeBGM(int msec) {
    sm->stopFadeBGM(msec);
}
void SoundMaster::chudanBGM() {
    sm->chudanBGM();
}
void SoundMaster::rePlayBGM() {
    sm->rePlayBGM();
}
// Writes no flag itself: the next muteSet() replaces this state with the saved one.
void SoundMaster::volOffBGM() {
    sm->volOffBGM();
}
void SoundMaster::volOnBGM() {
    sm->volOnBGM();
}
void SoundMaster::resetBGM(const std::string& name) {
    sm->resetBGM(name);
}
void SoundMaster::playSE(const std::string& name) {
    sm->playSE(name);
}
void SoundMaster::stopSE(const std::string& name) {
    sm->stopSE(name);
}
void SoundMaster::stopSEAll() {
    sm->stopSEAll();
}
void SoundMaster::chudanSEAll() {
    sm->chudanSEAll();
}
void SoundMaster::rePlaySEAll() {
    sm->rePlaySEAll();
}
void SoundMaster::volOffSE() {
    sm->volOffSE();
}
void SoundMaster::volOnSE() {
    sm->volOnSE();
}
void SoundMaster::resetSE(const std::string& name) {
    sm->resetSE(name);
}

// ---- SoundDG ----

SoundMaster* SoundDG::master() {
    // Only the root that regist() kept, and only while it is still the root.
    if (!main || main != Main::getInstance()) return nullptr;
    // Null while the root holds no SoundMaster, which is why the callers test the result.
    return main->soundMaster.get();
}

// Takes the root that is current now. After another root has taken its place this must be called
// again, because master() compares the two pointers and returns null when they differ.
void SoundDG::regist() {
    main = Main::getInstance();
    if (SoundMaster* m = master()) m->muteSet();
}

// Goes to the manager directly, as addBGM and addSE below do, because SoundMaster has no forwarder
// for these.
void SoundDG::setLoopFade(const std::string& name, int msec) {
    if (SoundMaster* m = master()) m->sm->setLoopFedeBGM(name, msec);
}
// Adds a track beyond the built-in table. With no registered root the request is dropped without a
// sign, so it has to come after regist().
void SoundDG::addBGM(const std::string& name, const std::string& asset, double startTime, int loops,
                     double volume) {
    if (SoundMaster* m = master()) m->sm->addBGM(name, asset, startTime, loops, volume);
}
void SoundDG::addSE(const std::string& name, const std::string& asset, double startTime, int loops,
                    double volume) {
    if (SoundMaster* m = master()) m->sm->addSE(name, asset, startTime, loops, volume);
}
void SoundDG::playSE(const std::string& name) {
    if (SoundMaster* m = master()) m->playSE(name);
}
void SoundDG::playBGM(const std::string& name) {
    if (SoundMaster* m = master()) m->playBGM(name);
}
void SoundDG::stopBGM() {
    if (SoundMaster* m = master()) m->stopBGM();
}
void SoundDG::stopSE(const std::string& name) {
    if (SoundMaster* m = master()) m->stopSE(name);
}
// Takes no duration and fixes the fade at 1000, the default SoundMaster uses; another length needs
// a call on SoundMaster itself.
void SoundDG::playFadeBGM(const std::string& name) {
    if (SoundMaster* m = master()) m->playFadeBGM(name, 1000);
}
void SoundDG::stopFadeBGM() {
    if (SoundMaster* m = master()) m->stopFadeBGM(1000);
}
