// The main menu with its animated backdrop and exit confirmation, the loss and win
// screens, and the buttons' hover and click handling.
#pragma once

#include <cstdint>

constexpr int32_t kBackdropWidth = 640;
constexpr int32_t kBackdropHeight = 480;

// The exit confirmation's answers, outside the general table.
constexpr int kExitYesButton = 6;
constexpr int kExitNoButton = 7;

extern int32_t ExitConfirmShown;
extern int32_t SavedContinueDisabled;
// Cell (x, y) at y * 640 + x: 0 empty, 1 a speck, 2 a drop.
extern uint8_t BackdropGrid[kBackdropWidth * kBackdropHeight];

// The eight buttons as the window creation sets them up; the general table holds six.
void SetUpButtons();
// Mouse moved to (x, y) while GameState is Help or Menu.
void UpdateHover(int32_t x, int32_t y);
// Left button pressed at (x, y), in any GameState.
void ClickAt(int32_t x, int32_t y);
void RunButtonAction(int32_t action);
// "НЕТ" in the exit confirmation: the menu as it was before "Выход".
void CancelExit();

// The player left a level in progress for the menu: Continue can go back into it (once
// the exit confirmation closes, if it is open).
void OfferContinue();
// With no level loaded, what Continue does when enabled: load the save offered at
// start (set by the saves' code, which the menu does not know); null: nothing.
extern void (*LoadOfferedSave)();

// Seeds the random generator with the tick count and scatters 50001 specks.
void SeedBackdrop(uint32_t tick_count);
// One animation step of the backdrop (specks clump into drops that fall and slide).
void StepBackdrop();

// Back to the program-start values: no confirmation, empty backdrop, empty buttons.
void ResetMenu();
