#include "game/load_screen.h"

#include <algorithm>

#include "audio/sound_events.h"
#include "base/cp1251.h"
#include "platform/platform.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "render/primitives.h"
#include "game/button_drawing.h"
#include "game/list_keys.h"
#include "game/menu.h"
#include "game/save_actions.h"
#include "game/save_slots.h"
#include "game/save_writer.h"
#include "world/game_state.h"

int32_t LoadScreenShown = 0;
LoadList LoadScreenList;

namespace {

constexpr uint32_t kLoadMenuKey = 'L';  // the load_menu action's key, whichever key is bound to it
constexpr uint16_t kPanelColour = 0x1111;
constexpr uint16_t kChosenColour = 0x4A69;
constexpr int32_t kListLeft = 10;
constexpr int32_t kListRight = 629;
constexpr int32_t kTitleY = 20;
constexpr int32_t kHeadingY = 50;
constexpr int32_t kFirstRowY = 74;
constexpr int32_t kRowPixels = 20;
constexpr int32_t kFooterY = 420;

constexpr auto kButtonLabel = Cp1251(u8"Загрузить игру");
constexpr auto kTitle = Cp1251(u8"Загрузка сохранённой игры");
constexpr auto kNoSaves = Cp1251(u8"Сохранённых игр нет");
constexpr auto kFooter = Cp1251(u8"Enter - загрузить, Esc - назад в меню");

// Under "Интро", in the menu's column, clear of the exit question's panel.
Button MakeButton() {
    Button b{};
    b.Set(0, 100, 210, 218, 230, kButtonLabel.data(), 0, 0, Menu);
    return b;
}
Button OpenButton = MakeButton();

// The button answers only while the menu takes clicks: not under the exit question.
bool ButtonActive() { return GameState == Menu && ExitConfirmShown == 0 && LoadScreenShown == 0; }

int32_t RowCount(const LoadList& list) { return static_cast<int32_t>(list.Rows.size()); }

void LoadChosen() {
    const std::string path = LoadScreenList.PathToLoad();
    if (!path.empty()) LoadSaveAt(path);
}

void DrawText(int32_t x, int32_t y, const char* text, uint8_t* pixels, int32_t pitch) {
    if (GameFont != nullptr) GameFont->DrawString(x, y, text, TextColour, reinterpret_cast<uint16_t*>(pixels), pitch / 2);
}

void DrawList(uint8_t* pixels, int32_t pitch) {
    FillRect(kListLeft, kListRight, 10, 469, kPanelColour, pixels, pitch);
    DrawText(20, kTitleY, kTitle.data(), pixels, pitch);
    DrawText(20, kFooterY, kFooter.data(), pixels, pitch);
    const LoadList& list = LoadScreenList;
    if (list.Rows.empty()) {
        DrawText(20, kFirstRowY, kNoSaves.data(), pixels, pitch);
        return;
    }
    for (const LoadColumn& column : LoadColumns()) DrawText(column.Left, kHeadingY, column.Heading, pixels, pitch);
    const int32_t last = std::min(RowCount(list), list.Top + kLoadRowsShown);
    for (int32_t i = list.Top; i < last; ++i) {
        const int32_t y = kFirstRowY + (i - list.Top) * kRowPixels;
        if (i == list.Chosen) FillRect(kListLeft + 4, kListRight - 4, y - 2, y + kRowPixels - 3, kChosenColour, pixels, pitch);
        const std::vector<std::string> texts = LoadRowTexts(list.Rows[static_cast<std::size_t>(i)]);
        for (std::size_t c = 0; c < texts.size(); ++c) DrawText(LoadColumns()[c].Left, y, texts[c].c_str(), pixels, pitch);
    }
}

}  // namespace

void LoadList::Move(int32_t step) { MoveListChoice(*this, step, RowCount(*this), kLoadRowsShown); }

void LoadList::Scroll(int32_t rows) { ScrollListRows(*this, rows, RowCount(*this), kLoadRowsShown); }

int32_t LoadList::RowAt(int32_t x, int32_t y) const {
    if (x < kListLeft || x > kListRight || y < kFirstRowY - 2) return -1;
    const int32_t shown = (y - (kFirstRowY - 2)) / kRowPixels;
    const int32_t row = Top + shown;
    return shown < kLoadRowsShown && row < RowCount(*this) ? row : -1;
}

std::string LoadList::PathToLoad() const {
    if (Chosen < 0 || Chosen >= RowCount(*this)) return std::string();
    const LoadRow& row = Rows[static_cast<std::size_t>(Chosen)];
    return row.Problem == SaveProblem::None ? row.Path : std::string();
}

const Button& LoadMenuButton() { return OpenButton; }

void OpenLoadScreen() {
    PostSound(SoundEffect::MenuButton);
    WaitForSaves();  // a save still being written belongs in the list
    ReportFinishedSaves();
    LoadScreenList = LoadList{ReadLoadRows(ListSaves())};
    LoadScreenShown = 1;
    OpenButton.Highlighted = 0;
}

void CloseLoadScreen() {
    LoadScreenShown = 0;
    OpenButton.Highlighted = 0;
    LoadScreenList = LoadList{};
}

bool LoadScreenKey(uint32_t key) {
    if (LoadScreenShown == 0) {
        if (key != kLoadMenuKey || !ButtonActive()) return false;
        OpenLoadScreen();
        return true;
    }
    if (MoveByListKey(LoadScreenList, key, RowCount(LoadScreenList), kLoadRowsShown)) return true;
    switch (key) {
        case platform::KeyReturn: LoadChosen(); break;
        case platform::KeyEscape:
            PostSound(SoundEffect::MenuButton);
            CloseLoadScreen();
            break;
        default: break;
    }
    return true;
}

bool LoadScreenMouseMove(int32_t x, int32_t y) {
    if (LoadScreenShown == 0) {
        OpenButton.Highlighted = ButtonActive() && ButtonContains(OpenButton, x, y) ? 1 : 0;
        return false;
    }
    ChooseListRowAt(LoadScreenList, x, y);
    return true;
}

bool LoadScreenClick(int32_t x, int32_t y) {
    if (LoadScreenShown == 0) {
        if (!ButtonActive() || !ButtonContains(OpenButton, x, y)) return false;
        OpenLoadScreen();
        return true;
    }
    if (ChooseListRowAt(LoadScreenList, x, y)) LoadChosen();
    return true;
}

bool LoadScreenWheel(int32_t movement) {
    if (LoadScreenShown == 0) return false;
    LoadScreenList.Scroll(WheelListRows(movement));
    return true;
}

void DrawLoadScreen(uint8_t* pixels, int32_t pitch) {
    if (LoadScreenShown == 1) {
        DrawList(pixels, pitch);
        return;
    }
    Button shown = OpenButton;
    if (ExitConfirmShown == 1) shown.Disabled = 1;  // as the table's buttons under the question
    DrawButton(shown, pixels, pitch);
}
