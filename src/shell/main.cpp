#include <cstdio>
#include <string>

#include "config/settings_file.h"
#include "platform/platform.h"
#include "render/smooth_motion.h"
#include "shell/demo_recorder.h"
#include "shell/frame_driver.h"
#include "shell/game_main.h"
#include "shell/level_option.h"
#include "game/reached_levels.h"
#include "shell/start_options.h"
#include "shell/stop_signals.h"
#include "sys/file_places.h"

int main(int argc, char** argv) {
    const StartOptions options = ParseStartOptions(argc, argv);
    places::Start(options.data_dir);
    const int answered = AnswerStartOptions(options, stdout, stderr);
    if (answered >= 0) return answered;
    const bool named = !options.config_path.empty();
    LoadSettings(named ? options.config_path : DefaultSettingsPath().value_or(std::string()), named);
    // --window wins for this run only; the file keeps its choice.
    if (options.windowed || !CurrentSettings().fullscreen) platform::StartInWindow();
    SmoothMotion = CurrentSettings().smooth_motion;
    KeepReachedLevelsIn(places::InFolder(places::StateFolder(), kReachedLevelsFileName));
    // A level the loader refuses is reported here; the game still starts, as it does
    // with a broken level1.dat. Before the demo starts, whose header names the level.
    if (!options.level_path.empty()) CheckAndPlayOnlyLevel(options.level_path, stderr);
    if (!options.record_path.empty()) {
        std::string problem;
        if (!DemoStartRecording(options.record_path.c_str(), &problem)) {
            std::fprintf(stderr, "zelvar: cannot write the demo %s: %s\n", options.record_path.c_str(),
                         problem.c_str());
            return 2;
        }
    }
    CatchStopSignals();
    // The player's frames are drawn between ticks by the display's clock.
    BlendFramesByClock();
    const int exit_code = GameMain();
    // A start-up that stopped early still leaves its demo; one that could not be
    // written fails the run.
    if (!DemoFinish() && exit_code == 0) return 1;
    return exit_code;
}
