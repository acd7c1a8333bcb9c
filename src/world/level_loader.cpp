#include "world/level_loader.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "sys/file_places.h"

// A closing-text line is appended before the length check, so the text may reach
// 2000 characters plus one more line (at most 249 characters) and its line feed.
static_assert(kClosingTextMaxLength + (kLineScanLimit - 1) + 1 + 1 <= kClosingTextBytes);

namespace {

struct Keyword {
    const char* Word;
    int32_t Code;
};

constexpr Keyword kKeywords[] = {
    {"MH106", kKeyMh106},   {"am", kKeyAm},
    {"np", kKeyNp},         {"nw", kKeyNw},
    {"nchkpts", kKeyNchkpts}, {"nlist", kKeyNlist},
    {"ndoor", kKeyNdoor},   {"pjs", kKeyPjs},
    {"p-j", kKeyPj},        {"walls", kKeyWalls},
    {"cw-al", kKeyCwAl},    {"checkpoints", kKeyCheckpoints},
    {"chkpt", kKeyChkpt},   {"kill_lists", kKeyKillLists},
    {"klist", kKeyKlist},   {"doors", kKeyDoors},
    {"door", kKeyDoor},     {"weapons", kKeyWeapons},
    {"wea", kKeyWea},       {"models", kKeyModels},
    {"model", kKeyModel},   {"nazur", kKeyNazur},
    {"theend", kKeyTheEnd}, {"portal", kKeyPortal},
};

// Changes only A to Z, whatever the locale; other bytes compare as they are.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const char* a, const char* b, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

// Drops the reason for a failure; the report takes it later from the reader's LastResult.
bool ReadContent(LineReader& reader) { return ReadContentLine(reader) == 0; }

// Fails only when no line could be read, and then leaves *value alone. A line without digits
// counts as 0, not as an error.
bool ReadNumber(LineReader& reader, int32_t* value) {
    if (!ReadContent(reader)) return false;
    *value = ParseLevelNumber(reader.Line);
    return true;
}

// Reads nothing itself: it judges the line already in the reader, so a ReadContent must come
// before it.
bool ReadKeyword(LineReader& reader, int32_t expected) { return KeywordCode(reader.Line) == expected; }

// A script line of at most 50 characters; false when longer.
bool StoreScript(const char* line, char* script) {
    const size_t length = std::strlen(line);
    if (length > static_cast<size_t>(kScriptMaxLength)) return false;
    // The extra byte is the terminating zero, so the script buffer must hold kScriptMaxLength + 1
    // bytes.
    std::memcpy(script, line, length + 1);
    return true;
}

int32_t ReadHeader(LineReader& reader, LevelTables& t, LevelLoadReport& report) {
    if (!ReadContent(reader)) return 1;
    if (!ReadKeyword(reader, kKeyMh106)) return 2;

    if (!ReadContent(reader)) return 3;
    if (!ReadKeyword(reader, kKeyAm)) return 4;
    if (!ReadNumber(reader, &t.PlayerIndex)) return 5;
    report.HeaderLines[0] = reader.LineNumber;

    if (!ReadContent(reader)) return 6;
    if (!ReadKeyword(reader, kKeyNp)) return 7;
    if (!ReadNumber(reader, &t.LastActor)) return 8;
    report.HeaderLines[1] = reader.LineNumber;

    // The last wall index goes into LastWall at once; the doors lower it at the end.
    if (!ReadContent(reader)) return 9;
    if (!ReadKeyword(reader, kKeyNw)) return 10;
    if (!ReadNumber(reader, &t.LastWall)) return 11;
    report.HeaderLines[2] = reader.LineNumber;

    if (!ReadContent(reader)) return 12;
    if (!ReadKeyword(reader, kKeyNchkpts)) return 13;
    if (!ReadNumber(reader, &t.LastCheckpoint)) return 14;
    report.HeaderLines[3] = reader.LineNumber;

    if (!ReadContent(reader)) return 15;
    if (!ReadKeyword(reader, kKeyNlist)) return 16;
    if (!ReadNumber(reader, &t.LastKillList)) return 17;
    report.HeaderLines[4] = reader.LineNumber;

    if (!ReadContent(reader)) return 18;
    if (!ReadKeyword(reader, kKeyNdoor)) return 19;
    if (!ReadNumber(reader, &t.DoorCount)) return 20;
    report.HeaderLines[5] = reader.LineNumber;

    if (!ReadContent(reader)) return 21;
    if (!ReadKeyword(reader, kKeyPjs)) return 22;

    const int32_t lastWall = t.LastWall;
    if (t.LastActor > 100) return 23;
    if (lastWall > 500) return 24;
    if (t.LastCheckpoint > 100) return 25;
    if (t.LastCheckpoint < 1) return 26;
    if (t.PlayerIndex > t.LastActor) return 27;
    if (t.DoorCount > 90) return 28;

    if (t.LastActor < 0) return kLevelNegativeLastActor;
    if (t.PlayerIndex < 0) return kLevelNegativePlayerIndex;
    if (lastWall < -1) return kLevelNegativeLastWall;
    if (t.LastKillList > kKillListCapacity - 1) return kLevelTooManyKillLists;
    if (t.DoorCount < 0) return kLevelNegativeDoorCount;
    // More doors than walls leave LastWall below -1, which every pass over the walls
    // takes as no walls at all.
    return 0;
}

int32_t ReadCharacters(LineReader& reader, LevelTables& t, LevelLoadReport& report) {
    for (int32_t i = 0; i <= t.LastActor; ++i) {
        report.Record = i;
        Actor& actor = t.Actors[i];
        if (!ReadContent(reader)) return 29;
        if (!ReadKeyword(reader, kKeyPj)) return 30;
        if (!ReadNumber(reader, &actor.X)) return 31;
        if (!ReadNumber(reader, &actor.Y)) return 32;
        if (!ReadNumber(reader, &actor.Heading)) return 33;
        if (!ReadNumber(reader, &actor.Side)) return 34;
        if (!ReadNumber(reader, &actor.Model)) return 35;
        if (actor.Model < 0 || actor.Model >= kActorModelCount) return kLevelBadModel;
        if (!ReadNumber(reader, &actor.Weapon)) return 36;
        if (actor.Weapon < 0 || actor.Weapon >= kWeaponTypeCount) return kLevelBadWeapon;
        actor.Id = i;
    }
    return 0;
}

int32_t ReadWalls(LineReader& reader, LevelTables& t, LevelLoadReport& report) {
    report.Record = -1;
    if (!ReadContent(reader)) return 37;
    if (!ReadKeyword(reader, kKeyWalls)) return 38;
    for (int32_t i = 0; i <= t.LastWall; ++i) {
        report.Record = i;
        Wall& wall = t.Walls[i];
        if (!ReadContent(reader)) return 39;
        if (!ReadKeyword(reader, kKeyCwAl)) return 40;
        // Both x values first, then both y values.
        if (!ReadNumber(reader, &wall.Left)) return 41;
        if (!ReadNumber(reader, &wall.Right)) return 42;
        if (!ReadNumber(reader, &wall.Top)) return 43;
        if (!ReadNumber(reader, &wall.Bottom)) return 44;
    }
    return 0;
}

int32_t ReadCheckpoints(LineReader& reader, LevelTables& t, LevelLoadReport& report) {
    report.Record = -1;
    if (!ReadContent(reader)) return 45;
    if (!ReadKeyword(reader, kKeyCheckpoints)) return 46;
    for (int32_t i = 0; i <= t.LastCheckpoint; ++i) {
        report.Record = i;
        Checkpoint& checkpoint = t.Checkpoints[i];
        if (!ReadContent(reader)) return 47;
        if (!ReadKeyword(reader, kKeyChkpt)) return 48;
        if (!ReadNumber(reader, &checkpoint.Left)) return 49;
        if (!ReadNumber(reader, &checkpoint.Right)) return 50;
        if (!ReadNumber(reader, &checkpoint.Top)) return 51;
        if (!ReadNumber(reader, &checkpoint.Bottom)) return 52;
        checkpoint.Index = i;
        checkpoint.Active = 0;
        if (!ReadContent(reader)) return 53;
        if (!StoreScript(reader.Line, checkpoint.Script)) return 54;
    }
    return 0;
}

int32_t ReadKillLists(LineReader& reader, LevelTables& t, LevelLoadReport& report) {
    report.Record = -1;
    if (!ReadContent(reader)) return 55;
    if (!ReadKeyword(reader, kKeyKillLists)) return 56;
    for (int32_t i = 0; i <= t.LastKillList; ++i) {
        report.Record = i;
        KillList& list = t.KillLists[i];
        if (!ReadContent(reader)) return 57;
        if (!ReadKeyword(reader, kKeyKlist)) return 58;
        if (!ReadNumber(reader, &list.Count)) return 59;
        // A Count below 0 reads no member, and no death ever reaches it.
        if (list.Count > kKillListMembers) return kLevelBadKillListCount;
        for (int32_t m = 0; m < list.Count; ++m) {
            int32_t id = 0;
            if (!ReadNumber(reader, &id)) return 60;
            list.Members[m] = static_cast<int8_t>(id);  // the low 8 bits, signed
        }
        list.Active = 0;
        list.Killed = 0;
        if (!ReadContent(reader)) return 61;
        if (!StoreScript(reader.Line, list.Script)) return 62;
    }
    return 0;
}

int32_t ReadDoors(LineReader& reader, LevelTables& t, LevelLoadReport& report) {
    report.Record = -1;
    if (!ReadContent(reader)) return 63;
    if (!ReadKeyword(reader, kKeyDoors)) return 64;
    const int32_t fileLastWall = t.LastWall;
    // A door may name any record of the wall table: its swap stays inside the table,
    // and only what lands in 0..LastWall takes part in the game.
    for (int32_t i = 0; i < t.DoorCount; ++i) {
        report.Record = i;
        Door& door = t.Doors[i];
        if (!ReadContent(reader)) return 65;
        if (!ReadKeyword(reader, kKeyDoor)) return 66;
        if (!ReadNumber(reader, &door.WallA)) return 67;
        if (door.WallA < 0 || door.WallA >= kWallCapacity) return kLevelBadDoorWallA;
        if (!ReadNumber(reader, &door.WallB)) return 68;
        if (door.WallB < 0 || door.WallB >= kWallCapacity) return kLevelBadDoorWallB;
    }
    // The last DoorCount walls of the file are the doors' spare shapes. -1..500 less
    // 0..90: no overflow.
    t.LastWall = fileLastWall - t.DoorCount;
    return 0;
}

int32_t ReadWeaponsAndModels(LineReader& reader, LevelTables& t, LevelLoadReport& report) {
    report.Record = -1;
    if (!ReadContent(reader)) return 69;
    if (!ReadKeyword(reader, kKeyWeapons)) return 70;
    for (int32_t i = 0; i < kWeaponTypeCount; ++i) {
        report.Record = i;
        WeaponType& weapon = t.WeaponTypes[i];
        int32_t* const fields[7] = {&weapon.Kind,         &weapon.Reserved1,    &weapon.Range,       &weapon.Damage,
                                    &weapon.Reserved4[0], &weapon.Reserved4[1], &weapon.Reserved4[2]};
        if (!ReadContent(reader)) return 71;
        if (!ReadKeyword(reader, kKeyWea)) return 72;
        for (int32_t f = 0; f < 7; ++f) {
            if (!ReadNumber(reader, fields[f])) return 73 + f;
        }
    }

    report.Record = -1;
    if (!ReadContent(reader)) return 80;
    if (!ReadKeyword(reader, kKeyModels)) return 81;
    for (int32_t i = 0; i < kActorModelCount; ++i) {
        report.Record = i;
        ActorModel& model = t.ActorModels[i];
        int32_t* const fields[11] = {&model.Radius,       &model.Reserved1[0], &model.Reserved1[1], &model.Hp,
                                     &model.Reserved4[0], &model.Reserved4[1], &model.Reserved4[2],
                                     &model.Reserved4[3], &model.Reserved4[4], &model.Reserved4[5],
                                     &model.Reserved4[6]};
        if (!ReadContent(reader)) return 82;
        if (!ReadKeyword(reader, kKeyModel)) return 83;
        for (int32_t f = 0; f < 11; ++f) {
            if (!ReadNumber(reader, fields[f])) return 84;
        }
    }
    report.Record = -1;
    return 0;
}

int32_t ReadClosingText(LineReader& reader, LevelTables& t) {
    if (!ReadContent(reader)) return 89;
    if (!ReadKeyword(reader, kKeyNazur)) return 90;
    char* text = t.ClosingText;
    text[0] = '\0';
    int32_t length = 0;
    for (;;) {
        if (!ReadContent(reader)) return 91;
        if (ReadKeyword(reader, kKeyTheEnd)) return 0;
        const int32_t lineLength = static_cast<int32_t>(std::strlen(reader.Line));
        std::memcpy(text + length, reader.Line, static_cast<size_t>(lineLength));
        text[length + lineLength] = '\n';
        text[length + lineLength + 1] = '\0';
        length += lineLength + 1;
        if (length > kClosingTextMaxLength) return 92;
    }
}

int32_t ReadLevel(LineReader& reader, LevelTables& t, LevelLoadReport& report) {
    int32_t code = ReadHeader(reader, t, report);
    if (code == 0) code = ReadCharacters(reader, t, report);
    if (code == 0) code = ReadWalls(reader, t, report);
    if (code == 0) code = ReadCheckpoints(reader, t, report);
    if (code == 0) code = ReadKillLists(reader, t, report);
    if (code == 0) code = ReadDoors(reader, t, report);
    if (code == 0) code = ReadWeaponsAndModels(reader, t, report);
    if (code != 0) return code;

    // Every Model was checked against the 8 records when it was read.
    for (int32_t i = 0; i <= t.LastActor; ++i) {
        Actor& actor = t.Actors[i];
        actor.Radius = t.ActorModels[actor.Model].Radius;
        actor.Hp = t.ActorModels[actor.Model].Hp;
    }
    return ReadClosingText(reader, t);
}

}  // namespace

int32_t KeywordCode(const char* line) {
    if (line[0] == '/') return kKeyComment;
    // The word ends at the first space, so "WALLS extra" still counts as "walls". A line that
    // starts with a space has an empty word and matches no keyword.
    const size_t wordLength = std::strcspn(line, " ");
    for (const Keyword& keyword : kKeywords) {
        // Comparing the lengths first keeps "door" apart from "doors" and stops the comparison
        // from running past either word.
        if (std::strlen(keyword.Word) == wordLength && SameIgnoringCase(line, keyword.Word, wordLength)) {
            return keyword.Code;
        }
    }
    return kKeyNone;
}

// Reads like atoi but clamps instead of overflowing: "  -12 x" gives -12, "abc" gives 0 and
// "99999999999" gives INT32_MAX.
int32_t ParseLevelNumber(const char* line) {
    const char* p = line;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // One more than INT32_MAX, so that -2147483648 can still be represented exactly before the
    // sign is applied.
    constexpr int64_t kBeyondInt32 = int64_t{1} << 31;
    int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        // Clamped after each digit, so the next step is at most 2^31 * 10 + 9 and fits in 64 bits
        // however long the number is.
        if (magnitude > kBeyondInt32) magnitude = kBeyondInt32;
    }
    if (negative) return static_cast<int32_t>(-magnitude);  // -2^31 at the most
    return magnitude > INT32_MAX ? INT32_MAX : static_cast<int32_t>(magnitude);
}

int32_t LoadLevelFromPath(const char* path, LevelTables* level, LevelLoadReport* report) {
    LevelLoadReport localReport;
    LevelLoadReport& where = report != nullptr ? *report : localReport;
    std::memset(&where, 0, sizeof where);
    where.Record = -1;

    LineReader reader;
    if (!Open(reader, path)) return kLevelCannotOpen;
    const int32_t code = ReadLevel(reader, *level, where);
    Close(reader);

    where.LineNumber = reader.LineNumber;
    where.ReadResult = reader.LastResult;
    std::memcpy(where.Line, reader.Line, sizeof where.Line);
    if (code == 0) where.Record = -1;
    return code;
}

int32_t LoadLevel(const char* name, LevelTables* level) {
    const std::string path = places::DataFile(name);
    // The folder's name had room for kLevelMaxDirectoryLength characters, the whole path for 511.
    const std::size_t folder_length = path.size() - std::strlen(name) - 1;
    if (folder_length == 0 || folder_length > kLevelMaxDirectoryLength || path.size() >= 512) return kLevelCannotOpen;
    return LoadLevelFromPath(path.c_str(), level);
}
