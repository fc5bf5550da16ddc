// The customers' portraits, the achievement medals and the promotion wall's pictures.
#pragma once

#include "artkit.h"

namespace art {

// Customer n from 1 to 5: the dwarf, the dwarf elder, the frog, the squirrel and the fairy,
// drawn into the square (0, 0, size, size).
void drawCustomer(cairo_t* cr, int n, double size);

// The medal of achievement n from 1 to 24, drawn into the square (0, 0, size, size).
void drawAchievement(cairo_t* cr, int n, double size);

void drawWallBackground(cairo_t* cr, double width, double height);
void drawWallCloseButton(cairo_t* cr, double size);
void drawWallTitle(cairo_t* cr, const Font& font, double width, double height);

}  // namespace art
