/*
 * Draws shapes and text straight into the canvas's byte array. Every shape ends in Plot, which
 * drops pixels off the picture, so callers may pass coordinates outside it. The canvas must
 * already have its size set and Rgb filled to three bytes a pixel, since nothing here allocates.
 * Later calls paint over or blend with earlier ones, so the order of calls decides what lies on
 * top.
 */
#include "map_canvas.h"

#include <algorithm>
#include <cstdlib>

bool Overlap(const PixelBox& a, const PixelBox& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

void Plot(MapCanvas& c, int64_t x, int64_t y, MapColour colour, int32_t alpha) {
    if (x < 0 || y < 0 || x >= c.Width || y >= c.Height) return;
    uint8_t* p = &c.Rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(c.Width) + static_cast<std::size_t>(x)) * 3];
    if (alpha >= 256) {
        p[0] = colour.r, p[1] = colour.g, p[2] = colour.b;
        return;
    }
    // The two weights add up to 256, so the result stays within a byte. At alpha 224, a red of 10
    // over 24 gives (24 * 32 + 10 * 224) >> 8 = 11.
    p[0] = static_cast<uint8_t>((p[0] * (256 - alpha) + colour.r * alpha) >> 8);
    p[1] = static_cast<uint8_t>((p[1] * (256 - alpha) + colour.g * alpha) >> 8);
    p[2] = static_cast<uint8_t>((p[2] * (256 - alpha) + colour.b * alpha) >> 8);
}

void FillBox(MapCanvas& c, int64_t x0, int64_t y0, int64_t x1, int64_t y1, MapColour colour, int32_t alpha) {
    // Cutting the box before the loops keeps a huge or far-off box from costing time; one wholly
    // outside leaves an empty range.
    x0 = std::max<int64_t>(x0, 0), y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, c.Width - 1), y1 = std::min<int64_t>(y1, c.Height - 1);
    for (int64_t y = y0; y <= y1; ++y) {
        for (int64_t x = x0; x <= x1; ++x) Plot(c, x, y, colour, alpha);
    }
}

void OutlineBox(MapCanvas& c, int64_t x0, int64_t y0, int64_t x1, int64_t y1, MapColour colour, int32_t thickness,
                int32_t dash) {
    // The dash is counted from the box's own corner, so clipping does not shift it: dash 4 draws
    // offsets 0 to 3 and skips 4 to 7.
    const auto on = [dash](int64_t i) { return dash <= 0 || (i / dash) % 2 == 0; };
    for (int32_t t = 0; t < thickness; ++t) {
        for (int64_t x = std::max<int64_t>(x0, -1); x <= std::min<int64_t>(x1, c.Width); ++x) {
            if (!on(x - x0)) continue;
            Plot(c, x, y0 + t, colour);
            Plot(c, x, y1 - t, colour);
        }
        for (int64_t y = std::max<int64_t>(y0, -1); y <= std::min<int64_t>(y1, c.Height); ++y) {
            if (!on(y - y0)) continue;
            Plot(c, x0 + t, y, colour);
            Plot(c, x1 - t, y, colour);
        }
    }
}

// Bresenham's line: error decides whether a turn steps in x, in y or in both. From (0, 0) to (3,
// 1) it plots (0, 0), (1, 0), (2, 1), (3, 1). The guard ends a line after 20000 pixels, on the
// picture or off it.
void Line(MapCanvas& c, int64_t x0, int64_t y0, int64_t x1, int64_t y1, MapColour colour) {
    const int64_t dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
    const int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int64_t error = dx + dy;
    for (int32_t guard = 0; guard < 20000; ++guard) {
        Plot(c, x0, y0, colour);
        if (x0 == x1 && y0 == y1) return;
        const int64_t twice = 2 * error;
        if (twice >= dy) error += dy, x0 += sx;
        if (twice <= dx) error += dx, y0 += sy;
    }
}

// Walks one eighth of the circle and mirrors it into the other seven. Radius 5 visits (5, 0), (5,
// 1), (5, 2) and (4, 3); radius 0 leaves a single pixel.
void Circle(MapCanvas& c, int64_t cx, int64_t cy, int64_t r, MapColour colour) {
    int64_t x = r, y = 0, error = 1 - r;
    while (x >= y) {
        const int64_t points[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
        for (const auto& p : points) Plot(c, cx + p[0], cy + p[1], colour);
        ++y;
        if (error < 0) {
            error += 2 * y + 1;
        } else {
            --x;
            error += 2 * (y - x) + 1;
        }
    }
}

void Text(MapCanvas& c, const uint8_t* font, int64_t x, int64_t y, const std::string& bytes, MapColour colour) {
    // The outline of the whole string goes down first. Done letter by letter, the outline of one
    // would blacken the edge of the letter before it.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Without the cast, bytes from 0x80 up could be negative and index before the font.
            const uint8_t* glyph = font + static_cast<uint8_t>(bytes[i]) * kGlyphHeight;
            const int64_t gx = x + static_cast<int64_t>(i) * kGlyphWidth;
            for (int32_t row = 0; row < kGlyphHeight; ++row) {
                for (int32_t column = 0; column < kGlyphWidth; ++column) {
                    if ((glyph[row] & (0x80 >> column)) == 0) continue;
                    if (pass == 1) {
                        Plot(c, gx + column, y + row, colour);
                        continue;
                    }
                    for (int32_t oy = -1; oy <= 1; ++oy) {
                        for (int32_t ox = -1; ox <= 1; ++ox) Plot(c, gx + column + ox, y + row + oy, kBlack);
                    }
                }
            }
        }
    }
}

int64_t TextWidth(const std::string& bytes) { return static_cast<int64_t>(bytes.size()) * kGlyphWidth; }
