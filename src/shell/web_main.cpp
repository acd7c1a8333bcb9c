// The browser's entry point (the web build's replacement for main.cpp). A page runs one
// thread and must give the browser back control after every frame, so the main loop
// runs one pass per animation frame (emscripten_set_main_loop). The data files are
// preloaded at /game; the player's files live under the home folder, which the page
// mounts on the browser's lasting storage (IndexedDB) and reads back before the game
// starts; every file the atomic writer puts in place is copied there at once.
#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "config/settings_file.h"
#include "platform/platform.h"
#include "platform/screenshot_writer.h"
#include "render/smooth_motion.h"
#include "shell/demo_recorder.h"
#include "shell/frame_driver.h"
#include "shell/game_main.h"
#include "game/save_writer.h"
#include "sys/atomic_file.h"
#include "sys/file_places.h"

namespace {

// Copies the in-memory file system to IndexedDB (the page's zelvarFlush: one copy at a
// time, a write that comes during one is copied after it).
void FlushToBrowserStorage() { EM_ASM(if (typeof zelvarFlush == 'function') zelvarFlush();); }

// Each pass's cost in milliseconds goes to the page (zelvarPass): the frame cost the
// documentation gives is measured there.
void Pass() {
    int32_t exit_code = 0;
    const double started = emscripten_get_now();
    const bool going_on = MainLoopPass(&exit_code);
    EM_ASM({ if (typeof zelvarPass == 'function') zelvarPass($0); }, emscripten_get_now() - started);
    if (going_on) return;
    emscripten_cancel_main_loop();
    GameEnd(exit_code);
    FlushToBrowserStorage();
    EM_ASM({ if (typeof zelvarEnded == 'function') zelvarEnded($0); }, exit_code);
}

}  // namespace

// The page passes "--record PATH" when the player asked for a demo (the game's --record).
int main(int argc, char** argv) {
    places::Start("/game", "/zelvar");
    sys::SetFilePlacedHook(FlushToBrowserStorage);
    LoadSettings(DefaultSettingsPath().value_or(std::string()), false);
    // The canvas is the window; the page scales it to the browser's window.
    platform::StartInWindow();
    SmoothMotion = CurrentSettings().smooth_motion;
    // No thread may be started in the page: saves, screenshots and demos are written on
    // the spot.
    WriteSavesAtOnce(true);
    WriteScreenshotsAtOnce(true);
    WriteDemoAtOnce(true);
    if (argc == 3 && std::strcmp(argv[1], "--record") == 0) {
        std::string problem;
        if (!DemoStartRecording(argv[2], &problem))
            std::fprintf(stderr, "zelvar: cannot write the demo %s: %s\n", argv[2], problem.c_str());
    }
    BlendFramesByClock();
    if (!GameStart()) {
        DemoFinish();
        EM_ASM({ if (typeof zelvarEnded == 'function') zelvarEnded(-1); });
        return 1;
    }
    EM_ASM(if (typeof zelvarStarted == 'function') zelvarStarted(););
    // One pass per animation frame; main returns into the browser here and never ends.
    emscripten_set_main_loop(Pass, 0, 1);
    return 0;
}
