// What the player's keys, mouse and wheel do on each screen, and the game's set-up when
// its window is made. The shell's window procedure turns each window message into one
// of these calls; the keys of play are game/play_keys.h.
#pragma once

#include <cstdint>

// The window was made: the buttons, the save offered at start, the backdrop seeded with
// read_clock's reading (the shell's clock, which a demo notes), the help document.
void SetUpGame(uint32_t (*read_clock)());

// A key went down: followed as held on every screen, also when the shell takes the key
// for itself (the mute key).
void NoteKeyHeld(uint32_t key);
// Before the shell's own keys (the mute key) and KeyPressed: true when the screen shown
// took the key for itself (the settings screen over the menu, which also opens with its
// key there and may be awaiting a key to bind; key_place is the message's lparam, the
// key's place on the keyboard).
bool KeyTakenFirst(uint32_t key, uint32_t key_place);
// What the key does on the screen shown (F12 and the save keys on any screen).
void KeyPressed(uint32_t key);
void KeyReleased(uint32_t key);

// The pointer and the left button at a point of the screen; the wheel's movement (away
// from the user is positive).
void PointerMoved(int32_t x, int32_t y);
void ButtonPressed(int32_t x, int32_t y);
void ButtonReleased();
void WheelTurned(int32_t movement);

// After each message with the GameState from before it: play entered from another
// screen takes the keys held now (the tick never enters play, so this is the one place),
// and the load and settings screens close once the menu is left (a save loaded, the menu
// left; the settings screen keeps its changes in the file first).
void FollowScreenChange(int32_t state_before);
