/*
 * Forwards text and caption unchanged to the platform's message box.
 */
#include "render/error_box.h"

#include "shell/platform.h"

void ShowErrorBox(const char* text, const char* caption) { platform::ShowMessageBox(text, caption); }
