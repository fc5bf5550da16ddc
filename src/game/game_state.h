#pragma once
// The game-state record of the game screen: every constant and every plain field that the
// board, the economy, the sprayer, the fever, the orders, the snail, the tutorials and the
// achievements read and write. It holds no display object, so the pure rules (big numbers,
// flood fills, odds, yields, rewards) can be driven on a record alone; the game screen
// (MainScene) is this record plus the screen built on it.
//
// Conventions the whole game keeps:
//   - lists are fixed-length, sized limit + 1 and used from index 1 (slot 0 holds 0);
//   - the board is [row][column], both 1..5, built 6 by 6 with row 0 and column 0 empty; a
//     flat board list puts (row, column) at (row - 1) * 5 + column, and a board piece's tap
//     key is that same number;
//   - ints are 32-bit; reals that were never written hold NaN;
//   - achievement counters stop at JISSEKI_PARAM_MAX, money-like reals at MONEY_MAX.
//
// Sections follow the areas of the game, so each rule's fields stay together.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "rt/geometry.h"

namespace game {

template <std::size_t N>
using IntList = std::array<int32_t, N>;
template <std::size_t N>
using RealList = std::array<double, N>;
template <std::size_t N>
using PointList = std::array<rt::Point, N>;
// A board grid [row][column] of 6 by 6, used from 1.
template <class T>
using Grid = std::array<std::array<T, 6>, 6>;
using IntGrid = Grid<int32_t>;

inline constexpr double UNSET = std::numeric_limits<double>::quiet_NaN();

// Flat board index and piece key of a cell, and back.
constexpr int32_t flatIndex(int32_t row, int32_t column) {
    return (row - 1) * 5 + column;
}
constexpr int32_t keyColumn(int32_t key) {
    return (key - 1) % 5 + 1;
}
constexpr int32_t keyRow(int32_t key) {
    return (key - keyColumn(key)) / 5 + 1;
}

// A merge state of a cell: state + 100 * group.
constexpr int32_t mergeGroupOf(int32_t v) {
    return v / 100;
}
constexpr int32_t mergeStateOf(int32_t v) {
    return v % 100;
}

}  // namespace game

struct GameState {
    // ================================================================ constants
    // Board geometry: the cell at row i, column j stands at
    // x = MAP_X_INIT + (i - 1) * MAP_NEXT_LANE_CELL_X + (j - 1) * MAP_CELL_X,
    // y = MAP_Y_INIT + (i - 1) * MAP_NEXT_LANE_CELL_Y + (j - 1) * MAP_CELL_Y.
    static constexpr int32_t MAP_X_MAX = 5;
    static constexpr int32_t MAP_Y_MAX = 5;
    static constexpr double MAP_X_INIT = 254;
    static constexpr double MAP_Y_INIT = 418;
    static constexpr double MAP_CELL_X = 79.1;
    static constexpr double MAP_CELL_Y = 25;
    static constexpr double MAP_NEXT_LANE_CELL_X = -45.7;
    static constexpr double MAP_NEXT_LANE_CELL_Y = 63.9;

    // Limits and pool sizes.
    static constexpr int32_t KINOKO_MAX = 99;
    static constexpr int32_t BOOK_RANK_MAX = 24;
    static constexpr int32_t MAP_MAX_BOOK_RANK = 14;
    static constexpr double MONEY_MAX = 9.99999e+80;
    static constexpr int32_t KIRIFUKI_MAX = 40;
    static constexpr int32_t KIRIFUKI_TICKET_MAX = 99;
    static constexpr int32_t TICKET_GOMI_MAX = 40;
    static constexpr int32_t JISSEKI_MAX = 48;
    static constexpr int32_t JISSEKI_NUM = 24;
    static constexpr int32_t JISSEKI_PARAM_MAX = 999999999;
    static constexpr int32_t ORDER_CHARA_PICTURE_MAX = 5;
    static constexpr int32_t ORDER_KINOKO_MAX = 6;
    static constexpr int32_t PAGE_CHARA_MAX = 5;
    static constexpr int32_t KINOKO_MERGE_GROUP_MAX = 5;
    static constexpr int32_t BOOK_JOUKA_MAX = 30;
    static constexpr int32_t BOOK_JOUKA_ENSYUTSU_MAX = 4;
    static constexpr int32_t COMBO_MC_MAX = 10;
    static constexpr int32_t FEVER_EF_MAX = 24;
    static constexpr int32_t ORDER_ENE_MAX = 6;
    static constexpr int32_t LOOP_MAX = 1000;
    static constexpr int32_t TUTORIAL_OPENING_SERIFU_MAX = 5;

    // Tutorial bits of tutorialEvent.
    static constexpr int32_t TUTORIAL_OPENING = 1;
    static constexpr int32_t TUTORIAL_MERGE = 2;
    static constexpr int32_t TUTORIAL_KIRIFUKI = 4;
    static constexpr int32_t TUTORIAL_KAIHOU = 8;
    static constexpr int32_t TUTORIAL_TANI = 16;
    static constexpr int32_t TUTORIAL_FEVER = 32;
    static constexpr int32_t TUTORIAL_ORDER = 64;
    static constexpr int32_t TUTORIAL_GOMI = 128;
    static constexpr int32_t TUTORIAL_END = 255;

    // Unlock ranks and thresholds.
    static constexpr int32_t FEVER_KAIHOU_KINOKO_MAX_RANK = 3;
    static constexpr int32_t ORDER_KAIHOU_KINOKO_MAX_RANK = 6;
    static constexpr int32_t INTER_KINOKO_MAX_RANK_MIN = 5;
    static constexpr int32_t DOUGA_INTER_INTERVAL = 90;
    static constexpr int32_t HOUCHI_JISSEKI_MOKUHYOU = 48;

    // Timings (seconds unless said).
    static constexpr int32_t KIRIFUKI_KAIFUKU_MOKUHYOU_TIME = 900;
    static constexpr int32_t KIRIFUKI_KAIFUKU_TIME = 2;
    static constexpr int32_t FEVER_TIME_MIN = 30;
    static constexpr int32_t FEVER_TIME_MAX = 60;
    static constexpr int32_t FEVER_INTERVAL_MAX = 3599;
    static constexpr int32_t FEVER_DOUGA_INTERVAL_MAX = 3300;
    static constexpr int32_t ORDER_INTERVAL_MAX = 3599;
    static constexpr int32_t ORDER_CANCEL_INTERVAL_MAX = 300;
    static constexpr int32_t ORDER_HOUSYUU_TIME = 4;
    static constexpr int32_t ORDER_CHARA_TIME = 1800;
    static constexpr double CHUDAN_TIME_MIN = 60000;
    static constexpr double CHUDAN_TIME_MAX = 604800000;
    static constexpr double GURAFU_K = 0.05;
    static constexpr int32_t FEVER_EF_TIME = 6;
    static constexpr int32_t BIKKURI_FRAME_MAX = 65;
    static constexpr int32_t PAGE_CHANGE_BUTTON_DOWN_MOKUHYOU_FRAME = 4;
    static constexpr double CHARA_MOVE = 5;

    // Big-number text.
    static constexpr double SYOUSU = 0.33333333333334;
    static constexpr std::array<double, 27> KETA = {1,    1e3,  1e6,  1e9,  1e12, 1e15, 1e18, 1e21, 1e24,
                                                    1e27, 1e30, 1e33, 1e36, 1e39, 1e42, 1e45, 1e48, 1e51,
                                                    1e54, 1e57, 1e60, 1e63, 1e66, 1e69, 1e72, 1e75, 1e78};
    static constexpr std::array<const char*, 27> TANI = {"",  "A", "B", "C", "D", "E", "F", "G", "H",
                                                         "I", "J", "K", "L", "M", "N", "O", "P", "Q",
                                                         "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};

    // Positions on the stage.
    static constexpr std::array<double, 6> CHARA_INIT_X = {0, 278, 354, 430, 506, 582};
    static constexpr std::array<double, 6> CHARA_INIT_Y = {0, 309, 332, 355, 378, 401};
    static constexpr double ORDER_CHARA_INIT_X = -58;
    static constexpr double ORDER_CHARA_INIT_Y = 307;
    static constexpr double ORDER_CHARA_MOKUHYOU_X = 164;
    static constexpr double ORDER_CHARA_MOKUHYOU_Y = 388;

    // Tables.
    // Moss patches cleared by the rank-up from desk rank i to i + 1 (36 in all).
    static constexpr std::array<int32_t, 14> KOKE_MAX = {0, 3, 3, 3, 2, 4, 3, 3, 3, 3, 3, 2, 2, 2};
    static constexpr std::array<double, 12> CHARA_JUMP_Y = {0,     -2.75, -5.55, -8.3, -11.15, -7.35,
                                                            -3.55, 0.3,   4,     2.65, 1.3,    0};
    static constexpr std::array<double, 12> CHARA_JUMP_SCALE_Y = {1,     0.993, 0.986, 0.979, 0.972, 0.966,
                                                                  0.959, 0.952, 0.945, 0.963, 0.982, 1};
    static constexpr std::array<double, 22> ORDER_SYOUSAI_WAKU_MOVE_Y = {
        0,    90.05, 0,     11.65, 23.3, 34.9,  46.55, 58.2, 69.8,  81.45, 93.05,
        92.3, 91.5,  90.75, 90.05, 77.2, 64.35, 51.5,  38.6, 25.75, 12.9,  0};
    // Friend points at which customer 1..5 is a friend (slot 0 is no customer).
    static constexpr std::array<int32_t, 6> ORDER_CHARA_FRIEND_POINT_MAX = {0, 8, 8, 8, 8, 8};
    static constexpr std::array<const char*, 8> CHARA_FUKIDASHI = {
        "よろしくね！", "がんばるぞ！", "まかせて！", "やあ！",
        "やっほー！",   "じめじめ",     "げんき？",   "やるぞー！"};

    // ================================================================ board
    game::IntGrid map{};                                 // 1 where a cell exists at the current desk rank
    game::IntList<26> kinokoRank{};                      // flat board of ranks (saved; filled at save time)
    game::IntList<26> kinokoTime{};                      // flat board of the pieces' seconds (saved)
    std::array<std::array<int32_t, 7>, 7> feverEfMap{};  // map framed by zeros; 1 = has a sparkle

    // ================================================================ latched input and the drag
    int32_t onButtonFlg = 0;      // button code of the last tap or press, 0 none
    int32_t onButtonNo = 0;       // key of the pressed piece (code 3) or shelf character (code 10)
    int32_t onButtonDownFlg = 0;  // 1 pressed on the screen, 2 moved
    int32_t onButtonUpFlg = 0;    // 1 released, 2 left the screen
    int32_t onKirifukiButtonDownFlg = 0;
    int32_t onKirifukiButtonUpFlg = 0;  // 1 released, 2 left
    double catchX = game::UNSET, catchY = game::UNSET;
    int32_t catchFlg = 0;
    int32_t catchPlaceX = 0, catchPlaceY = 0;
    double catchX_kioku = game::UNSET, catchY_kioku = game::UNSET;
    int32_t kinokoMoveOK = 0;
    int32_t kinokoChangePlaceX = 0, kinokoChangePlaceY = 0;
    game::IntGrid kinokoChangeEvent{};
    bool kinokoMergeGuideFlg = false;
    int32_t kinokoMergeGuidePlaceX = 0, kinokoMergeGuidePlaceY = 0;
    game::IntGrid kinokoMergeGuideEvent{};
    int32_t kinokoMergeGuideNum = 0;
    double ffAlpha = 0;
    int32_t ffFlg = 0;

    // ================================================================ merge groups, chains, combos
    std::array<bool, 6> kinokoMergeFlg{};
    game::IntList<6> kinokoMergeGroup{};
    game::IntList<6> kinokoMergePlaceX{}, kinokoMergePlaceY{};
    game::IntGrid kinokoMergeEvent{};  // state + 100 * group
    game::IntList<6> kinokoMergeNum{};
    game::IntList<6> newKinokoNum{}, oldKinokoNum{};
    game::IntGrid kinokoSearchFlg{};
    game::IntList<6> comboNum{}, comboNumKako{};
    int32_t comboNumTotal = 0;
    game::IntList<6> comboBonusFlg{};

    // ================================================================ money and output
    double money = 0;
    double boardOutput = 0;
    double specHiScore = 0;
    double houchiMoney = game::UNSET;
    double orderHousyuu = 0;
    double orderHousyuuTemp = 0;
    double feverBonus = 0;

    // ================================================================ desk rank and experience
    int32_t bookRank = 1;
    int32_t exp = 0;
    int32_t nextExp = 0;
    int32_t bookRankUpEvent = 0;
    game::IntList<31> bookJoukaEvent{};
    game::IntList<31> bookJoukaKeikaFrame{};
    game::IntList<5> bookJoukaEnsyutsuKokeNo{};

    // ================================================================ kinds, spawn level, shelf
    int32_t kinokoMaxRank = 1;
    int32_t pageNo = 1;
    int32_t pageNoMax = 1;
    game::IntList<100> kinokoUsed{0, 1};
    game::IntList<6> kinokoUseEvent{};
    game::IntList<6> charaJumpEvent{};
    game::IntList<6> charaJumpKeikaFrame{};
    int32_t kinokoSyutsugenTime = 0;
    int32_t newKinokoEvent = 0;
    int32_t zukanBikkuriVisibleFlg = 0;
    int32_t rankHyoujiFlg = 0;

    // ================================================================ mist sprayer
    int32_t kirifuki = KIRIFUKI_MAX;
    int32_t kirifukiMax = KIRIFUKI_MAX;
    int32_t kirifukiRank = 1;
    int32_t kirifukiKaifukuFlg = 0;
    int32_t kirifukiKaifukuTime = 0;
    int32_t kirifukiKaifukuTimeMax = 0;
    int32_t kirifukiTicket = 0;

    // ================================================================ fever
    int32_t feverEvent = 0;
    int32_t feverKeikaFrame = 0;
    int32_t feverTime = 0;
    int32_t feverInterval = 0;
    int32_t feverKinokoMergeNum = 0, feverKinokoSyutsugenNum = 0, feverComboNum = 0;
    int32_t feverKinokoMergeMax = 0, feverKinokoSyutsugenMax = 0, feverComboMax = 0;
    int32_t feverKinokoMergeNew = 0, feverKinokoSyutsugenNew = 0, feverComboNew = 0;

    // ================================================================ orders and customers
    int32_t orderFlg = 0;
    int32_t orderCharaNo = 0;
    int32_t orderKinoko1Rank = 0, orderKinoko2Rank = 0, orderKinoko3Rank = 0;
    int32_t orderKinoko1Num = 0, orderKinoko2Num = 0, orderKinoko3Num = 0;
    int32_t orderKinoko1Max = 0, orderKinoko2Max = 0, orderKinoko3Max = 0;
    int32_t orderInterval = 0;
    game::IntList<6> orderCharaFriendPoint{};
    int32_t orderButtonBikkuriVisibleKanryouFlg = 0;
    int32_t orderMessageNo = 0;
    int32_t orderFriendFlg = 0;
    int32_t orderCharaEvent = 0;
    game::IntList<7> orderEneEvent{};
    game::IntList<7> orderEneKeikaFrame{};

    // ================================================================ trash snail
    int32_t ticketGomiNum = 0;
    int32_t gomiEvent = 0;
    int32_t gomiCancelEvent = 0;
    int32_t gomiCancelPlaceX = 0, gomiCancelPlaceY = 0;
    int32_t gomiFukidashiKeikaFrame = 0;

    // ================================================================ tutorials and opening
    int32_t tutorialEvent = 0;
    int32_t tutorialOpening = 0;
    int32_t tutorialOpeningKeikaFrame = 0;
    int32_t tutorialMerge = 0;
    int32_t tutorialMergeKeikaFrame = 0;
    int32_t tutorialKirifuki = 0;
    int32_t tutorialKaihou = 0, tutorialTani = 0, tutorialFever = 0, tutorialOrder = 0, tutorialGomi = 0;
    // The tutorials' input masks (which controls each enables is the tutorial's rule).
    bool tutorialMergeMouseEnabled = false, tutorialKirifukiMouseEnabled = false,
         tutorialKaihouMouseEnabled = false, tutorialTaniMouseEnabled = false,
         tutorialFeverMouseEnabled = false, tutorialOrderMouseEnabled = false,
         tutorialGomiMouseEnabled = false;

    // ================================================================ achievements
    game::IntList<49> jissekiFlg{};  // 0 open, 1 reached and unseen, 2 seen
    int32_t playTime = 0;
    int32_t gomiUseJisseki = 0;
    int32_t gomiCancelJisseki = 0;
    int32_t kinokoMergeJisseki = 0;
    int32_t orderTasseiJisseki = 0;
    int32_t suitekiKaisyuuJisseki = 0;
    int32_t kirifukiUseJisseki = 0;
    int32_t kinokoHasseiJisseki = 3;  // the merge tutorial places the first three itself
    int32_t feverNumJisseki = 0;
    int32_t kinokoCharaTapJisseki = 0;
    int32_t comboNumJisseki = 0;
    int32_t comboMaxJisseki = 0;
    int32_t houchiJisseki = 0;
    int32_t cellFullJisseki = 0;
    int32_t orderCharaFriendPointJisseki = 0;
    int32_t kinokoKaihouJisseki = 0;
    int32_t dougaJisseki = 0;

    // ================================================================ clocks, screen, store flags
    int32_t loadOK = 0;
    int32_t playKeikaFrame = 0;
    int32_t playFlgOnKeikaFrame = 0;
    int32_t bikkuriFrame = 2;
    // The play gate, worked out afresh in each frame (phase B of the loop) and read by the
    // rules that run later in the same frame.
    bool playFlg = false;
    bool isDispInterAdMCKako = false;
    double chudanTimeMoney = game::UNSET, chudanTimeOther = game::UNSET;
    double saUe = 0, saShita = 0;

    // ================================================================ rewarded-video flags
    int32_t getRewardHouchiBonus = 0;
    int32_t getRewardKirifuki = 0;
    int32_t getRewardFever = 0;
    int32_t getRewardOrder = 0;
    int32_t getRewardOrderHousyuu = 0;

    // ================================================================ movement paths
    // Start, end and mid control point, distance left and whole distance of each mover.
    game::Grid<rt::Point> startPoint_kinoko{}, endPoint_kinoko{}, chukeiPoint_kinoko{};
    game::Grid<double> dis_kinoko{}, disMax_kinoko{};
    game::Grid<rt::Point> startPoint_kinokoMergeTemp{}, endPoint_kinokoMergeTemp{},
        chukeiPoint_kinokoMergeTemp{};
    game::Grid<double> dis_kinokoMergeTemp{}, disMax_kinokoMergeTemp{};
    game::PointList<31> startPoint_bookJouka{}, endPoint_bookJouka{}, chukeiPoint_bookJouka{};
    game::RealList<31> dis_bookJouka{}, disMax_bookJouka{};
    game::PointList<6> startPoint_chara{}, endPoint_chara{}, chukeiPoint_chara{};
    game::RealList<6> dis_chara{}, disMax_chara{};
    game::PointList<7> startPoint_orderEne{}, endPoint_orderEne{}, chukeiPoint_orderEne{};
    game::RealList<7> dis_orderEne{}, disMax_orderEne{};
    rt::Point startPoint_orderChara{}, endPoint_orderChara{}, chukeiPoint_orderChara{};
    double dis_orderChara = 0, disMax_orderChara = 0;
    rt::Point startPoint_kinokoGomi{}, endPoint_kinokoGomi{}, chukeiPoint_kinokoGomi{};
    double dis_kinokoGomi = 0, disMax_kinokoGomi = 0;
    rt::Point startPoint_yubi{}, endPoint_yubi{}, chukeiPoint_yubi{};
    double dis_yubi = 0, disMax_yubi = 0;

    // ================================================================ test-build logs
    game::IntList<100> kinokoMaxRankLog{}, playTimeLog{}, houchiTimeLog{}, joukaRankLog{};
    int32_t playTimeLogOnly = 0, houchiTimeLogOnly = 0;

    // ================================================================ pure rules on the record
    // Sets every saved field to its new-game value.
    void newGame();
    // The sprayer's size at the current desk rank.
    int32_t kirifukiMaxForRank() const;
    // Big-number text of a money-like value: integer part, three decimals, unit letter.
    static std::array<std::string, 3> getMoneySpecStringText(double value);
    // A counter after one more, stopped at JISSEKI_PARAM_MAX.
    static int32_t jissekiAdd(int32_t counter, int32_t by = 1);
};
