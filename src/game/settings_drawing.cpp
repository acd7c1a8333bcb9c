// The settings screen as the player sees it: a panel over the menu in the load
// screen's colours, the pages' tabs, the chosen page's rows with their values, what
// the last action said, the keys' hint and a button back to the menu.
#include <cmath>

#include "base/cp1251.h"
#include "config/key_list.h"
#include "platform/platform.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "render/primitives.h"
#include "game/button_drawing.h"
#include "game/menu.h"
#include "game/settings_apply.h"
#include "game/settings_screen.h"
#include "world/game_state.h"

namespace {

constexpr uint16_t kPanelColour = 0x1111;
constexpr uint16_t kChosenColour = 0x4A69;
constexpr uint16_t kBarColour = 0x8410;
constexpr uint16_t kBarFillColour = 0xFBF7;
constexpr double kPi = 3.14159265358979323846;

constexpr auto kTitle = Cp1251(u8"Настройки");
constexpr auto kHint = Cp1251(u8"Стрелки - выбор, Enter - изменить, PgUp/PgDn - разделы, Esc - назад");
constexpr auto kBackLabel = Cp1251(u8"Назад");
constexpr auto kPreview = Cp1251(u8"Двигайте мышь: стрелка поворачивается, как игрок");

void DrawText(int32_t x, int32_t y, const char* text, uint8_t* pixels, int32_t pitch) {
    if (GameFont != nullptr) GameFont->DrawString(x, y, text, TextColour, reinterpret_cast<uint16_t*>(pixels), pitch / 2);
}

void DrawTabs(uint8_t* pixels, int32_t pitch) {
    const auto& pages = SettingsPages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        Button tab{};
        const int32_t left = kSettingsTabLeft + static_cast<int32_t>(i) * kSettingsTabWidth;
        tab.Set(0, left, kSettingsTabTop, left + kSettingsTabWidth - 6, kSettingsTabBottom, pages[i].title, 0, 0, GameState);
        tab.Highlighted = static_cast<int32_t>(i) == SettingsScreen.Page ? 1 : 0;
        // The chosen page's tab is lit; the tabs' row itself, when chosen, is underlined.
        DrawButton(tab, pixels, pitch);
    }
    if (SettingsScreen.Row < 0)
        FillRect(kSettingsTabLeft, kSettingsTabLeft + static_cast<int32_t>(pages.size()) * kSettingsTabWidth - 6,
                 kSettingsTabBottom + 3, kSettingsTabBottom + 4, TextColour, pixels, pitch);
}

void DrawSlider(const SettingsRow& row, double value, int32_t y, uint8_t* pixels, int32_t pitch) {
    const int32_t left = kSettingsValueLeft + 24, right = kSettingsValueRight - 70;
    FillRect(left, right, y + 4, y + 11, kBarColour, pixels, pitch);
    const double share = row.high > row.low ? (value - row.low) / (row.high - row.low) : 0;
    const int32_t filled = left + static_cast<int32_t>(std::lround(share * (right - left)));
    if (filled > left) FillRect(left, filled, y + 4, y + 11, kBarFillColour, pixels, pitch);
}

void DrawRow(const SettingsRow& row, int32_t index, int32_t y, uint8_t* pixels, int32_t pitch) {
    const SettingsScreenState& s = SettingsScreen;
    const bool chosen = index == s.Row;
    if (chosen) FillRect(kSettingsPanelLeft + 4, kSettingsPanelRight - 4, y - 2, y + kSettingsRowPixels - 3, kChosenColour, pixels, pitch);
    DrawText(kSettingsLabelLeft, y, row.label, pixels, pitch);
    const Settings settings = SettingsInUse();
    const std::string text = RowText(row, settings, MutedInUse(), platform::PadFaceInUse());
    switch (row.kind) {
        case RowKind::Command: return;
        case RowKind::Key: {
            // Each key in its half; the one Return changes is marked on the chosen row.
            const auto& keys = settings.keys[static_cast<std::size_t>(std::get<KeyAction>(row.field))];
            for (std::size_t k = 0; k < keys.size(); ++k) {
                const int32_t x = k == 0 ? kSettingsValueLeft : kSettingsValueMiddle;
                const std::string name = keys[k].scancode == 0 ? "-" : KeyBindingName(keys[k]);
                const bool marked = chosen && static_cast<int32_t>(k) == s.Slot;
                const std::string shown = marked ? (s.Capturing ? "[ ? ]" : "[" + name + "]") : " " + name;
                DrawText(x, y, shown.c_str(), pixels, pitch);
            }
            return;
        }
        case RowKind::Slider:
            DrawText(kSettingsValueLeft, y, "<", pixels, pitch);
            DrawSlider(row, RowValue(row, settings, MutedInUse()), y, pixels, pitch);
            DrawText(kSettingsValueRight - 60, y, text.c_str(), pixels, pitch);
            DrawText(kSettingsValueRight - 8, y, ">", pixels, pitch);
            return;
        case RowKind::Toggle: DrawText(kSettingsValueLeft + 24, y, text.c_str(), pixels, pitch); return;
        default:
            DrawText(kSettingsValueLeft, y, "<", pixels, pitch);
            DrawText(kSettingsValueLeft + 24, y, text.c_str(), pixels, pitch);
            DrawText(kSettingsValueRight - 8, y, ">", pixels, pitch);
            return;
    }
}

// The mouse page's arrow, pointing where the player would face after the mouse's moves.
void DrawPreview(uint8_t* pixels, int32_t pitch) {
    const int32_t cx = 480, cy = 270, length = 50;
    const double a = SettingsScreen.PreviewDegrees * kPi / 180.0;
    const int32_t tx = cx + static_cast<int32_t>(std::lround(std::sin(a) * length));
    const int32_t ty = cy - static_cast<int32_t>(std::lround(std::cos(a) * length));
    for (int32_t d = -1; d <= 1; ++d) DrawLine(cx + d, cy, tx + d, ty, TextColour, pixels, pitch);
    FillRect(tx - 3, tx + 3, ty - 3, ty + 3, kBarFillColour, pixels, pitch);
    DrawText(kSettingsLabelLeft, 330, kPreview.data(), pixels, pitch);
}

void DrawScreen(uint8_t* pixels, int32_t pitch) {
    FillRect(kSettingsPanelLeft, kSettingsPanelRight, kSettingsPanelTop, kSettingsPanelBottom, kPanelColour, pixels, pitch);
    DrawText(20, kSettingsTitleY, kTitle.data(), pixels, pitch);
    DrawTabs(pixels, pitch);
    const SettingsPage& page = SettingsPages()[static_cast<std::size_t>(SettingsScreen.Page)];
    const auto count = static_cast<int32_t>(page.rows.size());
    for (int32_t i = SettingsScreen.Top; i < count && i < SettingsScreen.Top + kSettingsRowsShown; ++i)
        DrawRow(page.rows[static_cast<std::size_t>(i)], i, kSettingsFirstRowY + (i - SettingsScreen.Top) * kSettingsRowPixels,
                pixels, pitch);
    if (page.shows_mouse_turn) DrawPreview(pixels, pitch);
    DrawText(20, kSettingsMessageY, SettingsScreen.Message.c_str(), pixels, pitch);
    DrawText(20, kSettingsHintY, kHint.data(), pixels, pitch);
    Button back{};
    back.Set(0, kSettingsBackLeft, kSettingsBackTop, kSettingsBackRight, kSettingsBackBottom, kBackLabel.data(), 0, 0, GameState);
    DrawButton(back, pixels, pitch);
}

}  // namespace

void DrawSettingsScreen(uint8_t* pixels, int32_t pitch) {
    if (SettingsScreenShown == 1) {
        DrawScreen(pixels, pitch);
        return;
    }
    Button shown = SettingsMenuButton();
    if (ExitConfirmShown == 1) shown.Disabled = 1;  // as the table's buttons under the question
    DrawButton(shown, pixels, pitch);
}
