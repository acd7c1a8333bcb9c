/*
 * Keeps one handler pointer, replaced by each SetErrorBoxHandler call; passing nullptr brings back
 * the stderr line, caption before text.
 */
#include "render/error_box.h"

#include <cstdio>

namespace {
ErrorBoxHandler Handler = nullptr;
}  // namespace

void SetErrorBoxHandler(ErrorBoxHandler handler) { Handler = handler; }

void ShowErrorBox(const char* text, const char* caption) {
    if (Handler != nullptr) {
        Handler(text, caption);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption, text);
}
