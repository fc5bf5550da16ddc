/*
 * Filters text byte by byte, so one UTF-8 character may yield several '?'.
 */
#include "rt/printable.h"

namespace rt {

std::string printablePrefix(std::string_view text, std::size_t max) {
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < max; ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        out += (ch >= 0x20 && ch < 0x7f) ? static_cast<char>(ch) : '?';
    }
    // The dots come on top of max.
    if (text.size() > max) out += "...";
    return out;
}

}  // namespace rt
