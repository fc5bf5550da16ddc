// Sheets of the opening story's pieces at their poses, and of the story's popups (every
// tutorial page, the menu, every help page, the review prompt, sharing, the chat-friend
// invitation) in their open pose on a whole stage, at a reduced size.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clipsheet.h"
#include "pieces/register_controls.h"
#include "pieces/register_effects.h"
#include "popups/register_popups.h"
#include "rt/library.h"
#include "rt/runtime.h"
#include "rt/sprite.h"
#include "screens/opening_pieces.h"
#include "screens/register_screens.h"
#include "screens/story_popups.h"

namespace {

// Registers the "story" source, whose factory describes four sheets: the opening's pieces, the
// tutorial, the help pages and the remaining popups with the title art. The factory builds no
// clips itself; it returns shots whose functions run later, when the sheet writer reaches them.
// Those functions call ensureClasses() before creating a clip, because the casts to popup and
// screen classes depend on the registered classes, and registering needs a current runtime. The
// flag belongs to this file: popups.cpp has its own, so a run of both sources registers the
// effect, control and popup classes from each.
void ensureClasses() {
    static bool done = false;
    if (done) return;
    rt::Library& library = *rt::Runtime::current().services().library;
    registerEffectClasses(library);
    registerControlClasses(library);
    registerPopupClasses(library);
    registerScreenClasses(library);
    done = true;
}

// A popup started on a stand-in owner, left to play into its open pose, then `then` run.
clipsheet::Shot openPose(const std::string& caption, const std::string& name,
                         std::function<void(Popup&)> then = nullptr) {
    // The lambda keeps copies of name and then, since it runs after openPose and the factory have
    // returned.
    return {caption,
            [name, then] {
                ensureClasses();
                // One owner serves the popups of this file and lives until the program ends, so
                // the reference handed to _start outlasts them.
                static auto owner = std::make_shared<rt::Sprite>();
                auto popup = std::dynamic_pointer_cast<Popup>(clipsheet::create(name));
                // A clip that is not a Popup leaves this null, and the sheet then shows an empty
                // cell with the caption.
                if (popup) {
                    popup->_start(*owner);
                    // Runs straight after _start, before the first tick; the 20 ticks that follow
                    // play with the change already made.
                    if (then) then(*popup);
                }
                return std::static_pointer_cast<rt::DisplayObject>(popup);
            },
            {20}};
}

// Adds a sheet of whole stages, 640 by 1120 at half size, so a cell is 320 by 560 pixels. The
// returned reference points into the vector and may dangle after the next emplace_back, so fill
// one sheet before adding another.
clipsheet::Sheet& stageSheet(std::vector<clipsheet::Sheet>& sheets, const char* file, const char* title) {
    clipsheet::Sheet& s = sheets.emplace_back();
    s.file = file;
    s.title = title;
    s.columns = 4;
    s.cellWidth = 640;
    s.cellHeight = 1120;
    s.originX = 0;
    s.originY = 0;
    s.scale = 0.5;
    return s;
}

const clipsheet::SheetSource kSheets{
    "story", [] {
        std::vector<clipsheet::Sheet> sheets;

        clipsheet::Sheet& o = sheets.emplace_back();
        o.file = "story_opening.png";
        o.title = "story: the opening's mushroom in each pose, the bubble opening, the answer button";
        // Four poses, the bubble and the button at two ticks each make 12 cells, two full rows of
        // six.
        o.columns = 6;
        o.cellWidth = 520;
        o.cellHeight = 420;
        // The origin is centred across the cell, with 300 units above it and 120 below.
        o.originX = 260;
        o.originY = 300;
        o.scale = 0.6;
        for (const char* label : {"stay1", "stay2", "stay3", "stay4"}) {
            std::string pose = label;
            o.shots.push_back({std::string("OpeningChara ") + label,
                               [pose] {
                                   ensureClasses();
                                   auto c = clipsheet::create("OpeningChara");
                                   c->gotoAndPlay(pose);
                                   return std::static_pointer_cast<rt::DisplayObject>(c);
                               },
                               {0, 5}});
        }
        o.shots.push_back({"OpeningFukidashi",
                           [] {
                               ensureClasses();
                               // The result is used without a null check, so the library must
                               // build this clip as an OpeningFukidashi; ensureClasses() has to
                               // come first.
                               auto b = std::dynamic_pointer_cast<OpeningFukidashi>(
                                   clipsheet::create("OpeningFukidashi"));
                               b->setVisible(true);
                               b->gotoAndPlay(3);
                               // The text is added before writing starts, and this whole setup is
                               // done before the first tick; the two cells then show the bubble 6
                               // and 16 ticks on.
                               b->textWrite->addText("なかまはみんな、Θだれかに食べられちゃった…。");
                               b->textWrite->writeStart();
                               b->textWrite->textAllWrite();
                               b->tapMC->setVisible(true);
                               return std::static_pointer_cast<rt::DisplayObject>(b);
                           },
                           {6, 16}});
        o.shots.push_back({"OpeningButton",
                           [] {
                               ensureClasses();
                               auto b = clipsheet::create("OpeningButton");
                               b->setVisible(true);
                               b->gotoAndPlay(3);
                               return std::static_pointer_cast<rt::DisplayObject>(b);
                           },
                           {6, 16}});

        clipsheet::Sheet& t = stageSheet(sheets, "story_tutorial.png", "story: the tutorial pages 1 to 8");
        for (int page = 1; page <= 8; ++page) {
            // Passed as the second argument of showPage: true for pages 4, 5, 7 and 8, false for
            // 1, 2, 3 and 6.
            const bool ok = page == 4 || page == 5 || page == 7 || page == 8;
            t.shots.push_back(
                openPose("TutorialPop page " + std::to_string(page), "TutorialPop",
                         [page, ok](Popup& p) { static_cast<TutorialPop&>(p).showPage(page, ok); }));
        }

        clipsheet::Sheet& h = stageSheet(sheets, "story_help.png", "story: the help pages 1 to 6");
        // The number of cells follows PAGE_MAX, but the "1 to 6" in the title is fixed text and
        // must be changed by hand with it.
        for (int page = 1; page <= HelpPop::PAGE_MAX; ++page) {
            h.shots.push_back(openPose("HelpPop page " + std::to_string(page), "HelpPop", [page](Popup& p) {
                // Pages are reached by stepping on from the first: page 1 takes no call of next(),
                // page 4 takes three. The static_cast is unchecked, so the clip name given to
                // openPose must belong to a HelpPop.
                for (int i = 1; i < page; ++i) static_cast<HelpPop&>(p).next();
            }));
        }

        clipsheet::Sheet& m = stageSheet(sheets, "story_popups.png", "story: menu, review, share, friend");
        m.shots.push_back(openPose("MenuPop", "MenuPop"));
        m.shots.push_back(
            openPose("MenuPop muted", "MenuPop", [](Popup& p) { static_cast<MenuPop&>(p).showSound(true); }));
        for (const char* name : {"ReviewPop1", "ReviewPop2", "ReviewPop3", "SharePop", "LinePop"})
            m.shots.push_back(openPose(name, name));
        // The title's art with every befriended customer showing, its animation run on.
        m.shots.push_back({"TitleSceneArt",
                           [] {
                               ensureClasses();
                               auto art = clipsheet::create("TitleSceneArt");
                               // If there is no movie clip child of this name, the art is still
                               // drawn, just without starting that animation.
                               if (auto title = art->getChildByNameAs<rt::MovieClip>("titleMC"))
                                   title->play();
                               return std::static_pointer_cast<rt::DisplayObject>(art);
                           },
                           {120}});
        return sheets;
    }};

}  // namespace
