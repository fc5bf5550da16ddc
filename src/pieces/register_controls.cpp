#include "pieces/register_controls.h"

#include <memory>
#include <string>
#include <vector>

#include "pieces/hud_controls.h"
#include "pieces/placed_buttons.h"
#include "pieces/staging_controls.h"
#include "rt/library.h"

namespace {

using S = ArtClip;

void art(rt::Library& library, const std::string& name, std::vector<ArtClip::Script> scripts,
         ArtClip::Input input = ArtClip::Input::Open) {
    library.registerClass(name, [scripts, input] { return std::make_shared<ArtClip>(scripts, input); });
}

}  // namespace

const std::vector<std::string>& controlClassNames() {
    static const std::vector<std::string> names = [] {
        rt::Library probe;
        registerControlClasses(probe);
        return probe.classNames();
    }();
    return names;
}

void registerControlClasses(rt::Library& library) {
    // The game screen.
    library.registerClass<Gomi>("Gomi");
    library.registerClass<GomiFukidashi>("GomiFukidashi");
    library.registerClass<GomiFukidashiTicket>("GomiFukidashiTicket");
    library.registerClass<KirifukiButton>("KirifukiButton");
    library.registerClass<KirifukiFukidashi>("KirifukiFukidashi");
    art(library, "KirifukiFukidashiMC", {S::stopAt(1), S::stopAt(2)});
    library.registerClass<OrderButton>("OrderButton");
    library.registerClass<MokuhyouButton>("MokuhyouButton");
    library.registerClass<KinokoSyutsugenButton>("KinokoSyutsugenButton");
    library.registerClass<KinokoSyutsugenRankMaxButton>("KinokoSyutsugenRankMaxButton");
    library.registerClass<FeverButton>("FeverButton");
    // The fever button's face: waits on frame 1, shines in a loop from 2 while ready.
    art(library, "FeverButtonMC", {S::stopAt(1), S::gotoAndPlayAt(48, 2)});
    art(library, "FeverButtonWaku", {S::stopAt(1), S::stopAt(2)});
    library.registerClass<FeverDougaButton>("FeverDougaButton");
    library.registerClass<BookRankUpMC>("BookRankUpMC");
    library.registerClass<CharaFukidashi>("CharaFukidashi");

    // The new-kind card's summary and its holders: each waits on its first frame (the OK
    // holder on 2) until the card or the panel plays it, and holds its last pose.
    library.registerClass<NewKinokoMatome>("NewKinokoMatome");
    art(library, "MatomeRogo", {S::stopAt(1), S::stopAt(30)});
    art(library, "MatomeKinoko", {S::stopAt(1), S::stopAt(24)});
    art(library, "MatomeHikari", {S::stopAt(1), S::gotoAndPlayAt(60, 12)}, ArtClip::Input::Off);
    art(library, "MatomeSyea", {S::stopAt(1), S::stopAt(14)});
    art(library, "MatomeOk", {S::gotoAndStopAt(1, 2), S::stopAt(2), S::stopAt(14)});
    library.registerClass("MatomeShareButton", [] { return std::make_shared<HitBoxButton>(); });
    library.registerClass("MatomeOkButton", [] { return std::make_shared<HitBoxButton>(); });

    // The title: the logo spells its letters from 3 and then sways in a loop that never
    // comes back to the letters' frames; the lettering pops in from 3 and then pulses.
    library.registerClass<TitleMC>("TitleMC");
    art(library, "TitleRogo", {S::stopAt(1), S::stopAt(2), S::gotoAndPlayAt(96, 48)}, ArtClip::Input::Off);
    art(library, "TitleStart", {S::stopAt(1), S::stopAt(2), S::gotoAndPlayAt(56, 16)}, ArtClip::Input::Off);

    // Popup buttons.
    library.registerClass<FriendButton>("FriendButton");
    library.registerClass<OrderPopButton>("OrderPopButton");
    library.registerClass<DougaButton>("DougaButton");
    library.registerClass<KirifukiDougaButton>("KirifukiDougaButton");

    // The idle rain and its drops (each rests on 2 and falls once from 3).
    library.registerClass<HouchiAme>("HouchiAme");
    art(library, "AmeTsubu", {S::gotoAndStopAt(1, 2), S::stopAt(2), S::gotoAndStopAt(20, 2)},
        ArtClip::Input::Off);

    // Layout guides.
    library.registerClass("AdGuide", [] { return std::make_shared<LayoutGuide>(false); });
    library.registerClass("Ad600x500Guide", [] { return std::make_shared<LayoutGuide>(false); });
    library.registerClass("HaikeiGuide", [] { return std::make_shared<LayoutGuide>(true); });

    // Shared building blocks with scripts.
    // Wrapping from 64 to 1 lands on 2 at once: the blink runs 2..64, as the game screen's
    // shared counter does.
    art(library, "Bikkuri", {S::gotoAndPlayAt(1, 2)}, ArtClip::Input::Off);
    for (const char* colour : {"Orange", "Green", "Blue", "Pink", "Gray"})
        art(library, std::string("CommonPill") + colour, {S::stopAt(1), S::stopAt(2)});
    for (const char* colour : {"Orange", "Green", "Blue", "Pink"})
        art(library, std::string("CommonRound") + colour, {S::stopAt(1), S::stopAt(2)});
    art(library, "CommonCloseButton", {S::stopAt(1), S::stopAt(2)});
}
