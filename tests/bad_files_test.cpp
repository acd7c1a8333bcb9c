// Every file the game opens, with a named pipe, a folder or a file it may not open in
// its place: the open never waits, nothing but a regular file is read, and each reader
// gives the result it gives for a missing file. Each case runs in a child process
// that a blocking open would keep from finishing within a few seconds.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "child_probe.h"
#include "platform/platform.h"
#include "platform/platform_headless.h"
#include "render/error_box.h"
#include "render/font.h"
#include "game/help.h"
#include "test_support.h"
#include "sys/event_log.h"
#include "world/game_state.h"
#include "world/line_reader.h"
#include "world/picture.h"

namespace {

enum class Stand { RegularFile, Pipe, Folder, Forbidden };

struct Kind {
    const char* what;
    Stand stand;
};

// A regular file first, to show that each probe tells the cases apart.
constexpr Kind kKinds[] = {
    {"a regular file", Stand::RegularFile},
    {"a named pipe", Stand::Pipe},
    {"a folder", Stand::Folder},
    {"a file the game may not open", Stand::Forbidden},
};

constexpr uid_t kNobody = 65534;

// Puts what the kind names at path; a regular or forbidden file holds content, and
// a forbidden one has no permission bits at all.
void PutInPlace(const std::string& path, Stand stand, const std::string& content) {
    switch (stand) {
        case Stand::RegularFile: WriteFile(path, content); break;
        case Stand::Pipe: ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); break;
        case Stand::Folder: ASSERT_EQ(mkdir(path.c_str(), 0755), 0); break;
        case Stand::Forbidden:
            WriteFile(path, content);
            ASSERT_EQ(chmod(path.c_str(), 0), 0);
            break;
    }
}

// Runs probe in a child process and gives the text it returns, or "blocked" when it
// did not finish in time. Root may open any file, so for a forbidden file the child
// runs as an ordinary user.
std::string RunInChild(Stand stand, const std::function<std::string()>& probe) {
    return ProbeInChild(
        [stand] {
            return !(stand == Stand::Forbidden && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0));
        },
        probe);
}

class BadFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The unprivileged child must be able to enter the folder.
        ASSERT_EQ(chmod(dir_.Path().c_str(), 0755), 0);
        headless::Reset();
        ResetHelp();
        ResetPictures();
        ResetGameState();
    }
    std::string Path(const std::string& name) const { return dir_.Path() + "/" + name; }

    TempWorkDir dir_;
};

std::string WholePicture() { return std::string(54 + 640 * 480 * 3, '\x40'); }

TEST_F(BadFiles, FontShowsTheMissingFontBox) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.what);
        std::filesystem::remove(Path("font_1.dat"));
        PutInPlace(Path("font_1.dat"), kind.stand, std::string(4096, '\x18'));
        const std::string got = RunInChild(kind.stand, [] {
            SetErrorBoxHandler(platform::ShowMessageBox);  // as the shell does at start-up
            BitmapFont font("font_1.dat");
            std::string text = "LoadFailedFlag=" + std::to_string(font.LoadFailedFlag);
            for (const auto& box : headless::MessageBoxes()) text += ", box \"" + box.caption + "\"";
            return text + ", row byte " + std::to_string(font.GlyphTable[0]);
        });
        EXPECT_EQ(got, kind.stand == Stand::RegularFile ? "LoadFailedFlag=0, row byte 24"
                                                        : "LoadFailedFlag=1, box \"font file not found\", row byte 0");
    }
}

TEST_F(BadFiles, HelpFileCheckSaysItDoesNotOpen) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.what);
        std::filesystem::remove(Path("g_help.dat"));
        PutInPlace(Path("g_help.dat"), kind.stand, "help");
        const std::string path = Path("g_help.dat");
        const std::string got =
            RunInChild(kind.stand, [&path] { return std::to_string(HelpDocument.CheckFile(path.c_str())); });
        EXPECT_EQ(got, kind.stand == Stand::RegularFile ? "0" : "1");
    }
}

TEST_F(BadFiles, LevelFileDoesNotOpen) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.what);
        std::filesystem::remove(Path("level1.dat"));
        PutInPlace(Path("level1.dat"), kind.stand, "MH106\r\n");
        const std::string path = Path("level1.dat");
        const std::string got = RunInChild(kind.stand, [&path] {
            LineReader reader;
            const bool opened = Open(reader, path.c_str());
            Close(reader);
            return std::string(opened ? "opened" : "refused");
        });
        EXPECT_EQ(got, kind.stand == Stand::RegularFile ? "opened" : "refused");
    }
}

TEST_F(BadFiles, ScriptPictureFailsAndKeepsThePreviousOne) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.what);
        std::filesystem::remove(Path("scr007.bmp"));
        PutInPlace(Path("scr007.bmp"), kind.stand, WholePicture());
        const std::string got = RunInChild(kind.stand, [] {
            const int32_t result = LoadPicture(7);
            return std::to_string(result) + ", LoadedPicture=" + std::to_string(LoadedPicture) + ", pixel " +
                   std::to_string(PictureBuffer[0]);
        });
        EXPECT_EQ(got, kind.stand == Stand::RegularFile ? "0, LoadedPicture=7, pixel 16904"
                                                        : "99, LoadedPicture=-1, pixel 0");
    }
}

TEST_F(BadFiles, ReshownPictureLeavesTheMenu) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.what);
        std::filesystem::remove(Path("scr-01.bmp"));
        PutInPlace(Path("scr-01.bmp"), kind.stand, WholePicture());
        const std::string got = RunInChild(kind.stand, [] {
            ReshowPicture();
            const char* state = GameState == Menu ? "Menu" : GameState == Picture ? "Picture" : "other";
            return std::string(state) + ", pixel " + std::to_string(PictureBuffer[0]);
        });
        EXPECT_EQ(got, kind.stand == Stand::RegularFile ? "Picture, pixel 16904" : "Menu, pixel 0");
    }
}

// The log is written, never read: whatever stands in its place, the messages are lost
// and the game goes on; only a regular file receives them.
TEST_F(BadFiles, LogLosesItsMessages) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.what);
        std::filesystem::remove(Path("Log.txt"));
        PutInPlace(Path("Log.txt"), kind.stand, "old run\n");
        // A reader on the pipe, so that opening it for writing would succeed.
        const int pipe_reader =
            kind.stand == Stand::Pipe ? open(Path("Log.txt").c_str(), O_RDONLY | O_NONBLOCK) : -1;
        const std::string got = RunInChild(kind.stand, [] {
            {
                EventLog log;
                EventLog::Write("load font passed");
            }
            return std::string("went on");
        });
        EXPECT_EQ(got, "went on");
        if (kind.stand == Stand::Pipe) {
            char byte;
            EXPECT_LE(read(pipe_reader, &byte, 1), 0) << "a line went into the pipe";
            close(pipe_reader);
        } else if (kind.stand == Stand::Folder) {
            EXPECT_TRUE(std::filesystem::is_directory(Path("Log.txt")));
        } else {
            EXPECT_EQ(ReadFile(Path("Log.txt")), kind.stand == Stand::RegularFile
                                                     ? "start log\nload font passed\ntheend\n"
                                                     : "old run\n");
        }
    }
}

}  // namespace
