#include "game/menu_highlight.h"

#include <algorithm>
#include <vector>

#include "game/close_program.h"
#include "game/menu.h"
#include "world/button_table.h"
#include "world/game_state.h"

namespace {

// The buttons the keys can reach now, in screen order.
std::vector<int32_t> Reachable() {
    std::vector<int32_t> order;
    if (ExitConfirmShown == 1) return {kExitYesButton, kExitNoButton};
    const int32_t count = std::clamp(ButtonCount, 0, kButtonCapacity);
    for (int32_t i = 0; i < count; ++i) {
        if (Buttons[i].OwnerState == GameState && Buttons[i].Disabled != 1) order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [](int32_t a, int32_t b) {
        return Buttons[a].Top != Buttons[b].Top ? Buttons[a].Top < Buttons[b].Top : Buttons[a].Left < Buttons[b].Left;
    });
    return order;
}

// Place of the highlighted button among `order`, or -1.
int32_t Current(const std::vector<int32_t>& order) {
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (Buttons[order[k]].Highlighted == 1) return static_cast<int32_t>(k);
    }
    return -1;
}

// Lights button `index` alone: in the confirmation among its answers, else in the table.
void LightOnly(int32_t index) {
    if (ExitConfirmShown == 1) {
        Buttons[kExitYesButton].Highlighted = 0;
        Buttons[kExitNoButton].Highlighted = 0;
    } else {
        for (int32_t i = 0; i < std::clamp(ButtonCount, 0, kButtonCapacity); ++i) Buttons[i].Highlighted = 0;
    }
    Buttons[index].Highlighted = 1;
}

void ClearAnswers() {
    Buttons[kExitYesButton].Highlighted = 0;
    Buttons[kExitNoButton].Highlighted = 0;
}

}  // namespace

void MoveHighlight(int32_t step) {
    const std::vector<int32_t> order = Reachable();
    if (order.empty()) return;
    const int32_t at = Current(order);
    const int32_t last = static_cast<int32_t>(order.size()) - 1;
    const int32_t next = at < 0 ? 0 : std::clamp(at + step, 0, last);
    LightOnly(order[static_cast<std::size_t>(next)]);
}

void PressHighlighted() {
    const std::vector<int32_t> order = Reachable();
    const int32_t at = Current(order);
    if (at < 0) {
        MoveHighlight(0);
        return;
    }
    const int32_t index = order[static_cast<std::size_t>(at)];
    if (ExitConfirmShown == 1) {
        if (index == kExitYesButton) {
            CloseProgram();
        } else {
            CancelExit();
            ClearAnswers();
        }
        return;
    }
    RunButtonAction(Buttons[index].Action);
    // The confirmation's keys start on its first answer; a screen left by a key press
    // starts on the first enabled button again when the menu comes back.
    if (ExitConfirmShown == 1) ClearAnswers();
    if (GameState != Menu) Buttons[index].Highlighted = 0;
}
