#include "shell/save_actions.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "base/cp1251.h"
#include "platform/platform.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "shell/demo_recorder.h"
#include "platform/key_bindings.h"
#include "platform/scancode_names.h"
#include "platform/settings.h"
#include "shell/saved_game.h"
#include "shell/screen_notice.h"
#include "sys/event_log.h"
#include "world/game_state.h"
#include "world/objective_serial.h"

SaveKeyBindings SaveKeys{platform::KeyF5, platform::KeyF9};

namespace {

// Used to centre text by its length, which works because CP1251 has one byte for each letter.
constexpr int32_t kGlyphWidth = 8;

constexpr auto kSavedText = Cp1251(u8"Игра сохранена");
constexpr auto kAutoSavedText = Cp1251(u8"Задание выполнено: игра сохранена");
constexpr auto kLoadedText = Cp1251(u8"Сохранённая игра восстановлена");
constexpr auto kNotSavedText = Cp1251(u8"Игра не сохранена: ");
constexpr auto kNotLoadedText = Cp1251(u8"Игра не восстановлена: ");
constexpr auto kRestoreHint = Cp1251(u8" - восстановить сохранённую игру");  // after the key's name

uint32_t ObjectiveSerialSaved = 0;
bool ObjectiveSerialKnown = false;
int SaveKnownToExist = -1;  // -1 not yet looked at

// Screen texts of the reasons, in the game's code page.
std::string ScreenReason(SaveProblem problem) {
    switch (problem) {
        case SaveProblem::Missing: return Cp1251(u8"сохранений нет").data();
        case SaveProblem::NotAFile: return Cp1251(u8"на месте файла не файл").data();
        case SaveProblem::Unreadable: return Cp1251(u8"файл не читается").data();
        case SaveProblem::TooLarge:
        case SaveProblem::NotASave: return Cp1251(u8"это не сохранение").data();
        case SaveProblem::Truncated: return Cp1251(u8"файл обрезан").data();
        case SaveProblem::OtherVersion: return Cp1251(u8"другая версия игры").data();
        case SaveProblem::OtherLevel: return Cp1251(u8"другой файл уровня").data();
        case SaveProblem::Corrupt: return Cp1251(u8"файл повреждён").data();
        case SaveProblem::BadContents:
        case SaveProblem::BotStateRefused: return Cp1251(u8"файл испорчен").data();
        case SaveProblem::CannotWrite: return Cp1251(u8"запись не удалась").data();
        case SaveProblem::None: break;
    }
    return "";
}

void Show(const std::string& text) { ShowNotice(text); }

bool SaveExists() {
    if (SaveKnownToExist < 0) {
        struct stat info;
        const std::optional<std::string> path = SaveSlotPath();
        SaveKnownToExist = path && stat(path->c_str(), &info) == 0 ? 1 : 0;
    }
    return SaveKnownToExist == 1;
}

bool SaveNow(const char* why, const char* screen_text) {
    // No folder keeps saves this run: refused as a file that cannot be written.
    const std::string path = SaveSlotPath().value_or(std::string());
    std::string detail = path.empty() ? "this run keeps no files" : "";
    const SaveProblem problem = path.empty() ? SaveProblem::CannotWrite : SaveGameTo(path, &detail);
    if (problem != SaveProblem::None) {
        EventLog::Writef("%s save to %s refused: %s%s%s", why, path.c_str(), SaveProblemText(problem),
                         detail.empty() ? "" : ": ", detail.c_str());
        Show(kNotSavedText.data() + ScreenReason(problem));
        return false;
    }
    SaveKnownToExist = 1;
    EventLog::Writef("%s save written to %s", why, path.c_str());
    if (screen_text != nullptr) Show(screen_text);
    return true;
}

void DrawCentred(int32_t y, const std::string& text, uint8_t* pixels, int32_t pitch) {
    if (GameFont == nullptr) return;
    // A 34-letter line takes 272 pixels and starts at (640 - 272) / 2 = 184 on a 640-pixel row. A
    // line wider than the screen would start at a negative x, so it begins at 0.
    const int32_t x = (kScreenWidth - static_cast<int32_t>(text.size()) * kGlyphWidth) / 2;
    // The pitch comes in bytes and DrawString gets it in 16-bit pixels, hence the halving.
    GameFont->DrawString(x < 0 ? 0 : x, y, text.c_str(), TextColour, reinterpret_cast<uint16_t*>(pixels), pitch / 2);
}

}  // namespace

// True when the key was used up here. Outside its states a key is left to the caller: quick save
// does nothing in the menu, while quick load also works there and after a loss.
bool HandleSaveKey(uint32_t key) {
    if (key == SaveKeys.QuickSave && GameState == Play) {
        QuickSave();
        return true;
    }
    if (key == SaveKeys.QuickLoad && (GameState == Play || GameState == Lost || GameState == Menu)) {
        QuickLoad();
        return true;
    }
    return false;
}

void QuickSave() { SaveNow("quick", kSavedText.data()); }

void QuickLoad() {
    const std::string path = SaveSlotPath().value_or(std::string());
    uint64_t body_checksum = 0;
    const SaveProblem problem = path.empty() ? SaveProblem::Missing : LoadGameFrom(path, &body_checksum);
    if (problem != SaveProblem::None) {
        EventLog::Writef("saved game %s refused: %s", path.c_str(), SaveProblemText(problem));
        Show(kNotLoadedText.data() + ScreenReason(problem));
        return;
    }
    // Objectives the loaded game reached before are not reached again by loading it.
    ObjectiveSerialSaved = ObjectiveSerial;
    ObjectiveSerialKnown = true;
    char sum[17];
    std::snprintf(sum, sizeof sum, "%016" PRIx64, body_checksum);
    EventLog::Writef("saved game %s loaded (%s)", path.c_str(), sum);
    DemoNoteLine(std::string("save-loaded ") + sum);
    Show(kLoadedText.data());
}

void AutoSaveAfterObjective() {
    if (!ObjectiveSerialKnown) {
        ObjectiveSerialSaved = ObjectiveSerial;
        ObjectiveSerialKnown = true;
        return;
    }
    if (ObjectiveSerial == ObjectiveSerialSaved) return;
    ObjectiveSerialSaved = ObjectiveSerial;
    if (LevelWorthSaving()) SaveNow("automatic", kAutoSavedText.data());
}

void SaveOnExit() {
    if (LevelWorthSaving()) SaveNow("exit", nullptr);
}

// The key the player presses to load: the first the settings bind to quick load, by
// its name on the keyboard; empty when none is bound.
std::string QuickLoadKeyName() {
    const KeyBinding& key = CurrentSettings().keys[static_cast<std::size_t>(KeyAction::Quickload)][0];
    if (key.scancode == 0) return std::string();
    // A binding with Alt on F9 reads "Alt+F9".
    return std::string(key.alt ? "Alt+" : "") + ScancodeName(key.scancode);
}

void DrawSaveOverlay(uint8_t* pixels, int32_t pitch) {
    const std::string key = QuickLoadKeyName();
    // SaveExists comes last, so saves are looked for only when the hint could be drawn.
    if ((GameState == Lost || GameState == Menu) && !key.empty() && SaveExists()) {
        DrawCentred(GameState == Lost ? 130 : 440, key + kRestoreHint.data(), pixels, pitch);
    }
}

void ResetSaveActions() {
    SaveKeys = {platform::KeyF5, platform::KeyF9};
    ResetNotice();
    ObjectiveSerialSaved = 0;
    ObjectiveSerialKnown = false;
    SaveKnownToExist = -1;
}
