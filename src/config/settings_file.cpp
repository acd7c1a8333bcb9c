#include "config/settings_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <variant>

#include "audio/sound_settings.h"
#include "config/key_action_names.h"
#include "config/difficulty_setting.h"
#include "config/key_list.h"
#include "config/pad_control_names.h"
#include "render/view_options.h"
#include "sys/atomic_file.h"
#include "sys/event_log.h"
#include "sys/file_places.h"
#include "sys/ini_file.h"

namespace {

constexpr const char* kFileName = "zelvar.ini";
constexpr const char* kKeysSection = "keys";

struct SettingRow {
    const char* section;
    const char* key;
    std::variant<bool Settings::*, int32_t Settings::*, double Settings::*, std::string Settings::*,
                 PadControl Settings::*, RendererSetting Settings::*, ViewWidthChoice Settings::*>
        field;
    double low = 0, high = 0;  // the range of a number
    // A text that must be one of a few words: the word as kept, or the problem.
    bool (*word)(const std::string& value, std::string* word, std::string* problem) = nullptr;
};

const SettingRow kRows[] = {
    {"video", "fullscreen", &Settings::fullscreen},
    {"video", "scale", &Settings::scale, 0, 16},
    {"video", "integer_scaling", &Settings::integer_scaling},
    {"video", "vsync", &Settings::vsync},
    {"video", "display", &Settings::display, 0, 63},
    {"video", "smooth_motion", &Settings::smooth_motion},
    {"video", "renderer", &Settings::renderer},
    {"video", "view_width", &Settings::view_width},
    {"video", "view_ahead", &Settings::view_ahead, 0, 100},
    {"video", "objective_pointer", &Settings::objective_pointer},
    {"video", "compass", &Settings::compass},
    {"video", "threat_marks", &Settings::threat_marks},
    {"video", "north_up", &Settings::north_up},
    {"mouse", "sensitivity", &Settings::mouse_sensitivity, 0, 100},
    {"mouse", "invert", &Settings::mouse_invert},
    {"game", "pause_on_focus_loss", &Settings::pause_on_focus_loss},
    {"game", "difficulty", &Settings::difficulty, 0, 0, IsDifficultyWord},
    {"screenshots", "folder", &Settings::screenshot_folder},
    {"audio", "volume", &Settings::audio_volume, 0, 100},
    {"audio", "effects", &Settings::audio_effects},
    {"pad", "turn_speed", &Settings::pad_turn_speed, 1, 3600},
    {"pad", "walk_dead_zone", &Settings::pad_walk_dead_zone, 0, 32000},
    {"pad", "turn_dead_zone", &Settings::pad_turn_dead_zone, 0, 32000},
    {"pad", "turn_curve", &Settings::pad_turn_curve, 1, 5},
    {"pad", "trigger_threshold", &Settings::pad_trigger_threshold, 1, 32000},
    {"pad", "rumble", &Settings::pad_rumble},
    {"pad", "mappings", &Settings::pad_mappings},
    {"pad", "fire", &Settings::pad_fire},
    {"pad", "launch", &Settings::pad_launch},
    {"pad", "launch_too", &Settings::pad_launch_too},
    {"pad", "pause", &Settings::pad_pause},
    {"pad", "help", &Settings::pad_help},
    {"pad", "confirm", &Settings::pad_confirm},
    {"pad", "back", &Settings::pad_back},
};

// The settings to the platform (the pad's record follows them there), to the drawing
// and to the sound.
void ApplyDeviceSettings(const Settings& s) {
    UseSettings(s);
    UseViewOptions(ViewOptionsOf(s));
    CurrentSoundSettings().volume = s.audio_volume;
    CurrentSoundSettings().effects = s.audio_effects ? 1 : 0;
    ChooseDifficultyFromSettings(s.difficulty);
}

// Leaves *out alone when the word is neither yes nor no, so the default survives a bad value.
bool ParseFlag(const std::string& v, bool* out) {
    for (const char* yes : {"1", "true", "yes", "on"}) {
        if (SameIniName(v, yes)) {
            *out = true;
            return true;
        }
    }
    for (const char* no : {"0", "false", "no", "off"}) {
        if (SameIniName(v, no)) {
            *out = false;
            return true;
        }
    }
    return false;
}

template <typename T>
bool ParseNumber(const std::string& v, T* out) {
    const char* begin = v.data();
    if (!v.empty() && v[0] == '+') ++begin;
    const auto [end, error] = std::from_chars(begin, v.data() + v.size(), *out);
    return error == std::errc() && end == v.data() + v.size() && begin != end;
}

#if !defined(__cpp_lib_to_chars)
// A standard library without from_chars for floating point (the browser build's):
// strtod on the same text, refusing what from_chars refuses (leading blanks, hex).
template <>
bool ParseNumber(const std::string& v, double* out) {
    const char* begin = v.data();
    if (!v.empty() && v[0] == '+') ++begin;
    if (*begin == 0 || std::isspace(static_cast<unsigned char>(*begin)) || v.find_first_of("xX") != std::string::npos)
        return false;
    char* end = nullptr;
    errno = 0;
    *out = std::strtod(begin, &end);
    return errno == 0 && end == v.data() + v.size();
}
#endif

// The shortest text that reads back as the same number.
std::string NumberText(double value) {
    char digits[32];
#if defined(__cpp_lib_to_chars)
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
#else
    // The browser build's library lacks floating-point to_chars: the fewest %g digits
    // that come back through strtod.
    for (int precision = 1;; ++precision) {
        std::snprintf(digits, sizeof digits, "%.*g", precision, value);
        if (precision >= 17 || std::strtod(digits, nullptr) == value) return digits;
    }
#endif
}

// Applies one value; the problem when it cannot be used.
bool Apply(const SettingRow& row, const std::string& value, Settings* settings, std::string* problem) {
    if (auto flag = std::get_if<bool Settings::*>(&row.field)) {
        if (ParseFlag(value, &(settings->**flag))) return true;
        *problem = "expected 1 or 0";
        return false;
    }
    if (auto text = std::get_if<std::string Settings::*>(&row.field)) {
        if (row.word == nullptr) {
            settings->**text = value;
            return true;
        }
        return row.word(value, &(settings->**text), problem);
    }
    if (auto control = std::get_if<PadControl Settings::*>(&row.field)) {
        if (PadControlByName(value, &(settings->**control))) return true;
        *problem = "expected a pad control by SDL's name (a, b, righttrigger, dpup, ...) or none";
        return false;
    }
    if (auto renderer = std::get_if<RendererSetting Settings::*>(&row.field)) {
        if (RendererSettingByName(value, &(settings->**renderer))) return true;
        *problem = "expected auto, gpu or software";
        return false;
    }
    if (auto width = std::get_if<ViewWidthChoice Settings::*>(&row.field)) {
        if (SameIniName(value, "auto")) {
            (settings->**width).pixels = 0;
            return true;
        }
        for (const int32_t w : {640, 768, 854}) {
            if (value == std::to_string(w)) {
                (settings->**width).pixels = w;
                return true;
            }
        }
        *problem = "expected 640, 768, 854 or auto";
        return false;
    }
    char range[64];
    if (auto number = std::get_if<int32_t Settings::*>(&row.field)) {
        std::snprintf(range, sizeof range, "a whole number from %g to %g", row.low, row.high);
        int64_t n = 0;
        // Digits beyond 64 bits are out of range, not garbage.
        const bool digits = value.find_first_not_of("+-0123456789") == std::string::npos && !value.empty();
        if (!ParseNumber(value, &n)) {
            *problem = std::string(digits ? "out of range: " : "expected ") + range;
            return false;
        }
        if (n < row.low || n > row.high) {
            *problem = std::string("out of range: ") + range;
            return false;
        }
        settings->**number = static_cast<int32_t>(n);
        return true;
    }
    auto fraction = std::get<double Settings::*>(row.field);
    std::snprintf(range, sizeof range, "a number from %g to %g", row.low, row.high);
    double d = 0;
    if (!ParseNumber(value, &d) || !std::isfinite(d)) {
        *problem = std::string("expected ") + range;
        return false;
    }
    if (d < row.low || d > row.high) {
        *problem = std::string("out of range: ") + range;
        return false;
    }
    settings->*fraction = d;
    return true;
}

// Names and values from the file are shown printable and short.
std::string Shown(std::string_view s) {
    std::string out;
    // Works on bytes, so a two-byte UTF-8 letter shows as two question marks.
    for (const char c : s.substr(0, 40)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
    if (s.size() > 40) out += "...";
    return out;
}

// Gathers the keys section line by line. `given` tells an action that the file leaves without keys
// from one it does not mention; only the latter gets its default keys in Result.
struct KeysReader {
    KeyBindings file{};  // what the file gives
    std::array<bool, kKeyActionCount> given{};

    bool Claimed(const KeyBinding& key) const {
        // Looks at the keys from the file only. A default key of some other action does not count
        // as claimed; Result takes it from that action instead.
        for (const ActionKeys& keys : file)
            for (const KeyBinding& k : keys)
                if (k.scancode != 0 && k == key) return true;
        return false;
    }

    // Actions the file leaves out keep their keys, except those the file gave away.
    KeyBindings Result() const {
        KeyBindings result{};
        const KeyBindings defaults = DefaultKeyBindings();
        for (std::size_t a = 0; a < kKeyActionCount; ++a) {
            if (given[a]) {
                // Taken as it stands, even with no keys, so an empty value unbinds the action.
                result[a] = file[a];
                continue;
            }
            std::size_t n = 0;
            // n counts the keys kept, so they close up: if the first default was claimed, the
            // second moves to place 0.
            for (const KeyBinding& k : defaults[a])
                if (k.scancode != 0 && !Claimed(k)) result[a][n++] = k;
        }
        return result;
    }
};

void ReadKeyLine(const IniEntry& entry, KeysReader* reader, const std::function<void(const std::string&)>& warn) {
    KeyAction action = KeyAction::Count;
    if (!KeyActionByName(entry.key, &action)) {
        warn("[keys] has no action \"" + Shown(entry.key) + "\"; the line is not used");
        return;
    }
    std::vector<KeyBinding> keys;
    std::string problem;
    if (!ParseKeyList(entry.value, &keys, &problem)) {
        warn(std::string(KeyActionName(action)) + ": " + problem + "; it keeps its keys");
        return;
    }
    const auto a = static_cast<std::size_t>(action);
    reader->given[a] = true;
    std::size_t n = 0;
    for (const KeyBinding& key : keys) {
        if (reader->Claimed(key)) {
            warn(KeyBindingName(key) + " is already bound to another action, which keeps it");
            continue;
        }
        if (n == kKeysPerAction) {
            warn(std::string(KeyActionName(action)) + ": at most two keys; " + KeyBindingName(key) + " is not used");
            continue;
        }
        reader->file[a][n++] = key;
    }
}

struct State {
    Settings settings;
    std::string path;
    std::vector<std::string> warnings;
    bool may_write = true;  // false for a file that exists but could not be read
};
// The one copy for the whole program; LoadSettings and ResetSettings replace it entirely.
State state;

void Report(const std::string& line) {
    std::fprintf(stderr, "zelvar: %s\n", line.c_str());
    // The log may not be open, while stderr gets the line in either case.
    if (GameLog != nullptr) EventLog::Write(line.c_str());
}

// "~/..." is in the home folder, a relative folder beside the settings file.
std::string PlacedFolder(const std::string& folder, const std::string& settings_path) {
    if (folder.empty() || folder[0] == '/') return folder;
    const char* home = std::getenv("HOME");
    // substr(1) keeps the slash: with HOME at /home/p, "~/shots" becomes "/home/p/shots". Without
    // HOME the text is treated as a relative folder below.
    if (folder.rfind("~/", 0) == 0 && home != nullptr && home[0] != '\0') return home + folder.substr(1);
    const std::size_t slash = settings_path.rfind('/');
    // "cfg/zelvar.ini" and "shots" give "cfg/shots". A settings path without a slash leaves the
    // folder relative to the working directory.
    return slash == std::string::npos ? folder : settings_path.substr(0, slash + 1) + folder;
}

}  // namespace

ViewOptions ViewOptionsOf(const Settings& s) {
    ViewOptions v;
    v.width = s.view_width.pixels;
    v.ahead = s.view_ahead;
    v.objective_pointer = s.objective_pointer;
    v.compass = s.compass;
    v.threat_marks = s.threat_marks;
    v.north_up = s.north_up;
    return v;
}

// Touches no shared state, so it can be run on any text. Warnings are appended to the caller's
// list, which may be null.
Settings ParseSettings(std::string_view text, const std::string& file_name, std::vector<std::string>* warnings) {
    Settings settings;
    std::vector<IniWarning> syntax;
    const IniDocument doc = IniDocument::Parse(text, &syntax);
    std::vector<IniWarning> found = syntax;
    int line = 0;
    // Captures `line` by reference, so each warning carries the line number set at the top of the
    // loop for the current entry.
    auto warn = [&](const std::string& what) { found.push_back({line, what}); };
    KeysReader keys;
    std::vector<const SettingRow*> seen;
    std::vector<int> seen_line;
    std::vector<std::string> seen_keys;
    for (const IniEntry& entry : doc.Entries()) {
        line = entry.line;
        if (SameIniName(entry.section, kKeysSection)) {
            bool twice = false;
            for (std::size_t i = 0; i < seen_keys.size(); ++i)
                if (SameIniName(seen_keys[i], entry.key)) twice = true;
            // Noted before the line is read, so a first line that turns out unusable still shuts
            // out a later one for the same action.
            seen_keys.push_back(entry.key);
            if (twice)
                warn("[keys] " + Shown(entry.key) + " is given again; the first line counts");
            else
                ReadKeyLine(entry, &keys, warn);
            continue;
        }
        const SettingRow* row = nullptr;
        // Separates an unknown key in a known section from an unknown section, for the wording of
        // the warning.
        bool section_known = false;
        for (const SettingRow& r : kRows) {
            if (!SameIniName(entry.section, r.section)) continue;
            section_known = true;
            if (SameIniName(entry.key, r.key)) row = &r;
        }
        if (row == nullptr) {
            warn(section_known ? "[" + Shown(entry.section) + "] has no setting \"" + Shown(entry.key) + "\""
                               : "no section [" + Shown(entry.section) + "] (\"" + Shown(entry.key) + "\" is not used)");
            continue;
        }
        const std::string name = std::string("[") + row->section + "] " + row->key;
        bool twice = false;
        // `seen` and `seen_line` grow together and hold a row once at most, so a repeated setting
        // gives one warning, naming the line that counts.
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (seen[i] == row) {
                warn(name + " was given on line " + std::to_string(seen_line[i]) + "; this line is not used");
                twice = true;
            }
        if (twice) continue;
        // As with the keys, the row is noted before its value is tried: after "scale = 99", which
        // is out of range, a later "scale = 2" is not used.
        seen.push_back(row);
        seen_line.push_back(line);
        std::string problem;
        // An empty text is a value of its own; for the other types it means that nothing was
        // given.
        if (entry.value.empty() && !std::holds_alternative<std::string Settings::*>(row->field)) {
            warn(name + " has no value; it keeps its default");
        } else if (!Apply(*row, entry.value, &settings, &problem)) {
            warn(name + " = " + Shown(entry.value) + ": " + problem + "; it keeps its default");
        }
    }
    // Has to wait for the last entry, since any line may claim a key that is another action's
    // default.
    settings.keys = keys.Result();
    // Syntax warnings were all put in first; sorting by line mixes them with the rest in file
    // order, and stability keeps the order within a line.
    std::stable_sort(found.begin(), found.end(), [](const IniWarning& a, const IniWarning& b) { return a.line < b.line; });
    if (warnings != nullptr)
        for (const IniWarning& w : found) warnings->push_back(file_name + ":" + std::to_string(w.line) + ": " + w.text);
    return settings;
}

std::optional<std::string> DefaultSettingsPath() { return places::InFolder(places::ConfigFolder(), kFileName); }

void LoadSettings(const std::string& path, bool named) {
    // Clears what an earlier load left, warnings and may_write included.
    state = State{};
    state.path = path;
    std::string text, problem;
    switch (ReadIniFile(path, &text, &problem)) {
        case IniRead::Missing:
            // The usual file is often missing; one named on the command line is a mistake.
            if (!named) return;
            state.warnings.push_back(path + ": no such file; the defaults are used");
            break;
        case IniRead::Failed:
            // The file's contents are unknown, so RememberFullscreen must not write over them.
            state.may_write = false;
            state.warnings.push_back(path + ": " + problem + "; the defaults are used");
            break;
        case IniRead::Read: state.settings = ParseSettings(text, path, &state.warnings); break;
    }
    // Must come before the settings are handed over, so that the platform gets the folder already
    // resolved.
    state.settings.screenshot_folder = PlacedFolder(state.settings.screenshot_folder, path);
    ApplyDeviceSettings(state.settings);
    SetFullscreenKeeper(RememberFullscreen);
    // The warnings stay in `state` after printing, for LogSettingsWarnings to put in the log.
    for (const std::string& w : state.warnings) std::fprintf(stderr, "zelvar: %s\n", w.c_str());
}

const std::string& SettingsPath() { return state.path; }

void LogSettingsWarnings() {
    for (const std::string& w : state.warnings) EventLog::Write(w.c_str());
}

void RememberFullscreen(bool fullscreen) {
    state.settings.fullscreen = fullscreen;
    // Passes the settings on only if the platform's copy does not have the value yet.
    if (CurrentSettings().fullscreen != fullscreen) UseSettings(state.settings);
    // The path is empty before a load and after ResetSettings; then the choice lives in memory
    // only.
    if (state.path.empty() || !state.may_write) return;
    // The file as it is now: the player may have edited it while playing.
    std::string text, problem;
    // Only a failed read stops here. A missing file passes, and the write below then creates it.
    if (ReadIniFile(state.path, &text, &problem) == IniRead::Failed) {
        Report("settings file " + state.path + " was not changed: it " + problem);
        return;
    }
    IniDocument doc = IniDocument::Parse(text, nullptr);
    // Changes this one entry in the text just read; the other settings in memory are not written
    // out.
    doc.Set("video", "fullscreen", fullscreen ? "1" : "0");
    switch (sys::WriteFileAtomically(state.path, doc.Text(), &problem)) {
        case sys::WriteResult::Written: break;
        case sys::WriteResult::ReadOnly:
            // The player made it read-only: this run keeps its choices to itself and
            // says so once.
            state.may_write = false;
            Report("settings file " + state.path + " is read-only: changes are kept for this run only");
            break;
        case sys::WriteResult::Failed:
            // may_write stays true, so the next change of fullscreen tries again.
            Report("settings file " + state.path + " could not be written: " + problem);
            break;
    }
}

std::optional<std::string> SettingText(const Settings& settings, const SettingName& name) {
    if (SameIniName(name.section, kKeysSection)) {
        KeyAction action = KeyAction::Count;
        if (!KeyActionByName(name.key, &action)) return std::nullopt;
        std::string text;
        for (const KeyBinding& key : settings.keys[static_cast<std::size_t>(action)]) {
            if (key.scancode == 0) continue;
            text += (text.empty() ? "" : ", ") + KeyBindingName(key);
        }
        return text;
    }
    for (const SettingRow& row : kRows) {
        if (!SameIniName(name.section, row.section) || !SameIniName(name.key, row.key)) continue;
        if (auto flag = std::get_if<bool Settings::*>(&row.field)) return settings.**flag ? "1" : "0";
        if (auto number = std::get_if<int32_t Settings::*>(&row.field)) return std::to_string(settings.**number);
        if (auto text = std::get_if<std::string Settings::*>(&row.field)) return settings.**text;
        if (auto control = std::get_if<PadControl Settings::*>(&row.field)) return PadControlName(settings.**control);
        if (auto renderer = std::get_if<RendererSetting Settings::*>(&row.field))
            return RendererSettingName(settings.**renderer);
        if (auto width = std::get_if<ViewWidthChoice Settings::*>(&row.field)) {
            const int32_t pixels = (settings.**width).pixels;
            return pixels == 0 ? std::string("auto") : std::to_string(pixels);
        }
        return NumberText(settings.*std::get<double Settings::*>(row.field));
    }
    return std::nullopt;
}

SettingsKeptResult RememberSettings(const Settings& settings, const std::vector<SettingName>& changed) {
    if (changed.empty()) return {};
    state.settings = settings;
    if (state.path.empty()) return {SettingsKept::NoFile, ""};
    if (!state.may_write) return {SettingsKept::ReadOnly, ""};
    // The file as it is now: the player may have edited it while playing.
    std::string text, problem;
    if (ReadIniFile(state.path, &text, &problem) == IniRead::Failed) {
        Report("settings file " + state.path + " was not changed: it " + problem);
        return {SettingsKept::Failed, problem};
    }
    IniDocument doc = IniDocument::Parse(text, nullptr);
    for (const SettingName& name : changed)
        if (const std::optional<std::string> value = SettingText(settings, name)) doc.Set(name.section, name.key, *value);
    switch (sys::WriteFileAtomically(state.path, doc.Text(), &problem)) {
        case sys::WriteResult::Written: return {};
        case sys::WriteResult::ReadOnly:
            state.may_write = false;
            Report("settings file " + state.path + " is read-only: changes are kept for this run only");
            return {SettingsKept::ReadOnly, ""};
        case sys::WriteResult::Failed:
            Report("settings file " + state.path + " could not be written: " + problem);
            return {SettingsKept::Failed, problem};
    }
    return {SettingsKept::Failed, problem};
}

// Puts the defaults back in force and leaves no path, so nothing is written until another load.
void ResetSettings() {
    state = State{};
    ApplyDeviceSettings(state.settings);
    SetFullscreenKeeper(nullptr);
}
