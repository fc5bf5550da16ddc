#pragma once
// Outside input (a script line, a settings value, a flag) as an error message may show it:
// a terminal must never receive what a file happened to hold.
#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// At most `max` characters of the text, anything not printable ASCII as '?', and "..."
// when it was cut.
std::string printablePrefix(std::string_view text, std::size_t max = 40);

}  // namespace rt
