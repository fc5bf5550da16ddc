#include "popups/register_popups.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "popups/notices.h"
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
    };
    return list;
}

}  // namespace

void registerPopupClasses(rt::Library& library) {
    for (const auto& [name, make] : entries()) library.registerClass(name, make);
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
