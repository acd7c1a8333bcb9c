// The one atomic file writer (sys/atomic_file.h) and its one rule for a symbolic link
// at the target: the link is kept and the file it names replaced.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sys/atomic_file.h"
#include "sys/png_file.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// lstat looks at the name itself. stat would follow the link and report the file behind it, and
// would fail on a dangling link.
bool IsLink(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Sorted because a directory iterator promises no order, and the tests compare whole lists.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFile, ReplacesWholeKeepsTheModeAndLeavesNoTemporaryFile) {
    TempWorkDir work;
    std::string problem;
    ASSERT_EQ(sys::WriteFileAtomically("a.ini", "one\n", &problem), sys::WriteResult::Written) << problem;
    // The mode is changed between the two writes, so the second one has to carry it over from the
    // file it replaces.
    ASSERT_EQ(chmod("a.ini", 0640), 0);
    ASSERT_EQ(sys::WriteFileAtomically("a.ini", "two\n", &problem), sys::WriteResult::Written) << problem;
    EXPECT_EQ(ReadFile("a.ini"), "two\n");
    struct stat info;
    ASSERT_EQ(stat("a.ini", &info), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // The exact list also catches a leftover temporary file under any name.
    EXPECT_EQ(Entries("."), std::vector<std::string>{"a.ini"});
}

// The link rule, case by case: what stays at the name, and where the text lands.
TEST(AtomicFile, ALinkAtTheTargetIsKeptAndTheFileItNamesReplaced) {
    TempWorkDir work;
    fs::create_directories("elsewhere");
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name -> what it names
        std::string file_text;                                  // "" : no file at the end
        std::string name;                                       // written to
        sys::WriteResult expected;
        std::string lands_in;  // the file that holds the new text ("" : none)
    };
    // The cases share one folder, so each has its own names: symlink fails on a name that already
    // exists.
    const Case cases[] = {
        {"a link to a file elsewhere", {{"l1", "elsewhere/f1"}}, "old", "l1", sys::WriteResult::Written,
         "elsewhere/f1"},
        {"a relative link read from its own folder", {{"elsewhere/l2", "f2"}}, "old", "elsewhere/l2",
         sys::WriteResult::Written, "elsewhere/f2"},
        {"a dangling link: the file it names is made", {{"l3", "elsewhere/f3"}}, "", "l3",
         sys::WriteResult::Written, "elsewhere/f3"},
        {"a chain of links", {{"l4", "l4b"}, {"l4b", "elsewhere/f4"}}, "old", "l4", sys::WriteResult::Written,
         "elsewhere/f4"},
        {"a loop of links", {{"l5", "l5b"}, {"l5b", "l5"}}, "", "l5", sys::WriteResult::Failed, ""},
        {"a link into a missing folder", {{"l6", "missing/f6"}}, "", "l6", sys::WriteResult::Failed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // symlink does not check its target, so links can be made before their file, in a loop or
        // into a missing folder.
        for (const auto& [name, target] : c.links) ASSERT_EQ(symlink(target.c_str(), name.c_str()), 0) << name;
        // Written straight to the final file and not through the link, so the setup does not lean
        // on the behaviour being tested.
        if (!c.file_text.empty()) WriteFile(c.lands_in, c.file_text);
        std::string problem;
        EXPECT_EQ(sys::WriteFileAtomically(c.name, "new", &problem), c.expected) << problem;
        // Checked after the failing cases too: a refused write must leave its links in place as
        // well.
        for (const auto& [name, target] : c.links) EXPECT_TRUE(IsLink(name)) << name << " is no longer a link";
        if (!c.lands_in.empty()) {
            EXPECT_EQ(ReadFile(c.lands_in), "new");
        }
    }
    // Nothing but the files and links themselves: no temporary file left anywhere.
    for (const std::string& name : Entries("elsewhere")) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    for (const std::string& name : Entries(".")) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

// Each refusal is checked twice, by its result and by what is left on disk, since a writer could
// report failure after doing harm.
TEST(AtomicFile, RefusesWhatIsNoFileAndWhatIsReadOnly) {
    TempWorkDir work;
    std::string problem;
    fs::create_directories("folder.ini");
    EXPECT_EQ(sys::WriteFileAtomically("folder.ini", "x", &problem), sys::WriteResult::Failed);
    EXPECT_TRUE(fs::is_directory("folder.ini"));
    WriteFile("fixed.ini", "kept");
    ASSERT_EQ(chmod("fixed.ini", 0444), 0);
    ASSERT_EQ(symlink("fixed.ini", "link.ini"), 0);
    // For link.ini the refusal has to come from the mode of the file it names, so the kept text is
    // read from fixed.ini both times.
    for (const char* name : {"fixed.ini", "link.ini"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(sys::WriteFileAtomically(name, "changed", &problem), sys::WriteResult::ReadOnly);
        EXPECT_EQ(ReadFile("fixed.ini"), "kept");
    }
    // Not replacing: an existing name is left alone.
    WriteFile("shot.png", "first");
    // With replace off, a taken name is a failure even though shot.png is an ordinary writable
    // file.
    sys::WriteOptions keep;
    keep.replace = false;
    EXPECT_EQ(sys::WriteFileAtomically("shot.png", "second", &problem, keep), sys::WriteResult::Failed);
    EXPECT_EQ(ReadFile("shot.png"), "first");
    // The same options succeed on a free name, so the failure above came from the existing file
    // and not from the option.
    EXPECT_EQ(sys::WriteFileAtomically("shot-2.png", "second", &problem, keep), sys::WriteResult::Written);
    EXPECT_EQ(ReadFile("shot-2.png"), "second");
    // The full list shows that the refused writes left nothing behind either.
    EXPECT_EQ(Entries("."), (std::vector<std::string>{"fixed.ini", "folder.ini", "link.ini", "shot-2.png", "shot.png"}));
}

// Follows one partial file name through its life: taken by a link, moved aside, taken by a file,
// moved aside again, then created, written and committed under its final name.
TEST(AtomicFile, ANewFileIsNeverMadeThroughALinkAndMovesAsideUnderAFreeName) {
    TempWorkDir work;
    // The link's target exists, so an open that followed the link would succeed; the negative
    // descriptor shows that the taken name itself is refused.
    WriteFile("target", "");
    ASSERT_EQ(symlink("target", "d.partial"), 0);
    std::string problem;
    EXPECT_LT(sys::CreateNewFile("d.partial", &problem), 0);
    EXPECT_EQ(ReadFile("target"), "");
    EXPECT_EQ(sys::MoveAside("d.partial", &problem), "d.partial.1") << problem;
    // The link itself was moved, not the file it names.
    EXPECT_TRUE(IsLink("d.partial.1"));
    WriteFile("d.partial", "crash evidence");
    // The suffix counts up past names in use: d.partial.1 is still there, so this one becomes
    // d.partial.2 and neither is overwritten.
    EXPECT_EQ(sys::MoveAside("d.partial", &problem), "d.partial.2") << problem;
    EXPECT_EQ(ReadFile("d.partial.2"), "crash evidence");
    EXPECT_FALSE(fs::exists("d.partial"));
    // Works now because the move has freed the name.
    const int fd = sys::CreateNewFile("d.partial", &problem);
    ASSERT_GE(fd, 0) << problem;
    ASSERT_EQ(write(fd, "demo", 4), 4);
    ASSERT_TRUE(sys::CommitFile(fd, "d.partial", "d", &problem)) << problem;
    EXPECT_EQ(ReadFile("d"), "demo");
    // The partial name must be gone after the commit, or the next CreateNewFile on it would be
    // refused.
    EXPECT_FALSE(fs::exists("d.partial"));
}

// The one RGB565 conversion, both ways, at the ends and the middle of each channel.
TEST(PngFile, Rgb565ConversionsWidenAndNarrowAsDisplaysDo) {
    struct Case {
        uint16_t pixel;
        uint8_t r, g, b;
    };
    // Widening repeats a channel's top bits in its low ones, so that full stays full. In 0x8410
    // red is 16 of 31, giving 16 * 8 + 16 / 4 = 132, and green is 32 of 63, giving 32 * 4 + 32 /
    // 16 = 130.
    const Case cases[] = {{0x0000, 0, 0, 0},       {0xFFFF, 255, 255, 255}, {0xF800, 255, 0, 0},
                          {0x07E0, 0, 255, 0},     {0x001F, 0, 0, 255},     {0x8410, 132, 130, 132}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixel);
        uint8_t rgb[3];
        sys::Rgb565ToRgb(c.pixel, rgb);
        EXPECT_EQ(rgb[0], c.r);
        EXPECT_EQ(rgb[1], c.g);
        EXPECT_EQ(rgb[2], c.b);
        // The arguments go in blue first, the order of bytes in a bitmap; swapping them would show
        // in the pure red and blue cases.
        EXPECT_EQ(sys::BgrToRgb565(c.b, c.g, c.r), c.pixel);
    }
    TempWorkDir work;
    const std::vector<uint16_t> pixels(4 * 3, 0xF800);
    std::string png;
    ASSERT_TRUE(sys::EncodeRgb565Png(4, 3, pixels.data(), 4, &png));
    // The first byte of a PNG file is 0x89 and the three letters follow it, so the comparison
    // starts at 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Three bytes per pixel here, 36 in all, against one 16-bit value per pixel above.
    const std::vector<uint8_t> rgb(4 * 3 * 3, 7);
    ASSERT_TRUE(WriteRgbPng("p.png", 4, 3, rgb.data()));
    EXPECT_EQ(ReadFile("p.png").substr(1, 3), "PNG");
}

}  // namespace
