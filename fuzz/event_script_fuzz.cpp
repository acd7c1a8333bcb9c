// Any script of up to 60 bytes against a loaded level: run as the start script, then
// stored as the script of the checkpoint the player stands in and of the current kill
// list, so the tick runs it too. A few ticks follow, with SPACE pressed whenever a
// script switched to the picture screen (which runs the stored continuation), and a
// frame is drawn. Every input starts from the same loaded world.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "render/play_screen.h"
#include "script_world.h"
#include "game/button_drawing.h"
#include "sim/random.h"
#include "sim/tick.h"
#include "sim/weapons.h"
#include "tovik/tovik.h"
#include "world/event_script.h"
#include "world/game_state.h"
#include "world/level_loader.h"
#include "world/picture.h"
#include "world/world.h"

namespace {

constexpr size_t kMaxScript = 60;
constexpr int kTicks = 6;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::MakeWorkDir();
    const fuzz::InWorkDir here;
    fuzz::UseSolidFont();
    fuzz::UseExactFrame();
    ResetPictures();
    fuzz::LoadScriptLevel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InWorkDir here;
    if (size > kMaxScript) return -1;  // not kept in the corpus
    char script[kMaxScript + 1] = {};
    std::memcpy(script, data, size);

    fuzz::RestoreWorld(fuzz::LoadedWorld);
    for (int32_t i = 0; i <= LastActor; ++i) bot_move2(kBotInitSlot, i, 0, nullptr, 0, nullptr, nullptr, nullptr);
    const int32_t result = RunScript(script);
    FUZZ_CHECK(result == 0 || result == 1);
    if (strlen(script) > static_cast<size_t>(kScriptMaxLength)) FUZZ_CHECK(result == 1);
    fuzz::CheckScriptWorld();

    if (strlen(script) <= static_cast<size_t>(kScriptMaxLength)) {
        std::memcpy(Checkpoints[1].Script, script, strlen(script) + 1);
        std::memcpy(KillLists[0].Script, script, strlen(script) + 1);
    }
    for (int tick = 0; tick < kTicks; ++tick) {
        if (GameState == Picture) {
            // SPACE on the picture screen.
            GameState = Play;
            if (ContinuationPending != 0) RunScript(ContinuationScript);
            fuzz::CheckScriptWorld();
        }
        GameState = Play;
        SimulationTick();
        fuzz::CheckScriptWorld();
    }
    GameState = Play;
    DrawPlayScreen();
    DrawStatusLines();
    return 0;
}
