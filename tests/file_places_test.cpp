// Where the game reads and writes: the game folder as always, or the installed game's
// data folders and the player's XDG folders.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "test_support.h"
#include "sys/event_log.h"
#include "sys/file_places.h"
#include "world/level_files.h"
#include "world/level_loader.h"
#include "world/picture.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;

// A variable that the places read has to be listed here, or the value from the environment the
// tests run in would leak into the results.
const char* const kVariables[] = {"HOME",          "XDG_STATE_HOME", "XDG_CONFIG_HOME",
                                  "XDG_DATA_HOME", "XDG_DATA_DIRS",  "ZELVAR_DATA"};

// A scratch working directory, the places' environment variables cleared, and an
// install tree beside it: TREE/games/zelvar is the program. Everything is put back
// (the game-folder mode included) at the end.
class PlacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            // The value is copied into saved_ before unsetenv, since the pointer from getenv may
            // not outlive that call.
            if (const char* value = std::getenv(name)) saved_[name] = value;
            unsetenv(name);
        }
        tree_ = work_.Path() + "/tree";
        fs::create_directories(tree_ + "/games");
        fs::create_directories(Cwd());
        program_ = tree_ + "/games/zelvar";
        // The program is not run; just its path is handed to Start.
        WriteFile(program_, "");
        fs::current_path(Cwd());
    }
    void TearDown() override {
        // Unset first: a variable that a test set but that was absent before is not in saved_ and
        // would otherwise stay behind.
        for (const char* name : kVariables) unsetenv(name);
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
        fs::current_path(work_.Path());
        // A level1.dat in the working directory is what makes Start choose the game folder when no
        // data folder is given.
        WriteFile(work_.Path() + "/level1.dat", "");
        places::Start(std::string(), program_);  // back to the game folder, as the other tests expect
    }
    std::string Cwd() const { return work_.Path() + "/cwd"; }
    // Makes missing parents too, so a nested name such as xdg/zelvar works in one call.
    std::string Folder(const std::string& relative) {
        const std::string path = work_.Path() + '/' + relative;
        fs::create_directories(path);
        return path;
    }

    // Members are destroyed after TearDown has run, so the scratch folder still exists while the
    // mode is being put back.
    TempWorkDir work_;
    std::string tree_;
    std::string program_;
    std::map<std::string, std::string> saved_;
};

TEST_F(PlacesTest, TheModeFollowsTheWorkingDirectory) {
    struct Case {
        const char* what;
        bool level_in_cwd;
        bool cwd_is_program_folder;
        bool module_beside_program;
        const char* data_dir;
        places::Mode expected;
    };
    // Two things make a game folder: a level1.dat in the working directory, or a working directory
    // that is the program's own folder with libtovik.so in it. The module is what tells such a
    // folder from the games folder of an install tree. A data folder given as an option overrules
    // even a level1.dat.
    const Case cases[] = {
        {"level1.dat in the working directory", true, false, false, "", places::Mode::GameFolder},
        {"a game folder without its level", false, true, true, "", places::Mode::GameFolder},
        {"the install tree's program folder", false, true, false, "", places::Mode::Installed},
        {"anywhere else", false, false, true, "", places::Mode::Installed},
        {"--data-dir given in a game folder", true, false, false, "/somewhere", places::Mode::Installed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole table, so the files of the case before must go first.
        // Removing a file that is not there is no error. The files and the working directory have
        // to be in place before Start, as the mode depends on them.
        fs::remove(Cwd() + "/level1.dat");
        fs::remove(tree_ + "/games/libtovik.so");
        if (c.level_in_cwd) WriteFile(Cwd() + "/level1.dat", "MH106\n");
        if (c.module_beside_program) WriteFile(tree_ + "/games/libtovik.so", "");
        fs::current_path(c.cwd_is_program_folder ? tree_ + "/games" : Cwd());
        places::Start(c.data_dir, program_);
        EXPECT_EQ(places::CurrentMode(), c.expected);
    }
}

TEST_F(PlacesTest, GameFolderReadsAndWritesInTheWorkingDirectory) {
    WriteFile(Cwd() + "/level1.dat", "MH106\n");
    places::Start(std::string(), program_);
    // Taken from current_path and not from Cwd(), because the two can differ in spelling when the
    // temporary directory is reached through a symbolic link.
    const std::string here = fs::current_path().string();
    EXPECT_EQ(places::DataFile("font_1.dat"), here + "/font_1.dat");
    EXPECT_EQ(places::DataFile("scr001.bmp"), here + "/scr001.bmp");  // also when missing: no search
    EXPECT_EQ(places::StateFolder(), here);
    EXPECT_EQ(places::ConfigFolder(), here);
    EXPECT_EQ(places::UserDataFolder(), here);
    EventLog log;
    EXPECT_EQ(EventLogPath(), "Log.txt");
    // The log object is still alive, so the closing line is not there yet.
    EXPECT_EQ(ReadLines(here + "/Log.txt"), std::vector<std::string>{"start log"});
}

TEST_F(PlacesTest, InstalledDataFoldersInOrder) {
    setenv("ZELVAR_DATA", "/from/env", 1);
    // Split at the colons this gives four entries. The relative one and the empty one are dropped,
    // and the other two get /zelvar appended.
    setenv("XDG_DATA_DIRS", "/xdg/one:relative/skipped::/xdg/two", 1);
    places::Start("/from/option", program_);
    // The option comes first, then ZELVAR_DATA, both used as given with nothing appended. The
    // install tree's two folders follow, and the XDG ones come last in their own order.
    EXPECT_EQ(places::DataFolders(),
              (std::vector<std::string>{"/from/option", "/from/env", tree_ + "/share/zelvar",
                                        tree_ + "/share/games/zelvar", "/xdg/one/zelvar", "/xdg/two/zelvar"}));
    unsetenv("ZELVAR_DATA");
    unsetenv("XDG_DATA_DIRS");
    // With XDG_DATA_DIRS unset its standard default applies, /usr/local/share before /usr/share.
    places::Start(std::string(), program_);
    EXPECT_EQ(places::DataFolders(),
              (std::vector<std::string>{tree_ + "/share/zelvar", tree_ + "/share/games/zelvar",
                                        "/usr/local/share/zelvar", "/usr/share/zelvar"}));
    // Installed in /usr, the tree's data folder is also an XDG one: listed once.
    places::Start(std::string(), "/usr/games/zelvar");
    // The tree is /usr here, so /usr/share/zelvar keeps its early place as the tree's folder and
    // is left out after /usr/local/share/zelvar, where the XDG default would name it again.
    EXPECT_EQ(places::DataFolders(), (std::vector<std::string>{"/usr/share/zelvar", "/usr/share/games/zelvar",
                                                                "/usr/local/share/zelvar"}));
}

TEST_F(PlacesTest, ADataFileComesFromTheFirstFolderThatHoldsIt) {
    // The names are spread so that neighbouring folders compete: level1.dat is in option and env,
    // g_help.dat in env and games, font_1.dat in games and xdg. Each lookup thus proves one step
    // of the order, and scr001.bmp shows that the last folder is reached.
    const std::string option = Folder("option"), env = Folder("env"), games = tree_ + "/share/games/zelvar";
    const std::string xdg = Folder("xdg/zelvar");
    // The tree's share/zelvar is not created: a listed folder that does not exist must not stop
    // the search.
    fs::create_directories(games);
    WriteFile(option + "/level1.dat", "");
    WriteFile(env + "/level1.dat", "");
    WriteFile(env + "/g_help.dat", "");
    WriteFile(games + "/g_help.dat", "");
    WriteFile(games + "/font_1.dat", "");
    WriteFile(xdg + "/font_1.dat", "");
    WriteFile(xdg + "/scr001.bmp", "");
    setenv("ZELVAR_DATA", env.c_str(), 1);
    setenv("XDG_DATA_DIRS", (work_.Path() + "/xdg").c_str(), 1);
    places::Start(option, program_);
    EXPECT_EQ(places::DataFile("level1.dat"), option + "/level1.dat");
    EXPECT_EQ(places::DataFile("g_help.dat"), env + "/g_help.dat");
    EXPECT_EQ(places::DataFile("font_1.dat"), games + "/font_1.dat");
    EXPECT_EQ(places::DataFile("scr001.bmp"), xdg + "/scr001.bmp");

    testing::internal::CaptureStderr();
    // The result is still a path, in the first folder, so a caller gets its error from the failed
    // open.
    EXPECT_EQ(places::DataFile("scr002.bmp"), option + "/scr002.bmp");  // opens nowhere
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("scr002.bmp was found in none of these folders"), std::string::npos) << said;
    for (const std::string& folder : places::DataFolders()) EXPECT_NE(said.find("\n  " + folder), std::string::npos) << folder;
}

TEST_F(PlacesTest, ThePlayersFoldersFollowXdgAndHome) {
    const std::string home = Folder("home");
    const std::string kNoHome = "HOME does not name a folder: this run keeps no files";
    struct Case {
        const char* what;
        // Nothing here means the variable is unset, which is a different case from one set to an
        // empty string.
        std::optional<std::string> home, state;
        std::optional<std::string> expected;  // nothing: not kept, and a message
        std::string message;
    };
    // Every way of having no usable folder gives "not kept" (never "" to append a name
    // to, which made the filesystem root the folder).
    const Case cases[] = {
        {"the XDG default under HOME", home, std::nullopt, home + "/.local/state/zelvar", ""},
        {"XDG_STATE_HOME", home, work_.Path() + "/state", work_.Path() + "/state/zelvar", ""},
        {"a relative XDG_STATE_HOME counts as unset", home, std::string("rel"), home + "/.local/state/zelvar", ""},
        {"no HOME, no XDG_STATE_HOME (env -i, a service)", std::nullopt, std::nullopt, std::nullopt, kNoHome},
        {"an empty HOME", std::string(""), std::nullopt, std::nullopt, kNoHome},
        {"a relative HOME", std::string("rel-home"), std::nullopt, std::nullopt, kNoHome},
        {"HOME is a file", work_.Path() + "/home/file", std::nullopt, std::nullopt, "cannot create the folder"},
        {"HOME cannot be written (even by root)", std::string("/proc"), std::nullopt, std::nullopt,
         "cannot create the folder"},
        {"XDG_STATE_HOME names a file", home, work_.Path() + "/home/file", std::nullopt, "cannot create the folder"},
        {"XDG_STATE_HOME/zelvar is a file", home, work_.Path() + "/home/holder", std::nullopt, "is not a folder"},
    };
    WriteFile(home + "/file", "");
    fs::create_directories(home + "/holder");
    // The parent is a usable folder and just the last step is blocked, hence "is not a folder".
    // Where the parent itself is a file, creating the folder fails and the other message appears.
    WriteFile(home + "/holder/zelvar", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.home ? setenv("HOME", c.home->c_str(), 1) : unsetenv("HOME");
        c.state ? setenv("XDG_STATE_HOME", c.state->c_str(), 1) : unsetenv("XDG_STATE_HOME");
        // Each case needs its own Start after the environment has changed; the single notice
        // expected below also relies on the notices of earlier cases being gone.
        places::Start(std::string(), program_);
        testing::internal::CaptureStderr();
        const std::optional<std::string> folder = places::StateFolder();
        // The second call must give the same answer without a second message.
        const std::optional<std::string> again = places::StateFolder();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(folder, c.expected);
        EXPECT_EQ(again, c.expected);
        if (!c.expected) {
            EXPECT_NE(said.find(c.message), std::string::npos) << said;
            // Said once, however often asked.
            EXPECT_EQ(said.find("zelvar:", 1), std::string::npos) << said;
            EXPECT_EQ(places::Notices().size(), 1u);
            EXPECT_EQ(places::InFolder(folder, "Log.txt"), std::nullopt);
        } else {
            struct stat info;
            ASSERT_EQ(stat(folder->c_str(), &info), 0);
            // The mask drops the file type bits. What is left must give access to the owner and to
            // nobody else.
            EXPECT_EQ(info.st_mode & 0777, 0700u);
            EXPECT_EQ(said, "");
            EXPECT_EQ(places::InFolder(folder, "Log.txt"), *folder + "/Log.txt");
        }
        // A relative value must be ignored, not resolved against the working directory, where it
        // would have made this folder.
        EXPECT_FALSE(fs::exists(Cwd() + "/rel"));
    }
    // XDG_STATE_HOME is still set from the last case, but the settings and data folders do not
    // depend on it.
    setenv("HOME", home.c_str(), 1);
    places::Start(std::string(), program_);
    EXPECT_EQ(places::ConfigFolder(), home + "/.config/zelvar");
    EXPECT_EQ(places::UserDataFolder(), home + "/.local/share/zelvar");
    setenv("XDG_CONFIG_HOME", (work_.Path() + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (work_.Path() + "/data").c_str(), 1);
    // Start again, so that the two variables just set are taken into account.
    places::Start(std::string(), program_);
    EXPECT_EQ(places::ConfigFolder(), work_.Path() + "/config/zelvar");
    EXPECT_EQ(places::UserDataFolder(), work_.Path() + "/data/zelvar");
}

// Without a home the whole run keeps nothing and says so once, for all its folders.
TEST_F(PlacesTest, NoHomeIsSaidOnceForEveryFolder) {
    // SetUp has unset HOME and the XDG variables, so the three folders fail for the same reason
    // and share one message.
    places::Start(std::string(), program_);
    testing::internal::CaptureStderr();
    EXPECT_EQ(places::StateFolder(), std::nullopt);
    EXPECT_EQ(places::ConfigFolder(), std::nullopt);
    EXPECT_EQ(places::UserDataFolder(), std::nullopt);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "zelvar: HOME does not name a folder: this run keeps no files (no settings, saves, "
                    "screenshots or log)\n");
    // The log, when it has a folder, is told too.
    const std::string state = Folder("state");
    // HOME stays unset: the log now has a folder while the settings still have none.
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    places::Start(std::string(), program_);
    testing::internal::CaptureStderr();
    EXPECT_EQ(places::ConfigFolder(), std::nullopt);
    {
        EventLog log;
    }
    testing::internal::GetCapturedStderr();
    const std::vector<std::string> log = ReadLines(state + "/zelvar/Log.txt");
    // Stops the test before log[1] could read past the end of a shorter log.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[1], "HOME does not name a folder: this run keeps no files (no settings, saves, screenshots or log)");
}

// Counting the levels probes for the one after the last quietly; only a file actually
// read and missing is reported.
TEST_F(PlacesTest, FindingADataFileIsQuiet) {
    const std::string data = Folder("data");
    // Replaces the default /usr/local/share and /usr/share, so that a copy of the game installed
    // on the machine cannot supply a level here.
    setenv("XDG_DATA_DIRS", "/nonexistent", 1);
    WriteFile(data + "/level1.dat", "");
    WriteFile(data + "/level2.dat", "");
    places::Start(data, program_);
    testing::internal::CaptureStderr();
    EXPECT_EQ(places::FindDataFile("level1.dat"), data + "/level1.dat");
    EXPECT_EQ(places::FindDataFile("level3.dat"), std::nullopt);
    // Levels 1 and 2 are found and the probe for level 3 ends the count, without a message for the
    // missing file.
    EXPECT_EQ(CountLevelFiles(), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The readers go through the places: the installed game's log, picture and level.
TEST_F(PlacesTest, InstalledReadersAndTheLog) {
    const std::string data = Folder("data"), state = Folder("state");
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    setenv("XDG_DATA_DIRS", "/nonexistent", 1);
    WriteFile(data + "/scr007.bmp", std::string(54 + 640 * 480 * 3, '\0'));
    places::Start(data, program_);
    {
        EventLog log;
        EventLog::Write("a line");
        EXPECT_EQ(EventLogPath(), state + "/zelvar/Log.txt");
    }
    EXPECT_EQ(ReadLines(state + "/zelvar/Log.txt"), (std::vector<std::string>{"start log", "a line", "theend"}));
    EXPECT_FALSE(fs::exists(Cwd() + "/Log.txt"));

    ResetPictures();
    EXPECT_EQ(LoadPicture(7), 0);

    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadLevel("level1.dat", &Level), kLevelCannotOpen);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("level1.dat was found in none of these folders:\n  " + data + "\n"), std::string::npos) << said;
}

}  // namespace
