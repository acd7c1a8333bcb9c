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
#include "level_world.h"
#include "png_write.h"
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

bool WriteWholeFile(const char* path, const std::string& bytes) {
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

LevelWorld gLevel;

// What the loader was waiting for when a read failed, by the code of that failure; a
// keyword's wrong-keyword code is the next one.
struct DueItem {
    int32_t ReadCode;
    const char* Text;
    bool Keyword;
};

constexpr DueItem kDueItems[] = {
    {1, "MH106", true},
    {3, "am", true},
    {5, "the player index", false},
    {6, "np", true},
    {8, "the last character index", false},
    {9, "nw", true},
    {11, "the last wall index", false},
    {12, "nchkpts", true},
    {14, "the last checkpoint index", false},
    {15, "nlist", true},
    {17, "the last kill-list index", false},
    {18, "ndoor", true},
    {20, "the door count", false},
    {21, "pjs", true},
    {29, "p-j", true},
    {31, "X", false},
    {32, "Y", false},
    {33, "Heading", false},
    {34, "Side", false},
    {35, "Model", false},
    {36, "Weapon", false},
    {37, "walls", true},
    {39, "cw-al", true},
    {41, "Left (1st number)", false},
    {42, "Right (2nd number)", false},
    {43, "Top (3rd number)", false},
    {44, "Bottom (4th number)", false},
    {45, "checkpoints", true},
    {47, "chkpt", true},
    {49, "Left (1st number)", false},
    {50, "Right (2nd number)", false},
    {51, "Top (3rd number)", false},
    {52, "Bottom (4th number)", false},
    {53, "the script line", false},
    {55, "kill_lists", true},
    {57, "klist", true},
    {59, "Count", false},
    {60, "a member id", false},
    {61, "the script line", false},
    {63, "doors", true},
    {65, "door", true},
    {67, "WallA", false},
    {68, "WallB", false},
    {69, "weapons", true},
    {71, "wea", true},
    {73, "Kind (1st number)", false},
    {74, "the 2nd number", false},
    {75, "Range (3rd number)", false},
    {76, "Damage (4th number)", false},
    {77, "the 5th number", false},
    {78, "the 6th number", false},
    {79, "the 7th number", false},
    {80, "models", true},
    {82, "model", true},
    {84, "one of its eleven numbers", false},
    {89, "nazur", true},
    {91, "theend", true},
};

// The record a code belongs to, for messages such as "wall 3: ...".
const char* RecordName(int32_t code) {
    if ((code >= 29 && code <= 36) || code == kLevelBadModel || code == kLevelBadWeapon) return "character";
    if (code >= 39 && code <= 44) return "wall";
    if (code >= 47 && code <= 54) return "checkpoint";
    if ((code >= 57 && code <= 62) || code == kLevelBadKillListCount) return "kill list";
    if ((code >= 65 && code <= 68) || code == kLevelBadDoorWallA || code == kLevelBadDoorWallB) return "door";
    if (code >= 71 && code <= 79) return "weapon";
    if (code >= 82 && code <= 84) return "model";
    return nullptr;
}

std::string ReadFailure(int32_t readResult) {
    switch (readResult) {
        case kBareLineFeed: return "line feed without carriage return";
        case kLoneCarriageReturn: return "carriage return not followed by a line feed";
        case kNulByte: return "zero byte";
        case kLineTooLong: return "no line end within 250 bytes";
        case kLineTooLongAfterCr: return "line of 249 characters, at most 248";
        case kAfterEnd: return "the file ends";
        default: return "unreadable line";
    }
}

std::string Quoted(const char* text) { return std::string("\"") + text + "\""; }

std::string Plural(int32_t n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// The explanation after the code. designerLines maps the game file's line numbers to
// the lines the designer wrote (none when checking a game file).
std::string Explain(int32_t code, const LevelLoadReport& r, const std::vector<int32_t>* designerLines) {
    const LevelWorld& w = gLevel;
    const auto lineOf = [&](int32_t fileLine) {
        if (designerLines == nullptr || designerLines->empty() || fileLine < 1) return fileLine;
        if (fileLine > static_cast<int32_t>(designerLines->size())) return designerLines->back() + 1;
        return (*designerLines)[static_cast<size_t>(fileLine - 1)];
    };
    const auto at = [&](int32_t fileLine) { return "line " + std::to_string(lineOf(fileLine)) + ": "; };
    const auto v = [](int32_t n) { return std::to_string(n); };

    if (code == 0) {
        const int32_t lists = w.LastKillList < 0 ? 0 : w.LastKillList + 1;
        return "ok: " + Plural(w.LastActor + 1, "character") + ", " +
               Plural(w.LastWall + w.DoorCount + 1, "wall") + ", " + Plural(w.DoorCount, "door") + ", " +
               Plural(w.LastCheckpoint + 1, "checkpoint") + ", " + Plural(lists, "kill list");
    }

    std::string where = at(r.LineNumber);
    const char* record = RecordName(code);
    if (record != nullptr && r.Record >= 0) where += std::string(record) + " " + std::to_string(r.Record) + ": ";
    const std::string found = r.Line;

    switch (code) {
        case 23: return at(r.HeaderLines[1]) + "\"np\" is " + v(w.LastActor) + ", at most 100";
        case 24: return at(r.HeaderLines[2]) + "\"nw\" is " + v(w.LastWall) + ", at most 500";
        case 25: return at(r.HeaderLines[3]) + "\"nchkpts\" is " + v(w.LastCheckpoint) + ", at most 100";
        case 26: return at(r.HeaderLines[3]) + "\"nchkpts\" is " + v(w.LastCheckpoint) + ", at least 1";
        case 27:
            return at(r.HeaderLines[1]) + "player index \"am\" is " + v(w.PlayerIndex) + " but \"np\" is " +
                   v(w.LastActor);
        case 28: return at(r.HeaderLines[5]) + "\"ndoor\" is " + v(w.DoorCount) + ", at most 90";
        case 54:
        case 62:
            return where + "script of " + v(static_cast<int32_t>(found.size())) + " characters, at most 50";
        case 92: return where + "closing text reaches " + v(static_cast<int32_t>(std::strlen(w.ClosingText))) +
                        " characters, at most 2000";
        case kLevelNegativeLastActor: return at(r.HeaderLines[1]) + "\"np\" is " + v(w.LastActor) + ", at least 0";
        case kLevelNegativePlayerIndex:
            return at(r.HeaderLines[0]) + "player index \"am\" is " + v(w.PlayerIndex) + ", at least 0";
        case kLevelNegativeLastWall:
            return at(r.HeaderLines[2]) + "\"nw\" is " + v(w.LastWall) + ", at least -1 (no walls)";
        case kLevelTooManyKillLists:
            return at(r.HeaderLines[4]) + "\"nlist\" is " + v(w.LastKillList) + ", at most 109 (110 kill lists)";
        case kLevelNegativeDoorCount: return at(r.HeaderLines[5]) + "\"ndoor\" is " + v(w.DoorCount) + ", at least 0";
        case kLevelBadKillListCount: return where + "Count is " + found + ", at most 112";
        case kLevelBadModel: return where + "Model is " + found + ", must be 0..7";
        case kLevelBadWeapon: return where + "Weapon is " + found + ", must be 0..7";
        case kLevelBadDoorWallA:
        case kLevelBadDoorWallB:
            return where + (code == kLevelBadDoorWallA ? "WallA" : "WallB") + " is " + found + ", must be 0.." +
                   v(kWallCapacity - 1) + " (the wall table)";
        default: break;
    }
    for (const DueItem& item : kDueItems) {
        const std::string due = item.Keyword ? Quoted(item.Text) : std::string(item.Text);
        if (code == item.ReadCode) return where + ReadFailure(r.ReadResult) + " where " + due + " was due";
        if (item.Keyword && code == item.ReadCode + 1) {
            return where + due + " expected, found " + (found.empty() ? "an empty line" : Quoted(found.c_str()));
        }
    }
    return where + "unknown result";
}

// Loads path into the tool's own tables and prints the result line; returns the code.
int32_t CheckLevel(const char* path, const std::vector<int32_t>* designerLines, std::FILE* out) {
    std::memset(&gLevel, 0, sizeof gLevel);
    LevelLoadReport report;
    LevelWorld& w = gLevel;
    const int32_t code =
        LoadLevelFromPath(path, w.Actors, &w.PlayerIndex, &w.LastActor, &w.LastWall, &w.LastCheckpoint,
                          &w.LastKillList, &w.DoorCount, w.Walls, w.Checkpoints, w.KillLists, w.Doors,
                          w.WeaponTypes, w.ActorModels, w.ClosingText, &report);
    if (code == kLevelCannotOpen) {
        std::fprintf(out, "%d cannot open %s\n", code, path);
    } else {
        std::fprintf(out, "%d %s\n", code, Explain(code, report, designerLines).c_str());
    }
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
