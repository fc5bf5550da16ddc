// The saved game: 63 keys named like the fields, single numbers and integer lists, written
// at the save points (the end of each build, leaving the screen, the app's suspension).
#include <cmath>
#include <memory>
#include <span>

#include "game/main_scene.h"
#include "game/save_keys.h"
#include "pieces/kinoko.h"
#include "shell/main.h"
#include "store/my_sql_lite.h"

void MainScene::dataSave() {
    if (!main || !main->so) return;
    StoreData& data = main->so->data;
    loadOK = data.get("loadOK").toInt32();
    // A new game is saved before its pieces exist; from then on the pieces are the board
    // (a held mushroom still stands on its origin cell).
    if (loadOK == 1) {
        for (int i = 1; i <= MAP_Y_MAX; ++i)
            for (int j = 1; j <= MAP_X_MAX; ++j)
                if (const auto& piece = kinoko[i][j]) {
                    kinokoRank[game::flatIndex(i, j)] = piece->rank;
                    kinokoTime[game::flatIndex(i, j)] = piece->time;
                }
    }
    game::putSavedGame(*this, data);
    if (Main::TEST_FLAG) game::putKeys(*this, data, game::testLogKeys());
    main->so->flush();
}

void MainScene::dataLoad() {
    if (!main || !main->so) return;
    game::takeSavedGame(*this, main->so->data);
    if (Main::TEST_FLAG) game::takeKeys(*this, main->so->data, game::testLogKeys());
}
