// A new player's whole game with the real binary, headless on virtual time, over one fresh
// storage folder (the stages and their checks are in whole_game_run.cpp). The pictures stay
// in build/e2e/whole_game/ to be looked at.
#include "whole_game_run.h"

namespace {

class WholeGame : public e2e::WholeGameRun {
protected:
    WholeGame() : WholeGameRun("whole_game") {}
};

TEST_F(WholeGame, ANewPlayersWholeGameStageByStage) {
    playWholeGame();
}

}  // namespace
