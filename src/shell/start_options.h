// The command line a player can give the game. Without options it starts as it always
// did: full screen, nothing recorded.
#pragma once

#include <cstdio>
#include <string>

enum class StartAction { Play, ShowHelp, ShowVersion, BadUsage };

struct StartOptions {
    StartAction action = StartAction::Play;
    bool windowed = false;
    std::string record_path;  // empty: no demo
    std::string data_dir;     // --data-dir: where the data files are (empty: looked for)
    std::string config_path;  // empty: the settings file in its usual place
    std::string level_path;   // empty: the game's own level files
    std::string problem;      // what was wrong, for BadUsage
};

StartOptions ParseStartOptions(int argc, const char* const* argv);

// Prints what --help, --version or a bad command line ask for. Returns the exit code
// for those, or -1 when the game is to be played.
int AnswerStartOptions(const StartOptions& options, std::FILE* out, std::FILE* err);
