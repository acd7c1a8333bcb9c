// The player's settings file (zelvar.ini). Every setting is one row of the table in
// settings_file.cpp. Reading is lenient: whatever cannot be used gives a warning
// naming the file and line and keeps its default; the game always starts. What is
// read goes to the platform (UseSettings) and to the sound as plain records.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings.h"
#include "render/view_options.h"

// The settings a text gives; file_name prefixes each warning ("FILE:LINE: ...").
Settings ParseSettings(std::string_view text, const std::string& file_name, std::vector<std::string>* warnings);

// The [video] view choices of the settings, as the drawing takes them.
ViewOptions ViewOptionsOf(const Settings& settings);

// The default file: zelvar.ini in the configuration folder; nothing when this run keeps
// no settings (no usable home folder).
std::optional<std::string> DefaultSettingsPath();

// Reads the file ("" for none: the defaults, never written; a missing one is no settings; a warning when the player named it,
// named) and makes it the current settings; warnings go to the terminal now and to the
// log with LogSettingsWarnings.
void LoadSettings(const std::string& path, bool named = false);
// The warnings of LoadSettings into the event log, once it is open.
void LogSettingsWarnings();
// The file the settings came from, or would go to ("" before LoadSettings).
const std::string& SettingsPath();

// Keeps a change the game made (full screen or window by Alt+Enter) in the file: that
// one value is rewritten, everything else stays; a file is created only now. A failure
// is reported on the terminal and in the log; play goes on.
void RememberFullscreen(bool fullscreen);

// A setting by its place in the file: [keys] entries by the action's name.
struct SettingName {
    std::string section;
    std::string key;
    bool operator==(const SettingName&) const = default;
};

// The value as the file writes it ("1", "2.5", "W, Up", "righttrigger"); nothing for
// a name the file does not have.
std::optional<std::string> SettingText(const Settings& settings, const SettingName& name);

// What became of keeping the player's changes.
enum class SettingsKept { Written, NoFile, ReadOnly, Failed };
struct SettingsKeptResult {
    SettingsKept kept = SettingsKept::Written;
    std::string problem;  // for Failed: why, to be shown
};

// Keeps the values of `changed` from `settings` in the file, which is read again as it
// is now so that the player's own edits stay: only those values are rewritten,
// comments and unknown lines are kept, a file is created only now. A failure is
// reported on the terminal and in the log; the settings stay in use either way.
SettingsKeptResult RememberSettings(const Settings& settings, const std::vector<SettingName>& changed);

// Back to the defaults, with no file (tests).
void ResetSettings();
