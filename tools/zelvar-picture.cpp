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

#include "base/cp1251_text.h"
#include "font_file.h"
#include "sys/atomic_file.h"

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

// A description error; the caller adds the file name and line number.
struct LineError {
    std::string message;
};

// The text in the font's code page; the zero byte would end the text, so U+0000 is refused.
std::string TextBytes(const std::string& utf8) {
    const Cp1251Text converted = Utf8ToCp1251(utf8);
    if (converted.fault == Cp1251Fault::BadUtf8) throw LineError{"invalid UTF-8 in the text"};
    const bool zero = converted.fault == Cp1251Fault::None && converted.bytes.find('\0') != std::string::npos;
    if (converted.fault == Cp1251Fault::NotInCodePage || zero) {
        throw LineError{"character " + CodePointName(zero ? 0 : converted.code_point) + " is not in Windows-1251"};
    }
    return converted.bytes;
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
        const std::string bytes = TextBytes(rest.substr(1));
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
    std::string problem;
    if (sys::WriteFileAtomically(output_path, bitmap, &problem) != sys::WriteResult::Written) {
        std::fprintf(stderr, "zelvar-picture: cannot write %s: %s\n", output_path.c_str(), problem.c_str());
        return 2;
    }
    return 0;
}
