/*
 * Stages three cards over the owner's scene: a kind with its rank and output, the coming desk rank
 * with its gain, and a group of seven characters. fill() writes the contents and hides or disables
 * what is to come later; step() then watches frame numbers to reveal texts, change music and let
 * OK take touches. The first two cards share one rectangle advert slot: sinsaCheck() picks the
 * layout with the advert or a shifted one without it, and rectanOn_ remembers that the slot must
 * be stopped when the card is torn down.
 */
#include "popups/staging_cards.h"

#include <string>

#include "ads/ad.h"
#include "ads/ad_manager.h"
#include "game/main_scene.h"
#include "pieces/chara.h"
#include "pieces/kinoko.h"
#include "popups/panel_parts.h"
#include "shell/main.h"

namespace popups {

// Without a root or an advert manager the answer is false, so a card then takes its layout without
// the advert.
bool sinsaCheck() {
    Main* root = Main::getInstance();
    return root && root->adManager && root->adManager->sinsaCheck();
}

}  // namespace popups

namespace {

void moveY(const std::shared_ptr<rt::DisplayObject>& obj, double dy) {
    // The shift is relative to where the part stands now, so each call adds to the last; fill()
    // applies it once per start.
    if (obj) obj->setY(obj->y() + dy);
}

std::shared_ptr<Ad> rectangleSlot() {
    Main* root = Main::getInstance();
    return root ? root->ad_rectan_540 : nullptr;
}

// The rectangle advert over a card's holder: the holder shows, the slot reloads when its
// reload is due and, once an advert page has passed the check in this run, is laid over the
// holder's placeholder `ad` (540 by 450). True when the slot was started.
bool startRectangle(const std::shared_ptr<rt::DisplayObject>& holder) {
    popups::show(holder, true);
    auto slot = rectangleSlot();
    if (!slot) return false;
    // The reload is run before the check, so the slot keeps to its schedule even while the check
    // still fails and nothing is laid over the card.
    slot->_reload_sec_over();
    if (!popups::sinsaCheck()) return false;
    const auto* box = holder && holder->asContainer() ? holder->asContainer()->getChildByName("ad").get() : nullptr;
    if (!box) return false;
    slot->_start(box);
    // The slot's own flag is the answer, not the mere fact that _start() was called.
    return slot->StartFlg == 1;
}

void stopRectangle(const std::shared_ptr<rt::DisplayObject>& holder) {
    if (auto slot = rectangleSlot()) slot->_stop();
    popups::show(holder, false);
}

const char* mainMusic(MainScene* scene) {
    return scene && scene->feverEvent > 0 ? "bgm_main3" : "bgm_main1";
}

}  // namespace

// ------------------------------------------------------------------ the new kind

NewKinokoEnsyutsu::NewKinokoEnsyutsu() : Popup(PopupFrames{3, 17, 18, 25, true, true}, "matome") {
    // The card's own timeline rests here while the summary plays its frames; from then on step()
    // takes its cues from the summary's frame, not the card's.
    addFrameScript(17, [this] {
        stop();
        // The summary plays from here, with its logo, mushroom and glow.
        if (auto m = summary()) {
            m->gotoAndPlay(2);
            for (const auto& part : {m->rogo, m->kinoko, m->hikari})
                if (part) part->gotoAndPlay(2);
        }
    });
}

std::shared_ptr<NewKinokoMatome> NewKinokoEnsyutsu::summary() const {
    // Null when the panel is missing or is not of this class, so callers test it before use.
    return std::dynamic_pointer_cast<NewKinokoMatome>(pop);
}

void NewKinokoEnsyutsu::wireButtons() {
    auto m = summary();
    if (!m) return;
    if (m->shareButton) latch(*m->shareButton, SHARE);
    if (m->okButton) latch(*m->okButton, OK);
}

void NewKinokoEnsyutsu::_start(rt::DisplayObject& owner, int32_t rank) {
    // The rank must be stored before the base start, which calls fill(), and fill() picks the
    // picture by it.
    kinokoRank = rank;
    Popup::_start(owner);
}

void NewKinokoEnsyutsu::fill() {
    auto m = summary();
    if (!m) return;
    if (m->kinokoPiece) {
        m->kinokoPiece->changeBig();
        // The rank serves directly as the picture's frame number: rank 12 shows frame 12.
        if (auto picture = m->kinokoPiece->picture()) picture->gotoFrame(kinokoRank);
    }
    // These stay hidden until showRankAndOutput() reveals them at the summary's MOJI_AT frame. Its
    // BigNumber decides which of the output fields come back.
    for (const auto& part : std::initializer_list<std::shared_ptr<rt::DisplayObject>>{
             m->rank1, m->rank2, m->rank3, m->nameText, m->ene, m->spec1Text, m->spec2Text, m->spec3Text,
             m->spec4Text, m->specPointText})
        popups::show(part, false);
    if (!popups::sinsaCheck()) {
        // The card without the advert: its parts move down into the space, OK moves up.
        rectanStop();
        moveY(m->rogo, 150);
        // The hidden rank and output fields move along as well. Only their y changes here;
        // showRankAndOutput() later sets x, so the two do not disturb each other.
        for (const auto& part : std::initializer_list<std::shared_ptr<rt::DisplayObject>>{
                 m->book, m->kinoko, m->hikari, m->syea, m->kinokoWaku, m->rank1, m->rank2, m->rank3,
                 m->nameText, m->ene, m->spec1Text, m->spec2Text, m->spec3Text, m->spec4Text,
                 m->specPointText})
            moveY(part, 200);
        moveY(m->ok, -200);
        popups::show(m->waku, false);
    }
    // Touches stay off while the summary builds up. step() gives them back to the share part and
    // OK at OK_FRAME, but not to the mushroom.
    popups::enable(m->syea, false);
    popups::enable(m->ok, false);
    popups::enable(m->kinoko, false);
}

void NewKinokoEnsyutsu::showRankAndOutput() {
    auto m = summary();
    if (!m) return;
    popups::playSE("se_newKinokoMoji");
    std::shared_ptr<NewKinokoRankMC> holders[3] = {m->rank1, m->rank2, m->rank3};
    // The three placed x values are kept before any holder moves, because centring a shorter
    // number needs the original places of its neighbours.
    double placed[3];
    for (int i = 0; i < 3; ++i) {
        placed[i] = holders[i] ? holders[i]->x() : 0;
        if (holders[i]) holders[i]->change();
    }
    const int r = kinokoRank;
    auto digit = [&](int i, int d) {
        if (!holders[i]) return;
        holders[i]->setVisible(true);
        // Frames count from 1, so digit 0 is on frame 1 and digit 7 on frame 8.
        if (holders[i]->rank) holders[i]->rank->gotoFrame(d + 1);
    };
    // The number is centred on the middle holder. With holders at 100, 140 and 180, rank 7 stands
    // at 140, and rank 42 puts 4 at 120 and 2 at 160. Rank 205 splits into 2, 0 and 5 and keeps
    // the placed positions. The split holds for ranks up to 999.
    if (r < 10) {
        digit(0, r);
        if (holders[0]) holders[0]->setX(placed[1]);
    } else if (r < 100) {
        digit(0, r / 10);
        digit(1, r % 10);
        if (holders[0]) holders[0]->setX((placed[0] + placed[1]) / 2);
        if (holders[1]) holders[1]->setX((placed[1] + placed[2]) / 2);
    } else {
        digit(0, r / 100);
        digit(1, r / 10 % 10);
        digit(2, r % 10);
    }
    popups::setText(m->nameText, popups::kinokoData(r, 1));
    popups::show(m->nameText, true);
    popups::show(m->ene, true);
    popups::show(m->spec4Text, true);
    // The object can be local because it changes the fields themselves, and the layout stays on
    // them after it is gone. The box width comes from spec1Text, while at() replaces its placed x
    // with the card's own two positions.
    popups::BigNumber output(m->spec1Text, m->specPointText, m->spec2Text, m->spec3Text, SPEC1_X_ALONE);
    output.at(SPEC1_X_UNIT, SPEC1_X_ALONE).show(popups::moneyTexts(popups::kinokoNumber(r, 2)));
    // This has to follow show(), which settles whether there is a unit and where the number ends.
    output.placeLabel(m->spec4Text.get(), SPEC4_X_UNIT, SPEC4_X_ALONE);
}

void NewKinokoEnsyutsu::step() {
    auto m = summary();
    // The advert cue belongs to the card's own timeline, so it is tested before the return below,
    // which lets only frame 17 through.
    if (currentFrame() == RECTAN_FRAME) {
        if (popups::sinsaCheck())
            rectanStart();
        else if (m)
            popups::show(m->rectan540, false);
    }
    if (currentFrame() != 17 || !m) return;
    const int f = m->currentFrame();
    // The cues are matched by equality, so each one needs step() to run on that very frame of the
    // summary.
    if (f == MOJI_AT) showRankAndOutput();
    if (f == CHARA_AT) popups::playSE("se_chara");
    if (f == NewKinokoMatome::OK_FRAME) {
        if (m->ok) m->ok->gotoAndPlay(3);
        popups::enable(m->syea, true);
        popups::enable(m->ok, true);
    }
}

std::shared_ptr<rt::DisplayObject> NewKinokoEnsyutsu::closedPanel() const {
    auto m = summary();
    // Closing switches off the OK part, not the whole summary that pop holds.
    return m ? m->ok : nullptr;
}

void NewKinokoEnsyutsu::rectanStart() {
    auto m = summary();
    // The start stands on the left so that it is called every time, and the old flag on the right
    // keeps an advert already up marked as running when a new start reports false.
    rectanOn_ = startRectangle(m ? m->rectan540 : nullptr) || rectanOn_;
}

void NewKinokoEnsyutsu::rectanStop() {
    auto m = summary();
    stopRectangle(m ? m->rectan540 : nullptr);
    rectanOn_ = false;
}

// The holder is reached through pop, so the advert is stopped while the named children are still
// held.
void NewKinokoEnsyutsu::releaseNamedChildren() {
    // A card torn down with its advert up (the screen left under it) takes the advert along.
    if (rectanOn_) rectanStop();
    Popup::releaseNamedChildren();
}

// ------------------------------------------------------------------ the desk rank-up

namespace {
// A dot steps into a nested clip. For the desk rank the inner clip is listed, because the wrapper
// around it uses its frame to choose a layout and must not be played along.
constexpr const char* PARTS[8] = {"moji", "rogo", "ok", "sh", "ha", "bookRank.bookRank", "kr1", "kr2"};
}

BookRankUpEnsyutsu::BookRankUpEnsyutsu() : Popup(PopupFrames{0, 0, CLOSE, LAST, false, true}, "ok") {
    // With open and pose at 0 the base neither jumps nor stops the clip, so the card plays
    // straight from frame 1 to POSE.
    addFrameScript(1, [this] {
        bindChildren();
        wireButtons();
        // Both effects wait hidden and stopped; the scripts on frames 56 and 86 show them and play
        // them from their start.
        for (const char* inner : {"kr1.kr1", "kr2.kr2"})
            if (auto k = part(inner)) {
                k->stop();
                k->setVisible(false);
            }
        if (auto b = part("ok.ok")) b->gotoAndStop(2);
        if (auto r = part("rogo.rogo")) r->stop();
    });
    addFrameScript(56, [this] {
        if (auto k = part("kr1.kr1")) {
            k->setVisible(true);
            k->gotoAndPlay(1);
        }
    });
    addFrameScript(75, [this] {
        if (auto r = part("rogo.rogo")) r->gotoAndPlay(2);
    });
    addFrameScript(86, [this] {
        if (auto k = part("kr2.kr2")) {
            k->setVisible(true);
            k->gotoAndPlay(1);
        }
    });
    addFrameScript(POSE, [this] {
        stop();
        // The parts have timelines of their own that run beside the card's. Putting them on the
        // same frame as the card lets close() send them on together from CLOSE.
        for (const char* path : PARTS)
            if (auto p = part(path); p && std::string(path) != "ok") p->gotoAndStop(POSE);
        if (auto o = part("ok")) o->gotoAndStop(POSE);
        // The button inside OK has rested on frame 2 since frame 1 of the card, and its appearance
        // starts only now, after the clip around it has stopped.
        if (auto b = part("ok.ok")) b->gotoAndPlay(3);
    });
}

std::shared_ptr<rt::MovieClip> BookRankUpEnsyutsu::part(const char* path) const {
    return pieces::childAtPathAs<rt::MovieClip>(*this, path);
}

std::array<std::shared_ptr<rt::MovieClip>, 8> BookRankUpEnsyutsu::parts() const {
    std::array<std::shared_ptr<rt::MovieClip>, 8> out;
    for (int i = 0; i < 8; ++i) out[i] = part(PARTS[i]);
    return out;
}

void BookRankUpEnsyutsu::wireButtons() {
    if (auto button = popups::findChild(*this, "okButton")) latch(*button, CODE_OK);
}

void BookRankUpEnsyutsu::fill() {
    MainScene* scene = mainScene();
    if (!scene) return;
    // The scene still holds the old rank while the card is filled, and the card announces the next
    // one without changing it.
    const int32_t coming = scene->bookRank + 1;
    auto sh = part("sh.sh");
    auto text = [&](const char* name) { return sh ? sh->getChildByNameAs<rt::TextField>(name) : nullptr; };
    // Ranks up to the limit add a map cell, later ones a use of the sprayer. Were the limit 20, a
    // scene at rank 19 would get the cell card for 20, and one at rank 20 the sprayer card for 21.
    const bool sprayer = coming > MainScene::MAP_MAX_BOOK_RANK;
    for (const char* path : {"moji.mc", "rogo.rogo.mc", "sh.sh.waku"})
        if (auto p = part(path)) p->gotoAndStop(sprayer ? 2 : 1);
    if (sprayer) {
        popups::setText(text("bookText"), "きりふき");
        popups::setText(text("cell1_1Text"), std::to_string(scene->kirifukiMax));
        popups::setText(text("cell1_2Text"), "回");
        popups::setText(text("cell2_1Text"), std::to_string(scene->kirifukiMax + 1));
        popups::setText(text("cell2_2Text"), "回");
    } else {
        // Cells are counted over rows and columns 1 to 5, and only values above 0 count. With 12
        // such cells the card reads 12 before and 13 after.
        int32_t cells = 0;
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 5; ++j)
                if (scene->map[i][j] > 0) ++cells;
        popups::setText(text("bookText"), "キノコエリア");
        popups::setText(text("cell1_1Text"), std::to_string(cells));
        popups::setText(text("cell1_2Text"), "マス");
        popups::setText(text("cell2_1Text"), std::to_string(cells + 1));
        popups::setText(text("cell2_2Text"), "マス");
    }
    // The texts are filled now but hidden, and step() brings them in by groups: the title with the
    // old value, then the arrow, then the new value.
    for (const char* name : {"bookText", "cell1_1Text", "cell1_2Text", "cell2_1Text", "cell2_2Text"})
        popups::show(text(name), false);
    popups::show(sh ? sh->getChildByName("ya") : nullptr, false);
    if (!popups::sinsaCheck()) {
        rectanStop();
        // The wrapper moves to its second frame instead of being shifted by moveY() as the other
        // parts are.
        if (auto wrap = part("bookRank")) wrap->gotoAndStop(2);
        moveY(part("moji"), 200);
        moveY(part("rogo"), 150);
        for (const char* p : {"sh", "ha", "kr1", "kr2"}) moveY(part(p), 200);
        moveY(part("ok"), -200);
        popups::show(getChildByName("ko"), false);
    }
    // The path is followed after the wrapper has taken its frame, so the number goes into the clip
    // that this frame holds.
    if (auto rank = pieces::childAtPathAs<rt::TextField>(*this, "bookRank.bookRank.bookRank.rankText"))
        rank->setText(std::to_string(coming));
    // Every part is switched off here, and step() later switches on just OK, at OK_AT.
    for (const char* p : {"moji", "rogo", "ok", "sh", "ha", "bookRank", "kr1", "kr2"})
        popups::enable(part(p), false);
}

void BookRankUpEnsyutsu::step() {
    MainScene* scene = mainScene();
    auto sh = part("sh.sh");
    auto reveal = [&](std::initializer_list<const char*> names) {
        // One sound is played per group, however many names it reveals.
        popups::playSE("se_newKinokoMoji");
        for (const char* n : names) popups::show(sh ? sh->getChildByName(n) : nullptr, true);
    };
    switch (currentFrame()) {
        case MUSIC_AT:
            popups::playBGM("bgm_bookRankUpPop");
            break;
        case RECTAN_AT:
            if (popups::sinsaCheck())
                rectanStart();
            else
                popups::show(getChildByName("rectan540"), false);
            break;
        case BOOK_TEXT_AT:
            reveal({"bookText", "cell1_1Text", "cell1_2Text"});
            break;
        case YA_AT:
            reveal({"ya"});
            break;
        case CELL2_AT:
            reveal({"cell2_1Text", "cell2_2Text"});
            break;
        case OK_AT:
            popups::playBGM(scene && scene->feverEvent == 0 ? "bgm_main1" : "bgm_main3");
            popups::enable(part("ok"), true);
            break;
        default:
            break;
    }
}

void BookRankUpEnsyutsu::close() {
    gotoAndPlay(CLOSE);
    // The base close would move only the card's timeline and leave the parts standing at POSE, so
    // each part is sent to its own closing frames too.
    for (const auto& p : parts())
        if (p) p->gotoAndPlay(CLOSE);
    popups::enable(part("ok"), false);
}

void BookRankUpEnsyutsu::rectanStart() {
    // The holder is a child of the card itself, not of pop, which is the OK part on this card.
    rectanOn_ = startRectangle(getChildByName("rectan540")) || rectanOn_;
}

void BookRankUpEnsyutsu::rectanStop() {
    stopRectangle(getChildByName("rectan540"));
    rectanOn_ = false;
}

void BookRankUpEnsyutsu::releaseNamedChildren() {
    if (rectanOn_) rectanStop();
    Popup::releaseNamedChildren();
}

// ------------------------------------------------------------------ the ending

EndingEnsyutsu::EndingEnsyutsu() : Popup(PopupFrames{3, 17, 18, 25, true, true}, "matome") {}

std::shared_ptr<rt::MovieClip> EndingEnsyutsu::ok() const {
    return panelChild("ok");
}

void EndingEnsyutsu::wireButtons() {
    latchChild("shareButton", SHARE);
    if (auto holder = ok())
        if (auto button = popups::findChild(*holder, "okButton")) latch(*button, OK);
}

void EndingEnsyutsu::fill() {
    MainScene* scene = mainScene();
    for (int i = 0; i < 7; ++i)
        if (auto chara = panelChild<Chara>("chara" + std::to_string(i + 1))) {
            // Clip chara1 takes CHARA_RANKS[0], and so on to chara7 with index 6. Without a game
            // scene the clip is handed null.
            chara->change(scene ? scene->setCharaMC(CHARA_RANKS[i]) : nullptr);
            popups::enable(chara, false);
        }
    popups::enable(ok(), false);
}

void EndingEnsyutsu::step() {
    // Frames are counted only while the card rests at its pose, so the opening does not use up the
    // wait, and count 1 starts the ending music exactly once.
    if (currentFrame() != frames().pose) return;
    ++keikaFrame;
    if (keikaFrame == 1) popups::playBGM("bgm_ending");
    const int fps = main ? main->fps : 24;
    auto holder = ok();
    // OK appears after four seconds at the pose, 96 frames at the fallback rate of 24. The holder
    // rests on frame 2 until it is played from 3, so testing for that frame makes the block run
    // once although the count stays past the limit.
    if (keikaFrame >= fps * 4 && holder && holder->currentFrame() == 2) {
        popups::playBGM(mainMusic(mainScene()));
        holder->gotoAndPlay(3);
        popups::enable(holder, true);
    }
}
