// Demos: a run of the game recorded on the headless backend, with ticks falling between
// the main loop's passes in every way the timer can make them fall, replays exactly in
// zelvar-replay; a demo that was tampered with fails at the checkpoint nearest to the
// change; a demo that cannot be written is reported.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "shell/demo_recorder.h"
#include "shell/game_main.h"
#include "shell/platform_headless.h"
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
        for (const auto& entry : std::filesystem::directory_iterator(kGameDir)) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() == ".dat" || entry.path().extension() == ".bmp") {
                std::filesystem::copy_file(entry.path(), dir_.Path() + "/" + name);
            }
        }
        ASSERT_TRUE(std::filesystem::exists(dir_.Path() + "/level1.dat")) << "build the game's content first";
    }
    void TearDown() override {
        ResetGameProgram();
        headless::Reset();
    }

    // Runs the game with the schedule given to the headless machine, recording run.demo.
    void Record(const std::function<void()>& schedule) {
        std::string problem;
        ASSERT_TRUE(DemoStartRecording("run.demo", &problem)) << problem;
        headless::SetTickCount(777123);
        schedule();
        EXPECT_EQ(GameMain(), 0);
        ResetGameProgram();
        headless::Reset();
    }

    static ReplayResult Replay(const std::string& demo) {
        const std::string command =
            "'" + kGameDir + "/zelvar-replay' --dir . '" + demo + "' >replay_out.txt 2>replay_err.txt";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile("replay_out.txt"), ReadFile("replay_err.txt")};
    }

    TempWorkDir dir_;
};

void Ticks(int32_t n) { headless::PushTicks(n); }
// The mouse movement read by the next frame drawn after this point of the script.
void Mouse(int32_t dx) {
    static std::list<int32_t> values;  // the actions run later, so the values must stay
    values.push_back(dx);
    headless::PushAction([](void* p) { headless::QueueMouse(*static_cast<int32_t*>(p)); }, &values.back());
}
void Frames(int32_t n) { headless::PushIdle(n); }

// From the menu into play with the briefing picture, walking, turning and firing with
// ticks between the passes and none after some frames, the menu, the help with its
// wheel, the picture again, and long enough in play for a few checkpoints.
void MenuHelpPicturePlay() {
    Ticks(2);  // the timer fired before the first pass
    Frames(3);
    headless::PushClick(240, 85);  // new game: the level's briefing picture
    Ticks(1);
    Ticks(1);
    headless::PushKey(Key::KeySpace);
    Mouse(7);  // read by the frame of the next message's pass
    headless::PushKeyDown(Key::KeyW);
    for (int i = 0; i < 40; ++i) {
        Ticks(1 + i % 3);
        Frames(i % 4);
        if (i % 5 == 0) Mouse(i - 20);
    }
    headless::PushMessage(platform::MsgLButtonDown, 1, platform::PackPoint(17, 300));
    Ticks(6);
    headless::PushMessage(platform::MsgLButtonUp, 0, platform::PackPoint(17, 300));
    headless::PushKeyUp(Key::KeyW);
    headless::PushKey(Key::KeyLeft);
    headless::PushKey(Key::KeyEscape);  // the menu
    Ticks(3);
    Frames(2);
    headless::PushKey(Key::KeyF1);  // help
    headless::PushMessage(platform::MsgMouseWheel, static_cast<uint32_t>(-120) << 16, platform::PackPoint(300, 200));
    headless::PushMessage(platform::MsgMouseWheel, static_cast<uint32_t>(-120) << 16, platform::PackPoint(300, 200));
    headless::PushKey(Key::KeyDown);
    Ticks(2);
    headless::PushKey(Key::KeyEscape);
    headless::PushKey(Key::KeyF2);  // the last picture again
    Ticks(4);
    headless::PushKey(Key::KeySpace);
    headless::PushKey(Key::KeyEscape);
    headless::PushMouseMove(175, 50);
    headless::PushClick(175, 50);  // Continue
    headless::PushKeyDown(Key::KeyD);
    for (int i = 0; i < 120; ++i) {
        Ticks(1);
        Frames(1 + i % 2);
    }
    headless::PushKeyUp(Key::KeyD);
    headless::PushKey(Key::KeyF12);
}

// Play ended by the window's close button, with a message the game ignores.
void ClosedWhilePlaying() {
    Frames(1);
    headless::PushClick(240, 85);
    headless::PushKey(Key::KeySpace);
    headless::PushMessage(platform::MsgPaint, 0, 0);
    headless::PushKeyDown(Key::KeyW);
    Ticks(250);
    Mouse(90);
    Frames(1);
    Ticks(3);
    headless::PushMessage(platform::MsgClose, 0, 0);
}

TEST_F(DemoTest, RecordedRunsReplayExactly) {
    struct Case {
        const char* name;
        void (*schedule)();
        std::vector<std::string> lines;  // the demo holds these
    };
    const Case cases[] = {
        {"menu, help, picture, play",
         MenuHelpPicturePlay,
         {"tickcount 777123", "timer 1", "ticks 1", "frames 2", "move 240 85", "button down 240 85", "next-mouse 7",
          "key down W", "button down 17 300", "wheel -120 1 at 300 200", "key down F2", "key down F12"}},
        {"closed while playing", ClosedWhilePlaying, {"message 3 0 0", "timer 100", "timer 50", "mouse 90", "timer 3", "close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record(c.schedule);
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
    Record(MenuHelpPicturePlay);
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

TEST_F(DemoTest, ADemoThatCannotBeWrittenIsReported) {
    std::string problem;
    EXPECT_FALSE(DemoStartRecording("no-such-folder/run.demo", &problem));
    EXPECT_EQ(problem, "No such file or directory");

    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fill";
    ASSERT_TRUE(DemoStartRecording("/dev/full", &problem)) << problem;
    Ticks(5);
    headless::PushKey(Key::KeyF12);
    testing::internal::CaptureStderr();
    EXPECT_EQ(GameMain(), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string line = "demo /dev/full could not be written: No space left on device";
    EXPECT_EQ(err, "zelvar: " + line + "\n");
    const std::vector<std::string> log = ReadLines("Log.txt");
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
              (std::vector<std::string>{"mainLoop end reached", line, "all deleted, closing log", "theend"}));
}

}  // namespace
