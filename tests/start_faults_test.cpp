// Faults of files and start-up: stop signals before the
// main loop, a demo's earlier FILE.partial and a link there, a read-only or dangling
// settings file, the gamepad mappings file, the screenshot queue's bound.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "config/settings_file.h"
#include "platform/pad_mapping_file.h"
#include "platform/screenshot_writer.h"
#include "platform/settings.h"
#include "render/frame_buffer.h"
#include "shell/demo_file.h"
#include "shell/demo_text.h"
#include "shell/stop_signals.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

bool IsLink(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// How a child that caught the stop signals and then received one ended: the signal
// that killed it, or 0 when it ran on to its own end.
int ChildEndsBy(int signal_number, bool main_loop_started) {
    const pid_t child = fork();
    if (child == 0) {
        CatchStopSignals();
        if (main_loop_started) NoteStopSignalsFromNowOn();
        raise(signal_number);
        // Before the fix the signal was only noted: an error box went on waiting here.
        _exit(TakeStopSignal() == signal_number ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return WTERMSIG(status);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
}

// 34.3: with the "font file not found" box up (before the main loop) Ctrl+C, SIGTERM and
// SIGHUP end the program; in the main loop they are noted and end the game as F12.
TEST(StopSignals, BeforeTheMainLoopTheyEndTheProgram) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        EXPECT_EQ(ChildEndsBy(signal_number, false), signal_number);
        EXPECT_EQ(ChildEndsBy(signal_number, true), 0);
    }
}

std::string ADemo() { return std::string(kDemoFirstLine) + "\nkey down F12\n"; }

// 34.6: what stands at FILE.partial is never written through and never lost.
TEST(DemoPartial, AnEarlierPartialOrALinkThereIsMovedAsideNeverWrittenThrough) {
    struct Case {
        const char* what;
        bool link;                // FILE.partial is a link to elsewhere/target
        std::string target_text;  // the text at the link's target, or of the partial file
    };
    const Case cases[] = {
        {"a link to an empty file", true, ""},
        {"a link to a demo elsewhere", true, ADemo()},
        {"a partial demo left by a crash", false, ADemo() + "# 7 ticks\n"},
        {"an empty partial file", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempWorkDir work;
        fs::create_directories("elsewhere");
        if (c.link) {
            WriteFile("elsewhere/target", c.target_text);
            ASSERT_EQ(symlink("elsewhere/target", "bug.demo.partial"), 0);
        } else {
            WriteFile("bug.demo.partial", c.target_text);
        }
        std::FILE* terminal = std::tmpfile();
        DemoFile file;
        std::string problem;
        ASSERT_TRUE(OpenDemoFile("bug.demo", &file, &problem, terminal)) << problem;
        ASSERT_TRUE(WriteDemoText(&file, ADemo(), &problem)) << problem;
        ASSERT_TRUE(CompleteDemoFile(&file, &problem)) << problem;
        EXPECT_EQ(ReadFile("bug.demo"), ADemo());
        EXPECT_FALSE(fs::exists("bug.demo.partial"));
        // The earlier one is kept under a new name, as it was (a link stays a link).
        EXPECT_EQ(IsLink("bug.demo.partial.1"), c.link);
        EXPECT_EQ(ReadFile("bug.demo.partial.1"), c.target_text);
        if (c.link) {
            EXPECT_EQ(ReadFile("elsewhere/target"), c.target_text);
        }
        std::rewind(terminal);
        char said[512] = {};
        std::fread(said, 1, sizeof said - 1, terminal);
        std::fclose(terminal);
        EXPECT_NE(std::string(said).find("bug.demo.partial was left by an earlier recording that did not end; it is "
                                         "kept as bug.demo.partial.1"),
                  std::string::npos)
            << said;
    }
    // A second earlier one takes the next free name; a folder there is refused.
    TempWorkDir work;
    WriteFile("d.partial", "first");
    WriteFile("d.partial.1", "older");
    DemoFile file;
    std::string problem;
    ASSERT_TRUE(OpenDemoFile("d", &file, &problem, nullptr)) << problem;
    AbandonDemoFile(&file);
    EXPECT_EQ(ReadFile("d.partial.1"), "older");
    EXPECT_EQ(ReadFile("d.partial.2"), "first");
    fs::create_directories("e.partial");
    EXPECT_FALSE(OpenDemoFile("e", &file, &problem, nullptr));
    EXPECT_NE(problem.find("e.partial is not a regular file"), std::string::npos) << problem;
}

// 34.7: a read-only settings file keeps Alt+Enter's choice for this run only and says
// so once; a dangling link follows the atomic writer's rule (kept, its file made).
TEST(SettingsFile, ReadOnlyIsRespectedAndSaidOnce) {
    TempWorkDir work;
    const std::string text = "# mine\n[video]\nfullscreen = 1\n";
    WriteFile("zelvar.ini", text);
    ASSERT_EQ(chmod("zelvar.ini", 0444), 0);
    LoadSettings(work.Path() + "/zelvar.ini");
    testing::internal::CaptureStderr();
    RememberFullscreen(false);
    RememberFullscreen(true);
    RememberFullscreen(false);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFile("zelvar.ini"), text);
    EXPECT_FALSE(CurrentSettings().fullscreen);
    EXPECT_NE(said.find("zelvar.ini is read-only: changes are kept for this run only"), std::string::npos) << said;
    EXPECT_EQ(said.find("zelvar:", 1), std::string::npos) << "said more than once:\n" << said;
    struct stat info;
    ASSERT_EQ(stat("zelvar.ini", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);

    fs::create_directories("dotfiles");
    ASSERT_EQ(symlink("dotfiles/zelvar.ini", "linked.ini"), 0);
    LoadSettings(work.Path() + "/linked.ini");
    RememberFullscreen(false);
    EXPECT_TRUE(IsLink("linked.ini"));
    EXPECT_EQ(ReadFile("dotfiles/zelvar.ini"), "[video]\nfullscreen = 0\n");
    ResetSettings();
}

std::string MappingLine(int n, const char* platform = "Linux") {
    char line[512];
    std::snprintf(line, sizeof line,
                  "03000000%08x%08x00000000,Pad %d,a:b0,b:b1,x:b2,y:b3,back:b6,start:b7,leftshoulder:b4,"
                  "rightshoulder:b5,leftx:a0,lefty:a1,rightx:a3,righty:a4,lefttrigger:a2,righttrigger:a5,"
                  "dpup:h0.1,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,platform:%s,\n",
                  n, n * 7, n, platform);
    return line;
}

// 34.8: the mappings file, case by case; each refusal said in one message.
TEST(PadMappingFile, RefusalsAreSaidOnce) {
    TempWorkDir work;
    fs::create_directories("folder.txt");
    ASSERT_EQ(mkfifo("fifo.txt", 0600), 0);
    WriteFile("junk.txt", std::string(3000, 'x') + "\n\x01\x02 not a mapping\n");
    WriteFile("mixed.txt", "# comment\n\n" + MappingLine(1) + MappingLine(2, "Windows") + "nonsense,\n" +
                               std::string(kLongestMappingLine + 1, 'a') + "\n" + MappingLine(3));
    std::string big;
    for (int n = 0; static_cast<int64_t>(big.size()) <= kLargestMappingsFile; ++n) big += MappingLine(n);
    WriteFile("big.txt", big);
    struct Case {
        const char* file;
        std::size_t mappings;
        std::string message;  // "" : none
    };
    const Case cases[] = {
        {"missing.txt", 0, ""},
        {"folder.txt", 0, "folder.txt: not a regular file; not read"},
        {"fifo.txt", 0, "fifo.txt: not a regular file; not read"},
        {"junk.txt", 0, "1 line over 2048 bytes and 1 line that is no mapping left out (the first is line 1); no mapping in it"},
        {"mixed.txt", 2, "1 line over 2048 bytes and 1 line that is no mapping left out (the first is line 5)"},
        {"big.txt", 0, "larger than 4 MB, which no mappings file is; not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const PadMappingIndex index = ReadPadMappingFile(c.file, "Linux");
        EXPECT_EQ(index.mappings, c.mappings);
        if (c.message.empty()) {
            EXPECT_TRUE(index.messages.empty());
        } else {
            ASSERT_EQ(index.messages.size(), 1u);
            EXPECT_NE(index.messages[0].find(c.message), std::string::npos) << index.messages[0];
        }
    }
    // SDL takes a mapping for a pad whose GUID differs in the name's checksum or the version.
    EXPECT_EQ(PadGuidKey("0300ABCD5e0400008e02000014010000"), "030000005e0400008e02000000000000");
    EXPECT_EQ(PadGuidKey("not a guid"), "");
}

// 34.8: a valid file just under the limit (some 16 000 mappings, eight times a real
// database) is read in time linear in its size: well under a second, where SDL's own
// reading took minutes.
TEST(PadMappingFile, ALargeValidFileIsReadInLinearTime) {
    TempWorkDir work;
    std::string text;
    for (int n = 0; static_cast<int64_t>(text.size() + 600) < kLargestMappingsFile; ++n) text += MappingLine(n);
    WriteFile("gamecontrollerdb.txt", text);
    const auto start = std::chrono::steady_clock::now();
    const PadMappingIndex index = ReadPadMappingFile("gamecontrollerdb.txt", "Linux");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(index.mappings, 15000u);
    EXPECT_TRUE(index.messages.empty());
    EXPECT_LT(seconds, 2.0);
    std::printf("%zu bytes, %zu mappings indexed in %.3f s\n", text.size(), index.mappings, seconds);
}

// 34.9: the screenshot queue is bounded; a shot beyond it is dropped and said.
TEST(ScreenshotQueue, IsBoundedAndSaysWhenItDrops) {
    TempWorkDir work;
    std::vector<uint8_t> frame(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 2, 0x5A);
    testing::internal::CaptureStderr();
    int taken = 0;
    const int kPresses = 400;
    for (int i = 0; i < kPresses; ++i) taken += SaveScreenshot(frame.data(), kScreenWidth * 2, work.Path()) ? 1 : 0;
    FinishScreenshots();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_LT(taken, kPresses);
    EXPECT_GE(taken, kMostShotsWaiting);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(work.Path())) files += entry.path().extension() == ".png";
    EXPECT_EQ(files, static_cast<std::size_t>(taken));
    EXPECT_NE(said.find("screenshot dropped: 8 are still being written (1 dropped so far)"), std::string::npos)
        << said;
}

}  // namespace
