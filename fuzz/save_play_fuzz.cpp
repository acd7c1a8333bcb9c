// A save of level 1 loaded, then played for up to a few hundred ticks with any input:
// each byte is one message (movement keys and the fire button down or up, turns, the
// debug and shot keys, quick save and quick load) followed by a tick. After every tick
// each index into a table is inside it, and after every load the keys held are exactly
// the ones the messages left held.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "save_game_setup.h"
#include "game/save_slots.h"
#include "game/saved_game.h"
#include "shell/window_proc.h"
#include "sim/tick.h"

namespace {

std::string GoodSave;

struct Message {
    uint32_t kind;
    uint32_t key;
};

constexpr Message kMessages[] = {
    {platform::MsgKeyDown, platform::KeyW},  {platform::MsgKeyUp, platform::KeyW},
    {platform::MsgKeyDown, platform::KeyA},  {platform::MsgKeyUp, platform::KeyA},
    {platform::MsgKeyDown, platform::KeyS},  {platform::MsgKeyUp, platform::KeyS},
    {platform::MsgKeyDown, platform::KeyD},  {platform::MsgKeyUp, platform::KeyD},
    {platform::MsgLButtonDown, 0},           {platform::MsgLButtonUp, 0},
    {platform::MsgKeyDown, platform::KeyLeft}, {platform::MsgKeyDown, platform::KeyRight},
    {platform::MsgKeyDown, platform::KeyF4}, {platform::MsgKeyUp, platform::KeyF4},
    {platform::MsgKeyDown, platform::KeyF3}, {platform::MsgKeyDown, platform::KeyF5},
    {platform::MsgKeyDown, platform::KeyF9}, {platform::MsgKeyDown, platform::KeyEscape},
};
constexpr std::size_t kMessageCount = sizeof kMessages / sizeof kMessages[0];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::MakeWorkDir();
    fuzz::InWorkDir here;
    fuzz::CopyShippedLevel();
    fuzz::StartShippedLevel();
    FUZZ_CHECK(EncodeCurrentGame(&GoodSave) == SaveProblem::None);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InWorkDir here;
    for (const SaveSlot& slot : ListSaves()) std::remove(slot.Path.c_str());
    fuzz::StartShippedLevel();
    FUZZ_CHECK(LoadGameFromBytes(GoodSave) == SaveProblem::None);
    FUZZ_CHECK(MoveKeys == 0 && Actors[PlayerIndex].FireHeld == 0);
    for (size_t i = 0; i < size && i < 400; ++i) {
        const Message& m = kMessages[data[i] % kMessageCount];
        WindowProcedure(m.kind, m.key, 0x00F000F0u);
        // With a save there, F9 loads it (same level file, same program).
        if (m.key == platform::KeyF9 && !LatestSavePath().empty()) FUZZ_CHECK(MoveKeys == HeldMoveKeys);
        SimulationTick();
        fuzz::CheckTables();
    }
    return 0;
}
