#include "shell/game_main.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "config/settings_file.h"
#include "platform/platform.h"
#include "render/error_box.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "game/bot_state_functions.h"
#include "shell/demo_recorder.h"
#include "shell/frame_driver.h"
#include "game/help.h"
#include "game/load_screen.h"
#include "game/menu.h"
#include "game/level_select.h"
#include "game/reached_levels.h"
#include "game/settings_screen.h"
#include "game/sound_control.h"
#include "shell/sound_output.h"
#include "shell/stop_signals.h"
#include "game/tick_reactions.h"
#include "game/save_actions.h"
#include "game/screen_cues.h"
#include "shell/window_proc.h"
#include "sim/previous_tick.h"
#include "sim/weapons.h"
#include "tovik/tovik.h"
#include "sys/event_log.h"
#include "world/game_state.h"
#include "world/level_files.h"
#include "game/level_start.h"
#include "world/picture.h"
#include "world/world.h"

uint8_t* video_buffer = nullptr;
int32_t (*BotInterfaceVersion)() = tovik_ver_p;

namespace {

constexpr const char* kWindowClassName = "zelvar_dev";
constexpr const char* kWindowTitle = "Zelvar(ver 0.889)";
constexpr const char* kFontFileName = "font_1.dat";

// The tick's period; the timer may be up to 5 ms late.
uint32_t TimerPeriod = 50;
const uint32_t TimerResolution = TimerPeriod - 5;
uint32_t TimerId = 0;

// Fire state and sizes of the start-up actor range; no level exists yet, so every
// value involved is still zero.
void ResetStartActors() { ResetActors(); }

// The timer's callback: the tick, then the screen it may have changed (a death, a
// picture, a won level) told to the platform before the pass reads the pads.
void TimerTick() {
    if (DemoRecording())
        RecordedSimulationTick();
    else
        PlayTick();
    TellPlatformTheScreen();
}

// A stop signal ends the game as F12 does: the pass hands the game that key.
bool TakeStopSignalAsF12(platform::Message* message) {
    const int signal_number = TakeStopSignal();
    if (signal_number == 0) return false;
    EventLog::Writef("signal %d: ending the game as F12 does", signal_number);
    *message = {platform::MsgKeyDown, platform::KeyF12, 0};
    return true;
}

}  // namespace

int32_t GameInit() {
    if (!platform::DisplayCreate()) return 0;
    EventLog::Write("DirectDrawCreate passed");
    if (!platform::DisplaySetCooperativeLevel()) return 0;
    EventLog::Write("SetCooperativeLevel passed");
    if (!platform::DisplaySetMode(kScreenWidth, kScreenHeight, 16)) return 0;
    if (!platform::SurfaceCreate()) return 0;
    EventLog::Write("CreateSurface passed");
    // The creation does not report a pitch; the real one is logged with the first frame.
    EventLog::Writef("mem_pitch=%d", 0);
    video_buffer = static_cast<uint8_t*>(std::calloc(kVideoBufferBytes, 1));
    if (video_buffer == nullptr) return 0;
    EventLog::Write("Create video_buffer passed");
    platform::MouseCreate();
    EventLog::Write("set mouse passed");
    // Frames drawn between ticks measure from each tick's stamp on the same clock.
    SetTickClock(platform::TickCount);
    // The settings screen changes the volume and the mute through these.
    UseSoundControl({FollowSoundSettings, SoundMuted, SetSoundMuted});
    StartSound();
    TimerId = platform::TimerStart(TimerPeriod, TimerResolution, TimerTick);
    ResetStartActors();
    return 1;
}

void GameShutdown() {
    KeepSettingsScreenChanges();  // the game may end with the settings screen open
    delete GameFont;
    GameFont = nullptr;
    platform::TimerKill(TimerId);
    TimerId = 0;
    StopSound();
    platform::MouseRelease();
    if (platform::SurfaceExists()) platform::SurfaceRelease();
    platform::DisplayRelease();
    std::free(video_buffer);
    video_buffer = nullptr;
    EventLog::Write("all deleted, closing log");
    delete GameLog;
    GameLog = nullptr;
}

bool MainLoopPass(int32_t* exit_code) {
    platform::Message message{};
    // The backend runs the due ticks inside PeekMessage, on this thread: a message
    // and the frame of the same pass never have a tick between them, so a demo
    // gives them back in this order.
    const bool fetched = TakeStopSignalAsF12(&message) || platform::PeekMessage(&message);
    if (fetched && message.kind == platform::MsgQuit) {
        *exit_code = static_cast<int32_t>(message.wparam);
        return false;
    }
    const int32_t quit_before = QuitRequested;
    AutoSaveAfterObjective();
    if (fetched) platform::DispatchMessage(message);
    const bool drew = DrawFrame();
    if (DemoRecording()) DemoRecordPass(fetched ? &message : nullptr, quit_before, drew, MouseState.lX);
    TellPlatformTheScreen();
    if (drew) PresentFrame();
    return true;
}

int32_t mainLoop() {
    // From here on a stop signal reaches the game as F12.
    NoteStopSignalsFromNowOn();
    int32_t exit_code = 0;
    while (MainLoopPass(&exit_code)) {
    }
    return exit_code;
}

bool GameStart() {
    SetErrorBoxHandler(platform::ShowMessageBox);
    GameLog = new EventLog();
    LogSettingsWarnings();
    GameFont = new BitmapFont(kFontFileName);
    if (GameFont->LoadFailedFlag == 1) return false;
    EventLog::Write("load font passed");
    const int32_t bot_version = BotInterfaceVersion();
    if (bot_version != kTovikInterfaceVersion) {
        EventLog::Write("load bot AI - FAILED!!! wrong DLL version!!");
        // The log alone would leave a player who started the game from a terminal
        // wondering why nothing showed.
        std::fprintf(stderr, "Zelvar cannot start: its bot module (libtovik.so) has version %d, the game needs %d.\n",
                     bot_version, kTovikInterfaceVersion);
        return false;
    }
    EventLog::Write("bot's AI dll check - passed");
    if (!BotSaveFunctions().Present()) {
        // A module built before saves existed: the game plays, and says it cannot save.
        EventLog::Write("bot module without saved-game functions: saves are off");
        std::fprintf(stderr, "Zelvar: its bot module (libtovik.so) cannot save its state: games are not saved.\n");
    }
    SetUpLevelFiles();
    if (!platform::RegisterWindowClass(kWindowClassName, WindowProcedure)) return false;
    if (!platform::CreateGameWindow(kWindowClassName, kWindowTitle)) return false;
    if (GameInit() == 0) return false;
    EventLog::Write("GameInit passed");
    return true;
}

int GameEnd(int32_t exit_code) {
    // The player who closes the game during a level finds it again with F9.
    SaveOnExit();
    EventLog::Write("mainLoop end reached");
    DemoFinish();
    GameShutdown();
    return exit_code;
}

int GameMain() {
    if (!GameStart()) return 0;
    return GameEnd(mainLoop());
}

void ResetGameProgram() {
    // An early exit leaves the font, the log and the frame behind on purpose: the
    // process ends right after it. A caller that goes on frees them here; the log's
    // storage goes without its destructor so no "theend" is written for that run.
    delete GameFont;
    GameFont = nullptr;
    if (GameLog != nullptr) ::operator delete(static_cast<void*>(GameLog));
    GameLog = nullptr;
    std::free(video_buffer);
    video_buffer = nullptr;
    TimerId = 0;
    StopSound();
    BotInterfaceVersion = tovik_ver_p;
    ResetHelp();
    ResetMenu();
    CloseLoadScreen();
    CloseLevelSelect();
    ResetReachedLevels();
    CloseSettingsScreen();
    ResetWorld();
    ResetLevelFiles();
    ResetGameState();
    ResetWeapons();
    ResetPictures();
    ResetDemoRecorder();
    TakeStopSignal();
    ResetPreviousTick();
    SetTickClock(nullptr);
    BlendFramesFixed(1.0f);
    ResetSaveActions();
}
