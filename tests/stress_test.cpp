// The whole program with the real timer ticking every 50 ms by the clock (its ticks run
// by the message pump, as on the real machine) while the player plays restlessly for a
// few seconds: new games, ESC into play and back,
// a level file that goes missing, firing, turning, walking, the debug keys, F2 pictures
// and the help screen. Input is chosen from the screen the game shows, so the run keeps
// cycling whatever the ticks did meanwhile (a death, a won level, a picture). The run
// must end normally with every table index in range; built with the thread sanitizer
// it must also end without a report (the sound and the demo writer still have threads).
// Play frames are drawn between ticks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/platform_headless.h"
#include "shell/frame_driver.h"
#include "shell/game_main.h"
#include "game/help.h"
#include "shell_test_files.h"
#include "sim/weapons.h"
#include "world/game_state.h"
#include "world/picture.h"
#include "world/world.h"

namespace {

using platform::Key;

constexpr int32_t kNewGameX = 240, kNewGameY = 85;
constexpr int32_t kHelpX = 150, kHelpY = 110;
constexpr int32_t kTicksWanted = 60;  // three seconds of the 50 ms timer
constexpr int32_t kRoundKinds = 6;
constexpr int32_t kRoundLimit = 100000;  // a safety stop should the timer never tick

// Four bots around the player, a door leaf with its spare, a start script that shows a
// picture, a checkpoint around the player that opens the door and arms a kill list of
// the three hostile bots, whose script leads to a checkpoint that ends the level.
std::vector<std::string> StressLevelLines() {
    std::vector<std::string> l = {"MH106", "am", "0", "np", "4", "nw", "6", "nchkpts", "2", "nlist", "0",
                                  "ndoor", "1", "pjs"};
    const char* actors[][6] = {{"1500", "1500", "0", "8", "0", "0"},   {"1500", "1300", "180", "1", "1", "1"},
                               {"1700", "1500", "270", "1", "1", "0"}, {"1300", "1500", "90", "1", "1", "1"},
                               {"1500", "1700", "0", "8", "1", "0"}};
    for (const auto& a : actors) {
        l.push_back("p-j");
        l.insert(l.end(), a, a + 6);
    }
    l.push_back("walls");
    const char* walls[][4] = {{"0", "2999", "0", "49"},        {"0", "2999", "2950", "2999"},
                              {"0", "49", "50", "2949"},       {"2950", "2999", "50", "2949"},
                              {"1000", "1049", "1000", "2000"}, {"2000", "2100", "1400", "1600"},
                              {"1000", "1049", "900", "950"}};
    for (const auto& w : walls) {
        l.push_back("cw-al");
        l.insert(l.end(), w, w + 4);
    }
    const std::vector<std::string> rest = {
        "checkpoints", "chkpt", "0", "0", "0", "0", "mGO!ms001a01",
        "chkpt", "1400", "1600", "1400", "1600", "d00l00",
        "chkpt", "2500", "2600", "2500", "2600", "n",
        "kill_lists", "klist", "3", "1", "2", "3", "mWELL DONEma02",
        "doors", "door", "4", "6", "weapons"};
    l.insert(l.end(), rest.begin(), rest.end());
    const char* weapons[][7] = {{"2", "0", "800", "5", "0", "0", "0"}, {"1", "0", "0", "10", "0", "0", "0"}};
    for (int i = 0; i < 8; ++i) {
        l.push_back("wea");
        if (i < 2) {
            l.insert(l.end(), weapons[i], weapons[i] + 7);
        } else {
            l.insert(l.end(), 7, "0");
        }
    }
    l.push_back("models");
    for (int i = 0; i < 8; ++i) {
        l.push_back("model");
        l.push_back(i == 0 ? "12" : "10");
        l.push_back("0");
        l.push_back("0");
        l.push_back(i == 0 ? "200" : "8");
        l.insert(l.end(), 7, "0");
    }
    l.insert(l.end(), {"nazur", "well played", "theend"});
    return l;
}

// A whole 640 x 480 picture: a gradient, so that every row differs.
std::string FullPicture() {
    std::string bytes(54 + 640 * 480 * 3, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    for (std::size_t i = 54; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i / 1920);
    return bytes;
}

// Every index the game uses to reach into a table, and the texts' terminators.
std::string TableFault() {
    if (GameState < Play || GameState > Picture) return "GameState " + std::to_string(GameState);
    if (LastActor < -1 || LastActor > 100) return "LastActor " + std::to_string(LastActor);
    if (PlayerIndex < 0 || PlayerIndex >= kActorCapacity) return "PlayerIndex " + std::to_string(PlayerIndex);
    if (LastProjectile < -1 || LastProjectile >= kProjectileCapacity)
        return "LastProjectile " + std::to_string(LastProjectile);
    if (LastWall < -1 || LastWall > 500) return "LastWall " + std::to_string(LastWall);
    if (DoorCount < 0 || DoorCount > 90) return "DoorCount " + std::to_string(DoorCount);
    if (CurrentCheckpoint < 0 || CurrentCheckpoint >= kCheckpointCapacity)
        return "CurrentCheckpoint " + std::to_string(CurrentCheckpoint);
    if (CurrentKillList < 0 || CurrentKillList >= kKillListCapacity)
        return "CurrentKillList " + std::to_string(CurrentKillList);
    if (strnlen(MessageLine, kMessageLineBytes) > static_cast<std::size_t>(kMessageLineMaxLength))
        return "MessageLine unterminated";
    if (strnlen(ContinuationScript, kContinuationBytes) >= static_cast<std::size_t>(kContinuationBytes))
        return "ContinuationScript unterminated";
    if (HelpDocument.ScrollY < 0 && HelpDocument.LineCount >= kHelpVisibleLines) return "ScrollY";
    // Before the first level and after a failed load the records hold no level.
    if (CurrentLevel == 0) return "";
    std::set<int32_t> ids;
    for (int32_t i = 0; i <= LastActor; ++i) {
        const Actor& a = Actors[i];
        if (a.Weapon < 0 || a.Weapon >= kWeaponTypeCount) return "Weapon of actor " + std::to_string(i);
        if (a.Id < 0 || a.Id > 4 || !ids.insert(a.Id).second) return "Id of actor " + std::to_string(i);
    }
    for (int32_t p = 0; p <= LastProjectile; ++p) {
        if (Projectiles[p].Owner < 0 || Projectiles[p].Owner > 4) return "Owner of projectile " + std::to_string(p);
    }
    return "";
}

// Feeds the game one round of input at a time, each round from the menu.
class RestlessPlayer {
public:
    explicit RestlessPlayer(std::string dir) : dir_(std::move(dir)) {}

    static bool Refill(void* self) { return static_cast<RestlessPlayer*>(self)->NextInput(); }

    int32_t Rounds() const { return rounds_; }
    const std::vector<std::string>& Faults() const { return faults_; }
    const std::set<int32_t>& Screens() const { return screens_; }

private:
    bool NextInput() {
        int32_t state;
        {
            state = GameState;
            Check("between inputs");
        }
        // Back to the menu first, from wherever the ticks left the game.
        switch (state) {
            case Picture: headless::PushKey(Key::KeySpace); return true;
            case Menu: break;
            default: headless::PushKey(Key::KeyEscape); return true;
        }
        if (level_hidden_) {
            std::rename((dir_ + "/level1.hidden").c_str(), (dir_ + "/level1.dat").c_str());
            level_hidden_ = false;
        }
        if (rounds_ >= kRoundLimit) return false;
        if (headless::RealTicksRun() >= kTicksWanted && rounds_ >= kRoundKinds) return false;
        switch (rounds_++ % kRoundKinds) {
            case 0:  // a new game; its start script shows the picture, SPACE goes on into play
                headless::PushClick(kNewGameX, kNewGameY);
                NoteScreen();
                headless::PushKey(Key::KeySpace);
                Play();
                break;
            case 1:  // ESC runs the start script again (picture, then play)
                headless::PushKey(Key::KeyEscape);
                headless::PushKey(Key::KeySpace);
                Play();
                break;
            case 2:  // F2 shows the last picture again; SPACE runs the stored continuation
                headless::PushKey(Key::KeyF2);
                headless::PushIdle(2);
                NoteScreen();
                headless::PushKey(Key::KeySpace);
                Play();
                break;
            case 3:  // the level file goes missing: a failed new game, then a failed ESC start
                std::rename((dir_ + "/level1.dat").c_str(), (dir_ + "/level1.hidden").c_str());
                level_hidden_ = true;
                headless::PushClick(kNewGameX, kNewGameY);
                headless::PushIdle(2);
                NoteScreen();
                headless::PushKey(Key::KeyEscape);
                headless::PushKey(Key::KeyEscape);
                headless::PushIdle(2);
                headless::PushKey(Key::KeyEscape);
                break;
            case 4:  // help, scrolled by keys and wheel
                headless::PushClick(kHelpX, kHelpY);
                NoteScreen();
                headless::PushKey(Key::KeyDown);
                headless::PushMessage(platform::MsgMouseWheel, static_cast<uint32_t>(-120) << 16, 0);
                headless::PushIdle(2);
                headless::PushKey(Key::KeyUp);
                headless::PushKey(Key::KeyEscape);
                break;
            case 5:  // debug keys: everybody loses hit points, then a jump to the objective
                headless::PushClick(kNewGameX, kNewGameY);
                headless::PushKey(Key::KeySpace);
                headless::PushKey(Key::KeyF3);
                for (int i = 0; i < 8; ++i) {
                    headless::PushKey(Key::KeyF6);
                    headless::PushIdle(1);
                }
                headless::PushKey(Key::KeyF7);
                Play();
                headless::PushKey(Key::KeyF3);
                break;
        }
        return true;
    }

    // Walking, turning and firing in play while the ticks run.
    void Play() {
        headless::QueueMouse(25);
        headless::PushKeyDown(Key::KeyW);
        headless::PushIdle(4);
        headless::PushMessage(platform::MsgLButtonDown, 1, platform::PackPoint(320, 240));
        headless::PushKeyDown(Key::KeyA);
        headless::PushIdle(4);
        headless::PushKeyUp(Key::KeyW);
        headless::PushKeyUp(Key::KeyA);
        headless::PushMessage(platform::MsgLButtonUp, 0, platform::PackPoint(320, 240));
        headless::PushKey(Key::KeyLeft);
        headless::PushKeyDown(Key::KeyF4);
        headless::PushKeyDown(Key::KeyS);
        headless::PushKeyDown(Key::KeyD);
        headless::QueueMouse(-400);
        headless::PushIdle(4);
        headless::PushKeyUp(Key::KeyF4);
        headless::PushKeyUp(Key::KeyS);
        headless::PushKeyUp(Key::KeyD);
        headless::PushKey(Key::KeyRight);
        NoteScreen();
        headless::PushKey(Key::KeyEscape);
    }

    // Between two passes of the main loop: checks the tables and keeps the screen shown.
    void NoteScreen() {
        headless::PushAction(
            [](void* self) {
                auto* player = static_cast<RestlessPlayer*>(self);
                player->screens_.insert(GameState);
                player->Check("during a round");
            },
            this);
    }

    void Check(const char* where) {
        const std::string fault = TableFault();
        if (!fault.empty() && faults_.size() < 10) faults_.push_back(std::string(where) + ": " + fault);
    }

    std::string dir_;
    int32_t rounds_ = 0;
    bool level_hidden_ = false;
    std::vector<std::string> faults_;
    std::set<int32_t> screens_;
};

class StressTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameProgram();
        headless::Reset();
        headless::SetRealTimer(true);
        CopyShippedFont(dir_.Path());
        WriteHelpFile(dir_.Path(), NumberedHelpLines(40));
        WriteFile(dir_.Path() + "/level1.dat", ScrambledLines(StressLevelLines()));
        WriteFile(dir_.Path() + "/scr001.bmp", FullPicture());
    }
    void TearDown() override {
        headless::Reset();
        ResetGameProgram();
    }

    TempWorkDir dir_;
};

TEST_F(StressTest, RealTimerTicksWhileThePlayerRestartsPlaysAndLeaves) {
    RestlessPlayer player(dir_.Path());
    headless::SetScriptRefill(RestlessPlayer::Refill, &player);
    // Every play frame is drawn between the last two ticks (the clock stands still:
    // alpha 0), reading what the real timer's ticks keep of their start.
    BlendFramesByClock();

    EXPECT_EQ(GameMain(), 0);

    RecordProperty("rounds", player.Rounds());
    RecordProperty("ticks", headless::RealTicksRun());
    EXPECT_GE(headless::RealTicksRun(), kTicksWanted);
    EXPECT_LT(player.Rounds(), kRoundLimit);
    EXPECT_GE(player.Rounds(), kRoundKinds);
    // The rounds reached the screens they were meant for (the ticks may add others).
    for (int32_t screen : {Play, Help, Picture, LoadFailed}) EXPECT_EQ(player.Screens().count(screen), 1u) << screen;
    EXPECT_FALSE(headless::TimerRunning());
    EXPECT_TRUE(player.Faults().empty()) << player.Faults().front();
    EXPECT_EQ(TableFault(), "");
    const std::vector<std::string> log = ReadLines(dir_.Path() + "/Log.txt");
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 3], "mainLoop end reached");
    EXPECT_EQ(log.back(), "theend");
}

}  // namespace
