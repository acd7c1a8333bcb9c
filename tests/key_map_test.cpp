// The physical key table: every key the game knows, by its place on the keyboard.
#include <gtest/gtest.h>

#include "platform/key_map.h"
#include "platform/platform.h"
#include "shell/key_names.h"

namespace {

TEST(KeyMap, GameKeysByTheirPlaceOnTheKeyboard) {
    struct Case {
        const char* key;
        int32_t scancode;  // USB keyboard usage number
        uint32_t virtual_key;
    };
    const Case cases[] = {
        {"W (ц on a Russian layout)", 26, platform::KeyW},
        {"A (ф)", 4, platform::KeyA},
        {"S (ы)", 22, platform::KeyS},
        {"D (в)", 7, platform::KeyD},
        {"Q (й)", 20, 'Q'},
        {"Z (я)", 29, 'Z'},
        {"1", 30, '1'},
        {"9", 38, '9'},
        {"0 after 9", 39, '0'},
        {"Return", 40, 13},
        {"Escape", 41, platform::KeyEscape},
        {"Space", 44, platform::KeySpace},
        {"F1", 58, platform::KeyF1},
        {"F2", 59, platform::KeyF2},
        {"F3", 60, platform::KeyF3},
        {"F4", 61, platform::KeyF4},
        {"F6", 63, platform::KeyF6},
        {"F7", 64, platform::KeyF7},
        {"F12", 69, platform::KeyF12},
        {"Home", 74, platform::KeyHome},
        {"Page Up", 75, platform::KeyPageUp},
        {"End", 77, platform::KeyEnd},
        {"Page Down", 78, platform::KeyPageDown},
        {"Right", 79, platform::KeyRight},
        {"Left", 80, platform::KeyLeft},
        {"Down", 81, platform::KeyDown},
        {"Up", 82, platform::KeyUp},
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyForScancode(c.scancode), c.virtual_key) << c.key;
}

TEST(KeyMap, KeysTheGameDoesNotKnowGiveZero) {
    const int32_t unknown[] = {-1, 0, 3, 45 /* minus */, 57 /* caps lock */, 70 /* print screen */, 73 /* insert */, 76 /* delete */,
                               83 /* num lock */, 96 /* keypad 8 */, 127, 128, 512, INT32_MIN, INT32_MAX};
    for (int32_t scancode : unknown) EXPECT_EQ(VirtualKeyForScancode(scancode), 0u) << scancode;
}

// A demo writes every key by name; each key the keyboard can give must read back as itself.
TEST(KeyMap, EveryKeyTheKeyboardGivesHasANameThatReadsBack) {
    for (int32_t scancode = 0; scancode < 128; ++scancode) {
        const uint32_t key = VirtualKeyForScancode(scancode);
        if (key == 0) continue;
        uint32_t read_back = 0;
        EXPECT_TRUE(KeyCodeByName(KeyName(key), &read_back)) << scancode << " " << KeyName(key);
        EXPECT_EQ(read_back, key) << scancode << " " << KeyName(key);
    }
    for (const char* name : {"PGUP", "PGDN", "HOME", "END"}) {
        uint32_t key = 0;
        EXPECT_TRUE(KeyCodeByName(name, &key)) << name;
        EXPECT_EQ(KeyName(key), name);
    }
}

}  // namespace
