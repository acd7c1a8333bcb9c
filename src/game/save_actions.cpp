#include "game/save_actions.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <utility>

#include "base/cp1251.h"
#include "config/scancode_names.h"
#include "platform/platform.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "game/demo_notes.h"
#include "game/menu.h"
#include "platform/key_bindings.h"
#include "platform/settings.h"
#include "game/save_slots.h"
#include "game/save_writer.h"
#include "game/saved_game.h"
#include "game/screen_notice.h"
#include "sys/event_log.h"
#include "world/button_table.h"
#include "world/game_state.h"
#include "world/objective_serial.h"
#include "world/world.h"

SaveKeyBindings SaveKeys{platform::KeyF5, platform::KeyF9};

namespace {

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
bool SavesOfferedAtStart = true;

}  // namespace

std::string SaveProblemScreenText(SaveProblem problem) {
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
        case SaveProblem::NothingToSave: return Cp1251(u8"уровень не начат").data();
        case SaveProblem::LevelUnreadable: return Cp1251(u8"файл уровня не читается").data();
        case SaveProblem::BotStateShort: return Cp1251(u8"модуль ботов не отдал состояние").data();
        case SaveProblem::SavesOff: return Cp1251(u8"модуль ботов без сохранений").data();
        case SaveProblem::NoSaveFolder: return Cp1251(u8"нет папки для сохранений").data();
        case SaveProblem::None: break;
    }
    return "";
}

namespace {

void Show(const std::string& text) { ShowNotice(text); }

bool SaveExists() {
    if (SaveKnownToExist < 0) SaveKnownToExist = LatestSavePath().empty() ? 0 : 1;
    return SaveKnownToExist == 1;
}

// The text each kind of save shows once written.
const char* DoneText(SaveKind kind, const std::string& why) {
    if (why == "exit") return nullptr;
    return kind == SaveKind::Quick ? kSavedText.data() : kAutoSavedText.data();
}

// Takes the game now and hands it to the writer; the screen says how it went once the
// file is written (ReportFinishedSaves).
void SaveNow(const char* why, SaveKind kind) {
    std::string bytes;
    SaveProblem problem = EncodeCurrentGame(&bytes);
    const std::string path = problem == SaveProblem::None ? NextSavePath(kind).value_or(std::string()) : std::string();
    if (problem == SaveProblem::None && path.empty()) problem = SaveProblem::NoSaveFolder;
    if (problem != SaveProblem::None) {
        EventLog::Writef("%s save refused: %s", why, SaveProblemText(problem));
        Show(kNotSavedText.data() + SaveProblemScreenText(problem));
        return;
    }
    WriteSaveLater({why, kind, path, std::move(bytes)});
}

void DrawCentred(int32_t y, const std::string& text, uint8_t* pixels, int32_t pitch) {
    if (GameFont == nullptr) return;
    const int32_t x = (kScreenWidth - static_cast<int32_t>(text.size()) * kGlyphWidth) / 2;
    GameFont->DrawString(x < 0 ? 0 : x, y, text.c_str(), TextColour, reinterpret_cast<uint16_t*>(pixels), pitch / 2);
}

}  // namespace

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

void QuickSave() { SaveNow("quick", SaveKind::Quick); }

void ReportFinishedSaves() {
    for (const SaveResult& r : TakeFinishedSaves()) {
        const std::string& path = r.Job.Path;
        if (r.Problem != SaveProblem::None) {
            EventLog::Writef("%s save to %s failed: %s%s%s", r.Job.Why.c_str(), path.c_str(),
                             SaveProblemText(r.Problem), r.Detail.empty() ? "" : ": ", r.Detail.c_str());
            Show(kNotSavedText.data() + SaveProblemScreenText(r.Problem));
            continue;
        }
        SaveKnownToExist = 1;
        EventLog::Writef("%s save written to %s", r.Job.Why.c_str(), path.c_str());
        if (const char* text = DoneText(r.Job.Kind, r.Job.Why)) Show(text);
    }
}

void QuickLoad() {
    // A save still being written is the latest one.
    WaitForSaves();
    ReportFinishedSaves();
    LoadSaveAt(LatestSavePath());
}

void LoadSaveAt(const std::string& path) {
    uint64_t body_checksum = 0;
    const SaveProblem problem = path.empty() ? SaveProblem::Missing : LoadGameFrom(path, &body_checksum);
    if (problem != SaveProblem::None) {
        EventLog::Writef("saved game %s refused: %s", path.empty() ? "(none)" : path.c_str(),
                         SaveProblemText(problem));
        Show(kNotLoadedText.data() + SaveProblemScreenText(problem));
        SaveKnownToExist = 0;  // no promise of a restore the key cannot keep
        return;
    }
    // Objectives the loaded game reached before are not reached again by loading it.
    ObjectiveSerialSaved = ObjectiveSerial;
    ObjectiveSerialKnown = true;
    char sum[17];
    std::snprintf(sum, sizeof sum, "%016" PRIx64, body_checksum);
    EventLog::Writef("saved game %s loaded (%s)", path.c_str(), sum);
    NoteForDemo(std::string("save-loaded ") + sum);
    Show(kLoadedText.data());
}

void AutoSaveAfterObjective() {
    ReportFinishedSaves();
    if (!ObjectiveSerialKnown) {
        ObjectiveSerialSaved = ObjectiveSerial;
        ObjectiveSerialKnown = true;
        return;
    }
    if (ObjectiveSerial == ObjectiveSerialSaved) return;
    ObjectiveSerialSaved = ObjectiveSerial;
    if (LevelWorthSaving()) SaveNow("automatic", SaveKind::Automatic);
}

void SaveOnExit() {
    if (LevelWorthSaving()) SaveNow("exit", SaveKind::Automatic);
    StopSaveWriter();
    ReportFinishedSaves();
}

void OfferSavesAtStart(bool offer) { SavesOfferedAtStart = offer; }

void OfferSavedGame() {
    // A demo starts as every game did before saves: the files on disk must not change
    // what its keys do.
    if (!SavesOfferedAtStart || DemoBeingRecorded()) return;
    if (CurrentLevel != 0 || !SaveExists()) return;
    Buttons[kContinueButton].Disabled = 0;
    LoadOfferedSave = QuickLoad;
}

// The key the player presses to load: the first the settings bind to quick load, by
// its name on the keyboard; empty when none is bound.
std::string QuickLoadKeyName() {
    const KeyBinding& key = CurrentSettings().keys[static_cast<std::size_t>(KeyAction::Quickload)][0];
    if (key.scancode == 0) return std::string();
    return std::string(key.alt ? "Alt+" : "") + ScancodeName(key.scancode);
}

void DrawSaveOverlay(uint8_t* pixels, int32_t pitch) {
    const std::string key = QuickLoadKeyName();
    if ((GameState == Lost || GameState == Menu) && !key.empty() && SaveExists()) {
        DrawCentred(GameState == Lost ? 130 : 440, key + kRestoreHint.data(), pixels, pitch);
    }
}

void ResetSaveActions() {
    StopSaveWriter();
    TakeFinishedSaves();
    ResetSaveNumbers();
    SaveKeys = {platform::KeyF5, platform::KeyF9};
    ResetNotice();
    ObjectiveSerialSaved = 0;
    ObjectiveSerialKnown = false;
    SaveKnownToExist = -1;
    SavesOfferedAtStart = true;
}
