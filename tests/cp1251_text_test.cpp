// Windows-1251 at run time: what the tools make of designers' UTF-8 and how they show
// the game's bytes again.
#include <gtest/gtest.h>

#include <string>

#include "base/cp1251.h"
#include "base/cp1251_text.h"

namespace {

TEST(Cp1251Text, Utf8ToTheCodePage) {
    struct Case {
        const char* what;
        std::string utf8;
        // Compared for faulty rows too, so the text before a fault must be kept: "ab☃c" still
        // yields "ab".
        std::string bytes;  // converted up to the fault
        Cp1251Fault fault;
        // Offset in the UTF-8 input, not in the output, of the first byte of the bad sequence. In
        // "Ж\xD0" the letter takes two input bytes but one output byte, so the fault is at 2.
        std::size_t fault_at;
        // Nonzero only for NotInCodePage, where the sequence decoded well; BadUtf8 rows expect 0.
        uint32_t code_point;
    };
    // The row with a zero byte gives its length, 3, because a string built from the bare literal
    // would end at "a".
    const Case cases[] = {
        {"empty", "", "", Cp1251Fault::None, 0, 0},
        {"ASCII with a zero byte", std::string("a\0~", 3), std::string("a\0~", 3), Cp1251Fault::None, 0, 0},
        {"Cyrillic", "Жж Яя", "\xC6\xE6 \xDF\xFF", Cp1251Fault::None, 0, 0},
        {"the letters and signs outside the alphabet's block", "Ёё№—–«»€Ґ’",
         "\xA8\xB8\xB9\x97\x96\xAB\xBB\x88\xA5\x92", Cp1251Fault::None, 0, 0},
        {"a snowman after two letters", "ab☃c", "ab", Cp1251Fault::NotInCodePage, 2, 0x2603},
        {"four bytes: an emoji", "😀", "", Cp1251Fault::NotInCodePage, 0, 0x1F600},
        {"the replacement character", "\xEF\xBF\xBD", "", Cp1251Fault::NotInCodePage, 0, 0xFFFD},
        {"a lead byte without its follower", "naz\xC3r", "naz", Cp1251Fault::BadUtf8, 3, 0},
        {"cut off at the end", "Ж\xD0", "\xC6", Cp1251Fault::BadUtf8, 2, 0},
        {"a lone follower", "\x80", "", Cp1251Fault::BadUtf8, 0, 0},
        {"overlong slash", "\xC0\xAF", "", Cp1251Fault::BadUtf8, 0, 0},
        {"overlong three bytes", "\xE0\x80\xAF", "", Cp1251Fault::BadUtf8, 0, 0},
        {"a surrogate", "\xED\xA0\x80", "", Cp1251Fault::BadUtf8, 0, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "", Cp1251Fault::BadUtf8, 0, 0},
        {"a five-byte lead", "\xF8\x88\x80\x80\x80", "", Cp1251Fault::BadUtf8, 0, 0},
    };
    for (const Case& c : cases) {
        const Cp1251Text t = Utf8ToCp1251(c.utf8);
        EXPECT_EQ(t.bytes, c.bytes) << c.what;
        EXPECT_EQ(t.fault, c.fault) << c.what;
        // A row without a fault leaves its last two fields unchecked.
        if (c.fault == Cp1251Fault::None) continue;
        EXPECT_EQ(t.fault_at, c.fault_at) << c.what;
        EXPECT_EQ(t.code_point, c.code_point) << c.what;
    }
}

TEST(Cp1251Text, EveryByteGoesToUtf8AndBackExceptTheEmptyOne) {
    for (int b = 0; b < 256; ++b) {
        // Built by count so that byte 0 gives a string of length one, not an empty one.
        const std::string byte(1, static_cast<char>(b));
        int32_t unknown = 0;
        const std::string utf8 = Cp1251ToUtf8(byte, &unknown);
        // 0x98 has no character, so it turns into U+FFFD and is counted as unknown. It skips the
        // way back because U+FFFD is not in the code page.
        if (b == 0x98) {
            EXPECT_EQ(utf8, "\xEF\xBF\xBD");
            EXPECT_EQ(unknown, 1);
            EXPECT_EQ(Cp1251CodePoint(0x98), 0u);
            continue;
        }
        EXPECT_EQ(unknown, 0) << b;
        const Cp1251Text back = Utf8ToCp1251(utf8);
        EXPECT_EQ(back.fault, Cp1251Fault::None) << b;
        EXPECT_EQ(back.bytes, byte) << b;
        EXPECT_EQ(Cp1251Byte(Cp1251CodePoint(static_cast<uint8_t>(b))), b) << b;
    }
    // Cp1251CodePoint gives 0 for both byte 0 and 0x98, so a reverse lookup must not answer 0x98
    // here.
    EXPECT_EQ(Cp1251Byte(0), 0) << "the empty byte's 0 in the table is no character";
}

// The texts fixed in the program and the ones the tools convert must be the same bytes.
TEST(Cp1251Text, AgreesWithTheCompileTimeConversion) {
    // constexpr makes the compiler do this conversion.
    constexpr auto fixed = Cp1251(u8"Вы действительно хотите выйти? Ёё № — – «»");
    const Cp1251Text run = Utf8ToCp1251("Вы действительно хотите выйти? Ёё № — – «»");
    ASSERT_EQ(run.fault, Cp1251Fault::None);
    // Reads fixed up to its first zero byte, so it must be zero-terminated.
    EXPECT_EQ(run.bytes, std::string(fixed.data()));
}

TEST(Cp1251Text, CodePointNames) {
    // Padded to four hex digits; larger values take more.
    EXPECT_EQ(CodePointName(0), "U+0000");
    EXPECT_EQ(CodePointName(0x416), "U+0416");
    EXPECT_EQ(CodePointName(0x1F600), "U+1F600");
}

}  // namespace
