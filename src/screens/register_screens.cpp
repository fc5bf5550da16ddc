/*
 * Binds the screen classes to a clip library under their CLASS_NAME and derives the list of names
 * from that same registration, so the two cannot drift apart.
 */
#include "screens/register_screens.h"

#include <memory>

#include "rt/library.h"
#include "screens/opening_pieces.h"
#include "screens/share_pop.h"
#include "screens/story_popups.h"

void registerScreenClasses(rt::Library& library) {
    library.registerClass<OpeningChara>(OpeningChara::CLASS_NAME);
    library.registerClass<OpeningFukidashi>(OpeningFukidashi::CLASS_NAME);
    library.registerClass<OpeningButton>(OpeningButton::CLASS_NAME);
    library.registerClass<TutorialPop>(TutorialPop::CLASS_NAME);
    library.registerClass<MenuPop>(MenuPop::CLASS_NAME);
    library.registerClass<HelpPop>(HelpPop::CLASS_NAME);
    library.registerClass<ReviewPop1>(ReviewPop1::CLASS_NAME);
    library.registerClass<ReviewPop2>(ReviewPop2::CLASS_NAME);
    library.registerClass<ReviewPop3>(ReviewPop3::CLASS_NAME);
    library.registerClass<SharePop>(SharePop::CLASS_NAME);
    library.registerClass<LinePop>(LinePop::CLASS_NAME);
}

const std::vector<std::string>& screenClassNames() {
    // Built once, on the first call, by registering into a throwaway library; a class added to
    // registerScreenClasses appears here without a second list to edit.
    static const std::vector<std::string> names = [] {
        rt::Library probe;
        registerScreenClasses(probe);
        return probe.classNames();
    }();
    return names;
}
