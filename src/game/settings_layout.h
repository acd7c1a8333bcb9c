// Where the settings screen puts its parts, for its drawing and its mouse alike.
#pragma once

#include <cstdint>

#include "world/button_table.h"

constexpr int32_t kSettingsPanelLeft = 10, kSettingsPanelRight = 629, kSettingsPanelTop = 10, kSettingsPanelBottom = 469;
constexpr int32_t kSettingsTitleY = 18;
constexpr int32_t kSettingsTabLeft = 14, kSettingsTabWidth = 102, kSettingsTabTop = 42, kSettingsTabBottom = 62;
constexpr int32_t kSettingsFirstRowY = 74, kSettingsRowPixels = 20, kSettingsRowsShown = 15;
constexpr int32_t kSettingsLabelLeft = 24;
constexpr int32_t kSettingsValueLeft = 330, kSettingsValueMiddle = 475, kSettingsValueRight = 620;
constexpr int32_t kSettingsMessageY = 380, kSettingsHintY = 404;
constexpr int32_t kSettingsBackLeft = 520, kSettingsBackTop = 440, kSettingsBackRight = 620, kSettingsBackBottom = 460;

inline bool OnButton(const Button& b, int32_t x, int32_t y) {
    return x >= b.Left && x <= b.Right && y >= b.Top && y <= b.Bottom;
}

// The tab under the point, or -1.
inline int32_t SettingsTabAt(int32_t x, int32_t y, int32_t pages) {
    if (y < kSettingsTabTop || y > kSettingsTabBottom || x < kSettingsTabLeft) return -1;
    const int32_t tab = (x - kSettingsTabLeft) / kSettingsTabWidth;
    return tab < pages ? tab : -1;
}

// The row under the point, or -1.
inline int32_t SettingsRowAt(int32_t x, int32_t y, int32_t top, int32_t rows) {
    if (x < kSettingsPanelLeft || x > kSettingsPanelRight || y < kSettingsFirstRowY - 2) return -1;
    const int32_t shown = (y - (kSettingsFirstRowY - 2)) / kSettingsRowPixels;
    const int32_t row = top + shown;
    return shown < kSettingsRowsShown && row < rows ? row : -1;
}

inline bool OnSettingsBackButton(int32_t x, int32_t y) {
    return x >= kSettingsBackLeft && x <= kSettingsBackRight && y >= kSettingsBackTop && y <= kSettingsBackBottom;
}
