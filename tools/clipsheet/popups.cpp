// Sheets of the popups and staging cards, each opened by its class and photographed in its
// open pose on a whole stage (the shade over the stage included), at half size.
#include <memory>
#include <string>
#include <vector>

#include "clipsheet.h"
#include "pieces/register_controls.h"
#include "pieces/register_effects.h"
#include "popups/popup.h"
#include "popups/register_popups.h"
#include "rt/library.h"
#include "rt/runtime.h"
#include "rt/sprite.h"

namespace {

// The sheet tool registers the character classes only; the popups, and the controls and
// effects they hold, run their own scripts here.
void ensurePopupClasses() {
    static bool done = false;
    if (done) return;
    rt::Library& library = *rt::Runtime::current().services().library;
    registerEffectClasses(library);
    registerControlClasses(library);
    registerPopupClasses(library);
    done = true;
}

// A popup started on a stand-in owner and left to play into its open pose.
clipsheet::Shot openPose(const std::string& name, int ticks = 20) {
    return {name,
            [name] {
                ensurePopupClasses();
                static auto owner = std::make_shared<rt::Sprite>();
                auto popup = std::dynamic_pointer_cast<Popup>(clipsheet::create(name));
                if (popup) popup->_start(*owner);
                return std::static_pointer_cast<rt::DisplayObject>(popup);
            },
            {ticks}};
}

const clipsheet::SheetSource kSheets{
    "popups", [] {
        std::vector<clipsheet::Sheet> sheets;
        clipsheet::Sheet& s = sheets.emplace_back();
        s.file = "popups_notices.png";
        s.title = "popups: the notices in their open pose";
        s.columns = 3;
        s.cellWidth = 640;
        s.cellHeight = 1120;
        s.originX = 0;
        s.originY = 0;
        s.scale = 0.5;
        for (const char* name : {"DougaMissPop", "FeverKaihouPop", "TicketGomiPop"})
            s.shots.push_back(openPose(name));
        const clipsheet::Sheet base = s;
        auto sheet = [&](const char* file, const char* title,
                         std::vector<std::pair<const char*, int>> shots) {
            clipsheet::Sheet& t = sheets.emplace_back(base);
            t.file = file;
            t.title = title;
            t.shots.clear();
            for (const auto& [name, ticks] : shots) t.shots.push_back(openPose(name, ticks));
        };
        sheet("popups_kinds.png", "popups: the kind chooser, the unlock and its end",
              {{"KinokoSyutsugenPop", 20}, {"KinokoKaihouKakuninPop", 20}, {"KinokoKaihouKanryouPop", 100}});
        sheet("popups_sprayer.png", "popups: the sprayer window, its quick recovery, the idle bonus",
              {{"KirifukiKaifukuPop", 40}, {"KirifukiKaifukuDougaPop", 20}, {"HouchiBonusPop", 60}});
        sheet("popups_fever.png", "popups: fever by video, the fever result, the new kind",
              {{"FeverDougaPop", 20}, {"FeverResult", 100}, {"NewKinokoEnsyutsu", 90}});
        sheet("popups_cards.png", "popups: the desk rank-up and the ending",
              {{"BookRankUpEnsyutsu", 165}, {"EndingEnsyutsu", 120}});
        sheet("popups_book.png", "popups: achievements, the book and one kind",
              {{"JissekiPop", 20}, {"ZukanPop", 22}, {"ZukanSyousaiPop", 20}});
        return sheets;
    }};

}  // namespace
