#include "game/menu.h"

#include <cstdio>
#include <cstring>

#include "audio/sound_events.h"
#include "base/cp1251.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "render/primitives.h"
#include "game/button_drawing.h"
#include "game/close_program.h"
#include "game/screens.h"
#include "sim/random.h"
#include "world/game_state.h"
#include "game/level_start.h"
#include "world/world.h"

int32_t ExitConfirmShown = 0;
int32_t SavedContinueDisabled = 0;
void (*LoadOfferedSave)() = nullptr;
uint8_t BackdropGrid[kBackdropWidth * kBackdropHeight];

namespace {

enum ButtonAction : int32_t {
    ActionHelp = 1,
    ActionExit = 2,
    ActionBackToMenu = 3,
    ActionIntro = 4,
    ActionNewGame = 5,
    ActionContinue = 6,
    ActionYes = 7,
    ActionNo = 8,
};

constexpr int kYesButton = kExitYesButton;
constexpr int kNoButton = kExitNoButton;
constexpr int32_t kBackdropBottomRow = 405;  // rows below it are neither drawn nor cleared
constexpr int32_t kSeedSpecks = 50000;        // counted inclusively: 50001 specks
constexpr uint16_t kPanelColour = 0x1111;

constexpr auto kHelpLabel = Cp1251(u8"Справка");
constexpr auto kExitLabel = Cp1251(u8"Выход");
constexpr auto kBackLabel = Cp1251(u8"Вернуться в меню");
constexpr auto kIntroLabel = Cp1251(u8"Интро (не работает)");
constexpr auto kNewGameLabel = Cp1251(u8"Новая игра");
constexpr auto kContinueLabel = Cp1251(u8"Продолжить игру");
constexpr auto kYesLabel = Cp1251(u8"   ДА");
constexpr auto kNoLabel = Cp1251(u8"   HET");  // Latin H, E, T
constexpr auto kExitQuestion = Cp1251(u8"Вы действительно хотите выйти?");
constexpr auto kLostHeading = Cp1251(u8"Проигрыш!!!!!");
constexpr auto kNewGameHeading = Cp1251(u8"Вы начинаете новую игру");
constexpr auto kWonHeading = Cp1251(u8"Выиграш!!!!! вы прошли уровень %i ");
constexpr auto kGameCompleteSuffix = Cp1251(u8" и завершили игру!!!");

constexpr int32_t kClosingTextMaxLines = 13;

int32_t TableCount() {
    if (ButtonCount < 0) return 0;
    return ButtonCount < kButtonCapacity ? ButtonCount : kButtonCapacity;
}

// The first table button of the current screen under the point; the lower index wins.
int32_t FindButtonAt(int32_t x, int32_t y) {
    const int32_t count = TableCount();
    for (int32_t i = 0; i < count; ++i) {
        if (Buttons[i].OwnerState == GameState && ButtonContains(Buttons[i], x, y)) return i;
    }
    return -1;
}

uint8_t& Cell(int32_t x, int32_t y) { return BackdropGrid[y * kBackdropWidth + x]; }

void ScatterSpeck() {
    // x is drawn before y.
    const int32_t x = static_cast<int32_t>(NextRandom() % 639u);
    const int32_t y = static_cast<int32_t>(NextRandom() % 479u);
    Cell(x, y) = 1;
}

bool ColumnFull(int32_t x, int32_t y) {
    for (int32_t k = 0; k <= 4; ++k) {
        if (Cell(x, y + k) == 0) return false;
    }
    return true;
}

// A drop on a column of five full cells with room below both sides slides sideways.
void TrySlide(int32_t x, int32_t y, int32_t dx) {
    if (ColumnFull(x, y) && Cell(x + 4, y + 4) == 0 && Cell(x - 4, y + 4) == 0 && Cell(x + dx, y + 2) == 0) {
        Cell(x + dx, y + 2) = Cell(x, y);
        Cell(x, y) = 0;
    }
}

uint16_t* AsPixels16(uint8_t* pixels) { return reinterpret_cast<uint16_t*>(pixels); }

void DrawText(int32_t x, int32_t y, const char* text, uint8_t* pixels, int32_t pitch) {
    if (GameFont != nullptr) GameFont->DrawString(x, y, text, TextColour, AsPixels16(pixels), pitch / 2);
}

// Cells 1 and 2 set their pixel, any other value leaves it: worked out for a whole
// row at once, without a branch per cell.
void DrawBackdrop(uint8_t* pixels, int32_t pitch) {
    for (int32_t y = 0; y <= kBackdropBottomRow; ++y) {
        const uint8_t* cells = &Cell(0, y);
        uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int32_t x = 0; x < kBackdropWidth; ++x) {
            const uint8_t dim = static_cast<uint8_t>(-static_cast<int32_t>(cells[x] == 1));
            const uint8_t bright = static_cast<uint8_t>(-static_cast<int32_t>(cells[x] == 2));
            const uint8_t keep = static_cast<uint8_t>(~(dim | bright));
            const uint8_t low = static_cast<uint8_t>((dim & (BackdropDimColour & 0xFF)) |
                                                     (bright & (BackdropBrightColour & 0xFF)));
            const uint8_t high = static_cast<uint8_t>((dim & (BackdropDimColour >> 8)) |
                                                      (bright & (BackdropBrightColour >> 8)));
            row[2 * x] = static_cast<uint8_t>((row[2 * x] & keep) | low);
            row[2 * x + 1] = static_cast<uint8_t>((row[2 * x + 1] & keep) | high);
        }
    }
}

// A byte of all ones where the test holds, else zero: cell rules as masks, so that a
// whole row is worked out at once, without a branch per cell.
[[gnu::always_inline]] inline uint8_t MaskOf(bool test) { return static_cast<uint8_t>(-static_cast<int32_t>(test)); }
[[gnu::always_inline]] inline uint8_t Select(uint8_t mask, uint8_t if_set, uint8_t if_clear) {
    return static_cast<uint8_t>((if_set & mask) | (if_clear & ~mask));
}

void DrawExitConfirmation(uint8_t* pixels, int32_t pitch) {
    FillRect(220, 480, 120, 270, kPanelColour, pixels, pitch);
    DrawText(225, 125, kExitQuestion.data(), pixels, pitch);
    // The answers keep their Disabled flag from the start; only the hover colours them.
    for (int i : {kYesButton, kNoButton}) {
        Button answer = Buttons[i];
        answer.Disabled = 0;
        DrawButton(answer, pixels, pitch);
    }
}

}  // namespace

void SetUpButtons() {
    Buttons[0].Set(ActionHelp, 100, 100, 200, 120, kHelpLabel.data(), 0, 0, Menu);
    Buttons[1].Set(ActionExit, 100, 130, 200, 150, kExitLabel.data(), 0, 0, Menu);
    Buttons[2].Set(ActionBackToMenu, 480, 450, 639, 479, kBackLabel.data(), 0, 0, Help);
    Buttons[3].Set(ActionIntro, 100, 180, 300, 200, kIntroLabel.data(), 0, 0, Menu);
    Buttons[4].Set(ActionNewGame, 100, 70, 250, 90, kNewGameLabel.data(), 0, 0, Menu);
    Buttons[5].Set(ActionContinue, 100, 40, 250, 60, kContinueLabel.data(), 0, 1, Menu);
    Buttons[6].Set(ActionYes, 230, 160, 300, 180, kYesLabel.data(), 0, 1, Menu);
    Buttons[7].Set(ActionNo, 380, 160, 450, 180, kNoLabel.data(), 0, 1, Menu);
    ButtonCount = 6;
}

void UpdateHover(int32_t x, int32_t y) {
    if (GameState == Menu && ExitConfirmShown == 1) {
        Buttons[kNoButton].Highlighted = 0;
        Buttons[kYesButton].Highlighted = 0;
        if (ButtonContains(Buttons[kYesButton], x, y)) Buttons[kYesButton].Highlighted = 1;
        if (ButtonContains(Buttons[kNoButton], x, y)) Buttons[kNoButton].Highlighted = 1;
        return;
    }
    const int32_t found = FindButtonAt(x, y);
    const int32_t count = TableCount();
    for (int32_t i = 0; i < count; ++i) Buttons[i].Highlighted = i == found ? 1 : 0;
}

void ClickAt(int32_t x, int32_t y) {
    if (GameState == Menu && ExitConfirmShown == 1) {
        if (ButtonContains(Buttons[kYesButton], x, y)) CloseProgram();
        if (ButtonContains(Buttons[kNoButton], x, y)) CancelExit();
        return;
    }
    // Disabled does not stop the search: only Continue looks at it.
    const int32_t found = FindButtonAt(x, y);
    if (found >= 0) RunButtonAction(Buttons[found].Action);
}

void CancelExit() {
    PostSound(SoundEffect::MenuButton);
    ExitConfirmShown = 0;
    const int32_t count = TableCount();
    for (int32_t i = 0; i < count; ++i) Buttons[i].Disabled = 0;
    Buttons[kContinueButton].Disabled = SavedContinueDisabled;
}

void RunButtonAction(int32_t action) {
    PostSound(action == ActionExit ? SoundEffect::ExitQuestion : SoundEffect::MenuButton);
    switch (action) {
        case ActionHelp:
            GameState = Help;
            break;
        case ActionExit: {
            ExitConfirmShown = 1;
            SavedContinueDisabled = Buttons[kContinueButton].Disabled;
            const int32_t count = TableCount();
            for (int32_t i = 0; i < count; ++i) Buttons[i].Disabled = 1;
            break;
        }
        case ActionBackToMenu:
            GameState = Menu;
            break;
        case ActionNewGame:
            StartNewGame();
            break;
        case ActionContinue:
            if (Buttons[kContinueButton].Disabled == 1) break;
            if (CurrentLevel == 0 && LoadOfferedSave != nullptr) {
                LoadOfferedSave();  // a game saved before the program last ended
            } else if (CurrentLevel != 0) {
                EnterPlay();
            }
            break;
        default:  // the intro does nothing; the answers are handled by the click itself
            break;
    }
}

void OfferContinue() {
    if (CurrentLevel == 0) return;
    if (ExitConfirmShown == 1) {
        SavedContinueDisabled = 0;
    } else {
        Buttons[kContinueButton].Disabled = 0;
    }
}

void SeedBackdrop(uint32_t tick_count) {
    SeedRandom(tick_count);
    for (int32_t i = 0; i <= kSeedSpecks; ++i) ScatterSpeck();
}

void StepBackdrop() {
    for (int32_t i = 0; i < 16; ++i) ScatterSpeck();

    // Clumping: a speck surrounded on all four sides becomes a drop. A cell that turns
    // into a drop stays non-zero, so its neighbours' tests do not depend on the order.
    for (int32_t y = kBackdropBottomRow; y >= 2; --y) {
        uint8_t* row = &Cell(0, y);
        const uint8_t* above = &Cell(0, y - 1);
        const uint8_t* below = &Cell(0, y + 1);
        uint8_t clumped[kBackdropWidth];
        for (int32_t x = 1; x <= 637; ++x) {
            const bool surrounded = (row[x] != 0) & (row[x + 1] != 0) & (row[x - 1] != 0) & (below[x] != 0) &
                                    (above[x] != 0);
            clumped[x] = Select(MaskOf(surrounded), 2, row[x]);
        }
        std::memcpy(row + 1, clumped + 1, 637);
    }

    for (int32_t x = 1; x <= 639; ++x) Cell(x, kBackdropBottomRow) = 0;

    // Capture: a speck resting on a drop joins it; rows run upwards, so a whole
    // column of specks above a drop joins in one step.
    for (int32_t y = kBackdropBottomRow; y >= 2; --y) {
        uint8_t* row = &Cell(0, y);
        const uint8_t* below = &Cell(0, y + 1);
        for (int32_t x = 1; x <= 639; ++x) row[x] = Select(MaskOf((row[x] == 1) & (below[x] == 2)), 2, row[x]);
    }

    // Sliding happens once in 51 steps and stays cell by cell.
    if (BackdropCycle == 0) {
        for (int32_t y = kBackdropBottomRow; y >= 2; --y) {
            for (int32_t x = 6; x <= 630; ++x) {
                TrySlide(x, y, +1);
                TrySlide(x, y, -1);
            }
        }
    }

    // Fall: a drop swaps with the cell below it. A swap touches only its own column.
    for (int32_t y = kBackdropBottomRow; y >= 2; --y) {
        uint8_t* row = &Cell(0, y);
        uint8_t* below = &Cell(0, y + 1);
        for (int32_t x = 1; x <= 637; ++x) {
            const uint8_t drop = MaskOf(row[x] == 2);
            const uint8_t under = below[x];
            row[x] = Select(drop, under, row[x]);
            below[x] = Select(drop, 2, under);
        }
    }
}

void ResetMenu() {
    LoadOfferedSave = nullptr;
    ExitConfirmShown = 0;
    SavedContinueDisabled = 0;
    std::memset(BackdropGrid, 0, sizeof BackdropGrid);
    std::memset(Buttons, 0, sizeof Buttons);
    ButtonCount = 0;
}

void DrawLostScreen(uint8_t* pixels, int32_t pitch) { DrawText(301, 100, kLostHeading.data(), pixels, pitch); }

void DrawWonScreen(uint8_t* pixels, int32_t pitch) {
    char heading[160];
    if (CurrentLevel == 0) {
        std::snprintf(heading, sizeof heading, "%s", kNewGameHeading.data());
    } else {
        std::snprintf(heading, sizeof heading, kWonHeading.data(), CurrentLevel);
        if (CurrentLevel == LastLevel) {
            std::strncat(heading, kGameCompleteSuffix.data(), sizeof heading - std::strlen(heading) - 1);
        }
    }
    DrawText(21, 100, heading, pixels, pitch);

    // Lines end with a line feed; whatever follows the last one is not shown.
    char line[kClosingTextBytes];
    int32_t start = 0;
    int32_t k = 0;
    for (int32_t i = 0; i < kClosingTextBytes && ClosingText[i] != 0 && k < kClosingTextMaxLines; ++i) {
        if (ClosingText[i] != '\n') continue;
        const int32_t length = i - start;
        std::memcpy(line, ClosingText + start, static_cast<std::size_t>(length));
        line[length] = 0;
        DrawText(21, 120 + 16 * k, line, pixels, pitch);
        ++k;
        start = i + 1;
    }
}

void DrawMenuScreen(uint8_t* pixels, int32_t pitch) {
    if (BackdropStepDue != 0) {
        BackdropStepDue = 0;
        StepBackdrop();
    }
    DrawBackdrop(pixels, pitch);
    const int32_t count = TableCount();
    for (int32_t i = 0; i < count; ++i) DrawButton(Buttons[i], pixels, pitch);
    if (ExitConfirmShown == 1) DrawExitConfirmation(pixels, pitch);
}
