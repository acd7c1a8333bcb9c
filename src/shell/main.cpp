#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/settings.h"
#include "shell/demo_recorder.h"
#include "shell/game_main.h"
#include "shell/start_options.h"

int main(int argc, char** argv) {
    const StartOptions options = ParseStartOptions(argc, argv);
    const int answered = AnswerStartOptions(options, stdout, stderr);
    if (answered >= 0) return answered;
    const bool named = !options.config_path.empty();
    LoadSettings(named ? options.config_path : DefaultSettingsPath(), named);
    // --window wins for this run only; the file keeps its choice.
    if (options.windowed || !CurrentSettings().fullscreen) platform::StartInWindow();
    if (!options.record_path.empty()) {
        std::string problem;
        if (!DemoStartRecording(options.record_path.c_str(), &problem)) {
            std::fprintf(stderr, "zelvar: cannot write the demo %s: %s\n", options.record_path.c_str(),
                         problem.c_str());
            return 2;
        }
    }
    const int exit_code = GameMain();
    DemoFinish();  // a start-up that stopped early still leaves its demo
    return exit_code;
}
