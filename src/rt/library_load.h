#pragma once
// Reading one clip library file into plain symbols (families expanded); shared by the
// library's loader and its tests through rt/library.h. Throws LibraryError.
#include <string>
#include <string_view>
#include <vector>

#include "rt/library.h"

namespace rt::clip {

std::vector<Symbol> parseLibraryText(std::string_view json, const std::string& source);

}  // namespace rt::clip
