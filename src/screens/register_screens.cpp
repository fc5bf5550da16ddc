#include "screens/register_screens.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "rt/library.h"
#include "screens/opening_pieces.h"
#include "screens/share_pop.h"
#include "screens/story_popups.h"

namespace {

using Maker = std::function<std::shared_ptr<rt::MovieClip>()>;

template <class T>
std::pair<std::string, Maker> entry() {
    return {T::CLASS_NAME, [] { return std::make_shared<T>(); }};
}

const std::vector<std::pair<std::string, Maker>>& entries() {
    static const std::vector<std::pair<std::string, Maker>> list = {
        entry<OpeningChara>(), entry<OpeningFukidashi>(), entry<OpeningButton>(), entry<TutorialPop>(),
        entry<MenuPop>(),      entry<HelpPop>(),          entry<ReviewPop1>(),    entry<ReviewPop2>(),
        entry<ReviewPop3>(),   entry<SharePop>(),         entry<LinePop>(),
    };
    return list;
}

}  // namespace

void registerScreenClasses(rt::Library& library) {
    for (const auto& [name, make] : entries()) library.registerClass(name, make);
}

const std::vector<std::string>& screenClassNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& e : entries()) out.push_back(e.first);
        std::sort(out.begin(), out.end());
        return out;
    }();
    return names;
}
