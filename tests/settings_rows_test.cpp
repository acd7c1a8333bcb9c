// The settings screen's rows and key capture without the screen: each kind of row's
// step and its limits, what it shows and writes, and the capture's conflicts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/cp1251.h"
#include "config/key_action_names.h"
#include "config/settings_file.h"
#include "game/key_capture.h"
#include "game/settings_layout.h"
#include "game/settings_rows.h"
#include "world/difficulty.h"

namespace {

const SettingsRow& RowWriting(const char* section, const char* key) {
    for (const SettingsPage& page : SettingsPages())
        for (const SettingsRow& row : page.rows)
            if (row.section != nullptr && std::strcmp(row.section, section) == 0 && std::strcmp(row.key, key) == 0)
                return row;
    ADD_FAILURE() << "no row writes [" << section << "] " << key;
    return SettingsPages()[0].rows[0];
}

TEST(SettingsRows, EachStepKeepsToItsLimitsAndWholeSteps) {
    struct Case {
        const char* section;
        const char* key;
        const char* before;  // the file's value
        int32_t direction;
        const char* after;   // as the file then writes it
    };
    const Case cases[] = {
        {"video", "fullscreen", "1", +1, "0"},
        {"video", "fullscreen", "0", -1, "1"},
        {"video", "scale", "0", -1, "0"},         // the lowest, shown as "the largest that fits"
        {"video", "scale", "8", +1, "8"},
        {"video", "scale", "12", +1, "12"},       // beyond the steps, from the file: not pulled back
        {"video", "scale", "12", -1, "8"},
        {"audio", "volume", "80", +1, "85"},
        {"audio", "volume", "100", +1, "100"},
        {"audio", "volume", "0", -1, "0"},
        {"audio", "volume", "83", +1, "85"},      // onto the steps
        {"mouse", "sensitivity", "1", +1, "1.1"},
        {"mouse", "sensitivity", "0.3", -1, "0.2"},  // 0.3 - 0.1 written as 0.2, not 0.19999999999999998
        {"mouse", "sensitivity", "0.1", -1, "0.1"},
        {"mouse", "sensitivity", "2.2", +1, "2.3"},
        {"mouse", "sensitivity", "9.9", +1, "10"},
        {"mouse", "sensitivity", "0.05", +1, "0.1"},
        {"mouse", "sensitivity", "25", +1, "25"},
        {"pad", "turn_speed", "720", +1, "720"},
        {"pad", "walk_dead_zone", "0", -1, "0"},
        {"pad", "fire", "righttrigger", +1, "none"},  // a choice goes round
        {"pad", "fire", "none", -1, "righttrigger"},
        {"pad", "confirm", "a", -1, "righttrigger"},  // never none: the pad could not leave the screen
        {"game", "pause_on_focus_loss", "0", +1, "1"},
        {"video", "view_width", "640", +1, "768"},
        {"video", "view_width", "854", +1, "auto"},
        {"video", "view_width", "auto", +1, "640"},  // round
        {"video", "view_width", "640", -1, "auto"},
        {"video", "view_width", "AUTO", -1, "854"},
        {"video", "view_ahead", "0", -1, "0"},
        {"video", "view_ahead", "0", +1, "10"},
        {"video", "view_ahead", "100", +1, "100"},
        {"video", "view_ahead", "35", +1, "40"},     // onto the steps
        {"video", "view_ahead", "35", -1, "30"},
        {"video", "north_up", "0", +1, "1"},
        {"video", "objective_pointer", "1", -1, "0"},
        {"video", "compass", "0", -1, "1"},
        {"video", "threat_marks", "1", +1, "0"},
        {"game", "difficulty", "normal", +1, "hard"},
        {"game", "difficulty", "hard", +1, "easy"},  // round
        {"game", "difficulty", "easy", -1, "hard"},
        {"game", "difficulty", "Normal", -1, "easy"},  // the file's letter case is the word's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "." + c.key + " = " + c.before);
        const std::string text = std::string("[") + c.section + "]\n" + c.key + " = " + c.before + "\n";
        std::vector<std::string> warnings;
        Settings settings = ParseSettings(text, "zelvar.ini", &warnings);
        ASSERT_TRUE(warnings.empty()) << warnings[0];
        bool muted = false;
        const SettingsRow& row = RowWriting(c.section, c.key);
        const Settings before = settings;
        const bool changed = StepRow(row, c.direction, &settings, &muted);
        EXPECT_EQ(SettingText(settings, {c.section, c.key}).value_or("?"), c.after);
        EXPECT_EQ(changed, SettingText(before, {c.section, c.key}) != SettingText(settings, {c.section, c.key}));
        EXPECT_EQ(RowWrites(row), (std::vector<SettingName>{{c.section, c.key}}));
    }
}

TEST(SettingsRows, ValuesAreShownInTheGamesWords) {
    Settings s;
    bool muted = false;
    EXPECT_EQ(RowText(RowWriting("video", "scale"), s, muted), Cp1251(u8"наибольший").data());
    EXPECT_EQ(RowText(RowWriting("video", "vsync"), s, muted), Cp1251(u8"да").data());
    s.mouse_sensitivity = 1.1;
    EXPECT_EQ(RowText(RowWriting("mouse", "sensitivity"), s, muted), "1.1");
    EXPECT_EQ(RowText(RowWriting("pad", "launch_too"), s, muted), "RB");
    EXPECT_EQ(RowText(RowWriting("keys", "forward"), s, muted), "W   Up");
    EXPECT_EQ(RowText(RowWriting("keys", "launch"), s, muted), "F4   -");
}

TEST(SettingsRows, TheViewsAndTheDifficultysChoicesAreShownByName) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;  // the file's
        std::string shown;
    };
    const Case cases[] = {
        {"video", "view_width", "640", "640"},
        {"video", "view_width", "854", "854"},
        {"video", "view_width", "auto", Cp1251(u8"авто").data()},
        {"video", "view_ahead", "0", "0"},
        {"video", "view_ahead", "70", "70"},
        {"video", "compass", "1", Cp1251(u8"да").data()},
        {"video", "north_up", "0", Cp1251(u8"нет").data()},
        // As the menu names the difficulty.
        {"game", "difficulty", "easy", DifficultyTitle(Difficulty::Easy)},
        {"game", "difficulty", "normal", DifficultyTitle(Difficulty::Normal)},
        {"game", "difficulty", "hard", DifficultyTitle(Difficulty::Hard)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "." + c.key + " = " + c.value);
        std::vector<std::string> warnings;
        const Settings s = ParseSettings(std::string("[") + c.section + "]\n" + c.key + " = " + c.value + "\n", "zelvar.ini",
                                         &warnings);
        ASSERT_TRUE(warnings.empty()) << warnings[0];
        EXPECT_EQ(RowText(RowWriting(c.section, c.key), s, false), c.shown);
    }
    EXPECT_EQ(RowText(RowWriting("game", "difficulty"), Settings{}, false), Cp1251(u8"Обычный").data());
}

// Labels and values are drawn in the font's 8-pixel cells: a label must end before the
// values' column, a value before the panel's edge.
TEST(SettingsRows, EveryLabelAndChoiceFitsItsColumn) {
    constexpr std::size_t kLabelCells = (kSettingsValueLeft - kSettingsLabelLeft) / 8 - 1;
    constexpr std::size_t kValueCells = (kSettingsValueRight - 8 - (kSettingsValueLeft + 24)) / 8 - 1;
    for (const SettingsPage& page : SettingsPages())
        for (const SettingsRow& row : page.rows) {
            EXPECT_LE(std::strlen(row.label), kLabelCells) << row.label;
            for (const ChoicePlace& place : row.places) EXPECT_LE(std::strlen(place.label), kValueCells) << place.label;
        }
}

TEST(SettingsRows, PadButtonsAreNamedAsOnThePadInUse) {
    using platform::PadFace;
    static constexpr auto kCross = Cp1251(u8"крестик");
    static constexpr auto kNone = Cp1251(u8"нет");
    struct Case {
        PadFace face;
        PadControl control;
        const char* label;
    };
    const Case cases[] = {
        {PadFace::Xbox, PadA, "A"},          {PadFace::Xbox, PadRightTrigger, "RT"},
        {PadFace::PlayStation, PadA, kCross.data()}, {PadFace::PlayStation, PadLeftShoulder, "L1"},
        {PadFace::PlayStation, PadStart, "Options"},               {PadFace::Nintendo, PadRightTrigger, "ZR"},
        {PadFace::Nintendo, PadBack, "-"},   {PadFace::Nintendo, PadNone, kNone.data()},
        {PadFace::Xbox, PadControlCount, "?"},
    };
    for (const Case& c : cases) EXPECT_STREQ(PadButtonLabel(c.control, c.face), c.label) << int(c.face) << " " << int(c.control);
    Settings s;
    EXPECT_EQ(RowText(RowWriting("pad", "launch_too"), s, false, PadFace::PlayStation), "R1");
}

TEST(SettingsRows, MuteIsThisRunsOnlyAndTheKeysResetWritesEveryAction) {
    const SettingsRow* mute = nullptr;
    const SettingsRow* reset = nullptr;
    for (const SettingsPage& page : SettingsPages())
        for (const SettingsRow& row : page.rows) {
            if (std::holds_alternative<SoundMute>(row.field)) mute = &row;
            if (std::holds_alternative<KeysReset>(row.field)) reset = &row;
        }
    ASSERT_NE(mute, nullptr);
    ASSERT_NE(reset, nullptr);
    Settings s;
    bool muted = false;
    EXPECT_TRUE(StepRow(*mute, +1, &s, &muted));
    EXPECT_TRUE(muted);
    EXPECT_TRUE(RowWrites(*mute).empty());

    EXPECT_FALSE(StepRow(*reset, +1, &s, &muted));  // the defaults already
    s.keys[0][0] = KeyBinding{8, false};
    EXPECT_TRUE(StepRow(*reset, +1, &s, &muted));
    EXPECT_EQ(s.keys, DefaultKeyBindings());
    EXPECT_EQ(RowWrites(*reset).size(), kKeyActionCount);
}

TEST(SettingsRows, EveryKeysActionHasItsRowWithARussianLabel) {
    for (const KeyActionRow& action : KeyActionRows()) {
        SCOPED_TRACE(KeyActionName(action.action));
        const SettingsRow& row = RowWriting("keys", KeyActionName(action.action));
        EXPECT_EQ(row.kind, RowKind::Key);
        EXPECT_GE(static_cast<unsigned char>(row.label[0]), 0xC0u);  // Cyrillic in Windows-1251
    }
}

constexpr KeyBinding kW{26, false}, kE{8, false}, kUp{82, false}, kF4{61, false}, kF1{58, false}, kAltW{26, true};

TEST(KeyCapture, AKeyOfAnotherActionIsSwappedTakenOrRefused) {
    struct Case {
        const char* what;
        KeyAction action;
        int32_t slot;
        KeyBinding key;
        CaptureOutcome outcome;
        KeyAction other;
        ActionKeys own_after, other_after;
    };
    const KeyBinding none{};
    const Case cases[] = {
        {"a free key", KeyAction::Forward, 0, kE, CaptureOutcome::Bound, KeyAction::Count, {kE, kUp}, {}},
        {"another's key: it gets the replaced one", KeyAction::Launch, 0, kW, CaptureOutcome::Swapped,
         KeyAction::Forward, {kW, none}, {kF4, kUp}},
        {"into an empty slot, from an action with two keys", KeyAction::Launch, 1, kUp, CaptureOutcome::Bound,
         KeyAction::Forward, {kF4, kUp}, {kW, none}},
        {"into an empty slot, an action's only key", KeyAction::Launch, 1, kF1, CaptureOutcome::Refused,
         KeyAction::Help, {kF4, none}, {kF1, none}},
        {"the action's own key", KeyAction::Forward, 0, kUp, CaptureOutcome::Unchanged, KeyAction::Count, {kW, kUp}, {}},
        {"Alt+W is a key of its own", KeyAction::Launch, 0, kAltW, CaptureOutcome::Bound, KeyAction::Count,
         {kAltW, none}, {}},
        {"a slot out of range counts as the last", KeyAction::Launch, 7, kE, CaptureOutcome::Bound, KeyAction::Count,
         {kF4, kE}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyBindings keys = DefaultKeyBindings();
        const CaptureResult result = BindCapturedKey(&keys, c.action, c.slot, c.key);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.other, c.other);
        EXPECT_EQ(keys[static_cast<std::size_t>(c.action)], c.own_after);
        if (c.other != KeyAction::Count) {
            EXPECT_EQ(keys[static_cast<std::size_t>(c.other)], c.other_after);
        }
        // A key is never bound twice.
        for (std::size_t a = 0; a < kKeyActionCount; ++a)
            for (std::size_t b = 0; b < kKeyActionCount; ++b)
                for (const KeyBinding& k : keys[a])
                    for (const KeyBinding& m : keys[b])
                        if (k.scancode != 0 && (a != b || &k != &m)) {
                            EXPECT_FALSE(k == m) << a << " " << b;
                        }
    }
    KeyBindings keys = DefaultKeyBindings();
    EXPECT_EQ(BindCapturedKey(&keys, KeyAction::Count, 0, kE).outcome, CaptureOutcome::Unchanged);
    EXPECT_EQ(BindCapturedKey(&keys, KeyAction::Forward, 0, KeyBinding{}).outcome, CaptureOutcome::Unchanged);
    EXPECT_EQ(keys, DefaultKeyBindings());
}

}  // namespace
