#include "render/font.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "render/error_box.h"
#include "render/frame_buffer.h"
#include "render/frame_width.h"
#include "sys/file_places.h"
#include "sys/regular_file.h"

BitmapFont* GameFont = nullptr;

namespace {

constexpr int32_t kGlyphBytes = 16;
constexpr std::size_t kGlyphTableBytes = 256 * kGlyphBytes;

// Draws the 8 pixels of one glyph row byte on pixel row y, dropping whatever lies
// outside the frame so that a text running past an edge is cut there.
void DrawRowBits(int64_t x, int64_t y, uint8_t bits, uint16_t colour, uint16_t* pixels, int32_t pitch) {
    if (bits == 0 || y < 0 || y >= kScreenHeight) return;
    for (int32_t k = 0; k < 8; ++k) {
        if ((bits & (0x80 >> k)) == 0) continue;
        const int64_t px = x + k;
        if (px < 0 || px >= FrameWidth()) continue;
        pixels[y * pitch + px] = colour;
    }
}

// A glyph starting left of -7 or right of the last column has no pixel in the frame.
bool GlyphCellVisible(int64_t x) { return x > -8 && x < FrameWidth(); }

}  // namespace

BitmapFont::BitmapFont(const char* file_name) {
    std::snprintf(FileName, sizeof FileName, "%s", file_name);
    const std::string path = places::DataFile(FileName);
    // Zero-filled, so that the glyphs past the end of a short file (or all of them when
    // the file is missing) are blank.
    GlyphTable = new uint8_t[kGlyphTableBytes]();
    LoadFailedFlag = 0;
    std::FILE* file = OpenRegularStreamForReading(path.c_str());
    if (file == nullptr) {
        ShowErrorBox(path.c_str(), "font file not found");
        LoadFailedFlag = 1;
        return;
    }
    (void)std::fread(GlyphTable, 1, kGlyphTableBytes, file);
    std::fclose(file);
}

BitmapFont::~BitmapFont() { delete[] GlyphTable; }

void BitmapFont::DrawGlyph(int32_t x, int32_t y, uint8_t c, uint16_t colour, uint16_t* pixels,
                           int32_t pitch) const {
    const uint8_t* glyph = GlyphTable + c * kGlyphBytes;
    for (int32_t r = 0; r < kGlyphBytes; ++r)
        DrawRowBits(x, static_cast<int64_t>(y) + r, glyph[r], colour, pixels, pitch);
}

void BitmapFont::DrawGlyphRow(int32_t x, int32_t y, int32_t row, uint8_t c, uint16_t colour, uint16_t* pixels,
                              int32_t pitch) const {
    // A glyph has rows 0..15 only; any other row would read another glyph or past the table.
    if (row < 0 || row >= kGlyphBytes) return;
    DrawRowBits(x, y, GlyphTable[c * kGlyphBytes + row], colour, pixels, pitch);
}

void BitmapFont::DrawString(int32_t x, int32_t y, const char* text, uint16_t colour, uint16_t* pixels,
                            int32_t pitch) const {
    for (int64_t i = 0; text[i] != 0; ++i) {
        const int64_t gx = x + 8 * i;
        if (gx >= FrameWidth()) break;  // the rest of the text lies right of the frame
        if (GlyphCellVisible(gx))
            DrawGlyph(static_cast<int32_t>(gx), y, static_cast<uint8_t>(text[i]), colour, pixels, pitch);
    }
}

void BitmapFont::DrawStringRow(int32_t x, int32_t y, int32_t row, const char* text, uint16_t colour,
                               uint16_t* pixels, int32_t pitch) const {
    for (int64_t i = 0; text[i] != 0; ++i) {
        const int64_t gx = x + 8 * i;
        if (gx >= FrameWidth()) break;
        if (GlyphCellVisible(gx))
            DrawGlyphRow(static_cast<int32_t>(gx), y, row, static_cast<uint8_t>(text[i]), colour, pixels, pitch);
    }
}
