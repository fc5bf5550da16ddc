// Money, output and their big-number display. Every mushroom on the board earns its kind's
// output once a second of play; the header shows money and output as big numbers.
#include <algorithm>
#include <cmath>

#include "data/tables.h"
#include "game/main_scene.h"
#include "game/screen_parts.h"
#include "pieces/kinoko.h"
#include "rt/number.h"
#include "shell/main.h"

namespace {

// The display rule of a big number over its four fields: below 1000 only the integer part
// shows, at its short-form place; from 1000 on the point, decimals and unit show too.
// Returns whether the long form shows.
bool showBigNumber(double value, rt::TextField* whole, rt::TextField* point, rt::TextField* decimals,
                   rt::TextField* unit, double shortX, double longX) {
    const auto text = GameState::getMoneySpecStringText(value);
    const bool longForm = !text[2].empty();
    if (whole) {
        whole->setText(text[0]);
        whole->setX(longForm ? longX : shortX);
    }
    if (decimals) decimals->setText(text[1]);
    if (unit) unit->setText(text[2]);
    for (rt::TextField* part : {point, decimals, unit})
        if (part) part->setVisible(longForm);
    return longForm;
}

// A number of the kinds table; a cell that is not a number (the table not yet loaded) is 0.
double tableNumber(const std::string& cell) {
    const double v = rt::stringToNumber(cell);
    return std::isfinite(v) ? v : 0;
}

}  // namespace

double MainScene::kinokoSpec(int32_t rank) {
    return main && main->_tables ? tableNumber(main->_tables->getKinokoData(rank, 2)) : 0;
}

double MainScene::kinokoPrice(int32_t rank) {
    return main && main->_tables ? tableNumber(main->_tables->getKinokoData(rank, 3)) : 0;
}

void MainScene::setMoney() {
    if (money > MONEY_MAX) money = MONEY_MAX;
    if (header)
        showBigNumber(money, header->money1Text.get(), header->moneyPointText.get(), header->money2Text.get(),
                      header->money3Text.get(), -35, -63);
    // The spawn-level button's "!": the next kind has been made on the board and can be bought.
    bool canBuy = false;
    if (pageNoMax < KINOKO_MAX)
        canBuy = money >= kinokoPrice(pageNoMax + 1) && kinokoMaxRank >= pageNoMax + 1;
    if (kinokoSyutsugenButton) bikkuriVisible(kinokoSyutsugenButton->bikkuri.get(), canBuy);
}

void MainScene::setSpec() {
    double sum = 0;
    for (int i = 1; i <= MAP_Y_MAX; ++i)
        for (int j = 1; j <= MAP_X_MAX; ++j)
            if (kinoko[i][j] && kinoko[i][j]->rank > 0) sum += kinokoSpec(kinoko[i][j]->rank);
    boardOutput = std::min(sum, MONEY_MAX);
    if (header) {
        const bool longForm = showBigNumber(boardOutput, header->spec1Text.get(), header->specPointText.get(),
                                            header->spec2Text.get(), header->spec3Text.get(), -39, -60);
        if (header->spec4Text) header->spec4Text->setX(longForm ? 42 : 2);
    }
    if (specHiScore < boardOutput) specHiScore = boardOutput;
}

void MainScene::kinokoIncome() {
    for (int i = 1; i <= MAP_Y_MAX; ++i)
        for (int j = 1; j <= MAP_X_MAX; ++j) {
            Kinoko* piece = kinoko[i][j].get();
            if (!piece) continue;
            if (piece->rank <= 0) {
                piece->time = 0;
                continue;
            }
            ++piece->time;
            money += kinokoSpec(piece->rank);
            // Every 45 seconds a piece pulses and its sparkle rises: a picture only.
            if (piece->time >= 45) {
                piece->gotoAndPlay(2);
                if (auto ene = piece->kinokoEne()) ene->gotoAndPlay(3);
                piece->time = 0;
            }
        }
}
