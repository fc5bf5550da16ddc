// A new player's whole game with the real binary, headless on virtual time, over one fresh
// storage folder (the stages and their checks are in whole_game_run.cpp). The pictures stay
// in build/e2e/whole_game/ to be looked at.
#include "whole_game_run.h"

namespace {

class WholeGame : public e2e::WholeGameRun {
protected:
    WholeGame() : WholeGameRun("whole_game") {}
};

// Every server the game talks to is aimed at a port where nothing listens, so the run is
// the same whatever runs on the machine: no advert, no video, nothing waits on a server.
const std::vector<std::string> kNoServers = {"--host-ad",     "http://127.0.0.1:1", "--host-push", "http://127.0.0.1:1",
                                             "--host-switch", "http://127.0.0.1:1", "--host-web",  "http://127.0.0.1:1"};

TEST_F(WholeGame, ANewPlayersWholeGameStageByStage) {
    playWholeGame(kNoServers);
}

}  // namespace
