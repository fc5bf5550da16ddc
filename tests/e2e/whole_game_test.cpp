// A new player's whole game with the real binary, headless on virtual time, over one fresh
// storage folder (the stages and their checks are in whole_game_run.cpp). The pictures stay
// in build/e2e/whole_game/ to be looked at.
#include "devserver.h"
#include "whole_game_run.h"

namespace {

class WholeGame : public e2e::WholeGameRun {
protected:
    WholeGame() : WholeGameRun("whole_game") {}
};

TEST_F(WholeGame, ANewPlayersWholeGameStageByStage) {
    playWholeGame();
}

// The same game as a phone (whose video networks the desktop lacks) against the game's
// servers: up, with the adverts in every picture, and stopped, where nothing answers.
class WholeGameServersUp : public e2e::WholeGameRun {
protected:
    WholeGameServersUp() : WholeGameRun("whole_game_servers_up") {}
};

TEST_F(WholeGameServersUp, TheWholeGameWithTheServersUp) {
    e2e::Devserver server;
    ASSERT_TRUE(server.started()) << server.why();
    // Each advert load draws its cache-buster from the game's random numbers, so the pieces
    // that spawn differ from a run without servers; on this seed the planned merges never
    // leave a full board that cannot merge.
    std::vector<std::string> args{"--device", "ios", "--seed", "9"};
    for (auto& a : server.gameArgs()) args.push_back(a);
    playWholeGame(args);
    EXPECT_TRUE(server.asked("/ad/")) << "the adverts were asked for";
}

class WholeGameServersDown : public e2e::WholeGameRun {
protected:
    WholeGameServersDown() : WholeGameRun("whole_game_servers_down") {}
};

TEST_F(WholeGameServersDown, TheWholeGameWithTheServersStopped) {
    e2e::Devserver server;
    ASSERT_TRUE(server.started()) << server.why();
    server.stop();
    std::vector<std::string> args{"--device", "ios"};
    for (auto& a : server.gameArgs()) args.push_back(a);
    playWholeGame(args);
}

}  // namespace
