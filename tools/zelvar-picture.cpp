// zelvar-picture: makes a full-screen picture "scrNNN.bmp" from a small text description.
//
//   zelvar-picture DESCRIPTION.txt OUT.bmp [--font FONTFILE]
//
// The description is UTF-8, one command per line; blank lines and lines starting with
// '#' are ignored. Commands draw in order, each over what is already there, on a canvas
// that starts black:
//
//   background R G B                    fill the whole picture
//   gradient R1 G1 B1 R2 G2 B2          vertical gradient, first colour on the top row
//   rect X1 Y1 X2 Y2 R G B              filled rectangle, both corners included
//   text X Y SCALE R G B Some text      text in the game's font, each font pixel a
//                                       SCALE x SCALE block; X may be "center"
//
// Coordinates are pixels from the top-left corner; anything outside the picture is cut
// off. Text is converted to Windows-1251, the code page of the game's font.
// The result is a 640 x 480 24-bit uncompressed Windows bitmap, rows stored bottom-up.
// The font is font_1.dat next to this program unless --font names another file.
//
// Exit codes: 0 done, 1 a bad description (the message names the line), 2 usage or
// file errors.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "font_file.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kMaxScale = 16;
constexpr int kCoordinateLimit = 100000;

struct Colour {
    uint8_t r, g, b;
};

// The picture being drawn, top row first.
struct Canvas {
    std::vector<Colour> pixels = std::vector<Colour>(kWidth * kHeight, Colour{0, 0, 0});

    // Fills the inclusive box, cut to the picture.
    void Fill(int64_t x1, int64_t y1, int64_t x2, int64_t y2, Colour c) {
        if (x1 < 0) x1 = 0;
        if (y1 < 0) y1 = 0;
        if (x2 > kWidth - 1) x2 = kWidth - 1;
        if (y2 > kHeight - 1) y2 = kHeight - 1;
        for (int64_t y = y1; y <= y2; ++y)
            for (int64_t x = x1; x <= x2; ++x) pixels[y * kWidth + x] = c;
    }
};

// Code points of the Windows-1251 bytes 0x80..0xFF (0 where the code page has none).
constexpr uint16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xF8
};

int Cp1251Byte(uint32_t code_point) {
    if (code_point < 0x80) return static_cast<int>(code_point);
    for (int i = 0; i < 128; ++i)
        if (kCp1251High[i] == code_point) return 0x80 + i;
    return -1;
}

// A description error; the caller adds the file name and line number.
struct LineError {
    std::string message;
};

std::string HexCodePoint(uint32_t cp) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

std::string Utf8ToCp1251(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        uint32_t cp = 0;
        int extra = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0F;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            cp = lead & 0x07;
            extra = 3;
        } else {
            throw LineError{"invalid UTF-8 in the text"};
        }
        if (i + extra >= utf8.size()) throw LineError{"invalid UTF-8 in the text"};
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<uint8_t>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) throw LineError{"invalid UTF-8 in the text"};
            cp = (cp << 6) | (next & 0x3F);
        }
        i += 1 + extra;
        constexpr uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[extra]) throw LineError{"invalid UTF-8 in the text"};  // overlong form
        const int byte = Cp1251Byte(cp);
        if (byte <= 0)
            throw LineError{"character " + HexCodePoint(cp) + " is not in Windows-1251"};
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

// Splits off the next blank-separated word of rest.
std::optional<std::string> NextWord(std::string& rest) {
    std::size_t start = rest.find_first_not_of(" \t");
    if (start == std::string::npos) return std::nullopt;
    std::size_t end = rest.find_first_of(" \t", start);
    if (end == std::string::npos) end = rest.size();
    std::string word = rest.substr(start, end - start);
    rest = rest.substr(end);
    return word;
}

int ParseInt(const std::string& word, const char* what, long low, long high) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || errno != 0)
        throw LineError{std::string(what) + " must be a whole number, not \"" + word + "\""};
    if (value < low || value > high)
        throw LineError{std::string(what) + " must be in " + std::to_string(low) + ".." + std::to_string(high) +
                        ", not " + word};
    return static_cast<int>(value);
}

int NextInt(std::string& rest, const char* what, long low, long high) {
    const auto word = NextWord(rest);
    if (!word) throw LineError{std::string("missing ") + what};
    return ParseInt(*word, what, low, high);
}

Colour NextColour(std::string& rest) {
    const int r = NextInt(rest, "red", 0, 255);
    const int g = NextInt(rest, "green", 0, 255);
    const int b = NextInt(rest, "blue", 0, 255);
    return Colour{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

void ExpectLineEnd(std::string& rest) {
    if (const auto extra = NextWord(rest)) throw LineError{"unexpected \"" + *extra + "\" at the end of the line"};
}

uint8_t Blend(uint8_t from, uint8_t to, int y) {
    return static_cast<uint8_t>((from * (kHeight - 1 - y) + to * y + (kHeight - 1) / 2) / (kHeight - 1));
}

void DrawText(Canvas& canvas, const uint8_t* font, int64_t x, int64_t y, int scale, Colour c,
              const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t* glyph = font + static_cast<uint8_t>(bytes[i]) * 16;
        const int64_t cell_x = x + static_cast<int64_t>(i) * 8 * scale;
        for (int r = 0; r < 16; ++r) {
            for (int k = 0; k < 8; ++k) {
                if ((glyph[r] & (0x80 >> k)) == 0) continue;
                const int64_t px = cell_x + k * scale;
                const int64_t py = y + r * scale;
                canvas.Fill(px, py, px + scale - 1, py + scale - 1, c);
            }
        }
    }
}

void RunCommand(Canvas& canvas, const uint8_t* font, const std::string& line) {
    std::string rest = line;
    const std::string command = *NextWord(rest);
    if (command == "background") {
        const Colour c = NextColour(rest);
        ExpectLineEnd(rest);
        canvas.Fill(0, 0, kWidth - 1, kHeight - 1, c);
    } else if (command == "gradient") {
        const Colour top = NextColour(rest);
        const Colour bottom = NextColour(rest);
        ExpectLineEnd(rest);
        for (int y = 0; y < kHeight; ++y) {
            const Colour c{Blend(top.r, bottom.r, y), Blend(top.g, bottom.g, y), Blend(top.b, bottom.b, y)};
            canvas.Fill(0, y, kWidth - 1, y, c);
        }
    } else if (command == "rect") {
        const int x1 = NextInt(rest, "X1", -kCoordinateLimit, kCoordinateLimit);
        const int y1 = NextInt(rest, "Y1", -kCoordinateLimit, kCoordinateLimit);
        const int x2 = NextInt(rest, "X2", -kCoordinateLimit, kCoordinateLimit);
        const int y2 = NextInt(rest, "Y2", -kCoordinateLimit, kCoordinateLimit);
        const Colour c = NextColour(rest);
        ExpectLineEnd(rest);
        canvas.Fill(x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 < x2 ? x2 : x1, y1 < y2 ? y2 : y1, c);
    } else if (command == "text") {
        const auto x_word = NextWord(rest);
        if (!x_word) throw LineError{"missing X"};
        const bool centred = *x_word == "center";
        const int x = centred ? 0 : ParseInt(*x_word, "X", -kCoordinateLimit, kCoordinateLimit);
        const int y = NextInt(rest, "Y", -kCoordinateLimit, kCoordinateLimit);
        const int scale = NextInt(rest, "SCALE", 1, kMaxScale);
        const Colour c = NextColour(rest);
        // The text is everything after the one blank that ends the blue value.
        if (rest.empty() || rest.find_first_not_of(" \t") == std::string::npos) throw LineError{"missing text"};
        const std::string bytes = Utf8ToCp1251(rest.substr(1));
        const int64_t width = static_cast<int64_t>(bytes.size()) * 8 * scale;
        DrawText(canvas, font, centred ? (kWidth - width) / 2 : x, y, scale, c, bytes);
    } else {
        throw LineError{"unknown command \"" + command + "\""};
    }
}

void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string EncodeBitmap(const Canvas& canvas) {
    const uint32_t data_bytes = kWidth * kHeight * 3;  // 1920-byte rows need no padding
    std::string out;
    out.reserve(54 + data_bytes);
    out += "BM";
    PutLe(out, 54 + data_bytes, 4);
    PutLe(out, 0, 4);   // reserved
    PutLe(out, 54, 4);  // pixel data offset
    PutLe(out, 40, 4);  // information header size
    PutLe(out, kWidth, 4);
    PutLe(out, kHeight, 4);  // positive: rows stored bottom-up
    PutLe(out, 1, 2);        // planes
    PutLe(out, 24, 2);       // bits per pixel
    PutLe(out, 0, 4);        // no compression
    PutLe(out, data_bytes, 4);
    PutLe(out, 2835, 4);  // 72 dpi
    PutLe(out, 2835, 4);
    PutLe(out, 0, 4);  // colours used
    PutLe(out, 0, 4);  // important colours
    for (int y = kHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kWidth; ++x) {
            const Colour& c = canvas.pixels[y * kWidth + x];
            out.push_back(static_cast<char>(c.b));
            out.push_back(static_cast<char>(c.g));
            out.push_back(static_cast<char>(c.r));
        }
    }
    return out;
}

bool ReadWholeFile(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int Usage() {
    std::fprintf(stderr, "usage: zelvar-picture DESCRIPTION.txt OUT.bmp [--font FONTFILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> positional;
    std::string font_path;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--font") {
            if (i + 1 >= argc) return Usage();
            font_path = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage();
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return Usage();
    const std::string& description_path = positional[0];
    const std::string& output_path = positional[1];
    std::string font;
    if (!ReadFontFile(font_path, &font)) {
        std::fprintf(stderr, "zelvar-picture: cannot read the font %s\n",
                     (font_path.empty() ? DefaultFontPath() : font_path).c_str());
        return 2;
    }
    std::string description;
    if (!ReadWholeFile(description_path, &description)) {
        std::fprintf(stderr, "zelvar-picture: cannot read %s\n", description_path.c_str());
        return 2;
    }

    Canvas canvas;
    std::istringstream lines(description);
    int line_number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        try {
            RunCommand(canvas, reinterpret_cast<const uint8_t*>(font.data()), line);
        } catch (const LineError& e) {
            std::fprintf(stderr, "%s:%d: %s\n", description_path.c_str(), line_number, e.message.c_str());
            return 1;
        }
    }

    const std::string bitmap = EncodeBitmap(canvas);
    std::FILE* out = std::fopen(output_path.c_str(), "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "zelvar-picture: cannot write %s: %s\n", output_path.c_str(), std::strerror(errno));
        return 2;
    }
    const bool written = std::fwrite(bitmap.data(), 1, bitmap.size(), out) == bitmap.size();
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "zelvar-picture: cannot write %s\n", output_path.c_str());
        return 2;
    }
    return 0;
}
