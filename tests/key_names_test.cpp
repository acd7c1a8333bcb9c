// Key names as demos write them and replay scripts read them: every code the demo
// writer can meet reads back as the same code, and the names people write by hand mean
// the keys they say.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "shell/key_names.h"

namespace {

TEST(KeyNames, EveryCodeReadsBackAsItself) {
    const auto check = [](uint32_t code) {
        const std::string name = KeyName(code);
        uint32_t back = 0xDEADBEEF;
        ASSERT_TRUE(KeyCodeByName(name, &back)) << code << " written as " << name;
        ASSERT_EQ(back, code) << code << " written as " << name;
    };
    for (uint32_t code = 0; code <= 0x2FFFF; ++code) check(code);
    for (const uint32_t code : {0x40000000u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu}) check(code);
}

TEST(KeyNames, NamesMeanTheirKeys) {
    struct Case {
        const char* name;
        bool known;
        uint32_t code;
    };
    const Case cases[] = {
        {"ESC", true, 27},      {"SPACE", true, 32},    {"F12", true, 123},    {"W", true, 'W'},
        {"7", true, '7'},       {"07", true, 7},        {"300", true, 300},    {"1073741903", true, 1073741903},
        {"4294967295", true, 0xFFFFFFFFu},
        {"4294967296", false, 0}, {"w", false, 0},      {"", false, 0},        {"-5", false, 0},
        {"12a", false, 0},      {"F13", false, 0},      {"esc", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t code = 0;
        EXPECT_EQ(KeyCodeByName(c.name, &code), c.known);
        if (c.known) {
            EXPECT_EQ(code, c.code);
        }
    }
}

}  // namespace
