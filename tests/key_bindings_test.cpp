// What a key press means under the player's bindings: with the defaults every key is
// the key it always was; a rebound key arrives as its action's key; a key that lost
// its action does nothing where that action acts.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "config/key_action_names.h"
#include "config/key_list.h"
#include "config/scancode_names.h"
#include "config/settings_file.h"
#include "platform/key_bindings.h"
#include "platform/platform.h"

namespace {

// These are scancodes, which are not the key codes the game receives: Enter is 40 here and reaches
// the game as 13.
constexpr int32_t kI = 12, kW = 26, kS = 22, kUp = 82, kReturn = 40, kEscape = 41, kQ = 20, kSpace = 44,
                  kF6 = 63, kF8 = 65, kF11 = 68, kPrintScreen = 70, kLeftShift = 225;

// Goes through the settings parser, so the cases use the names a player would write. Actions that
// the section does not name keep their defaults, and an empty section gives all the defaults.
KeyBindings Bound(const char* keys_section) {
    std::vector<std::string> warnings;
    const Settings s = ParseSettings(std::string("[keys]\n") + keys_section, "t.ini", &warnings);
    // The message is evaluated only when the check fails, so warnings[0] is not read from an empty
    // list.
    EXPECT_TRUE(warnings.empty()) << warnings[0];
    return s.keys;
}

// A press gives either a game key or a command. game_key 0 means that the game gets no key, and a
// key that does nothing has 0 together with kNone.
struct Case {
    const char* what;
    const char* keys;  // the [keys] section
    int32_t scancode;
    bool alt, pressed, playing;
    uint32_t game_key;
    KeyAction command;
};

// Count names no action, so it serves as the value for no command.
constexpr KeyAction kNone = KeyAction::Count;

const Case kCases[] = {
    {"default: W walks", "", kW, false, true, true, platform::KeyW, kNone},
    {"default: Up stays Up (it scrolls the help)", "", kUp, false, true, false, platform::KeyUp, kNone},
    {"default: Alt+W is still W", "", kW, true, true, true, platform::KeyW, kNone},
    {"default: Alt+Enter switches full screen", "", kReturn, true, true, true, 0, KeyAction::Fullscreen},
    {"default: its release is Enter's, as always", "", kReturn, true, false, true, 13, kNone},
    {"default: Enter alone is Enter", "", kReturn, false, true, false, 13, kNone},
    {"default: Print Screen takes a screenshot", "", kPrintScreen, false, true, false, 0, KeyAction::Screenshot},
    {"default: F8 takes a screenshot too (desktops keep Print Screen)", "", kF8, false, true, true, 0,
     KeyAction::Screenshot},
    {"default: F8's release is F8's, as always", "", kF8, false, false, true, 119, kNone},
    {"screenshot = F11: F8 does nothing", "screenshot = F11\n", kF8, false, true, true, 0, kNone},
    {"default: F6 and SPACE are no actions and stay", "", kF6, false, true, true, platform::KeyF6, kNone},
    {"default: SPACE", "", kSpace, false, true, false, platform::KeySpace, kNone},
    {"default: an unknown key is nothing", "", kLeftShift, false, true, true, 0, kNone},
    {"forward = I: I walks as W", "forward = I\n", kI, false, true, true, platform::KeyW, kNone},
    {"forward = I: its release too", "forward = I\n", kI, false, false, true, platform::KeyW, kNone},
    {"forward = I: W does nothing in play", "forward = I\n", kW, false, true, true, 0, kNone},
    {"forward = I: nor on release", "forward = I\n", kW, false, false, true, 0, kNone},
    {"forward = I: Up still scrolls the help", "forward = I\n", kUp, false, true, false, platform::KeyUp, kNone},
    {"forward = I: Up does nothing in play", "forward = I\n", kUp, false, true, true, 0, kNone},
    {"menu = Q: Q is the menu key everywhere", "menu = Q\n", kQ, false, true, false, platform::KeyEscape, kNone},
    {"menu = Q: Escape is nothing, also in the menu", "menu = Q\n", kEscape, false, true, false, 0, kNone},
    {"fullscreen = F11: F11 switches", "fullscreen = F11\n", kF11, false, true, true, 0, KeyAction::Fullscreen},
    {"fullscreen = F11: Alt+Enter does not", "fullscreen = F11\n", kReturn, true, true, true, 0, kNone},
    {"back = Up: Up walks back", "back = Up\n", kUp, false, true, true, platform::KeyS, kNone},
    {"shift to launch", "launch = Left Shift\n", kLeftShift, false, true, true, platform::KeyF4, kNone},
    {"a bound key with Alt held", "forward = I\n", kI, true, true, true, platform::KeyW, kNone},
    {"S keeps walking back", "forward = I\n", kS, false, true, true, platform::KeyS, kNone},
};

TEST(KeyBindings, WhatAKeyMeans) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The bindings are parsed afresh for each case, so no case sees the keys of another.
        const KeyMeaning m = MeaningOfKey(Bound(c.keys), c.scancode, c.alt, c.pressed, c.playing);
        EXPECT_EQ(m.game_key, c.game_key);
        EXPECT_EQ(m.command, c.command);
    }
}

// A key is the default of one action at most, so that no default press means two things.
TEST(KeyBindings, NoKeyIsTheDefaultOfTwoActions) {
    const KeyBindings defaults = DefaultKeyBindings();
    for (std::size_t a = 0; a < kKeyActionCount; ++a) {
        for (std::size_t b = a + 1; b < kKeyActionCount; ++b) {
            for (const KeyBinding& ka : defaults[a]) {
                for (const KeyBinding& kb : defaults[b]) {
                    if (ka.scancode == 0) continue;
                    EXPECT_FALSE(ka == kb) << KeyActionName(KeyAction(a)) << " and " << KeyActionName(KeyAction(b)) << ": "
                                           << KeyBindingName(ka);
                }
            }
        }
    }
}

TEST(KeyBindings, EveryNameReadsBackAsItsKey) {
    // Walks the whole name table, so a new entry is covered without a change here. A name given to
    // two scancodes fails, because the lookup can return only one of them.
    for (const NamedScancode* k = NamedScancodesBegin(); k != NamedScancodesEnd(); ++k) {
        SCOPED_TRACE(k->name);
        EXPECT_EQ(ScancodeByName(k->name), k->scancode);
        std::vector<KeyBinding> keys;
        std::string problem;
        // The second trip goes through the key list parser with the binding's flag set, so the
        // printed name has to carry the flag as well as the key. Comparing the whole list also
        // catches a name that the parser would split into several keys.
        ASSERT_TRUE(ParseKeyList(KeyBindingName({k->scancode, true}), &keys, &problem)) << problem;
        EXPECT_EQ(keys, (std::vector<KeyBinding>{{k->scancode, true}}));
    }
}

// Each action has a name of its own in [keys], in any letter case; no other name is one.
TEST(KeyBindings, EveryActionNameReadsBackAsItsAction) {
    std::set<std::string> names;
    for (std::size_t a = 0; a < kKeyActionCount; ++a) {
        const std::string name = KeyActionName(KeyAction(a));
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second);
        std::string upper = name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const std::string& given : {name, upper}) {
            KeyAction found = KeyAction::Count;
            EXPECT_TRUE(KeyActionByName(given, &found));
            EXPECT_EQ(found, KeyAction(a));
        }
    }
    KeyAction found = KeyAction::Count;
    EXPECT_FALSE(KeyActionByName("jump", &found));
    EXPECT_FALSE(KeyActionByName("", &found));
    EXPECT_EQ(found, KeyAction::Count);
}

}  // namespace
