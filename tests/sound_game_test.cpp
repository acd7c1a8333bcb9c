// The game's sound as the player meets it, on the headless backend made to accept an
// audio output: the settings decide whether an output is opened at all, firing is
// heard, the mute key silences it, and a demo recorded with sound on replays exactly.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/sound_settings.h"
#include "game_folder.h"
#include "platform/headless_audio.h"
#include "platform/platform_headless.h"
#include "shell/demo_recorder.h"
#include "shell/game_main.h"
#include "test_support.h"

namespace {

using platform::Key;

const std::string kGameDir = ZELVAR_GAME_DIR;

class SoundGameTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGameProgram();
        headless::Reset();
        CurrentSoundSettings() = SoundSettings{};
        headless::AcceptAudio(true);
        CopyGameContent(dir_.Path());
        ASSERT_TRUE(std::filesystem::exists(dir_.Path() + "/level1.dat")) << "build the game's content first";
    }
    void TearDown() override {
        ResetGameProgram();
        headless::Reset();
        headless::AcceptAudio(false);
        CurrentSoundSettings() = SoundSettings{};
    }
    TempWorkDir dir_;
};

// The summed absolute samples of one pull of `frames` stereo frames.
int64_t PullEnergy(int32_t frames) {
    std::vector<int16_t> buffer(static_cast<size_t>(2 * frames));
    if (!headless::PullAudio(buffer.data(), frames)) return -1;
    int64_t sum = 0;
    for (int16_t s : buffer) sum += std::abs(static_cast<int32_t>(s));
    return sum;
}

struct Energies {
    std::vector<int64_t> values;
};

void Record(void* context) { static_cast<Energies*>(context)->values.push_back(PullEnergy(2205)); }

// Into play past the briefing picture, where the player starts with a hitscan weapon.
void StartPlaying() {
    headless::PushClick(240, 85);
    headless::PushKey(Key::KeySpace);
    headless::PushTicks(2);
}

void FireFor(int32_t ticks) {
    headless::PushMessage(platform::MsgLButtonDown, 0, platform::PackPoint(320, 240));
    headless::PushTicks(ticks);
    headless::PushMessage(platform::MsgLButtonUp, 0, platform::PackPoint(320, 240));
}

TEST_F(SoundGameTest, TheSettingsDecideWhetherAnOutputIsOpened) {
    struct Case {
        const char* name;
        int32_t volume, effects, opens;
    };
    const Case cases[] = {
        {"defaults", 80, 1, 1},
        {"volume 0", 0, 1, 0},
        {"no effects", 80, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameProgram();
        headless::Reset();
        headless::AcceptAudio(true);
        CurrentSoundSettings().volume = c.volume;
        CurrentSoundSettings().effects = c.effects;
        headless::PushKey(Key::KeyF12);
        EXPECT_EQ(GameMain(), 0);
        EXPECT_EQ(headless::AudioOpenCount(), c.opens);
        EXPECT_FALSE(headless::AudioIsOpen()) << "left open at the end";
    }
}

// A backend with no sound at all (the headless one as tools use it) gives a silent
// game with nothing on the terminal: nothing to report.
TEST_F(SoundGameTest, WithoutAnOutputTheGameRunsSilently) {
    headless::AcceptAudio(false);
    StartPlaying();
    FireFor(6);
    headless::PushKey(Key::KeyF12);
    EXPECT_EQ(GameMain(), 0);
    EXPECT_EQ(headless::AudioOpenCount(), 0);
}

TEST_F(SoundGameTest, FiringIsHeardAndTheMuteKeySilencesIt) {
    Energies e;
    headless::PushTicks(30);
    headless::PushAction(Record, &e);  // [0] the menu
    headless::PushTicks(30);
    headless::PushAction(Record, &e);  // [1] the menu, nothing happens
    StartPlaying();
    headless::PushTicks(30);
    FireFor(4);
    headless::PushAction(Record, &e);  // [2] shots
    headless::PushTicks(30);
    headless::PushAction(Record, &e);  // [3]
    headless::PushKey('M');
    FireFor(4);
    headless::PushAction(Record, &e);  // [4] muted shots
    headless::PushKey('M');
    FireFor(4);
    headless::PushAction(Record, &e);  // [5] heard again
    headless::PushKey(Key::KeyF12);
    EXPECT_EQ(GameMain(), 0);
    ASSERT_EQ(e.values.size(), 6u);
    EXPECT_EQ(e.values[1], 0) << "sound while nothing happens";
    EXPECT_GT(e.values[2], 100000) << "the shots were not heard";
    EXPECT_EQ(e.values[4], 0) << "heard while muted";
    EXPECT_GT(e.values[5], 100000) << "not heard after unmuting";
}

// Recorded with sound on and the output pulled between the passes, in a process of
// its own (the bot module keeps its state for the whole process, as in the game):
// this test binary again, running only the recording below. Replayed with the sound
// off: the same game to the last checksum.
TEST_F(SoundGameTest, ADemoRecordedWithSoundOnReplaysExactly) {
    const std::string record = "ZELVAR_RECORD_WITH_SOUND='" + dir_.Path() + "/run.demo' /proc/" + std::to_string(getpid()) +
                               "/exe --gtest_filter=SoundGameTest.RecordingWithSoundOn >record_out.txt 2>&1";
    const int recorded = std::system(record.c_str());
    ASSERT_TRUE(WIFEXITED(recorded) && WEXITSTATUS(recorded) == 0) << ReadFile("record_out.txt");
    ASSERT_EQ(ReadFile("record_out.txt").find("SKIPPED"), std::string::npos) << ReadFile("record_out.txt");
    const std::string command =
        "'" + kGameDir + "/zelvar-replay' --dir . run.demo >replay_out.txt 2>replay_err.txt";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFile("replay_err.txt");
    EXPECT_NE(ReadFile("replay_out.txt").find("demo replayed exactly"), std::string::npos)
        << ReadFile("replay_out.txt");
}

// The recording half of the test above; skipped when run on its own.
TEST_F(SoundGameTest, RecordingWithSoundOn) {
    const char* demo = std::getenv("ZELVAR_RECORD_WITH_SOUND");
    if (demo == nullptr) GTEST_SKIP() << "run by ADemoRecordedWithSoundOnReplaysExactly";
    std::string problem;
    ASSERT_TRUE(DemoStartRecording(demo, &problem)) << problem;
    Energies e;
    StartPlaying();
    for (int i = 0; i < 12; ++i) {
        headless::PushKeyDown(i % 2 == 0 ? Key::KeyW : Key::KeyLeft);
        FireFor(5);
        headless::PushAction(Record, &e);
        headless::PushKeyUp(i % 2 == 0 ? Key::KeyW : Key::KeyLeft);
        headless::PushIdle(2);
    }
    headless::PushKey(Key::KeyF12);
    EXPECT_EQ(GameMain(), 0);
    ASSERT_FALSE(e.values.empty());
    EXPECT_GT(e.values.front(), 0) << "nothing heard";
}

}  // namespace
