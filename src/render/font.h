// The 8 x 16 bitmap font read from "font_1.dat": 256 glyphs of 16 row bytes, bit 7
// the leftmost pixel. Drawing takes the pitch in pixels and never writes outside
// the frame (render/frame_width.h): a text running past an edge is cut there.
#pragma once

#include <cstdint>

class BitmapFont {
public:
    // Loads the glyph table from the working directory; on a missing file shows the
    // "font file not found" message box and sets LoadFailedFlag.
    explicit BitmapFont(const char* file_name);
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    void DrawGlyph(int32_t x, int32_t y, uint8_t c, uint16_t colour, uint16_t* pixels, int32_t pitch) const;
    void DrawGlyphRow(int32_t x, int32_t y, int32_t row, uint8_t c, uint16_t colour, uint16_t* pixels,
                      int32_t pitch) const;
    void DrawString(int32_t x, int32_t y, const char* text, uint16_t colour, uint16_t* pixels,
                    int32_t pitch) const;
    void DrawStringRow(int32_t x, int32_t y, int32_t row, const char* text, uint16_t colour, uint16_t* pixels,
                       int32_t pitch) const;

    uint8_t* GlyphTable = nullptr;
    char FileName[200] = {};
    int32_t LoadFailedFlag = 0;
};

// The one font of the run, created by the entry function and destroyed by the shutdown.
extern BitmapFont* GameFont;
