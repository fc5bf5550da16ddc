#pragma once
// The layout engine of the web views' pages (litehtml over Cairo and Pango with the game's
// font) and the decoder of the pictures those pages show.
#include <cstddef>
#include <memory>

#include "render/render.h"
#include "rt/phone.h"

namespace render {

std::shared_ptr<rt::HtmlEngine> makeHtmlEngine(std::shared_ptr<PangoTextLayout> text);

// A PNG or JPEG picture as a premultiplied bitmap; null for anything else or a picture too
// large to be a page's.
std::shared_ptr<rt::BitmapData> decodePicture(const void* data, std::size_t size);

}  // namespace render
