// The one message the drawing code must give the player itself: the font, without which
// nothing can be drawn, is missing. The shell shows it in the platform's message box.
#pragma once

void ShowErrorBox(const char* text, const char* caption);
