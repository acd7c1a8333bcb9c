// Any bytes as a save file, loaded into level 1 in progress: the load is refused whole
// (the game exactly as it was) or taken, and then every index into a table is inside it
// and a few ticks run. The first byte chooses the form: odd, the rest is a whole file;
// even, the rest is a body that gets a matching header (so that the checks past the
// header's checksums are reached).
#include <cstdint>
#include <string>

#include "save_game_setup.h"
#include "game/saved_game.h"
#include "shell/state_checksum.h"
#include "sim/tick.h"
#include "world/played_level.h"
#include "world/save_format.h"

namespace {

uint64_t LevelSum = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::MakeWorkDir();
    fuzz::InWorkDir here;
    fuzz::CopyShippedLevel();
    fuzz::StartShippedLevel();
    FUZZ_CHECK(PlayedLevelChecksum(1, &LevelSum));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::InWorkDir here;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string file = (data[0] & 1) != 0 ? rest : EncodeSave(1, LevelSum, rest);
    const StateChecksum before = ComputeStateChecksum();
    if (LoadGameFromBytes(file) != SaveProblem::None) {
        FUZZ_CHECK(ComputeStateChecksum() == before);
        return 0;
    }
    fuzz::CheckTables();
    for (int i = 0; i < 3; ++i) {
        SimulationTick();
        fuzz::CheckTables();
    }
    fuzz::StartShippedLevel();
    return 0;
}
