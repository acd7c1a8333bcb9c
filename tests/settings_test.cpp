// The settings file as the player writes it: every line either gives its value or a
// warning naming the file and line, and the setting then keeps its default.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/settings_file.h"
#include "platform/key_bindings.h"
#include "platform/pad_settings.h"

namespace {

// SDL scancodes, which number key positions. The key cases compare against these numbers, so an
// expected value never passes through the name lookup that is being tested.
constexpr int32_t kScancodeI = 12, kScancodeW = 26, kScancodeUp = 82, kScancodeReturn = 40, kScancodeF11 = 68;

// Lists the bound keys of one action in slot order. Slots with scancode 0 hold no key and are
// dropped, so size() counts real bindings and an unbound action gives an empty list. Comparing the
// result with a vector also checks the order.
std::vector<KeyBinding> KeysOf(const Settings& s, KeyAction a) {
    std::vector<KeyBinding> keys;
    for (const KeyBinding& k : s.keys[static_cast<std::size_t>(a)])
        if (k.scancode != 0) keys.push_back(k);
    return keys;
}

// One text to parse with what must come of it: holds judges the resulting settings, and warnings
// must match in number as well as in order. An empty list therefore demands that the text is read
// without any complaint.
struct Case {
    const char* what;
    std::string text;
    std::function<bool(const Settings&)> holds;
    std::vector<std::string> warnings;  // each a part of one warning, in order
};

const Settings kDefaults;

const std::vector<Case> kCases = {
    {"no file text", "", [](const Settings& s) { return s.fullscreen && s.vsync && s.scale == 0; }, {}},
    {"every kind of value",
     "[video]\nfullscreen = 0\nscale = 2\ninteger_scaling = yes\nvsync = off\ndisplay = 1\n"
     "[mouse]\nsensitivity = 0.5\ninvert = 1\n[game]\npause_on_focus_loss = 1\n[screenshots]\nfolder = /tmp/shots\n",
     [](const Settings& s) {
         return !s.fullscreen && s.scale == 2 && s.integer_scaling && !s.vsync && s.display == 1 &&
                s.mouse_sensitivity == 0.5 && s.mouse_invert && s.pause_on_focus_loss &&
                s.screenshot_folder == "/tmp/shots";
     },
     {}},
    {"CRLF, a byte-order mark, spaces, letter case and comments",
     "\xEF\xBB\xBF# mine\r\n; also mine\r\n  [Video]  \r\n\tFullScreen=0 \r\n",
     [](const Settings& s) { return !s.fullscreen; }, {}},
    {"garbage", "[video]\n\x01\x02 garbage\nfullscreen = 0\n", [](const Settings& s) { return !s.fullscreen; },
     {"zelvar.ini:2: cannot read this line"}},
    {"a broken section header", "[video\nfullscreen = 0\n", [](const Settings& s) { return s.fullscreen; },
     {":1: cannot read", ":2: a setting outside any [section]"}},
    {"a setting before any section", "scale = 2\n", [](const Settings& s) { return s.scale == 0; },
     {":1: a setting outside any [section]"}},
    {"empty values", "[video]\nscale =\nfullscreen = \n[screenshots]\nfolder =\n",
     [](const Settings& s) { return s.scale == 0 && s.fullscreen && s.screenshot_folder.empty(); },
     {":2: [video] scale has no value", ":3: [video] fullscreen has no value"}},
    {"huge and negative numbers",
     "[video]\nscale = 99999999999999999999999\ndisplay = -1\n[mouse]\nsensitivity = -2\n",
     [](const Settings& s) { return s.scale == 0 && s.display == 0 && s.mouse_sensitivity == 1.0; },
     {":2: [video] scale = 99999999999999999999999: out of range", ":3: [video] display = -1: out of range",
      ":5: [mouse] sensitivity = -2: out of range"}},
    {"values of the wrong kind", "[video]\nfullscreen = maybe\nscale = 2x\n[mouse]\nsensitivity = nan\n",
     [](const Settings& s) { return s.fullscreen && s.scale == 0 && s.mouse_sensitivity == 1.0; },
     {":2: [video] fullscreen = maybe: expected 1 or 0", ":3: [video] scale = 2x: expected a whole number",
      ":5: [mouse] sensitivity = nan: expected a number"}},
    {"a duplicate key: the first counts", "[video]\nscale = 2\nscale = 3\n",
     [](const Settings& s) { return s.scale == 2; }, {":3: [video] scale was given on line 2"}},
    {"a duplicate section: one section", "[video]\nscale = 2\n[mouse]\ninvert = 1\n[video]\nvsync = 0\n",
     [](const Settings& s) { return s.scale == 2 && !s.vsync && s.mouse_invert; }, {}},
    {"unknown section and key", "[sound]\nvolume = 3\n[video]\nbrightness = 2\n",
     [](const Settings& s) { return s.fullscreen; },
     {":2: no section [sound]", ":4: [video] has no setting \"brightness\""}},
    {"keys: a rebound action takes its keys from the others",
     "[keys]\nforward = I\nstep_left = W\n",
     [](const Settings& s) {
         return KeysOf(s, KeyAction::Forward) == std::vector<KeyBinding>{{kScancodeI, false}} &&
                KeysOf(s, KeyAction::StepLeft) == std::vector<KeyBinding>{{kScancodeW, false}};
     },
     {}},
    {"keys: an untouched action keeps the keys nobody took", "[keys]\nstep_left = W\n",
     [](const Settings& s) { return KeysOf(s, KeyAction::Forward) == std::vector<KeyBinding>{{kScancodeUp, false}}; },
     {}},
    {"keys: names as SDL writes them, any letter case, Alt+", "[keys]\nfullscreen = alt+enter, F11\n",
     [](const Settings& s) {
         return KeysOf(s, KeyAction::Fullscreen) ==
                std::vector<KeyBinding>{{kScancodeReturn, true}, {kScancodeF11, false}};
     },
     {}},
    {"keys: a key bound twice keeps its first action", "[keys]\nforward = I\nback = I, S\n",
     [](const Settings& s) { return KeysOf(s, KeyAction::Back).size() == 1; },
     {":3: I is already bound to another action"}},
    {"keys: names that do not exist", "[keys]\nforward = Banana\njump = Space\n",
     [](const Settings& s) { return KeysOf(s, KeyAction::Forward).size() == 2; },
     {":2: forward: no key is named \"Banana\"", ":3: [keys] has no action \"jump\""}},
    {"keys: at most two", "[keys]\nforward = I, O, P\n",
     [](const Settings& s) { return KeysOf(s, KeyAction::Forward).size() == 2; }, {":2: forward: at most two keys"}},
    {"pad: speeds, dead zones, rumble and bindings by SDL's names",
     "[pad]\nturn_speed = 90\nwalk_dead_zone = 4000\nrumble = 0\nfire = A\nconfirm = rightshoulder\n"
     "[video]\nsmooth_motion = 0\n",
     [](const Settings& s) {
         return s.pad_turn_speed == 90 && s.pad_walk_dead_zone == 4000 && !s.pad_rumble && s.pad_fire == PadA &&
                s.pad_confirm == PadRightShoulder && !s.smooth_motion;
     },
     {}},
    {"pad: a control that does not exist, a speed out of range",
     "[pad]\nfire = trigger\nturn_speed = 0\n",
     [](const Settings& s) { return s.pad_fire == PadRightTrigger && s.pad_turn_speed == 180; },
     {":2: [pad] fire = trigger: expected a pad control", ":3: [pad] turn_speed = 0: out of range"}},
    {"audio: volume and effects, a volume out of range",
     "[audio]\nvolume = 0\neffects = 0\nvolume = 101\n",
     [](const Settings& s) { return s.audio_volume == 0 && !s.audio_effects; },
     {":4: [audio] volume was given on line 2"}},
    {"video: the renderer by name, any letter case", "[video]\nrenderer = Software\n",
     [](const Settings& s) { return s.renderer == RendererSetting::Software; }, {}},
    {"video: a renderer that is none keeps auto", "[video]\nrenderer = vulkan\n",
     [](const Settings& s) { return s.renderer == RendererSetting::Auto; },
     {":2: [video] renderer = vulkan: expected auto, gpu or software"}},
    {"video: the view choices, every one off without a file", "",
     [](const Settings& s) {
         return s.view_width.pixels == 640 && s.view_ahead == 0 && !s.objective_pointer && !s.compass &&
                !s.threat_marks && !s.north_up;
     },
     {}},
    {"video: a wider view, ahead, the marks and north up",
     "[video]\nview_width = 854\nview_ahead = 100\nobjective_pointer = 1\ncompass = yes\nthreat_marks = on\n"
     "north_up = 1\n",
     [](const Settings& s) {
         return s.view_width.pixels == 854 && s.view_ahead == 100 && s.objective_pointer && s.compass &&
                s.threat_marks && s.north_up;
     },
     {}},
    {"video: view_width auto in any letter case", "[video]\nview_width = AUTO\n",
     [](const Settings& s) { return s.view_width.pixels == 0; }, {}},
    {"video: a view width that is none, ahead out of range",
     "[video]\nview_width = 700\nview_width = 768\nview_ahead = 101\nview_ahead = -1\n",
     [](const Settings& s) { return s.view_width.pixels == 640 && s.view_ahead == 0; },
     {":2: [video] view_width = 700: expected 640, 768, 854 or auto", ":3: [video] view_width was given on line 2",
      ":4: [video] view_ahead = 101: out of range", ":5: [video] view_ahead was given on line 4"}},
    {"keys: an empty list unbinds", "[keys]\nscreenshot =\n",
     [](const Settings& s) { return KeysOf(s, KeyAction::Screenshot).empty(); }, {}},
    {"keys: the comma key", "[keys]\nlaunch = ,, F4\n",
     [](const Settings& s) { return KeysOf(s, KeyAction::Launch).size() == 2; }, {}},
};

// Parses each text from memory, so no file is touched and the name passed in serves only to label
// the warnings. The shared settings are not consulted either; the checks run on the returned
// value.
TEST(Settings, EachLineGivesItsValueOrAWarningWithFileAndLine) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> warnings;
        const Settings s = ParseSettings(c.text, "zelvar.ini", &warnings);
        EXPECT_TRUE(c.holds(s));
        // The counts must agree before the loop below, which uses one index for both lists. A
        // mismatch ends the whole test, so later cases do not run; the first warning is printed to
        // show what was unexpected.
        ASSERT_EQ(warnings.size(), c.warnings.size()) << (warnings.empty() ? "" : warnings[0]);
        for (std::size_t i = 0; i < warnings.size(); ++i)
            EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos) << warnings[i];
    }
}

TEST(Settings, NoFileIsTheDefaultsAndWritesNothing) {
    const std::string dir = testing::TempDir() + "settings_none";
    // Clears what an earlier run may have left, since the last check needs a directory that
    // started empty. The commands need a POSIX shell.
    ASSERT_EQ(std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str()), 0);
    LoadSettings(dir + "/zelvar.ini");
    const Settings& s = CurrentSettings();
    EXPECT_TRUE(s.fullscreen && s.vsync && !s.pause_on_focus_loss && !s.integer_scaling && !s.mouse_invert);
    EXPECT_EQ(s.mouse_sensitivity, 1.0);
    EXPECT_EQ(s.keys, DefaultKeyBindings());
    // ls -A lists hidden entries too, so a temporary or dot file left by loading would also make
    // this fail.
    EXPECT_EQ(std::system(("test -z \"$(ls -A " + dir + ")\"").c_str()), 0);
    // The loaded settings are shared by the whole process, so they are put back for the tests that
    // follow.
    ResetSettings();
}

// The pad code reads its own record: a loaded file fills it, a reset empties it again.
TEST(Settings, PadSectionReachesThePad) {
    const std::string dir = testing::TempDir() + "settings_pad";
    ASSERT_EQ(std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str()), 0);
    std::FILE* f = std::fopen((dir + "/zelvar.ini").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("[pad]\nturn_speed = 90\nrumble = 0\nfire = a\n", f);
    // Closing flushes the buffered text; without it LoadSettings could read an empty file.
    std::fclose(f);
    LoadSettings(dir + "/zelvar.ini");
    EXPECT_EQ(ActivePadSettings().turn_speed, 90.0);
    EXPECT_FALSE(ActivePadSettings().rumble);
    EXPECT_EQ(ActivePadSettings().bindings.fire, PadA);
    // The three values loaded above differ from the defaults checked below, so a reset that did
    // not reach the pad's record would show.
    ResetSettings();
    EXPECT_EQ(ActivePadSettings().turn_speed, 180.0);
    EXPECT_TRUE(ActivePadSettings().rumble);
    EXPECT_EQ(ActivePadSettings().bindings.fire, PadRightTrigger);
}

// Reads in binary mode so that CR LF pairs compare byte for byte. An absent file gives
// "<missing>", which keeps it distinct from an empty one.
std::string ReadAll(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::string s;
    if (f == nullptr) return "<missing>";
    // ch is an int because fgetc returns EOF outside the range of byte values; in a char, a 0xFF
    // byte could be taken for the end.
    for (int ch; (ch = std::fgetc(f)) != EOF;) s.push_back(static_cast<char>(ch));
    std::fclose(f);
    return s;
}

// Each case puts a file in place, loads it, stores the choice and compares the whole file, so any
// stray change to other bytes fails.
TEST(Settings, FullScreenChoiceRewritesOnlyItsValue) {
    const std::string dir = testing::TempDir() + "settings_write";
    ASSERT_EQ(std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str()), 0);
    const std::string path = dir + "/zelvar.ini";
    struct Case {
        const char* what;
        const char* before;  // nullptr: no file
        const char* after;
    };
    // Beyond the value itself, these fix the layout: the space after "1" and the CR LF ends
    // survive, a new line goes before the blank line that closes its section, and a missing final
    // line end stays missing unless a section is appended after it.
    const Case cases[] = {
        {"no file: one is made", nullptr, "[video]\nfullscreen = 0\n"},
        {"the value on its line, comments and order kept",
         "# my settings\r\n[video]\r\nfullscreen = 1 \r\n; a note\r\n[odd]\r\nx=y\r\n",
         "# my settings\r\n[video]\r\nfullscreen = 0 \r\n; a note\r\n[odd]\r\nx=y\r\n"},
        {"a new line at the end of its section", "[video]\nscale = 2\n\n[mouse]\ninvert = 1",
         "[video]\nscale = 2\nfullscreen = 0\n\n[mouse]\ninvert = 1"},
        {"a new section at the end", "[mouse]\ninvert = 1", "[mouse]\ninvert = 1\n\n[video]\nfullscreen = 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's result; a case without a file depends on it.
        std::remove(path.c_str());
        if (c.before != nullptr) {
            std::FILE* f = std::fopen(path.c_str(), "wb");
            std::fputs(c.before, f);
            std::fclose(f);
        }
        LoadSettings(path);
        // Takes no path, so the load above must come first: it decides which file is rewritten.
        // Full screen is on after each of these loads, by default or by the file, so false is a
        // real change.
        RememberFullscreen(false);
        EXPECT_EQ(ReadAll(path), c.after);
        EXPECT_FALSE(CurrentSettings().fullscreen);
        // Nothing is left beside it.
        EXPECT_EQ(std::system(("test $(ls -A " + dir + " | wc -l) -eq 1").c_str()), 0);
    }
    ResetSettings();
}

// Covers the four ways a folder can be written: a relative name is joined to the directory of the
// settings file, an absolute path is kept, an empty value stays empty and a leading ~ becomes the
// home directory.
TEST(Settings, ScreenshotFolderLiesBesideTheFileOrAtHome) {
    const std::string dir = testing::TempDir() + "settings_folder";
    ASSERT_EQ(std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str()), 0);
    // A std::string must not be built from a null pointer, hence the check. With HOME unset, the
    // last case expects "/pics".
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    struct Case {
        std::string written, used;
    };
    const Case cases[] = {{"shots", dir + "/shots"}, {"/srv/shots", "/srv/shots"}, {"", ""}, {"~/pics", home + "/pics"}};
    for (const Case& c : cases) {
        // Opening with "wb" truncates, so each pass replaces the folder line of the one before.
        std::FILE* f = std::fopen((dir + "/zelvar.ini").c_str(), "wb");
        std::fprintf(f, "[screenshots]\nfolder = %s\n", c.written.c_str());
        std::fclose(f);
        LoadSettings(dir + "/zelvar.ini");
        EXPECT_EQ(CurrentSettings().screenshot_folder, c.used) << c.written;
    }
    ResetSettings();
}

}  // namespace
