// Where the game's files are read and written. Two modes, decided once at start:
//  - game folder: the working directory holds level1.dat (or is the program's own
//    folder with the bot module beside it): everything is read from and written to
//    that folder, as it always was;
//  - installed: data files come from the first of --data-dir, $ZELVAR_DATA, the data
//    folder of the install tree (found from the program's own place) and
//    $XDG_DATA_DIRS/zelvar that holds them; what the game writes goes to the player's
//    XDG folders, never next to the data.
// A program that never calls Start (the tests) stays in game-folder mode.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace places {

enum class Mode { GameFolder, Installed };

// Decides the mode from the working directory. data_dir: the --data-dir option (empty:
// none); given, it always means the installed mode. program: the program's own path
// (empty: /proc/self/exe).
void Start(const std::string& data_dir, const std::string& program = std::string());

Mode CurrentMode();

// The folders searched for data files in the installed mode, in order.
std::vector<std::string> DataFolders();

// The path of a data file (levels, font, help, pictures) by its bare name. A file found
// in no folder gives a path that does not open, so the reader takes its own failure
// path; the terminal then names every folder tried.
std::string DataFile(const std::string& name);

// The path of a data file when one of the folders holds it; nothing otherwise, quietly
// (counting the levels probes with it).
std::optional<std::string> FindDataFile(const std::string& name);

// Folders for what the game writes, without a trailing '/'; created (mode 0700) when
// missing. Nothing ("not kept") when there is no usable folder: no HOME or a relative
// one, a HOME that cannot be written, an XDG variable naming a file. The game then
// keeps none of those files; the terminal says so once a run (and the log, through
// Notices(), when it has a folder). The type leaves no empty folder to append "/name"
// to: the filesystem root is never written or read for these.
std::optional<std::string> StateFolder();     // Log.txt
std::optional<std::string> ConfigFolder();    // the settings file and pad mappings
std::optional<std::string> UserDataFolder();  // saves and screenshots

// folder/name, or nothing when the folder is not kept.
std::optional<std::string> InFolder(const std::optional<std::string>& folder, const std::string& name);

// What this run said about folders not kept, for the log.
const std::vector<std::string>& Notices();

// A few lines for --help: the mode of this run and where its files are.
std::string Describe();

}  // namespace places
