// Game files for the shell tests: the shipped font, scrambled help and level files
// written line by line, and a small oracle that paints text the way the font does,
// so a test can say which pixels a screen must show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/frame_buffer.h"
#include "test_support.h"
#include "world/scramble.h"

inline void CopyShippedFont(const std::string& dir) {
    WriteFile(dir + "/font_1.dat", ReadFile(ZELVAR_SOURCE_DIR "/data/font_1.dat"));
}

// Lines joined with CR LF, scrambled as the game's text files are. Without a final
// line end the last line is read as the file's rest.
inline std::string ScrambledLines(const std::vector<std::string>& lines, bool final_line_end = true) {
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bytes += lines[i];
        if (final_line_end || i + 1 < lines.size()) bytes += "\r\n";
    }
    ScrambleBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// The document keeps one line per file line: the last one has no line end, as an
// empty line after a final CR LF would count as a line of its own.
inline void WriteHelpFile(const std::string& dir, const std::vector<std::string>& lines) {
    WriteFile(dir + "/g_help.dat", ScrambledLines(lines, false));
}

inline std::vector<std::string> NumberedHelpLines(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back("help line " + std::to_string(i));
    return lines;
}

// A one-room level: the player (character 0) at (1500, 1500) with model 0, a far
// wall, checkpoint 0 holding the start script and checkpoint 1 around the player.
struct LevelOptions {
    int player_hp = 100;
    std::string start_script = "a01";
    std::string checkpoint_script = "";
    std::vector<std::string> closing_lines = {"well done"};
};

inline std::vector<std::string> LevelLines(const LevelOptions& o) {
    std::vector<std::string> l = {"MH106", "am", "0", "np", "0", "nw", "0", "nchkpts", "1", "nlist", "0",
                                  "ndoor", "0", "pjs", "p-j", "1500", "1500", "0", "8", "0", "0", "walls",
                                  "cw-al", "100", "200", "100", "200", "checkpoints", "chkpt", "0", "10", "0",
                                  "10", o.start_script, "chkpt", "1400", "1600", "1400", "1600",
                                  o.checkpoint_script, "kill_lists", "klist", "0", "", "doors", "weapons"};
    for (int i = 0; i < 8; ++i) {
        for (const char* v : {"wea", "2", "0", "300", "10", "0", "0", "0"}) l.push_back(v);
    }
    l.push_back("models");
    for (int i = 0; i < 8; ++i) {
        l.push_back("model");
        l.push_back("10");
        l.push_back("0");
        l.push_back("0");
        l.push_back(std::to_string(o.player_hp));
        for (int k = 0; k < 7; ++k) l.push_back("0");
    }
    l.push_back("nazur");
    for (const std::string& line : o.closing_lines) l.push_back(line);
    l.push_back("theend");
    return l;
}

inline void WriteLevelFile(const std::string& dir, const LevelOptions& options) {
    WriteFile(dir + "/level1.dat", ScrambledLines(LevelLines(options)));
}

inline void WriteLevelStartingWith(const std::string& dir, const std::string& start_script) {
    LevelOptions options;
    options.start_script = start_script;
    WriteLevelFile(dir, options);
}

// An RGB565 picture of the screen, painted by hand for comparisons.
struct ExpectedFrame {
    std::vector<uint16_t> pixels = std::vector<uint16_t>(640 * 480, 0);

    uint16_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * 640 + x]; }

    // Text as the font paints it: glyph rows from the font file, bit 7 leftmost,
    // 8 pixels per byte, only rows first_row..last_row of each glyph, the glyph
    // row r landing on pixel row y + r - shift.
    void Text(const std::string& font, int x, int y, const std::string& text, uint16_t colour, int first_row = 0,
              int last_row = 15, int shift = 0) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const uint8_t c = static_cast<uint8_t>(text[i]);
            for (int r = first_row; r <= last_row; ++r) {
                const uint8_t bits = static_cast<uint8_t>(font[c * 16u + r]);
                for (int k = 0; k < 8; ++k) {
                    const int px = x + static_cast<int>(i) * 8 + k;
                    const int py = y + r - shift;
                    if ((bits & (0x80 >> k)) != 0 && px >= 0 && px < 640 && py >= 0 && py < 480) {
                        pixels[static_cast<std::size_t>(py) * 640 + px] = colour;
                    }
                }
            }
        }
    }
};

// Rows [first, last] of a 1280-byte-pitch frame against the expected picture; returns
// the first differing pixel as "x,y", or "" when they agree.
inline std::string FirstDifference(const uint8_t* frame, int32_t pitch, const ExpectedFrame& expected, int first,
                                   int last) {
    for (int y = first; y <= last; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (LoadPixel(frame, pitch, x, y) != expected.At(x, y)) {
                return std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "";
}
