// zelvar-replay: runs the real game on the headless backend from an input script, one
// command per line, deterministically. Prints the event log at the end and exits 1 when
// a check failed or a demo did not replay to its end state, 2 on a usage or script
// error (with the script's line). Commands are listed in docs/replay-tool.md; the parts
// are in replay/: the reader, the autopilot, the checks and the demo's checks.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform_headless.h"
#include "replay/replay_run.h"
#include "replay/view_choice.h"
#include "replay/script_reader.h"
#include "shell/demo_recorder.h"
#include "shell/game_main.h"
#include "shell/level_option.h"
#include "game/save_actions.h"
#include "game/save_writer.h"
#include "shell/state_checksum.h"
#include "shell/stop_signals.h"
#include "sys/event_log.h"
#include "sys/file_places.h"
#include "world/difficulty.h"
#include "world/level_files.h"

namespace {

constexpr const char* kUsage =
    "usage: zelvar-replay [--dir GAME_FOLDER | --data-dir DIR] [--record DEMO] [--level FILE] "
    "[--difficulty easy|normal|hard] [--view NAME=VALUE]... SCRIPT\n";

const Command* First(const Script& script, Verb verb) {
    for (const Command& c : script.commands) {
        if (c.verb == verb) return &c;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir;
    std::string script_path;
    std::string record_path;
    std::string data_dir;
    std::string level_path;
    std::optional<Difficulty> difficulty = Difficulty::Normal;
    ViewChoice view_choice;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc) {
            dir = argv[++i];
        } else if (std::strcmp(argv[i], "--data-dir") == 0 && i + 1 < argc) {
            data_dir = argv[++i];
        } else if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) {
            level_path = argv[++i];
        } else if (std::strcmp(argv[i], "--difficulty") == 0 && i + 1 < argc) {
            difficulty = DifficultyByName(argv[++i]);
        } else if (std::strcmp(argv[i], "--view") == 0 && i + 1 < argc) {
            if (!view_choice.Add(argv[++i])) {
                std::fprintf(stderr, "--view %s: expected NAME=VALUE, NAME one of the [video] view settings\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--record") == 0 && i + 1 < argc) {
            record_path = argv[++i];
        } else if (script_path.empty()) {
            script_path = argv[i];
        } else {
            script_path.clear();
            break;
        }
    }
    if (script_path.empty() || !difficulty) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string text, problem;
    if (!ReadScriptFile(script_path, &text, &problem)) {
        std::fprintf(stderr, "cannot read %s: %s\n", script_path.c_str(), problem.c_str());
        return 2;
    }
    Script script;
    ScriptError error;
    if (!ParseScript(text, &script, &error)) {
        std::fprintf(stderr, "%s, line %d: %s\n", script_path.c_str(), error.line, error.message.c_str());
        return 2;
    }
    text.clear();
    text.shrink_to_fit();
    if (!view_choice.Use(&problem)) {
        std::fprintf(stderr, "%s", problem.c_str());
        return 2;
    }
    std::error_code ignored;
    ReplayRun run(script, std::filesystem::current_path(ignored));
    if (!level_path.empty()) PlayOnlyLevelFile(level_path);  // for the demo's header
    ChosenDifficulty = *difficulty;  // also the demo's header; a script's own line may change it
    if (!record_path.empty()) {
        // Relative to where zelvar-replay was started, as the player named it.
        if (!DemoStartRecording(record_path.c_str(), &problem)) {
            std::fprintf(stderr, "cannot write the demo %s: %s\n", record_path.c_str(), problem.c_str());
            return 2;
        }
    }
    if (!dir.empty() && chdir(dir.c_str()) != 0) {
        std::fprintf(stderr, "cannot enter %s\n", dir.c_str());
        return 2;
    }
    places::Start(data_dir);
    // As the game's --level, seen from the game folder.
    if (!level_path.empty()) CheckAndPlayOnlyLevel(level_path, stderr);
    headless::Reset();
    // A demo: the clock reading its game started with, and no save offered at start
    // (none was while it was recorded).
    if (const Command* tick_count = First(script, Verb::TickCount)) {
        headless::SetTickCount(static_cast<uint32_t>(tick_count->value));
        OfferSavesAtStart(false);
    }
    run.Attach();
    CatchStopSignals();
    // A replay must see each save's note on the same frame every time.
    WriteSavesAtOnce(true);
    const int exit_code = GameMain();
    // The main loop has ended and nothing runs ticks any more: this is the state the
    // recording ended in.
    const StateChecksum end_state = ComputeStateChecksum();
    const bool demo_written = DemoFinish();
    std::ifstream log(EventLogPath());
    std::printf("%s", std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()).c_str());
    std::printf("game exit code %d\n", exit_code);
    // The end state's fingerprints, for comparing runs (the browser's with this one).
    std::printf("end state %s\n", FormatStateChecksum(end_state).c_str());
    int result = 0;
    if (run.Failed()) {
        result = 1;
    } else if (const Command* unplayed = run.Unplayed()) {
        // A script that stops in the middle (the game closed early) has not passed.
        std::fprintf(stderr, "the game ended before line %d of the script\n", unplayed->line);
        result = 1;
    } else {
        result = run.Demo().Verdict(script, end_state);
    }
    if (!demo_written) {
        std::fprintf(stderr, "the demo %s could not be written\n", record_path.c_str());
        if (result == 0) result = 1;
    }
    return result;
}
