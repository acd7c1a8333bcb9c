// The one message the drawing code must give the player itself: the font, without which
// nothing can be drawn, is missing. The shell installs the handler that shows it (the
// platform's message box) at start-up; without one the text goes to standard error.
#pragma once

using ErrorBoxHandler = void (*)(const char* text, const char* caption);

void SetErrorBoxHandler(ErrorBoxHandler handler);
void ShowErrorBox(const char* text, const char* caption);
