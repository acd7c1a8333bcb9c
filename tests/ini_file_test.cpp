// The settings file's text form: read back byte for byte, and one value rewritten in
// place with everything else of the player's file kept.
#include <gtest/gtest.h>

#include <string>

#include "sys/atomic_file.h"
#include "sys/ini_file.h"

namespace {

// Each text is parsed, compared unchanged and only then edited, so a byte lost in parsing is told
// apart from one lost by Set.
TEST(IniFile, ChangingOneValueKeepsEveryOtherByte) {
    struct Case {
        const char* what;
        std::string before, after;  // after Set("video", "fullscreen", "0")
    };
    // A new key goes after the last line of its section that is not blank, here the comment "#
    // end", and before the blank line. The garbage has no final line end, so one line feed closes
    // it and a second makes the blank line before the new section; an empty file needs neither.
    // Its explicit length 5 keeps the zero byte in the string.
    const Case cases[] = {
        {"only the first of two lines is the one read", "[video]\nfullscreen = 1\nfullscreen = 1\n",
         "[video]\nfullscreen = 0\nfullscreen = 1\n"},
        {"an empty value gets its space", "[video]\nfullscreen =\n", "[video]\nfullscreen = 0\n"},
        {"spaces and tabs around it stay", "[video]\n\tfullscreen\t=\t1\t\n", "[video]\n\tfullscreen\t=\t0\t\n"},
        {"the byte-order mark stays, CRLF for a new line", "\xEF\xBB\xBF[video]\r\nscale = 1\r\n",
         "\xEF\xBB\xBF[video]\r\nscale = 1\r\nfullscreen = 0\r\n"},
        {"into the first block of a repeated section", "[video]\nscale = 1\n# end\n\n[mouse]\n[video]\nvsync = 1\n",
         "[video]\nscale = 1\n# end\nfullscreen = 0\n\n[mouse]\n[video]\nvsync = 1\n"},
        {"a file of garbage gets its section at the end", std::string("\x01\x02\0zz", 5),
         std::string("\x01\x02\0zz", 5) + "\n\n[video]\nfullscreen = 0\n"},
        {"an empty file", "", "[video]\nfullscreen = 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<IniWarning> warnings;
        IniDocument doc = IniDocument::Parse(c.before, &warnings);
        EXPECT_EQ(doc.Text(), c.before);
        doc.Set("video", "fullscreen", "0");
        EXPECT_EQ(doc.Text(), c.after);
    }
}

TEST(IniFile, ReplacingAFileLeavesNoTemporaryFileBehind) {
    const std::string dir = testing::TempDir() + "ini_replace";
    // The folder's name is fixed, so leftovers of an earlier run would spoil the file count below.
    ASSERT_EQ(std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str()), 0);
    std::string problem, text;
    ASSERT_TRUE(sys::WriteFileAtomically(dir + "/a.ini", "one\n", &problem) == sys::WriteResult::Written) << problem;
    ASSERT_TRUE(sys::WriteFileAtomically(dir + "/a.ini", "two\n", &problem) == sys::WriteResult::Written) << problem;
    ASSERT_EQ(ReadIniFile(dir + "/a.ini", &text, &problem), IniRead::Read);
    EXPECT_EQ(text, "two\n");
    // ls -A also lists names that start with a dot, so a hidden temporary file would be counted
    // too. The count has to come before b.ini is made.
    EXPECT_EQ(std::system(("test $(ls -A " + dir + " | wc -l) -eq 1").c_str()), 0);
    // A folder in the file's place is reported, not replaced.
    ASSERT_EQ(std::system(("mkdir " + dir + "/b.ini").c_str()), 0);
    EXPECT_EQ(sys::WriteFileAtomically(dir + "/b.ini", "x\n", &problem), sys::WriteResult::Failed);
    EXPECT_EQ(ReadIniFile(dir + "/b.ini", &text, &problem), IniRead::Failed);
    // A missing file has its own result, apart from one that is there but cannot be read.
    EXPECT_EQ(ReadIniFile(dir + "/missing.ini", &text, &problem), IniRead::Missing);
}

}  // namespace
