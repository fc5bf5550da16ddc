#include "popups/register_popups.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "pieces/placed_control.h"
#include "popups/book_popups.h"
#include "popups/fever_popups.h"
#include "popups/houchi_bonus_pop.h"
#include "popups/kinoko_syutsugen_pop.h"
#include "popups/kirifuki_kaifuku_pop.h"
#include "popups/notices.h"
#include "popups/order_register.h"
#include "popups/staging_cards.h"
#include "rt/library.h"

namespace {

using Maker = std::function<std::shared_ptr<rt::MovieClip>()>;

template <class T>
std::pair<std::string, Maker> entry() {
    return {T::CLASS_NAME, [] { return std::make_shared<T>(); }};
}

const std::vector<std::pair<std::string, Maker>>& entries() {
    static const std::vector<std::pair<std::string, Maker>> list = {
        entry<DougaMissPop>(),
        entry<FeverKaihouPop>(),
        entry<TicketGomiPop>(),
        entry<KinokoSyutsugenPop>(),
        entry<KinokoKaihouKakuninPop>(),
        entry<KinokoKaihouKanryouPop>(),
        entry<KirifukiKaifukuPop>(),
        entry<KirifukiKaifukuDougaPop>(),
        entry<HouchiBonusPop>(),
        entry<FeverDougaPop>(),
        entry<FeverResult>(),
        entry<NewKinokoEnsyutsu>(),
        entry<BookRankUpEnsyutsu>(),
        entry<EndingEnsyutsu>(),
        entry<JissekiPop>(),
        entry<ZukanPop>(),
        entry<ZukanSyousaiPop>(),
    };
    return list;
}

// Parts of the popups' art that their popup plays and that must rest where they end.
struct PartScripts {
    const char* name;
    std::vector<ArtClip::Script> scripts;
};

// A part that comes into view when played from its frame 3 (a revealed button, a bubble, a
// hint): frame 1 goes on to 2, which stands; from 3 it plays to its last frame and rests.
PartScripts reveal(const char* name, int last) {
    return {name, {ArtClip::gotoAndStopAt(1, 2), ArtClip::stopAt(last)}};
}

const std::vector<PartScripts>& parts() {
    static const std::vector<PartScripts> list = {
        reveal("KanryouFukidashi", 12),
        reveal("KanryouOk", 12),
        reveal("FeverResultOk", 12),
        reveal("EndingOk", 12),
        reveal("JissekiFukidashi", 12),
        reveal("BookRankUpOkButton", 12),
        reveal("SuitekiMaxMC", 12),
        reveal("HouchiKaihouWaku", 14),
        // the drip swells from 2 to its last frame, where its drop falls
        {"SuitekiFallBase", {ArtClip::stopAt(1), ArtClip::stopAt(30)}},
        // the sprayer window: idle on 1, open from 2 resting at 14, closing from 15 to 25
        {"KirifukiKaifukuWaku", {ArtClip::stopAt(1), ArtClip::stopAt(14), ArtClip::stopAt(25)}},
    };
    return list;
}

}  // namespace

void registerPopupClasses(rt::Library& library) {
    for (const auto& [name, make] : entries()) library.registerClass(name, make);
    registerOrderClasses(library);
    for (const PartScripts& p : parts()) {
        std::vector<ArtClip::Script> scripts = p.scripts;
        library.registerClass(p.name, [scripts] { return std::make_shared<ArtClip>(scripts); });
    }
}

const std::vector<std::string>& popupClassNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& e : entries()) out.push_back(e.first);
        std::sort(out.begin(), out.end());
        return out;
    }();
    return names;
}
