#include <cstdio>

#include "shell/game_main.h"
#include "shell/platform.h"
#include "shell/start_options.h"

int main(int argc, char** argv) {
    const StartOptions options = ParseStartOptions(argc, argv);
    const int answered = AnswerStartOptions(options, stdout, stderr);
    if (answered >= 0) return answered;
    if (options.windowed) platform::StartInWindow();
    return GameMain();
}
