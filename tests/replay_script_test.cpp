// zelvar-replay reading scripts and demos that players send: a bad line is refused with
// its number before anything is played (exit 2), counts run as they go without a queue
// as long as the count, only regular files are read, a byte-order mark is accepted, and
// a demo cut short says so.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "game_folder.h"
#include "shell/demo_text.h"
#include "test_support.h"

namespace {

const std::string kGameDir = ZELVAR_GAME_DIR;

struct Result {
    // The exit code, or -1 when the command did not exit normally, which matches none of the codes
    // the tests expect.
    int status;
    std::string err;
};

class ReplayScriptTest : public testing::Test {
protected:
    // The tests use relative names and pass "--dir .", so the working directory has to be this
    // folder for the whole test.
    void SetUp() override {
        CopyGameContent(dir_.Path());
    }
    static Result Replay(const std::string& script) {
        // The single quotes keep a path with spaces in one piece. Each run truncates err.txt, so a
        // result never carries messages of an earlier run.
        const std::string command =
            "'" + kGameDir + "/zelvar-replay' --dir . '" + script + "' >out.txt 2>err.txt";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile("err.txt")};
    }
    TempWorkDir dir_;
};

TEST_F(ReplayScriptTest, ABadLineIsRefusedWithItsNumber) {
    struct Case {
        std::string script;
        std::string message;
    };
    const Case cases[] = {
        {"ticks 1 2 3\n", "s.txt, line 1: ticks N: unexpected \"2 3\""},
        {"frames 2\nend-checksum garbage\n", "s.txt, line 2: end-checksum WORLD GAME RANDOM"},
        {"# c\n\nchecksum 1 2\n", "s.txt, line 3: checksum WORLD GAME RANDOM"},
        {"ticks -1\n", "line 1: ticks N"},
        {"ticks 99999999999\n", "line 1: ticks N"},
        {"ticks 5x\n", "line 1: ticks N"},
        {"wheel 120 3 at 5\n", "line 1: wheel DELTA [TIMES [at X Y]]"},
        {"key down F13\n", "line 1: unknown key F13"},
        {"key down 256x\n", "line 1: unknown key 256x"},
        {"expect state Nowhere\n", "line 1: unknown state Nowhere"},
        {"expect hp ~ 3\n", "line 1: expect hp OP N"},
        {"walkto 10 20 30 40\n", "line 1: walkto X Y [MAXTICKS]: unexpected \"40\""},
        {"path 10\n", "line 1: path X Y [X Y ...]"},
        {"attack\n", "line 1: attack ID [ID ...] [max MAXTICKS]"},
        {"message 1 2\n", "line 1: message KIND WPARAM LPARAM"},
        {"frames 1\nfly 3\n", "line 2: unknown command fly"},
        {"expect text 1 2 \xE2\x98\x83\n", "line 1: text outside Windows-1251"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        WriteFile("s.txt", c.script);
        const Result r = Replay("s.txt");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Log.txt stands for a started game. The cases with a valid first line matter most: that
        // line must not run before the bad second one is found. The folder is shared by all cases,
        // so one start would fail the later ones too.
        EXPECT_FALSE(std::filesystem::exists("Log.txt")) << "the game started";
    }
}

TEST_F(ReplayScriptTest, OnlyRegularFilesAreRead) {
    std::filesystem::create_directory("folder");
    // /dev/zero never reaches an end, so a reader that accepted it would not come back.
    for (const char* path : {"folder", "/dev/zero", "missing.txt"}) {
        SCOPED_TRACE(path);
        const Result r = Replay(path);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(std::string("cannot read ") + path), std::string::npos) << r.err;
    }
}

TEST_F(ReplayScriptTest, AByteOrderMarkAndLineEndsOfEitherKindAreRead) {
    // The hex escape ends at the k of "key", which is no hex digit; a command starting with a to f
    // would be swallowed by it. The last line has no line end and must still run.
    WriteFile("s.txt", "\xEF\xBB\xBFkey F1\r\nexpect state Help\r\nkey ESC\nexpect state Menu");
    const Result r = Replay("s.txt");
    EXPECT_EQ(r.status, 0) << r.err;
}

// A huge count is run as it goes: the replay's memory stays small while it runs.
TEST_F(ReplayScriptTest, HugeCountsRunWithoutAQueue) {
    // Even at one byte per entry, queues this long would need about 2 GB and 1 GB, far above the
    // limit below.
    for (const char* script : {"ticks 2147483647\n", "wheel 120 1000000000\n"}) {
        SCOPED_TRACE(script);
        WriteFile("s.txt", script);
        const std::string program = kGameDir + "/zelvar-replay";
        // Replay() would wait for the end of the run and gives no process id, so the program is
        // started directly.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            execl(program.c_str(), program.c_str(), "--dir", ".", "s.txt", static_cast<char*>(nullptr));
            // Reached only if execl failed. _exit leaves without running the test program's own
            // exit handlers in the child.
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        // Must be read before the kill, because a dead process has no memory lines left in its
        // status.
        std::ifstream status("/proc/" + std::to_string(child) + "/status");
        long peak_kb = -1;
        for (std::string line; std::getline(status, line);) {
            // VmHWM is the peak resident size in kB; the offset 6 skips the label, and atol skips
            // the blanks and stops at the unit.
            if (line.rfind("VmHWM:", 0) == 0) peak_kb = std::atol(line.c_str() + 6);
        }
        kill(child, SIGKILL);
        int raw = 0;
        // The child is killed and reaped before the assertions, so a failing one leaves no process
        // behind.
        waitpid(child, &raw, 0);
        // Also fails if the program could not be started, since that child exits with 127 instead
        // of dying by the signal.
        EXPECT_TRUE(WIFSIGNALED(raw)) << "ended by itself";
        ASSERT_GT(peak_kb, 0) << "no /proc";
        EXPECT_LT(peak_kb, 300 * 1024) << "the count was queued";
    }
}

// A demo whose game was killed: no end checksum, maybe half a line at its end. It plays
// to its end and says that it ended early.
TEST_F(ReplayScriptTest, ADemoCutShortSaysSo) {
    const std::string start = std::string(kDemoFirstLine) + "\nframes 2\nticks 30\n";
    struct Case {
        std::string text;
        std::string message;
    };
    // The half line "tic" has no line end, so it is not counted and is reported as cut, not as an
    // unknown command. The mark in the last case must not hide the demo's first line.
    const Case cases[] = {
        {start, "demo ended early: it stops after line 3 without its end checksum"},
        {start + "tic", "demo ended early: it stops after line 3 without its end checksum and its last line is cut"},
        {"\xEF\xBB\xBF" + start + "frames 1\n", "demo ended early: it stops after line 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFile("cut.demo", c.text);
        const Result r = Replay("cut.demo");
        // 1 tells a demo that was played but is incomplete from a script refused before play,
        // which gives 2.
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
