/*
 * Settles in Start whether the run works out of the working directory or as an installed program,
 * and answers later path questions from that choice. The mode, the search folders, the three
 * player folders and the notices are file-scope state with no lock, and Start resets them all, so
 * a path handed out before it may not match one handed out after. Data lookups walk the search
 * list in order and take the first hit. Player folders are looked for when first asked for, and
 * the outcome, good or bad, is kept; failures are gathered as notices, which the log copies.
 */
#include "sys/file_places.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

namespace places {
namespace {

// The install tree's data folder seen from the program's folder: the usual layout and
// Debian's games layout.
constexpr const char* kDataFromProgram[] = {"../share/zelvar", "../share/games/zelvar"};

Mode CurrentModeValue = Mode::GameFolder;
std::vector<std::string> SearchFolders;

// Empty when the working directory cannot be named, as the readers always had it.
std::string WorkingFolder() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) == nullptr) return std::string();
    return buffer;
}

// stat follows links, so a link to a regular file counts, while a folder or a pipe of that name
// does not.
bool IsFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// "/usr/games/zelvar" gives "/usr/games", "/zelvar" gives "/" and a bare "zelvar" gives "." rather
// than an empty name.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ProgramPath() {
    char buffer[PATH_MAX];
    // readlink adds no closing zero, so one byte of the buffer is held back for the one set below.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return std::string();
    buffer[n] = 0;
    return buffer;
}

// Compares device and inode, not spelling, so a folder reached through a link or a ".." still
// matches. A path that cannot be looked up, such as the empty one from WorkingFolder, matches
// nothing.
bool SameFolder(const std::string& a, const std::string& b) {
    struct stat x, y;
    return stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// The XDG rule: a variable counts only when it holds an absolute path.
const char* AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : nullptr;
}

std::vector<std::string> NoticeLines;
bool HomeNoticeGiven = false;

// Said once on the terminal and kept for the log (which may start later).
void Notice(const std::string& text) {
    std::fprintf(stderr, "zelvar: %s\n", text.c_str());
    NoticeLines.push_back(text);
}

// One kind of folder the game writes to, found once a run.
struct PlayerKind {
    const char* variable;
    const char* fallback;
    const char* what;
    // Set even when no folder was found, so a failure is not tried again and its notice is not
    // repeated.
    bool looked = false;
    std::optional<std::string> folder;
};
// StateFolder, ConfigFolder and UserDataFolder pick their row by position, so the order here must
// agree with the indexes used there.
PlayerKind Kinds[] = {
    {"XDG_STATE_HOME", ".local/state", "the event log", false, std::nullopt},
    {"XDG_CONFIG_HOME", ".config", "the settings", false, std::nullopt},
    {"XDG_DATA_HOME", ".local/share", "saves and screenshots", false, std::nullopt},
};

// $VARIABLE/zelvar, or $HOME/FALLBACK/zelvar; created with its parents (mode 0700).
// None, with a message saying what is lost, when neither can be had. A missing or
// relative HOME is said once for all kinds: the game then keeps no files at all.
std::optional<std::string> PlayerFolder(const char* variable, const char* fallback, const char* what) {
    std::string base;
    if (const char* value = AbsoluteVariable(variable)) {
        base = value;
    } else if (const char* home = AbsoluteVariable("HOME")) {
        base = std::string(home) + '/' + fallback;
    } else {
        if (!HomeNoticeGiven) {
            HomeNoticeGiven = true;
            Notice("HOME does not name a folder: this run keeps no files (no settings, saves, screenshots or log)");
        }
        return std::nullopt;
    }
    const std::string folder = base + "/zelvar";
    // Makes each parent in turn: for "/home/p/.config/zelvar" the parts are "/home", "/home/p",
    // "/home/p/.config" and then, when find returns npos, the whole path. The end test runs after
    // the body, so that last part is created too.
    for (std::size_t slash = 1; slash != std::string::npos;) {
        slash = folder.find('/', slash + 1);
        const std::string part = folder.substr(0, slash);
        // EEXIST is the normal case for the parents, but mkdir also gives it for a plain file of
        // that name. The stat after the loop catches that for the last part.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            Notice("cannot create the folder " + part + " (" + std::strerror(errno) + "): " + what +
                   " not kept this run");
            return std::nullopt;
        }
    }
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        Notice(folder + " is not a folder: " + what + " not kept this run");
        return std::nullopt;
    }
    // Creating a file in a folder takes both write and search permission, and a folder that was
    // there before may lack either.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        Notice("the folder " + folder + " cannot be written: " + what + " not kept this run");
        return std::nullopt;
    }
    return folder;
}

std::optional<std::string> KindFolder(PlayerKind& kind) {
    // In this mode nothing is cached or created: the working directory is asked for on each call,
    // and no notice is given if it has no name.
    if (CurrentModeValue == Mode::GameFolder) {
        const std::string here = WorkingFolder();
        if (here.empty()) return std::nullopt;
        return here;
    }
    if (!kind.looked) {
        kind.looked = true;
        kind.folder = PlayerFolder(kind.variable, kind.fallback, kind.what);
    }
    return kind.folder;
}

// The order of the pushes is the order of search: the option, the environment, the install tree,
// then the system folders. Folders are not checked for existence here; a missing one simply never
// holds the file.
std::vector<std::string> InstalledDataFolders(const std::string& data_dir, const std::string& program) {
    std::vector<std::string> folders;
    if (!data_dir.empty()) folders.push_back(data_dir);
    if (const char* value = std::getenv("ZELVAR_DATA"); value != nullptr && value[0] != 0) folders.push_back(value);
    if (!program.empty()) {
        // For "/usr/games/zelvar" these become "/usr/share/zelvar" and "/usr/share/games/zelvar".
        // The ".." is resolved in the text alone, without looking at the disk.
        for (const char* relative : kDataFromProgram)
            folders.push_back(std::filesystem::path(FolderOf(program) + '/' + relative).lexically_normal().string());
    }
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    const std::string list = dirs != nullptr && dirs[0] != 0 ? dirs : "/usr/local/share:/usr/share";
    // With "/a:/b" the entries start at 0 and 3, and start then becomes 6, past the size of 5,
    // which ends the loop. Empty and relative entries are dropped.
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        const std::string entry = list.substr(start, end - start);
        if (!entry.empty() && entry[0] == '/') folders.push_back(entry + "/zelvar");
        start = end + 1;
    }
    // A folder named twice is searched (and listed) once.
    std::vector<std::string> unique;
    // The first mention is kept, so removing repeats does not change which folder wins.
    // "/usr/share/zelvar", for instance, can come both from the program's place and from the
    // default list.
    for (const std::string& folder : folders) {
        if (std::find(unique.begin(), unique.end(), folder) == unique.end()) unique.push_back(folder);
    }
    return unique;
}

}  // namespace

// Can be called again: it forgets the folders and notices of the earlier call and reads the
// environment afresh.
void Start(const std::string& data_dir, const std::string& program) {
    const std::string self = program.empty() ? ProgramPath() : program;
    const std::string here = WorkingFolder();
    // A game folder whose level is missing is still one: the program and its bot module
    // lie in it (an install tree keeps the module elsewhere).
    const bool program_folder = !self.empty() && SameFolder(here, FolderOf(self)) && IsFile(here + "/libtovik.so");
    // A given data_dir rules out the game folder even when level1.dat lies in the working
    // directory.
    const bool game_folder = data_dir.empty() && (IsFile(here + "/level1.dat") || program_folder);
    CurrentModeValue = game_folder ? Mode::GameFolder : Mode::Installed;
    SearchFolders = game_folder ? std::vector<std::string>() : InstalledDataFolders(data_dir, self);
    for (PlayerKind& kind : Kinds) {
        kind.looked = false;
        kind.folder.reset();
    }
    HomeNoticeGiven = false;
    NoticeLines.clear();
}

Mode CurrentMode() { return CurrentModeValue; }

// Empty in game-folder mode, where lookups go straight to the working directory.
std::vector<std::string> DataFolders() { return SearchFolders; }

std::optional<std::string> FindDataFile(const std::string& name) {
    if (CurrentModeValue == Mode::GameFolder) {
        const std::string path = WorkingFolder() + '/' + name;
        if (access(path.c_str(), F_OK) == 0) return path;
        return std::nullopt;
    }
    // Only existence is tested, so a file that is there but cannot be read still ends the search
    // and hides those in later folders.
    for (const std::string& folder : SearchFolders) {
        const std::string path = folder + '/' + name;
        if (access(path.c_str(), F_OK) == 0) return path;
    }
    return std::nullopt;
}

std::string DataFile(const std::string& name) {
    // Returned without a check, so a missing file shows up only when the reader opens it.
    if (CurrentModeValue == Mode::GameFolder) return WorkingFolder() + '/' + name;
    if (std::optional<std::string> found = FindDataFile(name)) return *found;
    std::string tried;
    for (const std::string& folder : SearchFolders) tried += "\n  " + folder;
    std::fprintf(stderr, "zelvar: %s was found in none of these folders:%s\n", name.c_str(), tried.c_str());
    // The first folder's path: the reader fails on it as on any missing file.
    return (SearchFolders.empty() ? std::string() : SearchFolders.front()) + '/' + name;
}

std::optional<std::string> StateFolder() { return KindFolder(Kinds[0]); }

std::optional<std::string> ConfigFolder() { return KindFolder(Kinds[1]); }

std::optional<std::string> UserDataFolder() { return KindFolder(Kinds[2]); }

std::optional<std::string> InFolder(const std::optional<std::string>& folder, const std::string& name) {
    if (!folder) return std::nullopt;
    return *folder + '/' + name;
}

// Lines appear only once a player folder has been asked for, which is why the event log finds its
// own folder before it copies them.
const std::vector<std::string>& Notices() { return NoticeLines; }

std::string Describe() {
    if (CurrentModeValue == Mode::GameFolder) {
        return "This run uses the game folder " + WorkingFolder() +
               ": the data is read from it and Log.txt and demos are written to it.\n";
    }
    std::string text = "This run uses the installed game: data files are read from the first of\n";
    for (const std::string& folder : SearchFolders) text += "  " + folder + '\n';
    // Works the paths out from the variables instead of calling KindFolder, so describing the run
    // neither creates folders nor gives notices. The path named is therefore the one that would be
    // tried, not one known to be usable.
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
