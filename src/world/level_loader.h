// The level loader: reads a scrambled, strictly positional keyword file line by line
// and writes it straight into the level tables it is given. Every deviation stops the
// load with its own code, so the code alone tells where in the file it stopped.
//
// Layout: MH106 / am N / np N / nw N / nchkpts N / nlist N / ndoor N /
//   pjs, then per character: p-j X Y Heading Side Model Weapon /
//   walls, then per wall: cw-al Left Right Top Bottom /
//   checkpoints, then per checkpoint: chkpt Left Right Top Bottom, script line /
//   kill_lists, then per list: klist Count, Count member ids, script line /
//   doors, then per door: door WallA WallB /
//   weapons, then 8 x: wea and seven numbers /  models, then 8 x: model and eleven numbers /
//   nazur, the closing-text lines, theend.
// One keyword or value per line; lines beginning with "/" are comments anywhere.
//
// Result codes 1..92 ("read fails" = ReadContentLine gave 1, "wrong" = the line's
// first word is not the keyword expected):
//   1/2 MH106, 3/4 am, 5 PlayerIndex, 6/7 np, 8 LastActor, 9/10 nw, 11 last wall index,
//   12/13 nchkpts, 14 LastCheckpoint, 15/16 nlist, 17 LastKillList, 18/19 ndoor,
//   20 DoorCount, 21/22 pjs (read fails / wrong keyword);
//   limits, checked after "pjs": 23 LastActor > 100, 24 last wall index > 500,
//   25 LastCheckpoint > 100, 26 LastCheckpoint < 1, 27 PlayerIndex > LastActor,
//   28 DoorCount > 90;
//   29/30 p-j, 31..36 X, Y, Heading, Side, Model, Weapon;
//   37/38 walls, 39/40 cw-al, 41..44 its four numbers;
//   45/46 checkpoints, 47/48 chkpt, 49..52 its four numbers, 53 script read fails,
//   54 script longer than 50 characters;
//   55/56 kill_lists, 57/58 klist, 59 Count, 60 any member, 61 script read fails,
//   62 script longer than 50 characters;
//   63/64 doors, 65/66 door, 67 WallA, 68 WallB;
//   69/70 weapons, 71/72 wea, 73..79 its seven numbers;
//   80/81 models, 82/83 model, 84 any of its eleven numbers; 85..88 unused;
//   89/90 nazur, 91 read fails before theend, 92 closing text over 2000 characters.
#pragma once

#include <cstdint>

#include "world/line_reader.h"
#include "world/world.h"

// Values the layout accepts but that would make the game read or write outside a
// table. Each is checked where it is read; the header ones right after the limits
// 23..28, so that a file with a broken header still gets the header's own code.
// Values that only leave a table empty are taken: "nw" -1 (no walls), a kill list's
// Count below 0 (no members), more doors than walls (LastWall below -1 is no walls as
// well), a door wall beyond the file's walls (the door swaps records of the table).
constexpr int32_t kLevelNegativeLastActor = 93;        // "np" below 0
constexpr int32_t kLevelNegativePlayerIndex = 94;      // "am" below 0
constexpr int32_t kLevelNegativeLastWall = 95;         // "nw" below -1
constexpr int32_t kLevelTooManyKillLists = 96;         // "nlist" above 109 (110 records)
constexpr int32_t kLevelNegativeDoorCount = 97;        // "ndoor" below 0
// 98 is no longer given: "ndoor" above nw + 1 is taken.
constexpr int32_t kLevelBadKillListCount = 99;         // a kill list's Count above 112
constexpr int32_t kLevelBadModel = 100;                // a character's Model outside 0..7
constexpr int32_t kLevelBadWeapon = 101;               // a character's Weapon outside 0..7
constexpr int32_t kLevelBadDoorWallA = 102;            // a door's WallA outside 0..509 (the wall table)
constexpr int32_t kLevelBadDoorWallB = 103;            // a door's WallB outside 0..509
// The file cannot be opened (missing, not a regular file, or a path that does not fit).
constexpr int32_t kLevelCannotOpen = 200;

// The longest working directory LoadLevel accepts.
constexpr int kLevelMaxDirectoryLength = 190;

// KeywordCode results.
constexpr int32_t kKeyNone = 0;
constexpr int32_t kKeyComment = 1;
constexpr int32_t kKeyNp = 2;
constexpr int32_t kKeyNw = 3;
constexpr int32_t kKeyAm = 4;
constexpr int32_t kKeyPjs = 5;
constexpr int32_t kKeyPj = 6;
constexpr int32_t kKeyWalls = 7;
constexpr int32_t kKeyCwAl = 8;
constexpr int32_t kKeyPortal = 9;  // known, but accepted nowhere
constexpr int32_t kKeyNazur = 10;
constexpr int32_t kKeyMh106 = 11;
constexpr int32_t kKeyTheEnd = 12;
constexpr int32_t kKeyCheckpoints = 13;
constexpr int32_t kKeyChkpt = 14;
constexpr int32_t kKeyNchkpts = 15;
constexpr int32_t kKeyKillLists = 16;
constexpr int32_t kKeyNlist = 17;
constexpr int32_t kKeyKlist = 18;
constexpr int32_t kKeyNdoor = 19;
constexpr int32_t kKeyDoors = 20;
constexpr int32_t kKeyDoor = 21;
constexpr int32_t kKeyWeapons = 22;
constexpr int32_t kKeyWea = 23;
constexpr int32_t kKeyModels = 24;
constexpr int32_t kKeyModel = 25;

// Classifies a line by its first word (everything before the first blank), ignoring
// letter case: a keyword's code, 1 for a line beginning with "/", 0 otherwise.
int32_t KeywordCode(const char* line);

// A number line: leading white space, an optional sign, decimal digits up to the
// first other character; no digits read as 0. Values beyond the 32-bit range
// saturate, so a huge count still fails the limit it breaks.
int32_t ParseLevelNumber(const char* line);

// Where a load stopped, for tools that explain a failure to a level designer.
struct LevelLoadReport {
    int32_t LineNumber;   // the line of the file the loader looked at last
    int32_t ReadResult;   // ReadLine's result on that line (kAfterEnd: the file had ended)
    int32_t Record;       // index of the record being read, -1 outside the record sections
    char Line[kLineReaderWindowBytes];  // that line's text (empty when it could not be read)
    // Lines of the header values am, np, nw, nchkpts, nlist, ndoor (0 if not reached).
    int32_t HeaderLines[6];
};

// Loads the level file name, relative to the working directory, into level. 0 on
// success, else a code above. The file is closed on every return; a failed load leaves
// the tables partly written.
int32_t LoadLevel(const char* name, LevelTables* level);

// The same from a path used as it is; report, when given, tells where the load stopped.
int32_t LoadLevelFromPath(const char* path, LevelTables* level, LevelLoadReport* report = nullptr);
