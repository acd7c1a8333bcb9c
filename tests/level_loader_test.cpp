#include "world/level_loader.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"
#include "world/scramble.h"
#include "world/world.h"

namespace {

// Writes level text as the game stores it: every '\n'-ended line gets CR LF, a last
// line without '\n' stays without a line end, and the bytes are scrambled.
void WriteLevel(const std::string& path, const std::string& text) {
    std::string bytes;
    for (char c : text) {
        // A '\r' already in the text passes through as it is, which lets a case make a malformed
        // line: "MH106\r\n" is stored as "MH106\r\r\n".
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    // Scrambling comes last, so that the added line ends are scrambled along with the text.
    ScrambleBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    WriteFile(path, bytes);
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Three characters, four walls (the last one a door spare), three checkpoints, two
// kill lists and one door. Numbers are distinct so each can be told apart.
std::string ValidLevel() {
    // np, nw, nchkpts and nlist hold the last index of their table, so np 2 announces three p-j
    // records, while ndoor holds a count. A header number changed without its records makes the
    // loader meet a keyword it does not expect.
    std::string t =
        "MH106\nam\n0\nnp\n2\nnw\n3\nnchkpts\n2\nnlist\n1\nndoor\n1\n"
        "pjs\n"
        "p-j\n101\n102\n90\n8\n0\n1\n"
        "p-j\n201\n202\n180\n1\n1\n2\n"
        "p-j\n301\n302\n-45\n1\n7\n7\n"
        "walls\n"
        "cw-al\n10\n20\n30\n40\n"
        "cw-al\n11\n21\n31\n41\n"
        "cw-al\n12\n22\n32\n42\n"
        "cw-al\n13\n23\n33\n43\n"
        "checkpoints\n"
        "chkpt\n0\n0\n0\n0\na1\n"
        "chkpt\n1000\n1100\n1200\n1300\nm hello\n"
        "chkpt\n2000\n2100\n2200\n2300\ne\n"
        "kill_lists\n"
        "klist\n2\n1\n200\na2\n"
        "klist\n0\ne\n"
        "doors\n"
        "door\n2\n3\n"
        "weapons\n";
    // Each number is a base plus the weapon's index: weapon 5 gets 5, 15, 505, 25, 35, 45 and 55.
    // A skipped or swapped field therefore shows in the loaded value.
    for (int i = 0; i < 8; ++i) {
        t += "wea\n";
        for (int base : {0, 10, 500, 20, 30, 40, 50}) t += std::to_string(base + i) + "\n";
    }
    t += "models\n";
    // The same scheme with eleven numbers. Model 7 has 17 as its first and 307 as its fourth, the
    // Radius and Hp that a character of that model ends up with.
    for (int i = 0; i < 8; ++i) {
        t += "model\n";
        for (int base : {10, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}) t += std::to_string(base + i) + "\n";
    }
    // The empty line is part of the closing text, which runs on until theend.
    t += "nazur\nWell done.\n\ntheend\n";
    return t;
}

// The valid level with the first occurrence of find replaced.
std::string Edited(const std::string& find, const std::string& replace) {
    std::string text = ValidLevel();
    // The first match is the one replaced, so find needs enough context: "door\n1" would hit the
    // ndoor line of the header, while "door\n2" reaches the door record.
    const size_t at = text.find(find);
    EXPECT_NE(at, std::string::npos) << find;
    // std::string::replace throws for npos. Returning the unedited level lets the test go on and
    // report the search text that was not found.
    if (at == std::string::npos) return text;
    return text.replace(at, find.size(), replace);
}

// The valid level with several edits, each on the first occurrence in the text so far.
std::string Edits(const std::vector<std::pair<std::string, std::string>>& edits) {
    std::string text = ValidLevel();
    for (const auto& [find, replace] : edits) {
        const size_t at = text.find(find);
        EXPECT_NE(at, std::string::npos) << find;
        if (at != std::string::npos) text.replace(at, find.size(), replace);
    }
    return text;
}

// The valid level ending right after the first occurrence of after, without a line end.
std::string CutAfter(const std::string& after) {
    std::string text = ValidLevel();
    const size_t at = text.find(after);
    EXPECT_NE(at, std::string::npos) << after;
    // The last line kept is complete apart from its line end, so the failure belongs to the read
    // after it: CutAfter("\nnp") ends in "np", and the load stops with 8, where the LastActor line
    // is due. If after is not found, the result is empty.
    return text.substr(0, at == std::string::npos ? 0 : at + after.size());
}

int CountOpenFiles() {
    int count = 0;
    // Listing the directory needs a descriptor of its own, which is counted too. Each call
    // includes it alike, so two results can be compared, but neither is the exact number of files
    // held open elsewhere. /proc ties this to Linux.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

class LevelLoaderTest : public testing::Test {
protected:
    void SetUp() override { ResetWorld(); }

    int32_t Load(const std::string& text, LevelLoadReport* report = nullptr) {
        WriteLevel("level.dat", text);
        return LoadLevelFromPath("level.dat", &Level, report);
    }

    // Load uses the relative name level.dat, so this has to be the working directory while it
    // runs.
    TempWorkDir dir_;
};

TEST_F(LevelLoaderTest, ValidLevelFillsEveryTable) {
    Actors[3].X = 7777;  // beyond the new last index: kept
    // Active and Killed have no line in the file. The loader has to clear them itself, or values
    // from a level played before would survive.
    Checkpoints[1].Active = 1;
    KillLists[0].Killed = 5;
    KillLists[0].Active = 1;
    Actors[1].Range = 444;  // the loader leaves Range alone

    ASSERT_EQ(Load(ValidLevel()), 0);

    EXPECT_EQ(PlayerIndex, 0);
    EXPECT_EQ(LastActor, 2);
    EXPECT_EQ(LastCheckpoint, 2);
    EXPECT_EQ(LastKillList, 1);
    EXPECT_EQ(DoorCount, 1);
    EXPECT_EQ(LastWall, 2);  // four walls in the file, the last one a door spare

    // Id is not in the file: it is the index of the record. Radius and Hp are copied from the
    // character's model, 10 + 7 and 300 + 7 here. The models stand after the characters in the
    // file, so these two can be filled in only once the models have been read.
    const Actor& a = Actors[2];
    EXPECT_EQ(a.X, 301);
    EXPECT_EQ(a.Y, 302);
    EXPECT_EQ(a.Heading, -45);
    EXPECT_EQ(a.Side, 1);
    EXPECT_EQ(a.Model, 7);
    EXPECT_EQ(a.Weapon, 7);
    EXPECT_EQ(a.Id, 2);
    EXPECT_EQ(a.Radius, 17);  // from model 7
    EXPECT_EQ(a.Hp, 307);
    EXPECT_EQ(Actors[0].Radius, 10);
    EXPECT_EQ(Actors[0].Hp, 300);
    EXPECT_EQ(Actors[0].Side, 8);
    EXPECT_EQ(Actors[1].Id, 1);
    EXPECT_EQ(Actors[1].Range, 444);
    EXPECT_EQ(Actors[3].X, 7777);

    // The file gives Left, Right, Top, Bottom.
    EXPECT_EQ(Walls[1].Left, 11);
    EXPECT_EQ(Walls[1].Right, 21);
    EXPECT_EQ(Walls[1].Top, 31);
    EXPECT_EQ(Walls[1].Bottom, 41);
    EXPECT_EQ(Walls[3].Bottom, 43);

    // Index, like a character's Id, comes from the position of the record. The script is a whole
    // line, so the blank in "m hello" is kept.
    const Checkpoint& c = Checkpoints[1];
    EXPECT_EQ(c.Left, 1000);
    EXPECT_EQ(c.Right, 1100);
    EXPECT_EQ(c.Top, 1200);
    EXPECT_EQ(c.Bottom, 1300);
    EXPECT_EQ(c.Index, 1);
    EXPECT_EQ(c.Active, 0);
    EXPECT_STREQ(c.Script, "m hello");
    EXPECT_STREQ(Checkpoints[0].Script, "a1");
    EXPECT_EQ(Checkpoints[2].Index, 2);

    EXPECT_EQ(KillLists[0].Count, 2);
    EXPECT_EQ(KillLists[0].Members[0], 1);
    EXPECT_EQ(KillLists[0].Members[1], -56);  // 200 kept as its low 8 bits, signed
    EXPECT_EQ(KillLists[0].Active, 0);
    EXPECT_EQ(KillLists[0].Killed, 0);
    EXPECT_STREQ(KillLists[0].Script, "a2");
    EXPECT_EQ(KillLists[1].Count, 0);
    EXPECT_STREQ(KillLists[1].Script, "e");

    EXPECT_EQ(Doors[0].WallA, 2);
    EXPECT_EQ(Doors[0].WallB, 3);

    // Reserved4[2] is the seventh and last number of a weapon, 50 + 5, and Reserved4[6] below is
    // the eleventh and last of a model, 1000 + 6. Right values there mean that no number before
    // them was skipped.
    const WeaponType& w = WeaponTypes[5];
    EXPECT_EQ(w.Kind, 5);
    EXPECT_EQ(w.Reserved1, 15);
    EXPECT_EQ(w.Range, 505);
    EXPECT_EQ(w.Damage, 25);
    EXPECT_EQ(w.Reserved4[2], 55);
    EXPECT_EQ(ActorModels[6].Radius, 16);
    EXPECT_EQ(ActorModels[6].Reserved1[1], 206);
    EXPECT_EQ(ActorModels[6].Hp, 306);
    EXPECT_EQ(ActorModels[6].Reserved4[6], 1006);

    // The CR LF of the file becomes a single line feed in memory, and the empty line is kept.
    EXPECT_STREQ(ClosingText, "Well done.\n\n");
}

// A level text and the code its load must stop with. Name goes into the trace of a failing case.
struct BrokenLevel {
    const char* Name;
    std::string Text;
    int32_t Code;
};

BrokenLevel Edit(const char* name, const std::string& find, const std::string& replace, int32_t code) {
    return {name, Edited(find, replace), code};
}

// Names the last text that is kept, not the text removed, so code is the one for reading the line
// after it.
BrokenLevel Cut(const char* name, const std::string& after, int32_t code) { return {name, CutAfter(after), code}; }

TEST_F(LevelLoaderTest, BrokenLevelsStopWithTheirCode) {
    // One character over the limit: AcceptedVariants loads scripts of exactly 50.
    const std::string tooLongScript(51, 's');
    // A keyword line has two codes, one when it cannot be read and the next when it holds another
    // word, as 3 and 4 for am. "/MH106" is skipped as a comment and leaves nothing to read, hence
    // 1, but an empty file gives one empty line, a wrong word, hence 2. Limits wait until pjs is
    // read, so np 101 with a wrong nchkpts gives 13, not 23. With np 0 one character is read and
    // the next p-j stands where walls is due, hence 38; ndoor 0 likewise meets door instead of
    // weapons, hence 70.
    const BrokenLevel cases[] = {
        // Header.
        Edit("malformed first line", "MH106\n", "MH106\r\n", 1),
        {"only a comment", "/MH106", 1},
        {"empty file reads one empty line", "", 2},
        Edit("wrong first keyword", "MH106", "MH107", 2),
        Edit("keyword glued to text", "MH106", "MH106x", 2),
        Edit("keyword followed by a tab", "MH106", "MH106\tlevel", 2),
        Cut("ends before am", "MH106", 3),
        Edit("wrong am", "am\n0", "an\n0", 4),
        Cut("ends before PlayerIndex", "\nam", 5),
        Edit("PlayerIndex line broken", "am\n0\n", "am\n0\nx\r", 6),
        Edit("wrong np", "np\n2", "np2\n2", 7),
        Cut("ends before LastActor", "\nnp", 8),
        Cut("ends before nw", "np\n2", 9),
        Edit("wrong nw", "nw\n3", "nw-\n3", 10),
        Cut("ends before the last wall index", "\nnw", 11),
        Cut("ends before nchkpts", "nw\n3", 12),
        Edit("wrong nchkpts", "nchkpts\n", "nchkpt\n", 13),
        Cut("ends before LastCheckpoint", "nchkpts", 14),
        Cut("ends before nlist", "nchkpts\n2", 15),
        Edit("wrong nlist", "nlist\n", "list\n", 16),
        Cut("ends before LastKillList", "nlist", 17),
        Cut("ends before ndoor", "nlist\n1", 18),
        Edit("wrong ndoor", "ndoor\n", "ndoors\n", 19),
        Cut("ends before DoorCount", "ndoor", 20),
        Cut("ends before pjs", "ndoor\n1", 21),
        Edit("portal is accepted nowhere", "pjs\n", "portal\n", 22),
        // Limits, checked after the pjs line.
        Edit("np 101", "np\n2\n", "np\n101\n", 23),
        Edit("nw 501", "nw\n3\n", "nw\n501\n", 24),
        Edit("nchkpts 101", "nchkpts\n2\n", "nchkpts\n101\n", 25),
        Edit("nchkpts 0", "nchkpts\n2\n", "nchkpts\n0\n", 26),
        Edit("am above np", "am\n0\n", "am\n3\n", 27),
        Edit("ndoor 91", "ndoor\n1\n", "ndoor\n91\n", 28),
        Edit("malformed header over a limit reports the malformation", "np\n2\nnw\n3\nnchkpts",
             "np\n101\nnw\n3\nnchkpt", 13),
        Edit("huge np saturates and still breaks the limit", "np\n2\n", "np\n99999999999999\n", 23),
        // Characters.
        Cut("ends before p-j", "pjs", 29),
        Edit("wrong p-j", "p-j\n201", "p_j\n201", 30),
        Edit("np 0 reads exactly one character", "np\n2\n", "np\n0\n", 38),
        Cut("ends before X", "pjs\np-j", 31),
        Cut("ends before Y", "p-j\n101", 32),
        Cut("ends before Heading", "p-j\n101\n102", 33),
        Cut("ends before Side", "p-j\n101\n102\n90", 34),
        Cut("ends before Model", "p-j\n101\n102\n90\n8", 35),
        Cut("ends before Weapon", "p-j\n101\n102\n90\n8\n0", 36),
        // Walls.
        Cut("ends before walls", "-45\n1\n7\n7", 37),
        Edit("wrong walls", "walls\n", "wall\n", 38),
        Cut("ends before cw-al", "walls", 39),
        Edit("wrong cw-al", "cw-al\n12", "cwal\n12", 40),
        Cut("ends before the first wall number", "walls\ncw-al", 41),
        Cut("ends before the second wall number", "cw-al\n10", 42),
        Cut("ends before the fourth wall number", "cw-al\n10\n20\n30", 44),
        // Checkpoints.
        Cut("ends before checkpoints", "13\n23\n33\n43", 45),
        Edit("wrong checkpoints", "checkpoints\n", "checkpoint\n", 46),
        Cut("ends before chkpt", "checkpoints", 47),
        Edit("wrong chkpt", "chkpt\n2000", "chkpts\n2000", 48),
        Cut("ends before the first checkpoint number", "checkpoints\nchkpt", 49),
        Cut("ends before the third checkpoint number", "chkpt\n1000\n1100", 51),
        Cut("ends before the fourth checkpoint number", "chkpt\n1000\n1100\n1200", 52),
        Cut("ends before the script", "chkpt\n1000\n1100\n1200\n1300", 53),
        Edit("checkpoint script of 51 characters", "m hello", tooLongScript, 54),
        // Kill lists.
        Cut("ends before kill_lists", "2300\ne", 55),
        Edit("wrong kill_lists", "kill_lists\n", "kill-lists\n", 56),
        Cut("ends before klist", "kill_lists", 57),
        Edit("wrong klist", "klist\n0", "klists\n0", 58),
        Cut("ends before Count", "kill_lists\nklist", 59),
        Cut("ends before a member", "klist\n2\n1", 60),
        Cut("ends before the kill-list script", "klist\n2\n1\n200", 61),
        Edit("kill-list script of 51 characters", "a2\n", tooLongScript + "\n", 62),
        // Doors.
        Cut("ends before doors", "klist\n0\ne", 63),
        Edit("wrong doors", "doors\n", "door\n", 64),
        Cut("ends before door", "doors", 65),
        Edit("doors keyword in place of door", "doors\ndoor\n", "doors\ndoors\n", 66),
        Cut("ends before WallA", "doors\ndoor", 67),
        Cut("ends before WallB", "door\n2", 68),
        Edit("ndoor 0 reads no door", "ndoor\n1\n", "ndoor\n0\n", 70),
        // Weapons.
        Cut("ends before weapons", "door\n2\n3", 69),
        Edit("wrong weapons", "weapons\n", "weapon\n", 70),
        Cut("ends before wea", "weapons", 71),
        Edit("wrong wea", "wea\n1\n", "weap\n1\n", 72),
        Cut("ends before the first weapon number", "weapons\nwea", 73),
        Cut("ends before Range", "wea\n0\n10", 75),
        Cut("ends before the seventh weapon number", "wea\n0\n10\n500\n20\n30\n40", 79),
        // Models.
        Cut("ends before models", "\n47\n57", 80),
        Edit("wrong models", "models\n", "modelz\n", 81),
        Cut("ends before model", "models", 82),
        Edit("wrong model", "model\n13", "mode\n13", 83),
        Cut("ends inside a model", "model\n10\n100\n200\n300", 84),
        // Closing text.
        Cut("ends before nazur", "1007", 89),
        Edit("wrong nazur", "nazur\n", "nazur2\n", 90),
        Cut("ends inside the closing text", "Well done.", 91),
        Edit("closing text without theend", "theend\n", "", 91),
        Edit("bad line in the closing text", "\n\ntheend", "\nx\r\n\ntheend", 91),
        // Values the game could not use.
        Edit("np below 0", "am\n0\nnp\n2\n", "am\n-1\nnp\n-1\n", kLevelNegativeLastActor),
        Edit("am below 0", "am\n0\n", "am\n-1\n", kLevelNegativePlayerIndex),
        Edit("nw below -1", "nw\n3\n", "nw\n-2\n", kLevelNegativeLastWall),
        Edit("nlist 110", "nlist\n1\n", "nlist\n110\n", kLevelTooManyKillLists),
        Edit("ndoor below 0", "ndoor\n1\n", "ndoor\n-1\n", kLevelNegativeDoorCount),
        Edit("kill-list count 113", "klist\n2\n", "klist\n113\n", kLevelBadKillListCount),
        Edit("model 8", "180\n1\n1\n2", "180\n1\n8\n2", kLevelBadModel),
        Edit("model below 0", "180\n1\n1\n2", "180\n1\n-1\n2", kLevelBadModel),
        Edit("weapon 8", "180\n1\n1\n2", "180\n1\n1\n8", kLevelBadWeapon),
        Edit("weapon below 0", "180\n1\n1\n2", "180\n1\n1\n-3", kLevelBadWeapon),
        Edit("door WallA beyond the wall table", "door\n2\n3", "door\n510\n3", kLevelBadDoorWallA),
        Edit("door WallB beyond the wall table", "door\n2\n3", "door\n2\n510", kLevelBadDoorWallB),
        Edit("door WallB below 0", "door\n2\n3", "door\n2\n-1", kLevelBadDoorWallB),
    };
    const int filesBefore = CountOpenFiles();
    for (const BrokenLevel& c : cases) {
        SCOPED_TRACE(c.Name);
        // A load that stops can leave tables partly filled, so each case starts from a reset
        // world.
        ResetWorld();
        EXPECT_EQ(Load(c.Text), c.Code);
        EXPECT_EQ(CountOpenFiles(), filesBefore);  // closed on every return
    }
}

TEST_F(LevelLoaderTest, AcceptedVariants) {
    struct Variant {
        const char* Name;
        std::string Text;
    };
    // Only the result 0 is checked here. nlist is a last index, so -1 means no records and leaves
    // just the kill_lists line. ndoor 4 equals nw + 1, the number of walls in the file, and its
    // four doors may name the same walls. The Heading line "x" has no digits and is read as 0, not
    // refused.
    const Variant cases[] = {
        {"keywords in any case followed by text",
         Edits({{"MH106\n", "mh106 first level\n"},
                {"\npjs\n", "\nPJS x\n"},
                {"\np-j\n", "\nP-J character 0\n"},
                {"\nwalls\n", "\nWalls  \n"},
                {"\ntheend\n", "\nTheEnd of the level\n"}})},
        {"am equal to np", Edits({{"am\n0\n", "am\n2\n"}})},
        {"scripts of exactly 50 characters",
         Edits({{"m hello\n", std::string(50, 'c') + "\n"}, {"a2\n", std::string(50, 'k') + "\n"}})},
        {"numbers with blanks, signs and trailing text",
         Edits({{"p-j\n101\n102\n90\n", "p-j\n  +101 east\n\t102\nx\n"}})},
        {"comments everywhere in the header", Edits({{"am\n0\n", "/a\nam\n/b\n0\n//c\n"}})},
        {"file ends after theend without a line end", CutAfter("theend")},
        {"lines after theend are not read", ValidLevel() + "bad\nline\rhere"},
        {"ndoor 0 with an empty door section", Edits({{"ndoor\n1\n", "ndoor\n0\n"}, {"doors\ndoor\n2\n3\n", "doors\n"}})},
        {"nlist -1 with an empty kill-list section",
         Edits({{"nlist\n1\n", "nlist\n-1\n"}, {"klist\n2\n1\n200\na2\nklist\n0\ne\n", ""}})},
        {"ndoor nw + 1: every wall is a spare",
         Edits({{"ndoor\n1\n", "ndoor\n4\n"},
                {"door\n2\n3\n", "door\n0\n1\ndoor\n1\n2\ndoor\n2\n3\ndoor\n3\n0\n"}})},
    };
    for (const Variant& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetWorld();
        EXPECT_EQ(Load(c.Text), 0);
    }
}

TEST_F(LevelLoaderTest, ValuesThatOnlyEmptyATableAreTaken) {
    // Each leaves nothing to read or write outside a table; what it stores is checked.
    struct Case {
        const char* Name;
        std::string Text;
        int32_t LastWall;
        int32_t FirstListCount;
        // The expected Doors[0]. {0, 0} is what ResetWorld leaves there when the level has no
        // door.
        Door FirstDoor;
    };
    // LastWall is nw minus ndoor, with no lower bound: -1 - 0 gives -1, -1 - 1 gives -2 and 3 - 6
    // gives -3. Wall 509 is the highest index a door may name; 510 stops the load, as
    // BrokenLevelsStopWithTheirCode checks.
    const Case cases[] = {
        {"nw -1: no walls, no doors",
         Edits({{"nw\n3\n", "nw\n-1\n"},
                {"ndoor\n1\n", "ndoor\n0\n"},
                {"walls\ncw-al\n10\n20\n30\n40\ncw-al\n11\n21\n31\n41\ncw-al\n12\n22\n32\n42\ncw-al\n13\n23\n33\n43\n",
                  "walls\n"},
                {"doors\ndoor\n2\n3\n", "doors\n"}}),
         -1, 2, {0, 0}},
        {"nw -1 with a door: LastWall -2",
         Edits({{"nw\n3\n", "nw\n-1\n"},
                {"walls\ncw-al\n10\n20\n30\n40\ncw-al\n11\n21\n31\n41\ncw-al\n12\n22\n32\n42\ncw-al\n13\n23\n33\n43\n",
                  "walls\n"}}),
         -2, 2, {2, 3}},
        {"ndoor above nw + 1",
         Edits({{"ndoor\n1\n", "ndoor\n6\n"}, {"door\n2\n3\n", Repeat("door\n0\n3\n", 6)}}), -3, 2, {0, 3}},
        {"kill-list Count below 0 reads no member",
         Edits({{"klist\n2\n1\n200\na2\n", "klist\n-5\na2\n"}}), 2, -5, {2, 3}},
        {"door walls up to the last record of the wall table",
         Edits({{"door\n2\n3\n", "door\n509\n0\n"}}), 2, 2, {509, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetWorld();
        ASSERT_EQ(Load(c.Text), 0);
        EXPECT_EQ(LastWall, c.LastWall);
        EXPECT_EQ(KillLists[0].Count, c.FirstListCount);
        // With Count -5 the script line follows the count directly. Finding "a2" here shows that
        // no line was used up as a member.
        EXPECT_STREQ(KillLists[0].Script, "a2");
        EXPECT_EQ(Doors[0].WallA, c.FirstDoor.WallA);
        EXPECT_EQ(Doors[0].WallB, c.FirstDoor.WallB);
        EXPECT_EQ(Actors[2].Model, 7) << "the rest of the file was read as usual";
        EXPECT_STREQ(ClosingText, "Well done.\n\n");
    }
}

TEST_F(LevelLoaderTest, CommentsAreNeverTakenAsTextOrValues) {
    // Comments stand before a number, between two numbers, before a script and inside the closing
    // text. If "/ 5" were taken as a value, it would read as 0 and push 1000 from Left to Right.
    ASSERT_EQ(Load(Edits({{"chkpt\n1000\n1100\n", "chkpt\n/ 5\n1000\n/ 6\n1100\n"},
                          {"1300\nm hello\n", "1300\n/ not the script\nm hello\n"},
                          {"nazur\n", "nazur\n/ hidden\n"},
                          {"\ntheend", "\n/ also hidden\ntheend"}})),
              0);
    EXPECT_EQ(Checkpoints[1].Left, 1000);
    EXPECT_EQ(Checkpoints[1].Right, 1100);
    EXPECT_STREQ(Checkpoints[1].Script, "m hello");
    EXPECT_STREQ(ClosingText, "Well done.\n\n");
}

TEST_F(LevelLoaderTest, ClosingTextLengthLimit) {
    // Seven lines of 248 characters and their line feeds make 1743.
    const std::string body = Repeat(std::string(248, 't') + "\n", 7);
    struct Case {
        const char* Name;
        std::string Lines;
        int32_t Code;
    };
    // Line feeds count towards the limit, the theend line does not: 1743 + 247 + 10 = 2000 is
    // accepted, and one more digit makes 2001 and code 92.
    const Case cases[] = {
        {"exactly 2000", body + std::string(246, 'u') + "\n" + "123456789\n", 0},
        {"2001", body + std::string(246, 'u') + "\n" + "1234567890\n", 92},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetWorld();
        EXPECT_EQ(Load(Edited("Well done.\n\ntheend\n", c.Lines + "THEEND\n")), c.Code);
        if (c.Code == 0) {
            EXPECT_EQ(std::string(ClosingText), c.Lines);
        }
    }
    // The longest line that can follow 2000 characters, the unterminated last line of
    // the file, must still fit the buffer.
    ResetWorld();
    // After 2000 accepted characters comes a line of 249 without a line end. ClosingText then
    // holds 2000 + 249 + 1 = 2250 characters, the last one a line feed added by the loader. A line
    // is thus stored before the length is checked, and the buffer needs room for 2251 bytes with
    // the terminator.
    const std::string full = body + std::string(246, 'u') + "\n" + "123456789\n";
    EXPECT_EQ(Load(Edited("Well done.\n\ntheend\n", full + std::string(249, 'v'))), 92);
    EXPECT_EQ(std::strlen(ClosingText), 2250u);
}

// The section a code belongs to, in file order.
int Section(int32_t code) {
    // Each entry is the first code of a section, and 93 lies just past the closing text.
    // Section(40) passes 23, 29 and 37, stops before 45 and gives 3.
    const int32_t firstCodes[] = {1, 23, 29, 37, 45, 55, 63, 69, 80, 89, 93};
    // The loop may not take section beyond 10, the last index of firstCodes; without that bound a
    // code of 93 or more would make it read past the table.
    int section = 0;
    while (section < 10 && code >= firstCodes[section + 1]) ++section;
    return section;
}

TEST_F(LevelLoaderTest, EveryTruncationIsAReadFailureInFileOrder) {
    // A file cut after any of its lines fails where the next line was due: with a
    // "read fails" code (never a wrong-keyword one), in the section the cut lies in.
    // Header codes rise with every line; later sections repeat their records.
    const int32_t wrongKeywordCodes[] = {2,  4,  7,  10, 13, 16, 19, 22, 30, 38, 40,
                                         46, 48, 56, 58, 64, 66, 70, 72, 81, 83, 90};
    const std::string text = ValidLevel();
    const size_t theend = text.find("theend");
    int32_t previous = 0;
    // Each cut drops the line feed as well, so the last line kept has no line end, as in CutAfter.
    // The loop ends with the line feed just before theend.
    for (size_t at = text.find('\n'); at < theend; at = text.find('\n', at + 1)) {
        const std::string cut = text.substr(0, at);
        SCOPED_TRACE(testing::Message() << "cut after line " << std::count(cut.begin(), cut.end(), '\n') + 1);
        ResetWorld();
        const int32_t code = Load(cut);
        ASSERT_GE(code, 1);
        ASSERT_LE(code, 92);
        // If the end of the file were taken for an empty line, a keyword read would give one of
        // these codes instead of its read failure.
        for (int32_t wrong : wrongKeywordCodes) ASSERT_NE(code, wrong);
        // Inside a section the code may drop: it goes from 36, where a Weapon is due, back to 29,
        // where the next p-j is due. Only the section must not go back.
        ASSERT_GE(Section(code), Section(previous));
        // Header lines occur once each, so here the code has to rise with every cut: 3, 5, 6, 8, 9
        // and so on.
        if (code <= 22) {
            ASSERT_GT(code, previous);
        }
        previous = code;
    }
    // The last cut lies in the closing text, where the loader is still looking for theend.
    EXPECT_EQ(previous, 91);
}

TEST_F(LevelLoaderTest, ReportNamesTheLineWhereTheLoadStopped) {
    LevelLoadReport report;
    ASSERT_EQ(Load(Edited("p-j\n201\n202\n180\n1\n1\n2\n", "p-j\n201\n/ x\n202\n180\n1\n9\n2\n"), &report),
              kLevelBadModel);
    // 14 lines of header and pjs, 7 of the first character, then p-j 201 / 202 180 1 9.
    EXPECT_EQ(report.LineNumber, 28);
    // Records count from 0, so this is the second character.
    EXPECT_EQ(report.Record, 1);
    EXPECT_STREQ(report.Line, "9");

    ASSERT_EQ(Load(Edited("am\n0\n", "/\nam\n3\n"), &report), 27);
    EXPECT_EQ(report.HeaderLines[0], 4);
    EXPECT_EQ(report.HeaderLines[1], 6);
    EXPECT_EQ(report.Record, -1);

    ASSERT_EQ(Load(Edited("walls\n", "walls\r\n"), &report), 37);
    EXPECT_EQ(report.LineNumber, 36);
    EXPECT_EQ(report.ReadResult, kLoneCarriageReturn);
}

TEST_F(LevelLoaderTest, RelativeNameIsLookedUpInTheWorkingDirectory) {
    WriteLevel("level1.dat", ValidLevel());
    EXPECT_EQ(LoadLevel("level1.dat", &Level), 0);
    EXPECT_EQ(LoadLevel("level2.dat", &Level), kLevelCannotOpen);
    EXPECT_EQ(LoadLevelFromPath(".", &Level), kLevelCannotOpen);
}

TEST_F(LevelLoaderTest, WorkingDirectoryLongerThan190CharactersCannotBeUsed) {
    const std::string base = dir_.Path() + "/";
    for (size_t length : {size_t{190}, size_t{191}}) {
        SCOPED_TRACE(length);
        const std::string deep = base + std::string(length - base.size(), 'd');
        ASSERT_EQ(deep.size(), length);
        std::filesystem::create_directory(deep);
        WriteLevel(deep + "/level1.dat", ValidLevel());
        std::filesystem::current_path(deep);
        ASSERT_EQ(std::filesystem::current_path().string().size(), length);
        EXPECT_EQ(LoadLevel("level1.dat", &Level), length <= 190 ? 0 : kLevelCannotOpen);
        std::filesystem::current_path(dir_.Path());
    }
}

TEST(KeywordCodeTest, ClassifiesByTheFirstWord) {
    struct Case {
        const char* Line;
        int32_t Code;
    };
    // The first word ends at a blank or at the end of the line and matches in any case. A tab does
    // not end it, so "am\tx" is no keyword, and a leading blank leaves no first word. A line that
    // starts with '/' is a comment whatever follows, so "/theend" does not end the closing text.
    const Case cases[] = {
        {"MH106", kKeyMh106},   {"mH106 x y", kKeyMh106},   {"am", kKeyAm},         {"NP", kKeyNp},
        {"nw", kKeyNw},         {"nchkpts", kKeyNchkpts},   {"nlist", kKeyNlist},   {"ndoor", kKeyNdoor},
        {"pjs", kKeyPjs},       {"P-J", kKeyPj},            {"walls", kKeyWalls},   {"cw-al", kKeyCwAl},
        {"portal", kKeyPortal}, {"nazur", kKeyNazur},       {"theend", kKeyTheEnd}, {"Checkpoints", kKeyCheckpoints},
        {"chkpt", kKeyChkpt},   {"kill_lists", kKeyKillLists}, {"klist", kKeyKlist}, {"doors", kKeyDoors},
        {"door", kKeyDoor},     {"weapons", kKeyWeapons},   {"wea", kKeyWea},       {"models", kKeyModels},
        {"model", kKeyModel},   {"/theend", kKeyComment},   {"/", kKeyComment},     {"", kKeyNone},
        {" am", kKeyNone},      {"am\tx", kKeyNone},        {"amx", kKeyNone},      {"a", kKeyNone},
        {"theend  ", kKeyTheEnd}, {"\xC0m", kKeyNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeywordCode(c.Line), c.Code) << '"' << c.Line << '"';
    }
}

TEST(ParseLevelNumberTest, ReadsLikeTheDesignersExpect) {
    struct Case {
        const char* Line;
        int32_t Value;
    };
    // Blanks and one sign may come first, then digits are read up to the first other character:
    // "3.9" gives 3. Without a digit the value is 0, so a line of plain text cannot be told from a
    // real 0. Numbers are decimal even with leading zeros, and those out of range stop at the
    // nearest limit, so 2147483648 gives INT32_MAX and does not turn negative. The huge np case
    // relies on this to break its limit.
    const Case cases[] = {
        {"42", 42},
        {"  \t-17 apples", -17},
        {"+8", 8},
        {"", 0},
        {"x12", 0},
        {"-", 0},
        {"3.9", 3},
        {"0012", 12},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-99999999999999999999", INT32_MIN},
        {"99999999999999999999", INT32_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseLevelNumber(c.Line), c.Value) << '"' << c.Line << '"';
    }
}

}  // namespace
