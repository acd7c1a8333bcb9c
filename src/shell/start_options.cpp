#include "shell/start_options.h"

#include <cstring>

#include "game/version.h"
#include "tovik/tovik.h"
#include "sys/file_places.h"

namespace {

constexpr const char* kUsage =
    "usage: zelvar [--window] [--record FILE] [--level FILE] [--data-dir DIR] [--config FILE]\n"
    "       zelvar --help | --version\n"
    "\n"
    "  --window        start in a window (the largest whole multiple of 640 x 480 that\n"
    "                  fits the desktop) instead of full screen; Alt+Enter switches\n"
    "  --record FILE   write a demo of this game to FILE (FILE.partial while the game\n"
    "                  runs); replay it with: zelvar-replay --dir GAME_FOLDER FILE\n"
    "  --level FILE    play the level file FILE as the only level (for level designers)\n"
    "  --data-dir DIR  read the game's data files from DIR (the installed game's way:\n"
    "                  Log.txt then goes to the player's state folder)\n"
    "  --config FILE   read the settings from FILE instead of zelvar.ini\n"
    "  --help          show this text\n"
    "  --version       show the game's and the bot module's versions\n";

// Begins with fresh options, so whatever was parsed before the mistake is dropped and only the
// action and the problem are set.
StartOptions Bad(const std::string& problem) {
    StartOptions options;
    options.action = StartAction::BadUsage;
    options.problem = problem;
    return options;
}

}  // namespace

StartOptions ParseStartOptions(int argc, const char* const* argv) {
    StartOptions options;
    // argv[0] is the program's name. An option with a value steps i over it: in "--level a.dat
    // --window" the value moves i from 1 to 2, and the loop goes on at 3 with --window.
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Later arguments are not looked at: "--help --bogus" shows the help, while "--bogus
        // --help" is bad usage.
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            options.action = StartAction::ShowHelp;
            return options;
        }
        if (std::strcmp(arg, "--version") == 0) {
            options.action = StartAction::ShowVersion;
            return options;
        }
        if (std::strcmp(arg, "--window") == 0) {
            options.windowed = true;
        } else if (std::strcmp(arg, "--record") == 0) {
            // An option after --record is a forgotten name, not a file called "--window";
            // a file whose name starts with '-' is written ./-name.
            if (i + 1 >= argc || argv[i + 1][0] == '\0' || argv[i + 1][0] == '-') {
                return Bad("--record needs a file name");
            }
            // An empty path doubles as "not given yet". That holds because an empty value has
            // already been refused above.
            if (!options.record_path.empty()) return Bad("--record given twice");
            options.record_path = argv[++i];
        } else if (std::strcmp(arg, "--data-dir") == 0) {
            // Only a missing or empty value is refused here; a folder name may start with '-'.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return Bad("--data-dir needs a folder");
            options.data_dir = argv[++i];
        } else if (std::strcmp(arg, "--config") == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return Bad("--config needs a file name");
            if (!options.config_path.empty()) return Bad("--config given twice");
            options.config_path = argv[++i];
        } else if (std::strcmp(arg, "--level") == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0' || argv[i + 1][0] == '-') {
                return Bad("--level needs a file name");
            }
            if (!options.level_path.empty()) return Bad("--level given twice");
            options.level_path = argv[++i];
        } else {
            return Bad(std::string("unknown option ") + arg);
        }
    }
    // The action is still Play here, since every other outcome has returned from inside the loop.
    return options;
}

// Text the player asked for goes to out with exit code 0; a complaint goes to err with exit code
// 2.
int AnswerStartOptions(const StartOptions& options, std::FILE* out, std::FILE* err) {
    switch (options.action) {
        case StartAction::Play: return -1;
        case StartAction::ShowHelp:
            std::fprintf(out, "%s\n%s", kUsage, places::Describe().c_str());
            return 0;
        case StartAction::ShowVersion:
            std::fprintf(out, "%s\n%s%s\n", kGameVersionLine, kBotVersionPrefix, tovik_ver());
            return 0;
        case StartAction::BadUsage:
            std::fprintf(err, "zelvar: %s\n%s", options.problem.c_str(), kUsage);
            return 2;
    }
    // Reached only when action holds a value outside the enum; nothing is printed then.
    return 2;
}
