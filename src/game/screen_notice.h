// The one-line notices at the foot of the screen ("Игра сохранена", "снимок сохранён"):
// each shows for a few seconds where it covers nothing the screen itself draws. A
// picture fills the whole screen, so a notice waits while one is shown and then gets
// its full time. Every function here runs on the main thread with the world locked.
#pragma once

#include <cstdint>
#include <string>

// How long a notice stays, in milliseconds of screen time outside pictures.
constexpr uint32_t kNoticeMilliseconds = 3000;

// Shows text from now on, in place of any notice before it.
void ShowNotice(const std::string& text);
// The notice showing or waiting; empty when there is none.
const std::string& CurrentNotice();

// The top row of a notice on the screen of this game state; -1 where it waits.
int32_t NoticeRow(int32_t game_state);

// Turns screenshots written since the last look into a notice, then draws the notice
// over the finished frame of the current screen.
void DrawNotice(uint8_t* pixels, int32_t pitch);

// Program-start values (tests and tools that run several games in one process).
void ResetNotice();
