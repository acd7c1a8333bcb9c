// Gamepads for the SDL backend, through SDL's game-controller support: pads plugged in
// before or during the game, the one used last steering. The pad gives the game only
// its own messages (keys, the fire button) and turns the player through the frame's
// mouse read, so every screen and every demo behaves as with a keyboard and mouse.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/platform.h"

union SDL_Event;

namespace sdl_pad {

// After SDL is up: starts the controller support and loads the mappings file.
void Start();
// Takes the controller events (plugged, unplugged, used); false for any other event.
bool Notice(const SDL_Event& event);
// Once a pass: queues the messages for what the pad's state changed, on the screen
// the game last told of. `pointer` is the pointer's place, which the fire button's messages carry.
void Poll(uint32_t pointer, std::deque<platform::Message>* queue);
// A short pulse on the steering pad, if the settings allow it; from any thread, given
// by the next Poll.
void Rumble();
// Once a frame, in the mouse read: the whole degrees the pad turns the player by.
int32_t TakeTurn();

}  // namespace sdl_pad
