// An RGB picture to draw the tools' maps on: boxes, lines, circles and text in the
// game's 8 x 16 font. Everything is cut to the picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MapColour {
    uint8_t r, g, b;
};

struct MapCanvas {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t> Rgb;  // three bytes a pixel, top row first
};

// A box in pixels given by both corners, included.
struct PixelBox {
    int64_t x0, y0, x1, y1;
};

constexpr int32_t kGlyphWidth = 8;
constexpr int32_t kGlyphHeight = 16;
constexpr MapColour kBlack{0, 0, 0};

bool Overlap(const PixelBox& a, const PixelBox& b);

// alpha 256 paints over, less blends with what is there.
void Plot(MapCanvas& c, int64_t x, int64_t y, MapColour colour, int32_t alpha = 256);
void FillBox(MapCanvas& c, int64_t x0, int64_t y0, int64_t x1, int64_t y1, MapColour colour, int32_t alpha = 256);
// The box's edge, thickness pixels inwards; dash > 0 draws dash pixels on, dash off.
void OutlineBox(MapCanvas& c, int64_t x0, int64_t y0, int64_t x1, int64_t y1, MapColour colour, int32_t thickness,
                int32_t dash = 0);
void Line(MapCanvas& c, int64_t x0, int64_t y0, int64_t x1, int64_t y1, MapColour colour);
void Circle(MapCanvas& c, int64_t cx, int64_t cy, int64_t r, MapColour colour);
// Windows-1251 bytes in the game's font, outlined in black so they read over anything.
void Text(MapCanvas& c, const uint8_t* font, int64_t x, int64_t y, const std::string& bytes, MapColour colour);
int64_t TextWidth(const std::string& bytes);
