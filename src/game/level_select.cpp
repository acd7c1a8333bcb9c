#include "game/level_select.h"

#include <algorithm>
#include <string>

#include "audio/sound_events.h"
#include "base/cp1251.h"
#include "platform/platform.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "render/primitives.h"
#include "game/button_drawing.h"
#include "game/load_screen.h"
#include "game/menu.h"
#include "game/reached_levels.h"
#include "world/difficulty.h"
#include "world/game_state.h"
#include "game/level_start.h"
#include "game/list_keys.h"
#include "world/world.h"

int32_t LevelSelectShown = 0;
LevelList LevelSelectList;

namespace {

constexpr uint16_t kPanelColour = 0x1111;
constexpr uint16_t kChosenColour = 0x4A69;
constexpr int32_t kListLeft = 10;
constexpr int32_t kListRight = 629;
constexpr int32_t kTitleY = 20;
constexpr int32_t kFirstRowY = 74;
constexpr int32_t kRowPixels = 20;
constexpr int32_t kFooterY = 420;
constexpr int32_t kRowTextX = 20;
// Under the level-select button, where nothing else of the menu is drawn.
constexpr int32_t kDifficultyX = 100;
constexpr int32_t kDifficultyY = 302;

constexpr auto kButtonLabel = Cp1251(u8"Выбор уровня");
constexpr auto kTitle = Cp1251(u8"Выбор уровня");
constexpr uint32_t kLevelSelectKey = 'V';  // the level_select action's key, whichever key is bound to it
constexpr auto kRowText = Cp1251(u8"Уровень ");
constexpr auto kFooter = Cp1251(u8"Enter - начать уровень, Esc - назад в меню");
constexpr auto kDifficultyText = Cp1251(u8"Сложность: ");
constexpr auto kNextText = Cp1251(u8", со следующего уровня: ");

// Under "Загрузить игру" and the settings' place, in the menu's column, clear of the
// exit question's panel.
Button MakeButton() {
    Button b{};
    b.Set(0, 100, 270, 218, 290, kButtonLabel.data(), 0, 0, Menu);
    return b;
}
Button OpenButton = MakeButton();

bool ButtonActive() {
    return GameState == Menu && ExitConfirmShown == 0 && LoadScreenShown == 0 && LevelSelectShown == 0 &&
           LevelSelectOffered();
}

int32_t RowCount(const LevelList& list) { return static_cast<int32_t>(list.Levels.size()); }

// The levels reached that this game has (a level file since removed is not offered).
std::vector<int32_t> LevelsOffered() {
    std::vector<int32_t> levels;
    for (const int32_t level : ReachedLevels()) {
        if (level >= 1 && level <= LastLevel) levels.push_back(level);
    }
    return levels;
}

void StartChosen() {
    const int32_t level = LevelSelectList.ChosenLevel();
    if (level != 0) StartChosenLevel(level);
}

void DrawText(int32_t x, int32_t y, const char* text, uint8_t* pixels, int32_t pitch) {
    if (GameFont != nullptr) GameFont->DrawString(x, y, text, TextColour, reinterpret_cast<uint16_t*>(pixels), pitch / 2);
}

void DrawList(uint8_t* pixels, int32_t pitch) {
    FillRect(kListLeft, kListRight, 10, 469, kPanelColour, pixels, pitch);
    DrawText(kRowTextX, kTitleY, kTitle.data(), pixels, pitch);
    DrawText(kRowTextX, kFooterY, kFooter.data(), pixels, pitch);
    const LevelList& list = LevelSelectList;
    const int32_t last = std::min(RowCount(list), list.Top + kLevelRowsShown);
    for (int32_t i = list.Top; i < last; ++i) {
        const int32_t y = kFirstRowY + (i - list.Top) * kRowPixels;
        if (i == list.Chosen) FillRect(kListLeft + 4, kListRight - 4, y - 2, y + kRowPixels - 3, kChosenColour, pixels, pitch);
        const std::string text = kRowText.data() + std::to_string(list.Levels[static_cast<std::size_t>(i)]);
        DrawText(kRowTextX, y, text.c_str(), pixels, pitch);
    }
}

// Shown only away from Normal, so the menu of a Normal game is as it always was. The
// level being played keeps its own difficulty; a new choice is named as the next one.
void DrawDifficulty(uint8_t* pixels, int32_t pitch) {
    const bool playing = CurrentLevel != 0;
    const Difficulty shown = playing ? LevelDifficulty : ChosenDifficulty;
    if (shown == Difficulty::Normal && ChosenDifficulty == Difficulty::Normal) return;
    std::string text = kDifficultyText.data() + std::string(DifficultyTitle(shown));
    if (playing && ChosenDifficulty != LevelDifficulty) text += kNextText.data() + std::string(DifficultyTitle(ChosenDifficulty));
    DrawText(kDifficultyX, kDifficultyY, text.c_str(), pixels, pitch);
}

}  // namespace

void LevelList::Move(int32_t step) { MoveListChoice(*this, step, RowCount(*this), kLevelRowsShown); }

void LevelList::Scroll(int32_t rows) { ScrollListRows(*this, rows, RowCount(*this), kLevelRowsShown); }

int32_t LevelList::RowAt(int32_t x, int32_t y) const {
    if (x < kListLeft || x > kListRight || y < kFirstRowY - 2) return -1;
    const int32_t shown = (y - (kFirstRowY - 2)) / kRowPixels;
    const int32_t row = Top + shown;
    return shown < kLevelRowsShown && row < RowCount(*this) ? row : -1;
}

int32_t LevelList::ChosenLevel() const {
    if (Chosen < 0 || Chosen >= RowCount(*this)) return 0;
    return Levels[static_cast<std::size_t>(Chosen)];
}

const Button& LevelSelectButton() { return OpenButton; }

// Level 1 alone is what the new-game button starts: the choice begins with a second.
bool LevelSelectOffered() {
    const std::vector<int32_t> levels = LevelsOffered();
    return std::any_of(levels.begin(), levels.end(), [](int32_t level) { return level > 1; });
}

void OpenLevelSelect() {
    PostSound(SoundEffect::MenuButton);
    LevelSelectList = LevelList{LevelsOffered()};
    // The list starts at the furthest level reached: the one a returning player wants.
    LevelSelectList.Move(RowCount(LevelSelectList));
    LevelSelectShown = 1;
    OpenButton.Highlighted = 0;
}

void CloseLevelSelect() {
    LevelSelectShown = 0;
    OpenButton.Highlighted = 0;
    LevelSelectList = LevelList{};
}

void StartChosenLevel(int32_t level) {
    PostSound(SoundEffect::MenuButton);
    CloseLevelSelect();
    StartLevelAsNewGame(level);
}

bool LevelSelectKey(uint32_t key) {
    if (LevelSelectShown == 0) {
        if (key != kLevelSelectKey || !ButtonActive()) return false;
        OpenLevelSelect();
        return true;
    }
    if (MoveByListKey(LevelSelectList, key, RowCount(LevelSelectList), kLevelRowsShown)) return true;
    switch (key) {
        case platform::KeyReturn: StartChosen(); break;
        case platform::KeyEscape:
            PostSound(SoundEffect::MenuButton);
            CloseLevelSelect();
            break;
        default: break;
    }
    return true;
}

bool LevelSelectMouseMove(int32_t x, int32_t y) {
    if (LevelSelectShown == 0) {
        OpenButton.Highlighted = ButtonActive() && ButtonContains(OpenButton, x, y) ? 1 : 0;
        return false;
    }
    ChooseListRowAt(LevelSelectList, x, y);
    return true;
}

bool LevelSelectClick(int32_t x, int32_t y) {
    if (LevelSelectShown == 0) {
        if (!ButtonActive() || !ButtonContains(OpenButton, x, y)) return false;
        OpenLevelSelect();
        return true;
    }
    if (ChooseListRowAt(LevelSelectList, x, y)) StartChosen();
    return true;
}

bool LevelSelectWheel(int32_t movement) {
    if (LevelSelectShown == 0) return false;
    LevelSelectList.Scroll(WheelListRows(movement));
    return true;
}

void DrawLevelSelect(uint8_t* pixels, int32_t pitch) {
    if (LevelSelectShown == 1) {
        DrawList(pixels, pitch);
        return;
    }
    if (LoadScreenShown == 1) return;
    if (LevelSelectOffered()) {
        Button shown = OpenButton;
        if (ExitConfirmShown == 1) shown.Disabled = 1;  // as the table's buttons under the question
        DrawButton(shown, pixels, pitch);
    }
    DrawDifficulty(pixels, pitch);
}
