#pragma once
// The game screen: the one scene in which the game is played, and the record of the whole
// game state (GameState) with the screen built on it. The scene controller makes one each
// time the player enters it (from the title, after the opening story, when the opening is
// replayed); the constructor builds the board and the heads-up display from the save (or a
// new game) and saves; play_loop advances the whole game once a frame in a fixed order of
// phases; input handlers, lifecycle hooks and reward callbacks only latch codes or change
// state between frames.
//
// Every rule is an operation of this class. Each operation lives in the source file of its
// rule; the sections below name the file. The fields keep the game's own names: they are
// the save keys and the words of every rule.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "rt/movie_clip.h"
#include "rt/text_field.h"
#include "shell/if_scene.h"
#include "shell/scene_loop.h"

class Main;
class Kinoko;
class Cell;
class CellMark;
class CellMark2;
class Chara;
class OrderChara;
class CharaFukidashi;
class BookJouka;
class BookJoukaEnsyutsu;
class KinokoMergeMC;
class ComboMC;
class ComboBonus;
class FeverEf;
class OrderEne;
class KinokoSyutsugenButton;
class KinokoSyutsugenRankMaxButton;
class FeverButton;
class FeverDougaButton;
class Gomi;
class GomiFukidashi;
class KinokoGomiOchiru;
class MainSceneHeader;
class MainSceneFooter;
class ZukanButton;
class GomiCancelButton;
class OrderCharaFukidashi;
namespace pieces {
class ChildLinker;
struct NamedChild;
}  // namespace pieces

class MainScene : public rt::MovieClip, public IFScene, public GameState {
public:
    static constexpr const char* CLASS_NAME = "MainScene";
    // The layout of the screen in the clip library.
    static constexpr const char* ART_NAME = "MainSceneArt";

    MainScene();
    ~MainScene() override;

    // ============================================================ lifecycle (lifecycle.cpp)
    void _start() override;
    void play_loop(rt::Event& event) override;
    void _remove() override;
    void _delete() override;
    void _taiki() override;
    void _fukki() override;
    void _chudan() override;
    void _active() override;

    // ============================================================ placed display children
    // The layout clip that holds every placed child below (the screen's art).
    std::shared_ptr<rt::MovieClip> mc;
    std::shared_ptr<MainSceneHeader> header;
    std::shared_ptr<MainSceneFooter> footer;
    std::shared_ptr<KinokoSyutsugenButton> kinokoSyutsugenButton;
    std::shared_ptr<KinokoSyutsugenRankMaxButton> kinokoSyutsugenRankMaxButton;
    std::shared_ptr<ZukanButton> zukanButton;
    std::shared_ptr<FeverButton> feverButton;
    std::shared_ptr<FeverDougaButton> feverDougaButton;
    std::shared_ptr<rt::MovieClip> kiriMC;
    std::shared_ptr<rt::MovieClip> koke;
    std::shared_ptr<Gomi> gomi;
    std::shared_ptr<GomiFukidashi> gomiFukidashi;
    std::shared_ptr<GomiCancelButton> gomiCancelButton;
    std::shared_ptr<Kinoko> kinokoGomi1, kinokoGomi2;
    std::shared_ptr<KinokoGomiOchiru> kinokoGomiOchiru;
    std::shared_ptr<OrderChara> orderChara;
    std::shared_ptr<OrderCharaFukidashi> orderCharaFukidashi;
    std::shared_ptr<rt::MovieClip> haikei;
    std::shared_ptr<rt::MovieClip> openingSkipButton;
    // The eleven layer markers, bottom first: a clip made at run time goes in just below
    // the marker of its layer (insertBelow).
    std::shared_ptr<rt::DisplayObject> layerCellDummy, layerMapDummy, layerKinokoTempDummy,
        layerKinokoMergeMCDummy, layerComboDummy, layerFeverDummy, layerKiriDummy, layerWindowKeyDummy,
        layerOrderBoxDummy, layerEnsyutsuDummy, layerPopDummy;

    // ============================================================ clips the screen makes
    game::Grid<std::shared_ptr<Kinoko>> kinoko{};           // the 25 board pieces
    game::Grid<std::shared_ptr<Kinoko>> kinokoMergeTemp{};  // the ghost pieces
    std::shared_ptr<Kinoko> kinokoTemp;                     // the held piece
    game::Grid<std::shared_ptr<Cell>> cell{};
    game::Grid<std::shared_ptr<CellMark>> cellMark{};
    game::Grid<std::shared_ptr<CellMark2>> cellMark2{};
    std::array<std::shared_ptr<Chara>, 6> chara{};
    std::array<std::shared_ptr<CharaFukidashi>, 6> charaFukidashi{};
    std::array<std::shared_ptr<rt::MovieClip>, 37> kokeVec{};
    std::array<std::shared_ptr<BookJouka>, 31> bookJouka{};
    std::array<std::shared_ptr<BookJoukaEnsyutsu>, 5> bookJoukaEnsyutsu{};
    std::array<std::shared_ptr<ComboMC>, 11> comboMC{};
    std::array<std::shared_ptr<ComboBonus>, 11> comboBonus{};
    std::array<std::shared_ptr<FeverEf>, 25> feverEf{};
    std::array<std::shared_ptr<OrderEne>, 7> orderEne{};
    std::array<std::shared_ptr<KinokoMergeMC>, 6> kinokoMergeMC{};

    // Effect clips (empty while none is made).
    std::shared_ptr<rt::MovieClip> newKinokoHikari, waterMC1, waterMC2, feverNokoriMC, feverNokoriFive, kiri,
        windowKey, yubi1, yubi2, moji, tutorialHaikei1, jissekiOshirase, openingChara, openingFukidashi,
        openingButton;

    // Popups and staging cards: not empty while the popup is open or still closing.
    std::shared_ptr<rt::MovieClip> newKinokoEnsyutsu, kinokoSyutsugenPop, bookRankUpEnsyutsu,
        kinokoKaihouKakuninPop, kinokoKaihouKanryouPop, zukanPop, zukanSyousaiPop, kirifukiKaifukuPop,
        kirifukiKaifukuDougaPop, tutorialPop, menuPop, sharePop, houchiBonusPop, dougaMissPop, reviewPop1,
        reviewPop2, reviewPop3, feverDougaPop, orderPop, orderHousyuuPop, orderHousyuuDougaPop,
        orderCancelPop, orderIrainushiPop, orderKaihouPop, jissekiPop, orderDougaPop, feverKaihouPop,
        orderFriendPop, helpPop, endingEnsyutsu, ticketGomiPop, feverResult;
    // Order views: the delivery basket and the detail panel while an order runs, and the
    // order start banner.
    std::shared_ptr<rt::MovieClip> orderBox, orderSyousaiWaku, orderStart;

    Main* main;

    // ============================================================ build helpers (main_scene.cpp)
    // Puts a clip made at run time just below a layer marker (above what went there before).
    void insertBelow(const std::shared_ptr<rt::DisplayObject>& clip,
                     const std::shared_ptr<rt::DisplayObject>& marker);
    // Stops, hides and frees a clip the screen made, and empties the field that held it.
    template <class T>
    void freeClip(std::shared_ptr<T>& field) {
        if (!field) return;
        freeDisplay(*field);
        field.reset();
    }
    void freeDisplay(rt::DisplayObject& clip);
    // A board piece shows its rank's picture, or hides when its cell is empty.
    void showPiece(Kinoko& piece);
    // The stage position of the cell at row i, column j.
    static rt::Point cellPosition(int32_t row, int32_t column);
    // The placed children the screen relies on, through one list (bind, declare, release).
    void linkChildren(pieces::ChildLinker& link);
    std::vector<pieces::NamedChild> namedChildren();

    // ============================================================ save (save.cpp)
    void dataSave();
    void dataLoad();

    // ============================================================ frame loop (loop.cpp)
    // Whether the economy may run now (the play gate, phase B).
    bool playFlgCheck() const;
    void loopPlayTime();      // A: the play clock
    void loopPlayTick();      // C: the half-second and second ticks, while playFlg
    void loopBikkuriFrame();  // BC: the shared blink phase
    void loopInterMusic();    // BD: music under an interstitial

    // ============================================================ input handlers (lifecycle.cpp)
    void onDown(rt::MouseEvent& e);
    void onMove(rt::MouseEvent& e);
    void onUp(rt::MouseEvent& e);
    void onOut(rt::MouseEvent& e);
    void onKirifukiButtonDown(rt::MouseEvent& e);
    void onKirifukiButtonUp(rt::MouseEvent& e);
    void onKirifukiButtonOut(rt::MouseEvent& e);
    void onMenuButton(rt::MouseEvent& e);
    void onJisyaButton(rt::MouseEvent& e);
    void onKinoko(rt::MouseEvent& e);
    void onChara(rt::MouseEvent& e);
    void onOrderButton(rt::MouseEvent& e);
    void onMokuhyouButton(rt::MouseEvent& e);
    void onKinokoSyutsugenButton(rt::MouseEvent& e);
    void onZukanButton(rt::MouseEvent& e);
    void onFeverButton(rt::MouseEvent& e);
    void onFeverDougaButton(rt::MouseEvent& e);
    void onHelpButton(rt::MouseEvent& e);
    void onKinokoSyutsugenRankMaxButton(rt::MouseEvent& e);
    void onOrderChara(rt::MouseEvent& e);
    void onGomiCancelButton(rt::MouseEvent& e);
    void onRankHyoujiButton(rt::MouseEvent& e);
    void onOpeningSkipButton(rt::MouseEvent& e);
    void onKirifukiFukidashi(rt::MouseEvent& e);
    void onGomiFukidashi(rt::MouseEvent& e);
    void onGomi(rt::MouseEvent& e);

    // ============================================================ reward callbacks (rewards.cpp)
    void setRewardHouchiBonus();
    void setRewardKirifuki();
    void setRewardFever();
    void setRewardOrder();
    void setRewardOrderHousyuu();
    // A paid video counts for its achievement.
    void countVideo();

    // ============================================================ money and output (money.cpp)
    // Big-number text (GameState::getMoneySpecStringText) is public to every popup.
    using GameState::getMoneySpecStringText;
    void setMoney();
    void setSpec();
    // The income step of the second tick.
    void kinokoIncome();
    // The output of a kind per second, from the kinds table.
    double kinokoSpec(int32_t rank);
    // The unlock price of a kind, from the kinds table.
    double kinokoPrice(int32_t rank);

    // ============================================================ shelf, badges, marks (shelf.cpp)
    std::shared_ptr<rt::MovieClip> setCharaMC(int32_t charaRank);
    std::shared_ptr<rt::MovieClip> setOrderCharaMC(int32_t orderCharaNo);
    void setCharaXY();
    void changeSyutsugenKinoko(int32_t pageNoTemp);
    void setKinokoSyutsugenButton();
    void setRankHyouji(Kinoko& piece);
    void setBookRankMC();
    void setComboBonus(int32_t kinokoPlaceX, int32_t kinokoPlaceY);
    void setFeverEf();
    void bikkuriVisible(rt::MovieClip* bikkuriMC, bool flg);
    void loopCharaWalk();  // S: shelf characters walk to their places
    void loopCharaJump();  // T: shelf character hop
    // Button code 10: a tap on shelf character onButtonNo.
    void charaTap();
    // Shelf character `slot` greets with a line drawn at random.
    void charaGreet(int32_t slot);
    // The body of shelf character `slot` (the part its small hop moves), or none.
    std::shared_ptr<rt::DisplayObject> charaBody(int32_t slot) const;
    int32_t visibleCharaCount() const;

    // ============================================================ achievements (jisseki.cpp)
    void jissekiUpdate(int32_t jissekiNo, int32_t value);
    // The goal notice at its place, or raised above the sprayer's bubble while that is up,
    // so the bubble leaves the goal's name readable. `fresh`: a new notice (lowered again
    // when there is no bubble); otherwise it only rises.
    void placeJissekiOshirase(bool fresh);
    static constexpr double JISSEKI_OSHIRASE_X = 112, JISSEKI_OSHIRASE_Y = 821, JISSEKI_OSHIRASE_RISE = 80;

    // ============================================================ sprayer display (main_scene.cpp)
    // The sprayer gauge and its two numbers in the footer.
    void kirifukiGaugeUpdate();

    // ============================================================ board play (board helper)
    // merge.cpp
    void kinokoMerge(int32_t kinokoPlaceX, int32_t kinokoPlaceY, int32_t kinokoMergeGroupNo);
    void kinokoMergeFlgChange(bool flg, int32_t kinokoMergeGroupNo);
    void kinokoSearchFlgClear();
    void loopMerge();       // J: merge groups
    void loopComboClips();  // O: finished combo clips are freed
    // extra_pieces.cpp
    void kinokoBonus(int32_t kinokoPlaceX, int32_t kinokoPlaceY, int32_t kinokoSearchNum, bool firstFlg,
                     int32_t kinokoMergeGroupNo);
    int32_t kinokoRensaHoukouHandan(int32_t kinokoPlaceX, int32_t kinokoPlaceY, int32_t currentKinokoRank);
    void kinokoBonusSamePlace(int32_t kinokoPlaceX_temp, int32_t kinokoPlaceY_temp,
                              int32_t kinokoMergeGroupNo);
    // movers.cpp
    void setPos_kinoko(double endPointX, double endPointY, int32_t _indexX, int32_t _indexY);
    void gotoTargetPos_kinoko(int32_t _indexX, int32_t _indexY);
    void setPos_kinokoMergeTemp(double endPointX, double endPointY, int32_t _indexX, int32_t _indexY);
    void gotoTargetPos_kinokoMergeTemp(int32_t _indexX, int32_t _indexY);
    void setPos_bookJouka(double endPointX, double endPointY, int32_t _index);
    void gotoTargetPos_bookJouka(int32_t _index);
    void setPos_chara(double endPointX, double endPointY, int32_t _index);
    void gotoTargetPos_chara(int32_t _index);
    void setPos_orderChara(double endPointX, double endPointY);
    void gotoTargetPos_orderChara();
    void setPos_kinokoGomi(double endPointX, double endPointY);
    void gotoTargetPos_kinokoGomi();
    void setPos_yubi(double endPointX, double endPointY);
    void gotoTargetPos_yubi();
    void setPos_orderEne(double endPointX, double endPointY, int32_t _index);
    void gotoTargetPos_orderEne(int32_t _index);
    // drag.cpp
    bool collision(const rt::DisplayObject& obj1, const rt::DisplayObject& obj2);
    void kinokoMergeGuide(int32_t kinokoPlaceX, int32_t kinokoPlaceY);
    void kinokoChange(Kinoko& currentKinoko, Kinoko& targetKinoko, int32_t flg);
    void kinokoCatch();           // button code 3: pick up piece onButtonNo
    void loopButtonDown();        // D: press and move latch
    void loopButtonUp();          // G: release latch
    void loopCellMarkBlink();     // I
    void loopKinokoChange();      // K: swapped pieces fly back
    void loopMergeGuideWobble();  // L
    // spawn.cpp
    int32_t getMapAki();
    void kinokoSyutsugen();
    int32_t kinokoSyutsugenPer(int32_t roll);
    // kirifuki.cpp
    void kirifukiStart();
    void kirifukiKaifukuTimeUpdate();
    void kirifukiKaifukuKanryou();
    void kirifukiFukidashiUpdate();
    void kirifukiKaifukuStep();     // the refill step of the second tick
    void loopKirifukiButtonDown();  // E
    void loopKirifukiButtonUp();    // H
    // rank_up.cpp
    void loopBookJouka();   // M: experience particles
    void loopBookRankUp();  // N: desk rank-up staging
    void loopNewKinoko();   // P: new-kind staging
    void loopRankHyouji();  // Q: rank labels fade
    // hud_buttons.cpp
    void loopButtonFlg();  // F: button codes 1 to 25

    // ------------------------------------------------------------ board helpers
    // What the board's rules share: where cells are, who is held, the merge steps, the
    // yield's targets, the drag's looks, the sprayer button and the desk meter.
    bool kinokoIsCell(int32_t x, int32_t y) const;
    bool kinokoIsHeld(int32_t x, int32_t y) const;
    int32_t kinokoRankAt(int32_t x, int32_t y) const;
    bool kinokoMergeStepStart(int32_t g, int32_t firstNum);  // true when the step is accepted
    void kinokoMergeAttempt(int32_t x, int32_t y, int32_t firstNum);
    int32_t kinokoMergeFreeSlot() const;  // 0 when all five are taken
    bool kinokoMergeGroupBusy(int32_t g, bool forResolution) const;
    void kinokoMergeResolve(int32_t g);
    void kinokoMergeChain(int32_t g);
    void kinokoMergeLanding(int32_t g);
    void comboPopUp(double x, double y);
    bool kinokoBonusTargetOK(int32_t x, int32_t y, int32_t g) const;
    bool kinokoBonusStackOK(int32_t x, int32_t y, int32_t rank, int32_t g) const;
    int32_t kinokoBonusAki(int32_t g) const;
    void kinokoBonusPlace(int32_t x, int32_t y, int32_t g, bool newPiece, bool stack);
    bool kinokoProtected(int32_t rank) const;
    // The snail stands on `label`; the piece in its shell sits at rest, or leans into the
    // bite while the snail eats (6 units left, -10 degrees).
    void gomiLook(const char* label, bool eating = false);
    // The piece in the shell at rest or leaning into the bite.
    void gomiShellPose(bool eating);
    // Where the shell's piece rests: the x the layout gives it, kept at the build.
    double gomiShellX = 0;
    bool gomiFukidashiTicketReady() const;
    void kinokoTempPlace();
    int32_t kinokoHoverCell();  // the flat index of the hovered cell, 0 for none
    void kinokoMergeGuideClear();
    void kinokoMergeGuideCount(int32_t hx, int32_t hy);
    bool kinokoIdleEqualNeighbour(int32_t tx, int32_t ty) const;
    void kinokoHintShow(Kinoko& piece);
    void kinokoHintClear(Kinoko& piece);
    void kinokoCellFull();
    void kirifukiButtonLook(int32_t frame);
    int32_t kirifukiButtonFrame() const;
    void kirifukiRefilled();
    int32_t mapTableInt(int32_t row, int32_t column) const;
    void bookMeterUpdate();
    bool loadingCurtainOpen() const;
    bool interOverlayShown() const;
    void bookJoukaLaunch(double x, double y);
    void bookExpGain();
    void bookRankUpStart();
    const rt::DisplayObject* buttonControl(int32_t code) const;
    void rankHyoujiSwitch();
    void boardTouchPad();
    std::shared_ptr<rt::DisplayObject> touchPad;  // the screen's touch surface under its art
    // Which group's fill has counted a stacked piece (taken only if the step holds).
    game::IntGrid kinokoMergeGhostMark{};
    // Pieces that came onto the board and left it, for checks of long play: `left` went whole
    // (to the snail or the basket, or cleared for the merge tutorial), `returned` came back
    // from the snail.
    struct BoardLedger {
        int64_t spawned = 0, yielded = 0, absorbed = 0, ghostsCleared = 0, left = 0, returned = 0;
    } boardLedger;

    // ============================================================ popups, fever, idle (popups helper)
    // popup_handling.cpp
    void kinokoSyutsugenPopRow();
    void kinokoKaihouKakuninPopRow();
    void kinokoKaihouKanryouPopRow();
    void kirifukiKaifukuPopRow();
    void kirifukiKaifukuDougaPopRow();
    void feverDougaPopRow();
    void feverKaihouPopRow();
    void dougaMissPopRow();
    void ticketGomiPopRow();
    // The open sprayer refill popup runs its water-jar sequence (its waterEvent is not 0).
    bool kirifukiKaifukuPopWaterRunning();
    // Opens the no-video notice above the video popup that asked for it.
    void openDougaMissPop();
    // The staging interstitial after a card's OK (the fever result's form skips the fever test).
    void stagingInter(bool feverResultForm);
    // The idle-bonus popup's opening at the end of houchiBonus.
    void houchiBonusPopOpen();
    // fever.cpp
    void loopFever();        // R: fever state machine
    void feverTimerStep();   // the fever timer of the second tick
    void loopFeverNokori();  // BB: the order panel makes room for the time-left display
    void feverVideoStart();  // the reward of the fever video: the fever starts at once
    void feverButtonAction();  // button code 15: a ready fever button starts the fever
    // The start shared by the button and the video.
    void feverStart();
    // The fever's length at the current desk rank.
    int32_t feverLength() const;
    // The fever button's two looks: ready, and counting its cool-down down.
    void feverReadyLook();
    void feverCoolDownLook();
    bool feverCoolDownShown() const;
    // The look the fever's state asks for, where nothing has set one yet (the screen's build,
    // the unlock): the cool-down while it counts, ready otherwise; a running fever keeps
    // the button as it stands.
    void feverButtonLook();
    // The fever video button leaves, and an open fever video popup not yet closing closes.
    void feverDougaLeave(bool disablePanel);
    // Frees the fever's own clips (sparkles, window key, mist, time left).
    void feverClipsClear();
    // A fever taken up again after time away, already counting down.
    void feverResumeRunning();
    // The mist comes over the board; the time-left display comes in with the time left.
    void feverKiriIn();
    void feverNokoriIn();
    // staging_answers.cpp
    void newKinokoEnsyutsuRow();
    void bookRankUpEnsyutsuRow();
    void feverResultRow();
    void endingEnsyutsuRow();
    // idle.cpp
    void houchiBonus();
    void houchiOther();
    void houchiBonusPopRow();
    void houchiBonusTrigger();
    void zukanPopRow();
    void zukanSyousaiPopRow();
    void jissekiPopRow();

    // ============================================================ orders, customers (orders helper)
    // orders.cpp
    void setOrder();
    // At the build, while an order runs: the detail panel and the basket are made under
    // layerOrderBoxDummy, started and placed.
    void orderViewsStart();
    // The wait for the next customer goes down by `seconds` (the second tick, time away);
    // at 0 the next customer is drawn.
    void orderIntervalAdvance(int32_t seconds);
    // The order part of the time away (houchiOther): the wait goes down by the seconds away.
    void orderHouchi(int32_t seconds);
    void orderDraw();                      // a customer comes with a new order
    void orderAccept();                    // the order popup's accept
    void orderCancel();                    // the cancel popup's yes
    void orderEnd();                       // the running order is over (completed or cancelled)
    void orderKanryou();                   // the last piece is in: the reward
    void orderDougaMiss();                 // no video ready: the notice
    void orderCharaSpeak(int32_t column);  // the visitor's bubble says a line of its customer
    // The reward of the offered order from specHiScore and the wanted counts.
    void orderHousyuuUpdate();
    void orderIntervalStep();  // the order countdown of the second tick
    void orderCharaVisit();    // the visitor draw of the play clock
    void orderButtonAction();  // button code 11
    void orderCharaAction();   // button code 19
    void loopOrderChara();     // U: the visiting customer
    void loopOrderEne();       // V: order coins
    void orderPopRow();
    void orderCancelPopRow();
    void orderIrainushiPopRow();
    void orderBoxRow();
    void orderDougaPopRow();
    void orderHousyuuPopRow();
    void orderHousyuuDougaPopRow();
    void orderFriendPopRow();
    void orderStartRow();
    // order_delivery.cpp: the basket's part of the drag. The drag calls orderBoxCatch once the
    // piece is lifted into kinokoTemp; orderBoxHover at each drag step that is no move onto
    // a cell; at a release that moved nothing, gomiEat first and then orderBoxDelivery (true
    // when a line took the piece); and orderBoxReleaseEnd after every release.
    void orderBoxCatch();
    void orderBoxHover();
    bool orderBoxDelivery();
    void orderBoxReleaseEnd();
    // The held piece's box overlaps `box` (the snail's or the basket's drop box).
    bool kinokoHeldOverBox(const rt::DisplayObject& box);
    // The held piece's own cell is off the board or taken by a merge since the pick-up.
    bool kinokoOriginBusy() const;
    // A board piece leaves the board (eaten, delivered): stopped, rank 0, hidden.
    void kinokoLeaveBoard(Kinoko& piece);
    // snail.cpp
    // A release that moved nothing, over the snail: true when the snail ate the held piece;
    // otherwise the piece shows on its cell again.
    bool gomiEat();
    void gomiDrop();
    bool gomiCancelFindCell();
    void gomiCancelFly();
    void gomiFukidashiUpdate(bool fukidashiVisible);
    void gomiCancelButtonAction();  // button code 20
    void gomiFukidashiAction();     // button code 24
    void gomiAction();              // button code 25
    void loopGomi();                // W
    void loopGomiCancel();          // X
    void loopGomiFukidashi();       // Y

    // ============================================================ opening, tutorials, dispatch (story
    // helper) story.cpp
    void openingSkipAction();  // button code 22
    void loopOpeningTaps();    // AZ
    // The opening's state machine, one step a frame (from loopTutorial).
    void loopOpening();
    // tutorials.cpp
    void loopTutorial();  // Z
    void tutorialPopRow();
    void orderKaihouPopRow();
    void tutorialMergeStep();
    void tutorialKirifukiStep();
    // The five later tutorials in their order, behind their shared start condition.
    void tutorialLaterSteps();
    bool tutorialStartFlgCheck();
    // A tutorial page over the board: page 1..8, placed at (0, y), with or without its OK.
    void tutorialPopOpen(int32_t page, double y, bool ok);
    // The tutorials' input masks: false locks the tutorial's controls (and all below them),
    // true lets them take touches again; the flag is kept in the mask's field.
    void setTutorialMergeMouseEnabled(bool flg);
    void setTutorialKirifukiMouseEnabled(bool flg);
    void setTutorialKaihouMouseEnabled(bool flg);
    void setTutorialTaniMouseEnabled(bool flg);
    void setTutorialGomiMouseEnabled(bool flg);
    // popup_dispatch.cpp
    // The share popup with its button sound, from the menu, the unlock completion, the
    // book's detail and the achievements board under the popup marker; from the new-kind
    // and ending cards under the staging marker, so that it stands above the card. Nothing
    // while one is open.
    void sharePopOpen(bool overStaging = false);
    void menuPopRow();
    void sharePopRow();
    void reviewPop1Row();
    void reviewPop2Row();
    void reviewPop3Row();
    void helpPopRow();

private:
    void build();
    void buildShelf();
    void buildHud();
    // A cell of the map table as an integer.
    int32_t mapTableInt(int32_t row, int32_t column);
    // Puts a clip made at run time below a marker, at the position of a cell.
    void placeAt(const std::shared_ptr<rt::DisplayObject>& clip, int32_t row, int32_t column,
                 const std::shared_ptr<rt::DisplayObject>& marker);
    // The rank shelf slot 1..5 shows at the current spawn level.
    int32_t shelfRank(int32_t slot) const;
    // Everything _delete frees after the root is let go.
    void teardown();
    void buildBoard();
    void hookInput();
    // Stamps an idle clock (ms since 1970) when the run allows it or none is stored yet.
    void stampIdleClock(const char* key, int32_t allowed, double& field);

    SceneLoop loop_{*this};
};
