/*
 * Gives each popup two hooks: wireButtons ties named buttons to the codes their owner reads, and
 * fill sets what the panel shows and enables buttons. Popups whose panel frames are pages hold
 * that panel on one frame and move it only through showPage, next or prev. The characters on the
 * panels are made by rank and handed to a holder, and a missing panel child is skipped rather than
 * treated as an error.
 */
#include "screens/story_popups.h"

#include <string>

#include "game/main_scene.h"
#include "pieces/chara.h"
#include "shell/main.h"
#include "store/my_sql_lite.h"

namespace story {

// Turns a throw from createClip into null, so callers test the pointer and need no handler of
// their own.
std::shared_ptr<rt::MovieClip> charaClip(int32_t rank) {
    try {
        return pieces::createClip("Chara" + std::to_string(rank));
    } catch (...) {
        return nullptr;  // no such character: the holder stays empty
    }
}

// The pose is set before the holder receives the clip. A rank without a character still reaches
// change, as null.
void showChara(const std::shared_ptr<CharaHolder>& holder, int32_t rank, bool standNew) {
    if (!holder) return;
    auto clip = charaClip(rank);
    if (clip && standNew) clip->gotoAndStop("new");
    holder->change(clip);
}

}  // namespace story

namespace {

// The panels whose frames are pages stand still on the page they are told.
void holdPanel(const std::shared_ptr<rt::MovieClip>& pop, int frame) {
    if (pop) pop->gotoAndStop(frame);
}

}  // namespace

// ---- tutorial page

void TutorialPop::wireButtons() {
    holdPanel(pop, 1);
    latchChild("okButton", CODE_OK);
}

void TutorialPop::fill() {
    popups::enable(panelChild("okButton"), true);
}

void TutorialPop::showPage(int32_t page, bool ok) {
    holdPanel(pop, page);
    if (auto button = panelChild<rt::DisplayObject>("okButton")) button->setVisible(ok);
}

// ---- menu

void MenuPop::wireButtons() {
    latchChild("soundButton", CODE_SOUND);
    latchChild("reviewButton", CODE_REVIEW);
    latchChild("shareButton", CODE_SHARE);
    latchChild("friendButton", CODE_FRIEND);
    latchChild("closeButton", CODE_CLOSE);
    latchChild("openingButton", CODE_OPENING);
    latchChild("endingButton", CODE_ENDING);
    if (auto sound = panelChild("soundButton")) sound->gotoAndStop(1);
}

void MenuPop::showSound(bool muted) {
    if (auto sound = panelChild("soundButton")) sound->gotoAndStop(muted ? 2 : 1);
}

void MenuPop::fill() {
    Main* root = Main::getInstance();
    // A non-zero "soundNg" means muted; with no Main or no save object the button shows sound on.
    showSound(root && root->so && root->so->data.get("soundNg").toInt32() != 0);
    // The ending can be seen again only once every kind is unlocked.
    if (MainScene* screen = mainScene(); screen && screen->pageNoMax < MainScene::KINOKO_MAX) {
        // Hidden while pageNoMax is below KINOKO_MAX; without a main scene the button is left as
        // it is.
        if (auto ending = panelChild<rt::DisplayObject>("endingButton")) ending->setVisible(false);
    }
    // The ending can be seen again only once every kind is unlocked.
    story::showChara(panelChild<CharaHolder>("chara1"), 1, true);
    story::showChara(panelChild<CharaHolder>("chara2"), 2, true);
    for (const char* name : {"soundButton", "reviewButton", "shareButton", "friendButton", "closeButton",
                             "openingButton", "endingButton"})
        popups::enable(panelChild(name), true);
}

// ---- help

void HelpPop::wireButtons() {
    holdPanel(pop, 1);
    latchChild("nextButton", CODE_NEXT);
    latchChild("prevButton", CODE_PREV);
    latchChild("closeButton", CODE_CLOSE);
}

void HelpPop::fill() {
    // Back to the first page, where there is nothing to go back to, hence the hidden prevButton.
    pageNo = 1;
    holdPanel(pop, pageNo);
    if (auto prevButton = panelChild<rt::DisplayObject>("prevButton")) prevButton->setVisible(false);
    popups::enable(panelChild("closeButton"), true);
}

void HelpPop::next() {
    ++pageNo;
    // From page 5 the count reaches 6 and nextButton disappears; one more call would make 7, which
    // is pulled back to 6.
    if (pageNo >= PAGE_MAX) {
        pageNo = PAGE_MAX;
        if (auto nextButton = panelChild<rt::DisplayObject>("nextButton")) nextButton->setVisible(false);
    }
    if (auto prevButton = panelChild<rt::DisplayObject>("prevButton")) prevButton->setVisible(true);
    holdPanel(pop, pageNo);
}

void HelpPop::prev() {
    --pageNo;
    // The mirror of next: going from 2 to 1 hides prevButton, and a further call makes 0, which is
    // set back to 1.
    if (pageNo <= 1) {
        pageNo = 1;
        if (auto prevButton = panelChild<rt::DisplayObject>("prevButton")) prevButton->setVisible(false);
    }
    // Needed when leaving the last page, where next had hidden this button; on other pages it
    // changes nothing.
    if (auto nextButton = panelChild<rt::DisplayObject>("nextButton")) nextButton->setVisible(true);
    holdPanel(pop, pageNo);
}

// ---- review prompt

void ReviewPop1::wireButtons() {
    latchChild("reviewButton1", 1);
    latchChild("reviewButton2", 2);
    latchChild("reviewButton3", 3);
}

void ReviewPop1::fill() {
    for (const char* name : {"reviewButton1", "reviewButton2", "reviewButton3"})
        popups::enable(panelChild(name), true);
}

void ReviewPop2::wireButtons() {
    latchChild("yesButton", CODE_YES);
    latchChild("noButton", CODE_NO);
}

void ReviewPop2::fill() {
    story::showChara(panelChild<CharaHolder>("chara"), 1, false);
    popups::enable(panelChild("yesButton"), true);
    popups::enable(panelChild("noButton"), true);
}

void ReviewPop3::wireButtons() {
    latchChild("closeButton", CODE_CLOSE);
}

void ReviewPop3::fill() {
    auto holder = panelChild<CharaHolder>("chara");
    story::showChara(holder, 1, true);
    // Read only after showChara has filled the holder. The mouth becomes a child of the character,
    // so it moves with it and its offsets are in the character's own coordinates.
    if (auto character = holder ? holder->mc() : nullptr) {
        charaHa = pieces::createClip("CharaHa");
        if (charaHa) {
            charaHa->setX(-14);
            charaHa->setY(-1);
            character->addChild(charaHa);
        }
    }
    popups::enable(panelChild("closeButton"), true);
}

void ReviewPop3::step() {
    // The smile rides the character's hop: up one unit on each rise of its first beats.
    auto holder = panelChild<CharaHolder>("chara");
    // Looked up afresh on each step, so no pointer to the character is kept between frames; if any
    // link is missing the mouth keeps its place.
    auto character = holder ? holder->mc() : nullptr;
    auto body = character ? character->getChildByNameAs<rt::MovieClip>("mc") : nullptr;
    if (!charaHa || !body) return;
    const int f = body->currentFrame();
    // Frame 3 gives -1, frame 8 gives 0, and from frame 26 on it stays 0. The height is set
    // outright, not added to, so repeated steps cannot make it drift.
    const bool up = (f >= 1 && f <= 5) || (f >= 11 && f <= 15) || (f >= 21 && f <= 25);
    charaHa->setY(up ? -1 : 0);
}

void ReviewPop3::releaseNamedChildren() {
    Popup::releaseNamedChildren();
    // fill made this clip itself, so its reference is dropped here by hand; step then does nothing
    // until fill makes another.
    charaHa.reset();
}

// ---- the title's chat-friend invitation

void LinePop::wireButtons() {
    latchChild("friendButton", CODE_FRIEND);
    latchChild("closeButton", CODE_CLOSE);
}

void LinePop::fill() {
    popups::enable(panelChild("friendButton"), true);
    popups::enable(panelChild("closeButton"), true);
}
