// Demos: a run of the game recorded on the headless backend, with ticks falling between
// the main loop's passes in every way the timer can make them fall, replays exactly in
// zelvar-replay (both in processes of their own, as a player's game runs); a demo that was tampered with fails at the checkpoint nearest to the
// change; a demo that cannot be written is reported; a demo never replaces anything but a
// demo; a killed game leaves a demo that replays to where it stopped; stop signals end
// the game as F12 does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "game_folder.h"
#include "platform/platform_headless.h"
#include "shell/demo_recorder.h"
#include "shell/demo_text.h"
#include "shell/stop_signals.h"
#include "shell/game_main.h"
#include "test_support.h"

namespace {

using platform::Key;

const std::string kGameDir = ZELVAR_GAME_DIR;

struct ReplayResult {
    int status;
    std::string out;
    std::string err;
};

class DemoTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGameProgram();
        headless::Reset();
        CopyGameContent(dir_.Path());
        ASSERT_TRUE(std::filesystem::exists(dir_.Path() + "/level1.dat")) << "build the game's content first";
    }
    void TearDown() override {
        ResetGameProgram();
        headless::Reset();
    }

    // Records run.demo of a game driven by the script, in a process of its own: the bot
    // module keeps its state for the whole process, as it does in the game.
    static void Record(const std::string& script) {
        WriteFile("input.txt", script);
        const std::string command = "'" + kGameDir +
                                    "/zelvar-replay' --dir . --record run.demo input.txt >record_out.txt 2>&1";
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFile("record_out.txt");
    }

    static ReplayResult Replay(const std::string& demo) {
        const std::string command =
            "'" + kGameDir + "/zelvar-replay' --dir . '" + demo + "' >replay_out.txt 2>replay_err.txt";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile("replay_out.txt"), ReadFile("replay_err.txt")};
    }

    TempWorkDir dir_;
};

// From the menu into play with the briefing picture, walking, turning and firing with
// ticks between the passes and none after some frames, the menu, the help with its
// wheel, the picture again, and long enough in play for a few checkpoints. In the
// replay language, whose "timer" runs ticks with no frame after them, "next-mouse"
// gives the mouse read of the next message's frame.
std::string MenuHelpPicturePlay() {
    std::string s = "tickcount 777123\ntimer 2\nframes 3\nmove 240 85\nbutton down 240 85\nbutton up 240 85\n"
                    "timer 2\nkey down SPACE\nkey up SPACE\nnext-mouse 7\nkey down W\n";
    for (int i = 0; i < 40; ++i) {
        s += "timer " + std::to_string(1 + i % 3) + "\n";
        if (i % 4 != 0) s += "frames " + std::to_string(i % 4) + "\n";
        if (i % 5 == 0) s += "mouse " + std::to_string(i - 20) + "\n";
    }
    s += "button down 17 300\ntimer 6\nbutton up 17 300\nkey up W\nkey down LEFT\nkey up LEFT\n"
         "key down ESC\nkey up ESC\ntimer 3\nframes 2\nkey down F1\nkey up F1\n"
         "wheel -120 1 at 300 200\nwheel -120 1 at 300 200\nkey down DOWN\nkey up DOWN\ntimer 2\n"
         "key down ESC\nkey up ESC\nkey down F2\nkey up F2\ntimer 4\nkey down SPACE\nkey up SPACE\n"
         "key down ESC\nkey up ESC\nmove 175 50\nbutton down 175 50\nbutton up 175 50\nkey down D\n";
    for (int i = 0; i < 120; ++i) s += "timer 1\nframes " + std::to_string(1 + i % 2) + "\n";
    s += "key up D\nkey down F12\n";
    return s;
}

// Play ended by the window's close button, with a message the game ignores.
std::string ClosedWhilePlaying() {
    return "frames 1\nmove 240 85\nbutton down 240 85\nbutton up 240 85\nkey down SPACE\nkey up SPACE\n"
           "message 3 0 0\nkey down W\ntimer 250\nmouse 90\ntimer 3\nclose\n";
}

// A quick save in play, then the menu's load screen: opened by its key, moved through
// by keys, wheel and mouse, left with ESC, opened by its button and the save loaded.
std::string LoadScreenRun() {
    std::string s = "tickcount 4242\nframes 1\nmove 240 85\nbutton down 240 85\nbutton up 240 85\n"
                    "key down SPACE\nkey up SPACE\nkey down W\n";
    for (int i = 0; i < 80; ++i) s += "timer 1\nframes 1\n";
    s += "key up W\nkey down F5\nkey up F5\nkey down D\n";
    for (int i = 0; i < 30; ++i) s += "timer 1\nframes 1\n";
    s += "key up D\nkey down ESC\nkey up ESC\nkey down L\nkey up L\nframes 1\nkey down DOWN\nkey up DOWN\n"
         "wheel -120 1 at 300 100\nmove 300 80\nframes 1\nkey down ESC\nkey up ESC\nmove 150 220\n"
         "button down 150 220\nbutton up 150 220\nframes 1\nkey down ENTER\nkey up ENTER\n";
    for (int i = 0; i < 150; ++i) s += "timer 1\nframes 1\n";
    return s + "key down F12\n";
}

// Play, then the menu's settings screen: the sensitivity, smooth motion, the view's
// width and the difficulty changed by keys, forward bound to E by a key with its place
// (as the platform sends it while a key is awaited), the mouse's clicks on a tab and a
// value; back into play, where the game gets forward's own key W whichever key the
// player pressed, and the level goes on at its own difficulty in the wider frame.
std::string SettingsScreenRun() {
    std::string s = "tickcount 4343\nframes 1\nmove 240 85\nbutton down 240 85\nbutton up 240 85\n"
                    "key down SPACE\nkey up SPACE\nkey down W\n";
    for (int i = 0; i < 80; ++i) s += "timer 1\nframes 1\n";
    s += "key up W\nkey down ESC\nkey up ESC\nkey down F10\nkey up F10\nframes 1\n"
         "key down 34\nkey down 34\nkey down DOWN\nkey down LEFT\nkey down LEFT\nframes 1\n"
         "key down 34\nkey down ENTER\nmessage 6 0 2147483656\nframes 1\n"
         "key down 34\nkey down 34\nkey down DOWN\nkey down RIGHT\nframes 1\n"
         "move 40 50\nbutton down 40 50\nbutton up 40 50\nkey down DOWN\nkey down DOWN\nkey down DOWN\n"
         "key down DOWN\nkey down DOWN\nkey down ENTER\nkey down DOWN\nkey down RIGHT\n"
         "move 600 80\nbutton down 600 80\nbutton up 600 80\nframes 1\nkey down ESC\nkey up ESC\n"
         "key down ESC\nkey up ESC\nmouse 45\nkey down W\n";
    for (int i = 0; i < 150; ++i) s += "timer 1\nframes 1\n";
    return s + "key up W\nkey down F12\n";
}

TEST_F(DemoTest, RecordedRunsReplayExactly) {
    struct Case {
        const char* name;
        std::string (*script)();
        std::vector<std::string> lines;  // the demo holds these
    };
    const Case cases[] = {
        {"menu, help, picture, play",
         MenuHelpPicturePlay,
         {"tickcount 777123", "timer 1", "ticks 1", "frames 2", "move 240 85", "button down 240 85", "next-mouse 7",
          "key down W", "button down 17 300", "wheel -120 1 at 300 200", "key down F2", "key down F12"}},
        {"closed while playing", ClosedWhilePlaying, {"message 3 0 0", "timer 100", "timer 50", "mouse 90", "timer 3", "close"}},
        {"the load screen", LoadScreenRun, {"key down L", "button down 150 220", "key down ENTER"}},
        {"the settings screen", SettingsScreenRun, {"key down F10", "message 6 0 2147483656", "button down 600 80", "difficulty hard"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record(c.script());
        const std::vector<std::string> demo = ReadLines("run.demo");
        for (const std::string& line : c.lines) {
            EXPECT_NE(std::find(demo.begin(), demo.end(), line), demo.end()) << "no line \"" << line << "\"";
        }
        ASSERT_FALSE(demo.empty());
        EXPECT_EQ(demo.back().rfind("end-checksum ", 0), 0u);
        const int checkpoints =
            static_cast<int>(std::count_if(demo.begin(), demo.end(), [](const std::string& l) {
                return l.rfind("checksum ", 0) == 0;
            }));
        EXPECT_GE(checkpoints, 2);
        const ReplayResult r = Replay("run.demo");
        EXPECT_EQ(r.status, 0) << r.err;

        EXPECT_NE(r.out.find("demo replayed exactly: " + std::to_string(checkpoints) + " checkpoints"),
                  std::string::npos)
            << r.out << r.err;
    }
}

// Play drawn between ticks: nine frames in every tick's 50 ms by the clock, walking,
// turning and firing. The demo replays exactly, and the run ends in the state of the
// same input drawn at the last tick's state: drawing changes nothing the game keeps.
std::string WalkWithFramesBetweenTicks(bool smooth) {
    std::string s = "tickcount 5000\nframes 1\nmove 240 85\nbutton down 240 85\nbutton up 240 85\n"
                    "key down SPACE\nkey up SPACE\nkey down W\n";
    if (smooth) s += "alpha clock\n";
    for (int i = 0; i < 230; ++i) {
        s += "timer 1\n";
        for (int f = 0; f < 9; ++f) s += "clock +5\nframes 1\n";
        s += "clock +5\n";
        if (i % 7 == 0) s += "mouse " + std::to_string(i % 3 == 0 ? 25 : -20) + "\n";
        if (i % 40 == 10) s += "button down 300 200\n";
        if (i % 40 == 20) s += "button up 300 200\n";
    }
    return s + "key down F12\n";
}

// The demo's lines with every run written over several lines (the writer may cut a
// run where it flushes) joined into one, and the totals comment left out.
std::vector<std::string> JoinedRuns(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (line.rfind("# ", 0) == 0 && line.find("ticks") != std::string::npos) continue;
        const std::size_t space = line.find(' ');
        const std::string verb = line.substr(0, space + 1);
        const bool run = verb == "frames " || verb == "ticks " || verb == "timer ";
        if (run && !out.empty() && out.back().rfind(verb, 0) == 0) {
            out.back() = verb + std::to_string(std::stol(out.back().substr(verb.size())) + std::stol(line.substr(verb.size())));
        } else {
            out.push_back(line);
        }
    }
    return out;
}

TEST_F(DemoTest, RunDrawnBetweenTicksReplaysExactly) {
    Record(WalkWithFramesBetweenTicks(false));
    const std::vector<std::string> plain = ReadLines("run.demo");
    Record(WalkWithFramesBetweenTicks(true));
    const std::vector<std::string> smooth = ReadLines("run.demo");
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(smooth.empty());
    EXPECT_EQ(smooth.back(), plain.back()) << "the end state";
    EXPECT_EQ(JoinedRuns(smooth), JoinedRuns(plain)) << "every input, frame and checkpoint";
    const ReplayResult r = Replay("run.demo");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("demo replayed exactly: 2 checkpoints"), std::string::npos) << r.out << r.err;
}

// The game's real timer, its ticks due by the clock between the main loop's messages
// and frames: whatever order they came in, the demo gives it back.
TEST_F(DemoTest, RunWithTheRealTimerReplaysExactly) {
    std::string problem;
    ASSERT_TRUE(DemoStartRecording("run.demo", &problem)) << problem;
    headless::SetRealTimer(true);
    headless::PushClick(240, 85);
    headless::PushKey(Key::KeySpace);
    headless::PushKeyDown(Key::KeyW);
    for (int i = 0; i < 400; ++i) {
        headless::PushAction([](void*) { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }, nullptr);
        headless::PushIdle(1);
        if (i % 50 == 0) headless::PushKey(i % 100 == 0 ? Key::KeyLeft : Key::KeyRight);
    }
    headless::PushKey(Key::KeyF12);
    EXPECT_EQ(GameMain(), 0);
    ResetGameProgram();
    headless::Reset();
    const std::vector<std::string> demo = ReadLines("run.demo");
    ASSERT_GE(demo.size(), 3u);
    const std::string& totals = demo[demo.size() - 2];
    EXPECT_GE(std::atoi(totals.c_str() + 2), 10) << totals << ": the timer hardly ran";
    const ReplayResult r = Replay("run.demo");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("demo replayed exactly"), std::string::npos) << r.out;
}

// The recorded demo with its first line that starts with from replaced by to.
void ChangeDemo(const std::string& from, const std::string& to) {
    std::vector<std::string> lines = ReadLines("run.demo");
    bool changed = false;
    std::string text;
    for (std::string& line : lines) {
        if (!changed && line.rfind(from, 0) == 0) {
            line = to;
            changed = true;
        }
        text += line + "\n";
    }
    EXPECT_TRUE(changed) << from;
    WriteFile("changed.demo", text);
}

TEST_F(DemoTest, AChangedDemoFailsWhereItGoesAnotherWay) {
    Record(MenuHelpPicturePlay());
    const std::string end = ReadLines("run.demo").back();
    struct Case {
        const char* from;
        std::string to;
        std::string message;
    };
    const Case cases[] = {
        // The backdrop's seed: the menu looks different, play does not.
        {"tickcount ", "tickcount 5", "at checkpoint 1 the game state, random generator differ"},
        {"key down W", "key down S", "at checkpoint 1 the world tables"},
        {"end-checksum ", end.substr(0, end.size() - 1) + (end.back() == '0' ? "1" : "0"),
         "the game ended in another state than the recording: the random generator differ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        ChangeDemo(c.from, c.to);
        const ReplayResult r = Replay("changed.demo");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// A name that holds anything but a demo (or nothing) is refused before the game starts
// and left as it was; a pipe is never waited on. An earlier FILE.partial is kept aside.
TEST_F(DemoTest, OnlyADemoOrANewFileIsWritten) {
    std::filesystem::create_directory("folder.demo");
    WriteFile("old.demo", std::string(kDemoFirstLine) + "\nticks 5\n");
    WriteFile("empty.demo", "");
    WriteFile("taken.demo.partial", "notes\n");
    ASSERT_EQ(mkfifo("pipe.demo", 0600), 0);
    struct Case {
        const char* path;
        const char* problem;  // empty: accepted
    };
    const Case cases[] = {
        {"no-such-folder/run.demo", "No such file or directory"},
        {"level1.dat", "level1.dat is not a demo (a demo's first line is \"# Zelvar demo"},
        {"folder.demo", "folder.demo is not a regular file"},
        {"pipe.demo", "pipe.demo is not a regular file"},
        {"/dev/full", "/dev/full is not a regular file"},
        {"taken.demo", ""},  // the earlier partial file is moved aside
        {"old.demo", ""},
        {"empty.demo", ""},
        {"new.demo", ""},
    };
    const std::string level = ReadFile("level1.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string problem;
        EXPECT_EQ(DemoStartRecording(c.path, &problem), c.problem[0] == '\0');
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
        ResetDemoRecorder();
    }
    EXPECT_EQ(ReadFile("level1.dat"), level);
    EXPECT_EQ(ReadFile("taken.demo.partial.1"), "notes\n");
    EXPECT_EQ(ReadFile("old.demo"), std::string(kDemoFirstLine) + "\nticks 5\n") << "replaced only at the end";
}

// The demo's folder vanishes while the game runs: the demo cannot be given its name, and
// that is said in the log and on the terminal.
TEST_F(DemoTest, ADemoThatCannotBeWrittenIsReported) {
    std::filesystem::create_directory("gone");
    std::string problem;
    ASSERT_TRUE(DemoStartRecording("gone/run.demo", &problem)) << problem;
    headless::PushTicks(5);
    headless::PushAction([](void*) { std::filesystem::remove_all("gone"); }, nullptr);
    headless::PushTicks(5);
    headless::PushKey(Key::KeyF12);
    testing::internal::CaptureStderr();
    EXPECT_EQ(GameMain(), 0);
    EXPECT_FALSE(DemoFinish());
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string line = "demo gone/run.demo could not be written: gone/run.demo.partial could not be renamed: "
                             "No such file or directory";
    EXPECT_EQ(err, "zelvar: " + line + "\n");
    const std::vector<std::string> log = ReadLines("Log.txt");
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
              (std::vector<std::string>{"mainLoop end reached", line, "all deleted, closing log", "theend"}));
}

// zelvar-replay --record whose demo hits the file size limit halfway fails the run.
TEST_F(DemoTest, ReplayRecordingADemoThatCannotBeWrittenFails) {
    WriteFile("input.txt", "click 240 85\nkey SPACE\nkey down W\nticks 20000\n");
    const std::string command = "ulimit -f 8; '" + kGameDir +
                                "/zelvar-replay' --dir . --record run.demo input.txt >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << "killed by the file size limit";
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    EXPECT_NE(ReadFile("err.txt").find("demo run.demo could not be written: File too large"), std::string::npos)
        << ReadFile("err.txt");
    EXPECT_FALSE(std::filesystem::exists("run.demo"));
}

// SIGHUP (the terminal closed), SIGTERM and SIGINT end the game as F12 does: the demo is
// complete and replays exactly, the log is closed.
TEST_F(DemoTest, StopSignalsEndTheGameAsF12Does) {
    for (const int signal_number : {SIGHUP, SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal_number);
        ResetGameProgram();
        headless::Reset();
        CatchStopSignals();
        std::string problem;
        ASSERT_TRUE(DemoStartRecording("run.demo", &problem)) << problem;
        static int sent;
        sent = signal_number;
        headless::PushClick(240, 85);
        headless::PushKey(Key::KeySpace);
        headless::PushKeyDown(Key::KeyW);
        for (int i = 0; i < 150; ++i) {
            headless::PushTicks(1);
            headless::PushIdle(1);
        }
        headless::PushAction([](void*) { raise(sent); }, nullptr);
        headless::PushIdle(1);
        headless::PushTicks(400);  // never reached
        headless::PushIdle(1);
        EXPECT_EQ(GameMain(), 0);
        EXPECT_TRUE(DemoFinish());
        ResetStopSignals();
        const std::vector<std::string> log = ReadLines("Log.txt");
        EXPECT_NE(std::find(log.begin(), log.end(),
                            "signal " + std::to_string(signal_number) + ": ending the game as F12 does"),
                  log.end());
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log.back(), "theend");
        const std::vector<std::string> demo = ReadLines("run.demo");
        ASSERT_GE(demo.size(), 3u);
        EXPECT_EQ(demo[demo.size() - 3], "key down F12");
        EXPECT_EQ(demo[demo.size() - 2].rfind("# 150 ticks", 0), 0u) << demo[demo.size() - 2];
        ResetGameProgram();
        headless::Reset();
        const ReplayResult r = Replay("run.demo");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("demo replayed exactly: 1 checkpoints"), std::string::npos) << r.out;
    }
}

// A recording game killed outright leaves its partial demo, which replays up to where it
// stopped and says that it ended early.
TEST_F(DemoTest, AKilledGameLeavesADemoThatPlaysToWhereItStopped) {
    WriteFile("input.txt", "click 240 85\nkey SPACE\nkey down W\nticks 2000000000\n");
    const std::string program = kGameDir + "/zelvar-replay";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(program.c_str(), program.c_str(), "--dir", ".", "--record", "run.demo", "input.txt",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // Killed once a few checkpoints are on the disk, in the middle of its writing.
    int checkpoints = 0;
    for (int wait = 0; wait < 400 && checkpoints < 20; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::vector<std::string> lines = ReadLines("run.demo.partial");
        checkpoints = static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("checksum ", 0) == 0;
        }));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended by itself";
    ASSERT_FALSE(std::filesystem::exists("run.demo"));
    std::filesystem::copy_file("run.demo.partial", "remains.demo");
    const std::vector<std::string> lines = ReadLines("remains.demo");
    int64_t ticks = 0;
    checkpoints = 0;
    for (const std::string& l : lines) {
        if (l.rfind("ticks ", 0) == 0) ticks += std::atoll(l.c_str() + 6);
        if (l.rfind("checksum ", 0) == 0) ++checkpoints;
    }
    ASSERT_GE(checkpoints, 20) << "the demo was not written as the game went";
    std::printf("kept after SIGKILL: %zu bytes, %zu lines, %lld ticks, %d checkpoints\n",
                static_cast<std::size_t>(std::filesystem::file_size("remains.demo")), lines.size(),
                static_cast<long long>(ticks), checkpoints);
    const ReplayResult r = Replay("remains.demo");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("demo ended early: it stops after line"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("its " + std::to_string(checkpoints) + " checkpoints matched"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("went another way"), std::string::npos) << r.err;
}

}  // namespace
