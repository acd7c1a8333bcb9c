#include "game/settings_screen.h"

#include <algorithm>
#include <cmath>

#include "audio/sound_events.h"
#include "base/cp1251.h"
#include "config/key_action_names.h"
#include "config/key_list.h"
#include "platform/platform.h"
#include "game/key_capture.h"
#include "game/level_select.h"
#include "game/load_screen.h"
#include "game/menu.h"
#include "game/settings_apply.h"
#include "world/game_state.h"

int32_t SettingsScreenShown = 0;
SettingsScreenState SettingsScreen;

namespace {

constexpr uint32_t kSettingsKey = platform::KeyF10;  // the settings action's key, whichever key is bound to it
constexpr int32_t kScancodeEscape = 41;

constexpr auto kButtonLabel = Cp1251(u8"Настройки");
constexpr auto kWaitingFor = Cp1251(u8"Нажмите новую клавишу (Esc - отмена)");
constexpr auto kCancelled = Cp1251(u8"Клавиша не изменена");
constexpr auto kSwappedWith = Cp1251(u8" была у действия «");
constexpr auto kSwappedGets = Cp1251(u8"»; оно получило ");
constexpr auto kTakenFrom = Cp1251(u8" снята с действия «");
constexpr auto kQuoteEnd = Cp1251(u8"»");
constexpr auto kRefusedFrom = Cp1251(u8" занята действием «");
constexpr auto kRefusedWhy = Cp1251(u8"», у которого нет другой клавиши");
constexpr auto kAlready = Cp1251(u8" уже у этого действия");
constexpr auto kNotWritten = Cp1251(u8"Файл настроек не записан: ");
constexpr auto kLeaveAnyway = Cp1251(u8". Esc - выйти, настройки действуют до выхода из игры");
constexpr auto kReadOnly = Cp1251(u8"Файл настроек только для чтения. Esc - выйти, настройки действуют до выхода из игры");

// Under "Загрузить игру", in the menu's column, clear of the exit question's panel.
Button MakeButton() {
    Button b{};
    b.Set(0, 100, 240, 218, 260, kButtonLabel.data(), 0, 0, Menu);
    return b;
}
Button OpenButton = MakeButton();

// The button answers only while the menu takes clicks: not under the exit question
// or the load screen.
bool ButtonActive() {
    return GameState == Menu && ExitConfirmShown == 0 && SettingsScreenShown == 0 && LoadScreenShown == 0 &&
           LevelSelectShown == 0;
}

const SettingsPage& Page() { return SettingsPages()[static_cast<std::size_t>(SettingsScreen.Page)]; }
int32_t RowCount() { return static_cast<int32_t>(Page().rows.size()); }

// Changes kept from a screen left without writing them.
std::vector<SettingName>& PendingChanges() {
    static std::vector<SettingName> pending;
    return pending;
}

void Note(const std::vector<SettingName>& names) {
    for (const SettingName& name : names)
        if (std::find(SettingsScreen.Changed.begin(), SettingsScreen.Changed.end(), name) == SettingsScreen.Changed.end())
            SettingsScreen.Changed.push_back(name);
}

void ChooseRow(int32_t row) {
    SettingsScreenState& s = SettingsScreen;
    s.Row = std::clamp(row, -1, RowCount() - 1);
    if (s.Row >= 0 && s.Row < s.Top) s.Top = s.Row;
    if (s.Row >= s.Top + kSettingsRowsShown) s.Top = s.Row - kSettingsRowsShown + 1;
    if (s.Row < 0) s.Top = 0;
}

void ChoosePage(int32_t page) {
    const auto count = static_cast<int32_t>(SettingsPages().size());
    SettingsScreen.Page = ((page % count) + count) % count;
    SettingsScreen.Top = 0;
    SettingsScreen.Slot = 0;
    SettingsScreen.Message.clear();
    if (SettingsScreen.Row >= 0) ChooseRow(0);
}

void Step(const SettingsRow& row, int32_t direction) {
    Settings settings = SettingsInUse();
    bool muted = MutedInUse();
    if (!StepRow(row, direction, &settings, &muted)) return;
    ApplySettingsChange(row, settings, muted);
    Note(RowWrites(row));
    if (row.apply == RowApply::Sound) PostSound(SoundEffect::MenuButton);  // the volume heard as it is now
}

void StartCapture() {
    SettingsScreen.Capturing = true;
    SettingsScreen.Message = kWaitingFor.data();
    platform::ReportKeyPlaces(true);
}

void EndCapture(std::string message) {
    SettingsScreen.Capturing = false;
    SettingsScreen.Message = std::move(message);
    platform::ReportKeyPlaces(false);
}

void Capture(const SettingsRow& row, KeyBinding key) {
    Settings settings = SettingsInUse();
    const KeyAction action = std::get<KeyAction>(row.field);
    const KeyBinding replaced = settings.keys[static_cast<std::size_t>(action)][static_cast<std::size_t>(SettingsScreen.Slot)];
    const CaptureResult result = BindCapturedKey(&settings.keys, action, SettingsScreen.Slot, key);
    const std::string name = KeyBindingName(key);
    const std::string other = result.other == KeyAction::Count ? "" : KeyActionLabel(result.other);
    switch (result.outcome) {
        case CaptureOutcome::Bound: EndCapture(other.empty() ? std::string() : name + kTakenFrom.data() + other + kQuoteEnd.data()); break;
        case CaptureOutcome::Swapped:
            EndCapture(name + kSwappedWith.data() + other + kSwappedGets.data() + KeyBindingName(replaced));
            break;
        case CaptureOutcome::Refused: EndCapture(name + kRefusedFrom.data() + other + kRefusedWhy.data()); return;
        case CaptureOutcome::Unchanged: EndCapture(name + kAlready.data()); return;
    }
    ApplySettingsChange(row, settings, MutedInUse());
    Note(RowWrites(row));
    if (result.other != KeyAction::Count) Note({{"keys", KeyActionName(result.other)}});
}

// Return on the chosen row, or a click on its value.
void Activate(const SettingsRow& row) {
    switch (row.kind) {
        case RowKind::Key: StartCapture(); break;
        case RowKind::Command:
            Step(row, +1);
            SettingsScreen.Slot = 0;
            break;
        default: Step(row, +1); break;
    }
}

bool CaptureKey(uint32_t key, uint32_t lparam) {
    const bool placed = (lparam & platform::kKeyPlaceGiven) != 0;
    const auto scancode = static_cast<int32_t>(lparam & 0xFFFFu);
    const bool alt = (lparam & platform::kKeyPlaceAlt) != 0;
    // A pad's back, or Escape alone, cancels; other keys without a place are the pad's.
    if ((!placed && key == platform::KeyEscape) || (placed && scancode == kScancodeEscape && !alt)) {
        EndCapture(kCancelled.data());
        return true;
    }
    if (!placed || scancode == 0) return true;
    if (const SettingsRow* row = ChosenSettingsRow()) Capture(*row, KeyBinding{scancode, alt});
    return true;
}

void Sideways(int32_t direction) {
    SettingsScreenState& s = SettingsScreen;
    if (s.Row < 0) {
        ChoosePage(s.Page + direction);
        return;
    }
    const SettingsRow& row = Page().rows[static_cast<std::size_t>(s.Row)];
    if (row.kind == RowKind::Key) {
        s.Slot = std::clamp(s.Slot + direction, 0, static_cast<int32_t>(kKeysPerAction) - 1);
        return;
    }
    if (row.kind != RowKind::Command) Step(row, direction);
}

}  // namespace

const Button& SettingsMenuButton() { return OpenButton; }

const SettingsRow* ChosenSettingsRow() {
    if (SettingsScreenShown == 0 || SettingsScreen.Row < 0 || SettingsScreen.Row >= RowCount()) return nullptr;
    return &Page().rows[static_cast<std::size_t>(SettingsScreen.Row)];
}

void OpenSettingsScreen() {
    PostSound(SoundEffect::MenuButton);
    SettingsScreen = SettingsScreenState{};
    SettingsScreen.Changed = std::move(PendingChanges());
    SettingsScreenShown = 1;
    OpenButton.Highlighted = 0;
}

void LeaveSettingsScreen() {
    SettingsScreenState& s = SettingsScreen;
    const SettingsKeptResult kept = RememberSettings(SettingsInUse(), s.Changed);
    const bool failed = kept.kept == SettingsKept::Failed || kept.kept == SettingsKept::ReadOnly;
    if (failed && !s.WriteFailed) {
        s.WriteFailed = true;
        s.Message = kept.kept == SettingsKept::ReadOnly ? std::string(kReadOnly.data())
                                                        : std::string(kNotWritten.data()) + kept.problem + kLeaveAnyway.data();
        return;
    }
    // What could not be written is tried again when the screen is next left.
    std::vector<SettingName> unwritten = failed ? s.Changed : std::vector<SettingName>{};
    PostSound(SoundEffect::MenuButton);
    CloseSettingsScreen();
    PendingChanges() = std::move(unwritten);
}

void CloseSettingsScreen() {
    if (SettingsScreen.Capturing) platform::ReportKeyPlaces(false);
    SettingsScreenShown = 0;
    OpenButton.Highlighted = 0;
    SettingsScreen = SettingsScreenState{};
}

void KeepSettingsScreenChanges() {
    std::vector<SettingName> changed = std::move(PendingChanges());
    for (const SettingName& name : SettingsScreen.Changed)
        if (std::find(changed.begin(), changed.end(), name) == changed.end()) changed.push_back(name);
    SettingsScreen.Changed.clear();
    RememberSettings(SettingsInUse(), changed);
}

bool SettingsScreenKey(uint32_t key, uint32_t lparam) {
    if (SettingsScreenShown == 0) {
        if (key != kSettingsKey || !ButtonActive()) return false;
        OpenSettingsScreen();
        return true;
    }
    if (SettingsScreen.Capturing) return CaptureKey(key, lparam);
    SettingsScreenState& s = SettingsScreen;
    switch (key) {
        case platform::KeyUp: ChooseRow(s.Row - 1); break;
        case platform::KeyDown: ChooseRow(s.Row + 1); break;
        case platform::KeyLeft: Sideways(-1); break;
        case platform::KeyRight: Sideways(+1); break;
        case platform::KeyPageUp: ChoosePage(s.Page - 1); break;
        case platform::KeyPageDown: ChoosePage(s.Page + 1); break;
        case platform::KeyHome: ChooseRow(0); break;
        case platform::KeyEnd: ChooseRow(RowCount() - 1); break;
        case platform::KeyReturn:
            if (const SettingsRow* row = ChosenSettingsRow())
                Activate(*row);
            else
                ChooseRow(0);
            break;
        case platform::KeyEscape:
        case kSettingsKey: LeaveSettingsScreen(); break;
        case platform::KeyF12: return false;  // the game's end, from here too
        default: break;
    }
    return true;
}

bool SettingsScreenMouseMove(int32_t x, int32_t y) {
    if (SettingsScreenShown == 0) {
        OpenButton.Highlighted = ButtonActive() && OnButton(OpenButton, x, y) ? 1 : 0;
        return false;
    }
    SettingsScreenState& s = SettingsScreen;
    // The mouse page's arrow turns as play would turn the player.
    if (s.LastMouseX >= 0) {
        const Settings& settings = CurrentSettings();
        const double turn = (x - s.LastMouseX) * settings.mouse_sensitivity * (settings.mouse_invert ? -1 : 1);
        s.PreviewDegrees = static_cast<int32_t>(((static_cast<int64_t>(s.PreviewDegrees + std::lround(turn)) % 360) + 360) % 360);
    }
    s.LastMouseX = x;
    if (s.Capturing) return true;
    const int32_t row = SettingsRowAt(x, y, s.Top, RowCount());
    if (row >= 0) s.Row = row;
    return true;
}

bool SettingsScreenClick(int32_t x, int32_t y) {
    if (SettingsScreenShown == 0) {
        if (!ButtonActive() || !OnButton(OpenButton, x, y)) return false;
        OpenSettingsScreen();
        return true;
    }
    SettingsScreenState& s = SettingsScreen;
    if (s.Capturing) return true;
    if (OnSettingsBackButton(x, y)) {
        LeaveSettingsScreen();
        return true;
    }
    const int32_t tab = SettingsTabAt(x, y, static_cast<int32_t>(SettingsPages().size()));
    if (tab >= 0) {
        s.Row = -1;
        ChoosePage(tab);
        return true;
    }
    const int32_t row = SettingsRowAt(x, y, s.Top, RowCount());
    if (row < 0) return true;
    ChooseRow(row);
    const SettingsRow& chosen = Page().rows[static_cast<std::size_t>(row)];
    if (x < kSettingsValueLeft && chosen.kind != RowKind::Command) return true;  // the label only chooses
    switch (chosen.kind) {
        case RowKind::Steps:
        case RowKind::Slider:
        case RowKind::Choice: Step(chosen, x < kSettingsValueMiddle ? -1 : +1); break;
        case RowKind::Key:
            s.Slot = x < kSettingsValueMiddle ? 0 : 1;
            StartCapture();
            break;
        default: Activate(chosen); break;
    }
    return true;
}

bool SettingsScreenWheel(int32_t movement) {
    if (SettingsScreenShown == 0) return false;
    if (!SettingsScreen.Capturing) ChooseRow(SettingsScreen.Row + (movement > 0 ? -1 : +1));  // away from the user is up
    return true;
}
