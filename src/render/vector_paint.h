#pragma once
// Vector drawing of a Graphics command list with Cairo: fills (solid or gradient, each
// covering the paths from its begin to the next begin or end, sub-paths closed, even-odd)
// with the lines drawn over them in the line style of the moment.
#include <cairo.h>

#include <string>

#include "rt/sprite.h"

namespace render {

// Draws the commands in the current user space of `cr`. `pixel` is the size of one device
// pixel in user units (hairlines of thickness 0 are one pixel wide).
void paintGraphics(cairo_t* cr, const rt::Graphics& graphics, double pixel);

// Adds the outline of the graphics' fills to the current path, in the current user space,
// when they make one even-odd area (a single fill); false (the path untouched) otherwise.
bool appendSingleFillPath(cairo_t* cr, const rt::Graphics& graphics);

// The command list written out as bytes: two drawings with the same signature paint the
// same pixels at any scale (the effects' copies of one symbol share their rasters).
std::string graphicsSignature(const rt::Graphics& graphics);

}  // namespace render
