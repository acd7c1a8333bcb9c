/*
 * Decides where the program's files are read and written, and creates the player's folders when
 * they are asked for. Start picks one of two modes and stores it with the search list; DataFile,
 * the folder functions and Describe then work from those two variables, so an installed run needs
 * Start before its first lookup. In game-folder mode paths are built from the working directory at
 * the time of the call, so a later change of directory moves them. In installed mode reads walk
 * the search list in order, and writes go to folders under the XDG variables or HOME.
 */
#include "world/file_places.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace places {
namespace {

// The install tree's data folder seen from the program's folder: the usual layout and
// Debian's games layout.
constexpr const char* kDataFromProgram[] = {"../share/zelvar", "../share/games/zelvar"};

Mode CurrentModeValue = Mode::GameFolder;
// In order of priority; stays empty in game-folder mode.
std::vector<std::string> SearchFolders;

// Empty when the working directory cannot be named, as the readers always had it.
std::string WorkingFolder() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) == nullptr) return std::string();
    return buffer;
}

// stat follows links, so a link to a regular file counts, while a folder or a dangling link does
// not.
bool IsFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// "/usr/games/zelvar" gives "/usr/games", "/zelvar" gives "/" and a bare "zelvar" gives ".".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ProgramPath() {
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so one byte of the buffer is held back for it.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return std::string();
    buffer[n] = 0;
    return buffer;
}

bool SameFolder(const std::string& a, const std::string& b) {
    struct stat x, y;
    // Device and inode are compared because one folder can be spelled in several ways; a folder
    // that stat cannot reach, such as an empty name, matches nothing.
    return stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// The XDG rule: a variable counts only when it holds an absolute path.
const char* AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : nullptr;
}

// $VARIABLE/zelvar, or $HOME/FALLBACK/zelvar; created with its parents (mode 0700).
// Empty, with a message saying what is lost, when neither can be had.
std::string PlayerFolder(const char* variable, const char* fallback, const char* what) {
    std::string base;
    if (const char* value = AbsoluteVariable(variable)) {
        base = value;
    } else if (const char* home = AbsoluteVariable("HOME")) {
        base = std::string(home) + '/' + fallback;
    } else {
        std::fprintf(stderr, "zelvar: neither %s nor HOME names a folder: %s is not kept\n", variable, what);
        return std::string();
    }
    const std::string folder = base + "/zelvar";
    // Creates each level from the top, skipping the root: /home/u/.local/state/zelvar tries /home,
    // then /home/u, and so on. When find returns npos, substr takes the whole path, and the loop
    // ends after that last mkdir.
    for (std::size_t slash = 1; slash != std::string::npos;) {
        slash = folder.find('/', slash + 1);
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            std::fprintf(stderr, "zelvar: cannot create the folder %s (%s): %s is not kept\n", part.c_str(),
                         std::strerror(errno), what);
            return std::string();
        }
    }
    struct stat info;
    // EEXIST is also what mkdir reports when a plain file holds the name, so the final folder is
    // checked.
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "zelvar: %s is not a folder: %s is not kept\n", folder.c_str(), what);
        return std::string();
    }
    return folder;
}

// The order of the pushes is the search priority: data_dir, ZELVAR_DATA, the folders found from
// the program, then XDG_DATA_DIRS.
std::vector<std::string> InstalledDataFolders(const std::string& data_dir, const std::string& program) {
    std::vector<std::string> folders;
    if (!data_dir.empty()) folders.push_back(data_dir);
    if (const char* value = std::getenv("ZELVAR_DATA"); value != nullptr && value[0] != 0) folders.push_back(value);
    if (!program.empty()) {
        // A program at /usr/bin/zelvar gives /usr/bin/../share/zelvar, which normalizes to
        // /usr/share/zelvar. Without that step the textual comparison below would not match it
        // with the same folder from the default list.
        for (const char* relative : kDataFromProgram)
            folders.push_back(std::filesystem::path(FolderOf(program) + '/' + relative).lexically_normal().string());
    }
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    const std::string list = dirs != nullptr && dirs[0] != 0 ? dirs : "/usr/local/share:/usr/share";
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        const std::string entry = list.substr(start, end - start);
        if (!entry.empty() && entry[0] == '/') folders.push_back(entry + "/zelvar");
        start = end + 1;
    }
    // A folder named twice is searched (and listed) once.
    std::vector<std::string> unique;
    for (const std::string& folder : folders) {
        if (std::find(unique.begin(), unique.end(), folder) == unique.end()) unique.push_back(folder);
    }
    return unique;
}

}  // namespace

void Start(const std::string& data_dir, const std::string& program) {
    const std::string self = program.empty() ? ProgramPath() : program;
    const std::string here = WorkingFolder();
    // A game folder whose level is missing is still one: the program and its bot module
    // lie in it (an install tree keeps the module elsewhere).
    const bool program_folder = !self.empty() && SameFolder(here, FolderOf(self)) && IsFile(here + "/libtovik.so");
    // A data_dir given by the caller forces installed mode even when level1.dat lies in the
    // working directory.
    const bool game_folder = data_dir.empty() && (IsFile(here + "/level1.dat") || program_folder);
    CurrentModeValue = game_folder ? Mode::GameFolder : Mode::Installed;
    SearchFolders = game_folder ? std::vector<std::string>() : InstalledDataFolders(data_dir, self);
}

Mode CurrentMode() { return CurrentModeValue; }

std::vector<std::string> DataFolders() { return SearchFolders; }

std::string DataFile(const std::string& name) {
    if (CurrentModeValue == Mode::GameFolder) return WorkingFolder() + '/' + name;
    for (const std::string& folder : SearchFolders) {
        const std::string path = folder + '/' + name;
        // Existence is enough: the first folder that has the name wins, and later ones are not
        // tried.
        if (access(path.c_str(), F_OK) == 0) return path;
    }
    std::string tried;
    for (const std::string& folder : SearchFolders) tried += "\n  " + folder;
    std::fprintf(stderr, "zelvar: %s was found in none of these folders:%s\n", name.c_str(), tried.c_str());
    // The first folder's path: the reader fails on it as on any missing file.
    return (SearchFolders.empty() ? std::string() : SearchFolders.front()) + '/' + name;
}

std::string StateFolder() {
    if (CurrentModeValue == Mode::GameFolder) return WorkingFolder();
    // An empty result from here means that nothing can be kept; PlayerFolder has already printed
    // why.
    return PlayerFolder("XDG_STATE_HOME", ".local/state", "the event log");
}

std::string ConfigFolder() {
    if (CurrentModeValue == Mode::GameFolder) return WorkingFolder();
    return PlayerFolder("XDG_CONFIG_HOME", ".config", "the settings");
}

std::string UserDataFolder() {
    if (CurrentModeValue == Mode::GameFolder) return WorkingFolder();
    return PlayerFolder("XDG_DATA_HOME", ".local/share", "saved files");
}

std::string Describe() {
    if (CurrentModeValue == Mode::GameFolder) {
        return "This run uses the game folder " + WorkingFolder() +
               ": the data is read from it and Log.txt and demos are written to it.\n";
    }
    std::string text = "This run uses the installed game: data files are read from the first of\n";
    for (const std::string& folder : SearchFolders) text += "  " + folder + '\n';
    // Makes the same choice as PlayerFolder but creates no folder and prints no error, so a change
    // to the rule there has to be made here too.
    const auto where = [](const char* variable, const char* fallback) {
        if (const char* value = AbsoluteVariable(variable)) return std::string(value) + "/zelvar";
        if (const char* home = AbsoluteVariable("HOME")) return std::string(home) + '/' + fallback + "/zelvar";
        return std::string("(none: neither ") + variable + " nor HOME is set)";
    };
    text += "that holds them; Log.txt is written to " + where("XDG_STATE_HOME", ".local/state") +
            ", settings to " + where("XDG_CONFIG_HOME", ".config") + ", saved files to " +
            where("XDG_DATA_HOME", ".local/share") + ".\n";
    return text;
}

}  // namespace places
