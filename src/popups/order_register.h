#pragma once
// The order views' classes in the game's library, and their names.
#include <string>
#include <vector>

namespace rt {
class Library;
}

void registerOrderClasses(rt::Library& library);
// The order popups, sorted (the basket and the detail panel are no popups).
const std::vector<std::string>& orderPopupClassNames();
