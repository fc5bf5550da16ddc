#pragma once
// A text layout that needs no font, for tests: every character is a box 0.6 x size wide,
// a line is 1.2 x size high (ascent 0.9 x size, descent 0.3 x size; the tallest run of a
// line sets it), bold changes nothing. Lines wrap at spaces and between wide (CJK)
// characters; a word longer than the width is cut between characters; spaces at the end
// of a line hang past the width and do not count in its width.
#include "rt/text_layout.h"

namespace rt {

class FixedTextLayout : public TextLayout {
public:
    static constexpr double kAdvance = 0.6;
    static constexpr double kAscent = 0.9;
    static constexpr double kDescent = 0.3;

    TextLayoutResult layout(const TextLayoutRequest& request) override;
};

}  // namespace rt
