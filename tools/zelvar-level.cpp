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

#include "base/cp1251_text.h"
#include "font_file.h"
#include "level_map.h"
#include "sys/atomic_file.h"
#include "sys/png_file.h"
#include "world/level_check.h"
#include "world/level_loader.h"
#include "world/line_reader.h"
#include "world/scramble.h"
#include "world/world.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

bool ReadWholeFile(const char* path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Every file the tool makes is put in place by the atomic writer.
bool WriteWholeFile(const char* path, const std::string& bytes) {
    std::string problem;
    if (sys::WriteFileAtomically(path, bytes, &problem) == sys::WriteResult::Written) return true;
    std::fprintf(stderr, "%s: %s\n", path, problem.c_str());
    return false;
}

// The tool's own copy of a level: the game's tables are never touched.
LevelTables gLevel;

// Loads path into the tool's own tables and prints the result line; returns the code.
int32_t CheckLevel(const char* path, const std::vector<int32_t>* designerLines, std::FILE* out) {
    std::memset(&gLevel, 0, sizeof gLevel);
    LevelLoadReport report;
    const int32_t code = LoadLevelFromPath(path, &gLevel, &report);
    std::fprintf(out, "%s\n", LevelCheckLine(code, path, report, gLevel, designerLines).c_str());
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
        const Cp1251Text converted = Utf8ToCp1251(line);
        if (converted.fault == Cp1251Fault::BadUtf8) {
            std::fprintf(stderr, "line %d: not valid UTF-8\n", lineNumber);
            return false;
        }
        if (converted.fault == Cp1251Fault::NotInCodePage) {
            std::fprintf(stderr, "line %d: character %s is not in Windows-1251\n", lineNumber,
                         CodePointName(converted.code_point).c_str());
            return false;
        }
        *game += converted.bytes;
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

    // Checked as a scratch file next to OUT; OUT appears only when the check passes,
    // put in place by the atomic writer.
    std::string scratch = std::string(out) + ".XXXXXX";
    const int fd = mkstemp(scratch.data());
    if (fd < 0) {
        std::fprintf(stderr, "cannot write %s\n", out);
        return kExitUsage;
    }
    std::FILE* f = fdopen(fd, "wb");
    const bool written = f != nullptr && std::fwrite(game.data(), 1, game.size(), f) == game.size();
    if (f == nullptr) close(fd);
    if (f == nullptr || std::fclose(f) != 0 || !written) {
        unlink(scratch.c_str());
        std::fprintf(stderr, "cannot write %s\n", out);
        return kExitUsage;
    }
    const int32_t code = CheckLevel(scratch.c_str(), &designerLines, stdout);
    unlink(scratch.c_str());
    if (code != 0) return ExitStatusOf(code);
    if (!WriteWholeFile(out, game)) {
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
        const uint32_t cp = Cp1251CodePoint(b);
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
