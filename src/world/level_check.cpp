#include "world/level_check.h"

#include <cstring>

#include "world/line_reader.h"
#include "world/world.h"

namespace {

// What the loader was waiting for when a read failed, by the code of that failure; a
// keyword's wrong-keyword code is the next one.
struct DueItem {
    int32_t ReadCode;
    const char* Text;
    bool Keyword;
};

// Rows are found by code, not by position. The weapon rows 73 to 79 match the loader's 73 + f for
// its seven numbers, while the eleven numbers of a model share code 84.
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
    // Section headings such as 37 and 38 ("walls") give nullptr, as do the header codes: they
    // belong to no single record.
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
std::string Explain(int32_t code, const LevelLoadReport& r, const LevelTables& w,
                    const std::vector<int32_t>* designerLines) {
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

}  // namespace

std::string LevelCheckLine(int32_t code, const char* path, const LevelLoadReport& report,
                           const LevelTables& level, const std::vector<int32_t>* designerLines) {
    if (code == kLevelCannotOpen) return std::to_string(code) + " cannot open " + path;
    return std::to_string(code) + " " + Explain(code, report, level, designerLines);
}
