// Any bytes as font_1.dat: a BitmapFont is made from the file and draws every glyph,
// as whole strings and one row at a time, at the frame's corners and edges and far
// outside it. Each drawing is compared with a painter that takes the glyph bits
// straight from the input (zero past a short file) and keeps the pixels inside the
// frame; the frame is allocated to its exact size, so a stray write is a reported
// overflow.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "render/font.h"

namespace {

struct Place {
    int32_t x;
    int32_t y;
};

constexpr Place kPlaces[] = {
    // inside, at the corners and across each edge
    {0, 0}, {632, 464}, {639, 0}, {0, 479}, {-4, -9}, {636, 470}, {-7, 200}, {300, -15},
    // just outside
    {-8, -16}, {640, 480}, {-2000, 240},
    // far outside, where x + 8i or y + r no longer fit 32 bits
    {2147483640, 100}, {-2147483647 - 1, 100}, {100, 2147483647}, {100, -2147483647 - 1},
    {-2000000000, -2000000000},
};

uint8_t GlyphRowBits(const std::string& file, int32_t c, int32_t row) {
    const size_t at = static_cast<size_t>(c) * 16 + static_cast<size_t>(row);
    return at < file.size() ? static_cast<uint8_t>(file[at]) : 0;
}

// Glyph rows first..last of text at (x, y); glyph row r lands on pixel row y + r - shift.
void Paint(uint16_t* frame, const std::string& file, int64_t x, int64_t y, const std::string& text,
           int32_t first, int32_t last, int32_t shift, uint16_t colour) {
    for (size_t i = 0; i < text.size(); ++i) {
        const int64_t cell_x = x + 8 * static_cast<int64_t>(i);
        if (cell_x <= -8 || cell_x >= 640 || y - shift <= -16 || y - shift >= 480) continue;  // no pixel in the frame
        for (int32_t r = first; r <= last; ++r) {
            const uint8_t bits = GlyphRowBits(file, static_cast<uint8_t>(text[i]), r);
            for (int32_t k = 0; k < 8; ++k) {
                const int64_t px = cell_x + k;
                const int64_t py = y + r - shift;
                if ((bits & (0x80 >> k)) == 0 || px < 0 || px >= 640 || py < 0 || py >= 480) continue;
                frame[static_cast<size_t>(py * 640 + px)] = colour;
            }
        }
    }
}

uint16_t* Frame() { return reinterpret_cast<uint16_t*>(video_buffer); }

// The painted copy of the frame.
uint16_t Expected[640 * 480];

// Both frames black.
void ClearFrames() {
    std::memset(Frame(), 0, kFrameBytes);
    std::memset(Expected, 0, sizeof Expected);
}

void CheckFrame() { FUZZ_CHECK(std::memcmp(Frame(), Expected, kFrameBytes) == 0); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::MakeWorkDir();
    const fuzz::InWorkDir here;
    fuzz::UseExactFrame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InWorkDir here;
    fuzz::WriteBytes("font_1.dat", data, size);
    const std::string file(reinterpret_cast<const char*>(data), size);
    BitmapFont font("font_1.dat");
    FUZZ_CHECK(font.LoadFailedFlag == 0);

    // Every byte value but the terminator, in two texts of 128 and 127 glyphs.
    std::string texts[2];
    for (int c = 1; c < 256; ++c) texts[c / 128] += static_cast<char>(c);

    // All places drawn into one frame, each in a colour of its own, so that one
    // comparison checks them all: a later drawing overwrites an earlier one in the
    // frame and in the painted copy alike.
    for (const std::string& text : texts) {
        ClearFrames();
        uint16_t colour = 1;
        for (const Place& p : kPlaces) {
            font.DrawString(p.x, p.y, text.c_str(), colour, Frame(), 640);
            Paint(Expected, file, p.x, p.y, text, 0, 15, 0, colour++);
        }
        CheckFrame();

        // One glyph row on one pixel row, as the help screen's scrolling draws them;
        // rows outside 0..15 draw nothing.
        ClearFrames();
        for (const Place& p : kPlaces) {
            for (int32_t row : {-1, 0, 7, 15, 16, 1000000}) {
                font.DrawStringRow(p.x, p.y, row, text.c_str(), colour, Frame(), 640);
                if (row >= 0 && row <= 15) Paint(Expected, file, p.x, p.y, text, row, row, row, colour);
                ++colour;
            }
        }
        CheckFrame();
    }
    ClearFrames();
    uint16_t colour = 1;
    for (const Place& p : kPlaces) {
        font.DrawGlyph(p.x, p.y, 0, colour, Frame(), 640);
        Paint(Expected, file, p.x, p.y, std::string(1, '\0'), 0, 15, 0, colour++);
    }
    CheckFrame();
    return 0;
}
