#pragma once
// Registers with the clip library the classes of the popups and staging cards, so that their
// art (assets/clips/popups_*.json) runs their frame scripts and latches their buttons.
#include <string>
#include <vector>

namespace rt {
class Library;
}

void registerPopupClasses(rt::Library& library);

// The class names registerPopupClasses registers, in name order.
const std::vector<std::string>& popupClassNames();
