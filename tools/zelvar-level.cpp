// zelvar-level: makes, reads and checks the game's scrambled level files.
//
//   zelvar-level scramble IN OUT        XOR every byte with the key (also unscrambles)
//   zelvar-level build IN.txt OUT.dat   designer text to a checked game file
//   zelvar-level dump IN.dat            a game file as readable UTF-8 text
//   zelvar-level check FILE             load FILE with the game's loader, explain the result
//   zelvar-level text IN.txt OUT.dat    a help text to the game's scrambled g_help.dat
//   zelvar-level map FILE.dat OUT.png [--scale S] [--font FONTFILE]
//                                       a picture of the whole level seen from above
//
// Designer text is UTF-8 with any line ends (\n, \r\n or \r). Lines beginning with "#"
// are the designer's own notes and are dropped; "##" at the start of a line stands
// for a line that really begins with "#". Lines beginning with "/" are kept: the game
// skips them itself. The game file is Windows-1251 with CR LF after every line.
//
// text converts like build but checks no level format: it refuses lines wider than the
// help screen (77 characters) and files larger than the game reads (64000 bytes).
//
// check prints one line: the loader's code, then what it means and where. Exit status:
// 0 the level loads, 1 it does not (or a build input is not convertible), 2 usage
// errors and files that cannot be opened or written.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "font_file.h"
#include "level_map.h"
#include "level_world.h"
#include "png_write.h"
#include "world/level_check.h"
#include "world/level_loader.h"
#include "world/line_reader.h"
#include "world/scramble.h"
#include "world/world.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Code points of the Windows-1251 bytes 0x80..0xFF; 0 where the code page has none.
constexpr uint16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The byte for a code point, or -1 when Windows-1251 has no such character.
int Cp1251Byte(uint32_t codePoint) {
    if (codePoint < 0x80) return static_cast<int>(codePoint);
    for (int i = 0; i < 128; ++i) {
        if (kCp1251High[i] == codePoint) return 0x80 + i;
    }
    return -1;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 character at text[*at]; false on a malformed sequence.
bool DecodeUtf8(const std::string& text, size_t* at, uint32_t* cp) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(*at);
    int length = 0;
    uint32_t value = 0;
    if (lead < 0x80) {
        length = 1;
        value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return false;
    }
    if (*at + static_cast<size_t>(length) > text.size()) return false;
    for (int k = 1; k < length; ++k) {
        const uint8_t next = byte(*at + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80) return false;
        value = (value << 6) | (next & 0x3F);
    }
    const uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < shortest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    *at += static_cast<size_t>(length);
    *cp = value;
    return true;
}

bool ReadWholeFile(const char* path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteWholeFile(const char* path, const std::string& bytes) {
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

LevelWorld gLevel;

// Loads path into the tool's own tables and prints the result line; returns the code.
int32_t CheckLevel(const char* path, const std::vector<int32_t>* designerLines, std::FILE* out) {
    std::memset(&gLevel, 0, sizeof gLevel);
    LevelLoadReport report;
    LevelWorld& w = gLevel;
    const int32_t code =
        LoadLevelFromPath(path, w.Actors, &w.PlayerIndex, &w.LastActor, &w.LastWall, &w.LastCheckpoint,
                          &w.LastKillList, &w.DoorCount, w.Walls, w.Checkpoints, w.KillLists, w.Doors,
                          w.WeaponTypes, w.ActorModels, w.ClosingText, &report);
    const LevelLoadCounts counts = {w.PlayerIndex,    w.LastActor, w.LastWall,  w.LastCheckpoint,
                                    w.LastKillList,   w.DoorCount, w.ClosingText};
    std::fprintf(out, "%s\n", LevelCheckLine(code, path, report, counts, designerLines).c_str());
    return code;
}

int ExitStatusOf(int32_t code) {
    if (code == 0) return kExitOk;
    return code == kLevelCannotOpen ? kExitUsage : kExitFailed;
}

int Scramble(const char* in, const char* out) {
    std::string bytes;
    if (!ReadWholeFile(in, &bytes)) {
        std::fprintf(stderr, "cannot read %s\n", in);
        return kExitUsage;
    }
    ScrambleBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    if (!WriteWholeFile(out, bytes)) {
        std::fprintf(stderr, "cannot write %s\n", out);
        return kExitUsage;
    }
    return kExitOk;
}

// Designer text to game bytes: one CR LF per line, Windows-1251, notes dropped.
// designerLines receives, for every line of the game file, its line in the text.
bool ConvertDesignerText(const std::string& text, std::string* game, std::vector<int32_t>* designerLines) {
    size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // an editor's byte-order mark
    int32_t lineNumber = 0;
    while (at < text.size()) {
        ++lineNumber;
        const size_t end = text.find_first_of("\r\n", at);
        const size_t stop = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(at, stop - at);
        at = stop;
        if (at < text.size()) at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;

        if (!line.empty() && line[0] == '#') {
            if (line.size() < 2 || line[1] != '#') continue;
            line.erase(0, 1);
        }
        for (size_t i = 0; i < line.size();) {
            uint32_t cp = 0;
            if (!DecodeUtf8(line, &i, &cp)) {
                std::fprintf(stderr, "line %d: not valid UTF-8\n", lineNumber);
                return false;
            }
            const int byte = Cp1251Byte(cp);
            if (byte < 0) {
                std::fprintf(stderr, "line %d: character U+%04X is not in Windows-1251\n", lineNumber, cp);
                return false;
            }
            *game += static_cast<char>(byte);
        }
        *game += "\r\n";
        designerLines->push_back(lineNumber);
    }
    return true;
}

// Reads a designer's text and converts it to game lines; an exit status on failure, -1 on success.
int ReadDesignerText(const char* in, std::string* game, std::vector<int32_t>* designerLines) {
    std::string text;
    if (!ReadWholeFile(in, &text)) {
        std::fprintf(stderr, "cannot read %s\n", in);
        return kExitUsage;
    }
    if (!ConvertDesignerText(text, game, designerLines)) return kExitFailed;
    return -1;
}

int Build(const char* in, const char* out) {
    std::string game;
    std::vector<int32_t> designerLines;
    if (const int status = ReadDesignerText(in, &game, &designerLines); status >= 0) return status;
    ScrambleBytes(game.data(), static_cast<int32_t>(game.size()));

    // Checked as a temporary file next to OUT, which appears only when the check passes.
    std::string temporary = std::string(out) + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        std::fprintf(stderr, "cannot write %s\n", out);
        return kExitUsage;
    }
    // mkstemp makes the file private; a game file is an ordinary readable file.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    if (!WriteWholeFile(temporary.c_str(), game)) {
        unlink(temporary.c_str());
        std::fprintf(stderr, "cannot write %s\n", out);
        return kExitUsage;
    }
    const int32_t code = CheckLevel(temporary.c_str(), &designerLines, stdout);
    if (code != 0) {
        unlink(temporary.c_str());
        return ExitStatusOf(code);
    }
    if (std::rename(temporary.c_str(), out) != 0) {
        unlink(temporary.c_str());
        std::fprintf(stderr, "cannot write %s\n", out);
        return kExitUsage;
    }
    return kExitOk;
}

// The help screen shows a line of up to 77 characters; the game reads at most 64000 bytes.
constexpr size_t kHelpLineMaxLength = 77;
constexpr size_t kHelpFileMaxBytes = 64000;

int Text(const char* in, const char* out) {
    std::string game;
    std::vector<int32_t> designerLines;
    if (const int status = ReadDesignerText(in, &game, &designerLines); status >= 0) return status;
    size_t lineStart = 0;
    for (const int32_t lineNumber : designerLines) {
        const size_t lineEnd = game.find("\r\n", lineStart);
        if (lineEnd - lineStart > kHelpLineMaxLength) {
            std::fprintf(stderr, "line %d: %zu characters, at most %zu\n", lineNumber, lineEnd - lineStart,
                         kHelpLineMaxLength);
            return kExitFailed;
        }
        lineStart = lineEnd + 2;
    }
    if (game.empty() || game.size() > kHelpFileMaxBytes) {
        std::fprintf(stderr, "%zu bytes, the game reads 1 to %zu\n", game.size(), kHelpFileMaxBytes);
        return kExitFailed;
    }
    ScrambleBytes(game.data(), static_cast<int32_t>(game.size()));
    if (!WriteWholeFile(out, game)) {
        std::fprintf(stderr, "cannot write %s\n", out);
        return kExitUsage;
    }
    return kExitOk;
}

int Dump(const char* in) {
    std::string bytes;
    if (!ReadWholeFile(in, &bytes)) {
        std::fprintf(stderr, "cannot read %s\n", in);
        return kExitUsage;
    }
    ScrambleBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    std::string text;
    int status = kExitOk;
    int32_t lineNumber = 1;
    bool lineStart = true;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t b = static_cast<uint8_t>(bytes[i]);
        if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            text += '\n';
            ++i;
            ++lineNumber;
            lineStart = true;
            continue;
        }
        if (lineStart && b == '#') text += '#';  // so that build keeps it
        lineStart = false;
        const uint32_t cp = b < 0x80 ? b : kCp1251High[b - 0x80];
        if (cp == 0) {
            std::fprintf(stderr, "line %d: byte 0x%02X is no Windows-1251 character\n", lineNumber, b);
            status = kExitFailed;
            AppendUtf8(text, 0xFFFD);
            continue;
        }
        AppendUtf8(text, cp);
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    return status;
}

// The scales a map may be drawn at, in pixels per world unit.
constexpr double kMapDefaultScale = 0.5;
constexpr double kMapMinScale = 0.05;
constexpr double kMapMaxScale = 2.0;

// Loads the level with the game's loader and draws it; a level the game refuses gets
// the check line and no picture.
int Map(const char* in, const char* out, double scale, const std::string& fontPath) {
    std::string font;
    if (!ReadFontFile(fontPath, &font)) {
        std::fprintf(stderr, "cannot read the font %s\n", (fontPath.empty() ? DefaultFontPath() : fontPath).c_str());
        return kExitUsage;
    }
    const int32_t code = CheckLevel(in, nullptr, stdout);
    if (code != 0) return ExitStatusOf(code);
    std::string title = in;
    const size_t slash = title.rfind('/');
    if (slash != std::string::npos) title.erase(0, slash + 1);
    const MapCanvas canvas =
        DrawLevelMap(gLevel, reinterpret_cast<const uint8_t*>(font.data()), scale, title);
    if (!WriteRgbPng(out, canvas.Width, canvas.Height, canvas.Rgb.data())) {
        std::fprintf(stderr, "cannot write %s\n", out);
        return kExitUsage;
    }
    return kExitOk;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: zelvar-level scramble IN OUT\n"
                 "       zelvar-level build IN.txt OUT.dat\n"
                 "       zelvar-level dump IN.dat\n"
                 "       zelvar-level check FILE\n"
                 "       zelvar-level text IN.txt OUT.dat\n"
                 "       zelvar-level map FILE.dat OUT.png [--scale S] [--font FONTFILE]\n"
                 "                        (S pixels per world unit, %g to %g, default %g)\n",
                 kMapMinScale, kMapMaxScale, kMapDefaultScale);
    return kExitUsage;
}

// map FILE.dat OUT.png [--scale S] [--font FONTFILE], options in any order after the verb.
int MapCommand(int argc, char** argv) {
    std::vector<std::string> positional;
    double scale = kMapDefaultScale;
    std::string fontPath;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--scale" && i + 1 < argc) {
            char* end = nullptr;
            scale = std::strtod(argv[++i], &end);
            if (end == argv[i] || *end != '\0' || !(scale >= kMapMinScale && scale <= kMapMaxScale)) {
                std::fprintf(stderr, "--scale %s: must be a number from %g to %g\n", argv[i], kMapMinScale,
                             kMapMaxScale);
                return kExitUsage;
            }
        } else if (arg == "--font" && i + 1 < argc) {
            fontPath = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return Usage();
    return Map(positional[0].c_str(), positional[1].c_str(), scale, fontPath);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string verb = argv[1];
    if (verb == "scramble" && argc == 4) return Scramble(argv[2], argv[3]);
    if (verb == "build" && argc == 4) return Build(argv[2], argv[3]);
    if (verb == "dump" && argc == 3) return Dump(argv[2]);
    if (verb == "check" && argc == 3) return ExitStatusOf(CheckLevel(argv[2], nullptr, stdout));
    if (verb == "text" && argc == 4) return Text(argv[2], argv[3]);
    if (verb == "map") return MapCommand(argc, argv);
    return Usage();
}
