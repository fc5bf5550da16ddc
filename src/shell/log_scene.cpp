/*
 * Shows the saved values as a scrolling list of numbered rows, one value to a row in the order of
 * keys(). init reads the values as text, makes the rows, fills them and then stacks them again,
 * because a long value makes its row taller. After that play_loop moves the scroll and acts on the
 * close button, whose handler only raises onButtonFlg. contentList counts from 1 and holds a null
 * at index 0, so row n is contentList[n].
 */
#include "shell/log_scene.h"

#include <cmath>

#include "ads/ad_manager.h"
#include "game/main_scene.h"
#include "pieces/library_clip.h"
#include "rt/library.h"
#include "rt/number.h"
#include "rt/runtime.h"
#include "rt/sprite.h"
#include "rt/text_field.h"
#include "shell/main.h"
#include "shell/my_click_manager.h"
#include "shell/my_scroll.h"
#include "shell/scene_controller.h"
#include "sound/sound_master.h"
#include "store/my_sql_lite.h"

namespace {
rt::Library* library() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    return runtime ? runtime->services().library.get() : nullptr;
}
}  // namespace

// ---- a row

LogScrollContent::LogScrollContent() : main(Main::getInstance()) {
    addFrameScript(1, [this] {
        stop();
        // Fields found earlier are kept when frame 1 runs again. A row without art finds neither
        // and both stay null, so users of the fields check them first.
        if (!rankText) rankText = getChildByNameAs<rt::TextField>("rankText");
        if (!rankMaxText) rankMaxText = getChildByNameAs<rt::TextField>("rankMaxText");
    });
}

void LogScrollContent::_delete() {
    pieces::releaseRoot(*this, main);
    // The fields are shared pointers; without the resets the row would keep them alive after its
    // children are removed.
    rankText.reset();
    rankMaxText.reset();
    removeChildren();
}

void LogScrollContent::showValue(const std::string& text) {
    if (!rankMaxText) return;
    // Taken before the field wraps and sizes itself, as the height to compare with. If it is 30
    // before and 71.4 after, extra is 41.4 rounded up to 42.
    const double artHeight = rankMaxText->height();
    rankMaxText->setWordWrap(true);
    rankMaxText->setMultiline(true);
    rankMaxText->setAutoSize(rt::TextFieldAutoSize::Left);
    // A line may end after any comma of a list (a zero-width space there), never inside a
    // number: "17" split over two lines would read as 1 and 7.
    std::string shown;
    for (char c : text) {
        shown += c;
        if (c == ',') shown += "\u200B";
    }
    rankMaxText->setText(shown);
    // Whole units, so that the rows below stand on whole positions without a gap.
    const double extra = std::ceil(rankMaxText->height() - artHeight);
    // Written as a negation so that a height that is not a number returns here too, as does text
    // that fits the art.
    if (!(extra > 0)) return;
    // The panel and the row's size box are redrawn from the art, taller by the extra lines.
    rt::Library* lib = library();
    const rt::clip::Symbol* symbol = lib ? lib->symbol("LogScrollContent") : nullptr;
    if (!symbol) return;
    for (const auto& layer : symbol->layers) {
        // Only these two layers grow; the other children of the row keep their size.
        if (layer.name != "back" && layer.name != "size") continue;
        auto* shape = dynamic_cast<rt::Shape*>(getChildByName(layer.name).get());
        if (!shape || layer.shapes.empty()) continue;
        // Drawing adds to what is there, so the old shape has to go before the taller one is
        // drawn.
        shape->graphics().clear();
        for (std::size_t i = 0; i < layer.shapes.size(); ++i) {
            // A copy, because the symbol belongs to the library and serves the other rows too; a
            // height changed in place would add up from row to row.
            rt::clip::Primitive p = layer.shapes[i];
            // The first primitive is the panel (or the box); the rank badge stays as drawn.
            if (i == 0) p.height += extra;
            rt::drawPrimitive(shape->graphics(), p);
        }
    }
}

void registerLogSceneClasses(rt::Library& lib) {
    // addLine asks the library for its rows under this same symbol name.
    lib.registerClass<LogScrollContent>("LogScrollContent");
}

// ---- the key table

const std::vector<LogScene::Key>& LogScene::keys() {
    using K = Kind;
    // The order here is the order on screen: the first entry fills row 1. The kind has to fit the
    // stored value, since valueText reads a number or a list according to it. The table is built
    // once, on first use.
    static const std::vector<Key> table = {
        {"kinokoRank", K::IntList},
        {"kinokoTime", K::IntList},
        {"money", K::Real},
        {"specHiScore", K::Real},
        {"bookRank", K::Int},
        {"exp", K::Int},
        {"kirifukiRank", K::Int},
        {"kirifuki", K::Int},
        {"kirifukiKaifukuTime", K::Int},
        {"kinokoMaxRank", K::Int},
        {"pageNo", K::Int},
        {"pageNoMax", K::Int},
        {"feverTime", K::Int},
        {"feverInterval", K::Int},
        {"kinokoUsed", K::IntList},
        {"tutorialEvent", K::Int},
        {"orderFlg", K::Int},
        {"orderCharaNo", K::Int},
        {"orderKinoko1Rank", K::Int},
        {"orderKinoko2Rank", K::Int},
        {"orderKinoko3Rank", K::Int},
        {"orderKinoko1Num", K::Int},
        {"orderKinoko2Num", K::Int},
        {"orderKinoko3Num", K::Int},
        {"orderKinoko1Max", K::Int},
        {"orderKinoko2Max", K::Int},
        {"orderKinoko3Max", K::Int},
        {"orderHousyuu", K::Real},
        {"orderHousyuuTemp", K::Real},
        {"orderInterval", K::Int},
        {"orderCharaFriendPoint", K::IntList},
        {"orderButtonBikkuriVisibleKanryouFlg", K::Int},
        {"orderMessageNo", K::Int},
        {"zukanBikkuriVisibleFlg", K::Int},
        {"rankHyoujiFlg", K::Int},
        {"jissekiFlg", K::IntList},
        {"playTime", K::Int},
        {"gomiUseJisseki", K::Int},
        {"gomiCancelJisseki", K::Int},
        {"kinokoMergeJisseki", K::Int},
        {"orderTasseiJisseki", K::Int},
        {"suitekiKaisyuuJisseki", K::Int},
        {"kirifukiUseJisseki", K::Int},
        {"kinokoHasseiJisseki", K::Int},
        {"feverNumJisseki", K::Int},
        {"kinokoCharaTapJisseki", K::Int},
        {"comboNumJisseki", K::Int},
        {"comboMaxJisseki", K::Int},
        {"houchiJisseki", K::Int},
        {"cellFullJisseki", K::Int},
        {"orderCharaFriendPointJisseki", K::Int},
        {"kinokoKaihouJisseki", K::Int},
        {"dougaJisseki", K::Int},
        {"kinokoMaxRankLog", K::IntList},
        {"playTimeLog", K::IntList},
        {"houchiTimeLog", K::IntList},
        {"joukaRankLog", K::IntList},
        {"chudanTimeMoney", K::Real},
        {"chudanTimeOther", K::Real},
    };
    return table;
}

std::string LogScene::valueText(const Value& value, Kind kind) {
    switch (kind) {
        case Kind::Int:
            return std::to_string(value.toInt32());
        case Kind::Real:
            return rt::numberToString(value.number());
        case Kind::IntList: {
            // A list the save does not hold (the test-only logs of a game begun in a
            // release build) shows a dash.
            auto list = value.intVector();
            if (!list) return "-";
            // A list of 3, 0 and 12 gives "3,0,12". An empty list gives an empty text, which sets
            // it apart from the dash of a missing one.
            std::string text;
            for (std::size_t i = 0; i < list->size(); ++i) {
                if (i > 0) text += ",";
                text += std::to_string((*list)[i]);
            }
            return text;
        }
    }
    // Reached only with a kind outside the three cases above.
    return "";
}

// ---- the scene

LogScene::LogScene() : main(Main::getInstance()) {
    setMouseEnabled(false);
    loop_.add();
    if (main->adManager && main->adManager->interAdMC) {
        main->adManager->interAdMC->setHouchiOn(false);
        main->adManager->interAdMC->setHouchiDispSec(60);
        main->adManager->interAdMC->setChudanFukkiOn(false);
    }
    if (rt::Library* lib = library()) mc = lib->create("LogSceneMC");
    // Without art the clip is empty, so container() finds nothing and init() ends before it makes
    // any row.
    if (!mc) mc = std::make_shared<rt::MovieClip>();
    addChild(mc);
    // The button is optional: without it the scene is built all the same, just with no listener.
    if (auto closeButton = mc->getChildByName("closeButton")) {
        main->myClickManager->addEventListener(*closeButton, [this](rt::MouseEvent& e) { onCloseButton(e); });
        main->myClickManager->setDownMeido(*closeButton, 0);
    }
    init();
}

LogScene::~LogScene() = default;

std::shared_ptr<rt::MovieClip> LogScene::container() const {
    return mc ? mc->getChildByNameAs<rt::MovieClip>("container") : nullptr;
}

void LogScene::init() {
    contentList.clear();
    // Fills index 0, so that the loops over the rows can start at 1 and use the number shown on
    // the row.
    contentList.push_back(nullptr);
    auto box = container();
    if (!box) return;
    // The resting position, noted before scrolling can move the container; initScroll puts the
    // container back there.
    container_def_Y = static_cast<int32_t>(box->y());
    lastPositionY = 0;
    initScroll();

    std::vector<std::string> texts;
    // The texts are taken once here, so the list does not follow later changes to the save.
    for (const Key& key : keys()) texts.push_back(valueText(main->so->data.get(key.name), key.kind));

    // The number of rows comes from KINOKO_MAX and not from the table. Rows beyond the last key
    // show only their number, and the second condition of the next loop stops at the last row if
    // there are more keys.
    for (int n = 1; n <= MainScene::KINOKO_MAX; ++n) {
        addLine();
        if (auto& row = contentList.back(); row && row->rankText) row->rankText->setText(std::to_string(n));
    }
    for (std::size_t n = 1; n <= texts.size() && n < contentList.size(); ++n) {
        if (contentList[n]) contentList[n]->showValue(texts[n - 1]);
    }
    // Rows that grew push the ones below them down; the list still has no gaps.
    lastPositionY = 0;
    // Three rows with heights 50, 92 and 50 end up at 0, 50 and 142. The running position is cut
    // to a whole number after each row.
    for (std::size_t n = 1; n < contentList.size(); ++n) {
        if (!contentList[n]) continue;
        contentList[n]->setY(lastPositionY);
        lastPositionY = static_cast<int32_t>(lastPositionY + contentList[n]->height());
    }
    // addLine measured the list before the values were filled in, so the scroll has to measure
    // again now that rows may be taller.
    if (myScroll) myScroll->checkMySize();
}

void LogScene::initScroll() {
    auto box = container();
    // An earlier scroller is taken down before the container is moved back and handed to a new
    // one.
    if (myScroll) myScroll->_remove();
    box->setY(container_def_Y);
    if (auto mask = mc->getChildByName("logScrollMask")) box->setMask(mask);
    myScroll = std::make_unique<MyScroll>(box);
    myScroll->_start();
    box->setVisible(true);
    box->removeChildren();
}

void LogScene::addLine() {
    auto box = container();
    rt::Library* lib = library();
    auto row = lib ? lib->createAs<LogScrollContent>("LogScrollContent") : nullptr;
    if (!row) {
        row = std::make_shared<LogScrollContent>();
        // A row made outside the library has to run its first frame by hand, as that is where it
        // stops and looks for its fields.
        row->runInitialFrame();
    }
    box->addChild(row);
    row->setY(lastPositionY);
    // The next row starts where this one ends. These positions are provisional, since init()
    // stacks the rows again once they are filled.
    lastPositionY = static_cast<int32_t>(lastPositionY + row->height());
    if (myScroll) myScroll->checkMySize();
    contentList.push_back(row);
}

void LogScene::onCloseButton(rt::MouseEvent&) {
    // Only noted here; the switch is made by play_loop, outside the handling of the tap.
    onButtonFlg = 1;
}

void LogScene::play_loop(rt::Event&) {
    if (myScroll) myScroll->play_loop();
    if (onButtonFlg == 1) {
        if (main->soundMaster) main->soundMaster->playSE("se_button");
        main->sceneController->toScene(sceneClass<MainScene>());
    }
    // Cleared on each pass, so that one tap asks for one switch.
    onButtonFlg = 0;
}

void LogScene::dataSave() {
    // Of the save, this writes only the marker and none of the listed values.
    main->so->data.set("loadOK", Value(int32_t{1}));
    main->so->flush();
}

// Nothing is left to do: the constructor has already built the list and added the frame loop.
void LogScene::_start() {}

void LogScene::_remove() {
    loop_.stopForSwitch(*main);
}

void LogScene::_delete() {
    pieces::releaseRoot(*this, main);
    if (mc) mc->removeChildren();
    mc.reset();
    // The scroller was given the container, so it is taken down as well and can't hold on to it
    // once mc is gone.
    if (myScroll) myScroll->_remove();
    myScroll.reset();
    // The rows let go of their fields and children before the list drops its pointers to them.
    for (std::size_t n = 1; n < contentList.size(); ++n)
        if (contentList[n]) contentList[n]->_delete();
    contentList.clear();
    removeChildren();
}

void LogScene::_taiki() {
    loop_.park(*main);
}

void LogScene::_fukki() {
    loop_.add();
}

// With the loop removed, neither scrolling nor a tap on the close button is acted on until _active
// restarts it.
void LogScene::_chudan() {
    loop_.remove();
}

void LogScene::_active() {
    loop_.restart();
}
