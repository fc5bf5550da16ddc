/*
 * Sizes a grid from the largest picture, paints title, cells, pictures and labels onto one canvas
 * in that order, and saves it as a PNG. All measurements are fixed before drawing starts, because
 * the canvas is created at its final size. The tab-separated reader is independent of the drawing:
 * it returns one column as a map keyed by line number.
 */
#include "sheet.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace gallery {

void writeSheet(const std::vector<SheetItem>& items, const SheetStyle& style, const art::Font& font,
                const std::string& path) {
    // The minimum of 16 keeps cells visible when every image is null.
    int maxW = 16, maxH = 16;
    for (const SheetItem& it : items)
        if (it.image) {
            maxW = std::max(maxW, cairo_image_surface_get_width(it.image));
            maxH = std::max(maxH, cairo_image_surface_get_height(it.image));
        }
    const double picW = std::ceil(maxW * style.scale), picH = std::ceil(maxH * style.scale);
    const double labelH = style.labelSize * 1.6;
    const double cellW = picW + 2 * style.padding, cellH = picH + 2 * style.padding + labelH;
    // Fewer items than columns narrow the sheet: 3 items with 10 columns give 3. An empty list
    // gives 1, which keeps the divisions by columns valid.
    const int columns = std::max(1, std::min<int>(style.columns, static_cast<int>(items.size())));
    // Rounds up, so 23 items in 10 columns take 32 / 10 = 3 rows.
    const int rows = static_cast<int>((items.size() + columns - 1) / columns);
    const double titleH = style.title.empty() ? 0 : 44;
    const double gap = 6;
    const int width = static_cast<int>(columns * (cellW + gap) + gap);
    const int height = static_cast<int>(titleH + rows * (cellH + gap) + gap);

    art::Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    art::setColor(cr, style.background);
    cairo_paint(cr);
    if (!style.title.empty()) {
        art::TextStyle ts;
        ts.top = ts.bottom = art::hex(0x4A2A14);
        ts.outlineWidth = 0;
        art::drawText(cr, font, style.title, 24, width / 2.0, 32, ts);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const double x = gap + (i % columns) * (cellW + gap);
        const double y = titleH + gap + (i / columns) * (cellH + gap);
        cairo_new_path(cr);
        art::roundedRect(cr, x, y, cellW, cellH, 8);
        art::setColor(cr, style.cell);
        cairo_fill(cr);
        const double px = x + style.padding, py = y + style.padding;
        if (style.checker) {
            const double sq = 8;
            // Squares at the right and bottom edges are cut to fit: a width of 20 gives 8, 8 and
            // 4.
            for (double cy = 0; cy < picH; cy += sq)
                for (double cx = 0; cx < picW; cx += sq) {
                    bool dark = (static_cast<int>(cx / sq) + static_cast<int>(cy / sq)) % 2;
                    cairo_rectangle(cr, px + cx, py + cy, std::min(sq, picW - cx), std::min(sq, picH - cy));
                    cairo_set_source_rgb(cr, dark ? 0.86 : 0.95, dark ? 0.86 : 0.95, dark ? 0.86 : 0.95);
                    cairo_fill(cr);
                }
        }
        if (const SheetItem& it = items[i]; it.image) {
            const double w = cairo_image_surface_get_width(it.image) * style.scale;
            const double h = cairo_image_surface_get_height(it.image) * style.scale;
            cairo_save(cr);
            // Centres a smaller picture: 60 wide in a 100 wide area starts 20 in. The source is
            // set after scaling so that it scales too, and the filter after the source because it
            // belongs to that pattern.
            cairo_translate(cr, px + (picW - w) / 2, py + (picH - h) / 2);
            cairo_scale(cr, style.scale, style.scale);
            cairo_set_source_surface(cr, it.image, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        } else {
            // A missing picture: a red cross, so gaps stand out.
            cairo_move_to(cr, px, py);
            cairo_line_to(cr, px + picW, py + picH);
            cairo_move_to(cr, px + picW, py);
            cairo_line_to(cr, px, py + picH);
            cairo_set_source_rgb(cr, 0.9, 0.2, 0.2);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        if (!items[i].label.empty()) {
            art::TextStyle ts;
            ts.top = ts.bottom = art::hex(0x4A3A2A);
            ts.outlineWidth = 0;
            // Shrinks in half steps until the label leaves 3 units free on each side, or the size
            // reaches 7, where it is drawn whatever its width.
            double size = style.labelSize;
            while (size > 7 && art::textWidth(cr, font, items[i].label, size) > cellW - 6) size -= 0.5;
            art::drawText(cr, font, items[i].label, size, x + cellW / 2, y + cellH - labelH * 0.4, ts);
        }
    }
    canvas.writePng(path);
}

// Lines count from 0, and blank ones count too. A line with too few cells gets no entry; neither
// does an empty last cell after a closing tab, while an empty cell between tabs is stored as an
// empty string.
std::map<int, std::string> dataColumn(const std::string& path, int col) {
    std::map<int, std::string> out;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    for (int row = 0; std::getline(in, line); ++row) {
        // A UTF-8 byte order mark would otherwise become part of the first cell.
        if (row == 0 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::stringstream cells(line);
        std::string cell;
        for (int c = 0; std::getline(cells, cell, '\t'); ++c)
            if (c == col) out[row] = cell;
    }
    return out;
}

}  // namespace gallery
