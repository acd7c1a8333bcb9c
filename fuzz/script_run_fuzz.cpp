// RunScript alone, on any script of up to 60 bytes against a loaded level: no tick,
// no drawing. The script must give 0 or 1 (1, with nothing done, when it is longer
// than 50 characters) and leave every counter and index inside its table. Every input
// starts from the same loaded world.
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "script_world.h"
#include "world/event_script.h"
#include "world/picture.h"
#include "world/world.h"

namespace {

constexpr size_t kMaxScript = 60;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::MakeWorkDir();
    const fuzz::InWorkDir here;
    ResetPictures();
    fuzz::LoadScriptLevel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxScript) return -1;  // not kept in the corpus
    const fuzz::InWorkDir here;
    char script[kMaxScript + 1] = {};
    std::memcpy(script, data, size);

    fuzz::RestoreWorld(fuzz::LoadedWorld);
    const bool too_long = strlen(script) > static_cast<size_t>(kScriptMaxLength);
    const int32_t result = RunScript(script);
    FUZZ_CHECK(result == 0 || result == 1);
    if (too_long) {
        FUZZ_CHECK(result == 1);
        FUZZ_CHECK(std::memcmp(Actors, fuzz::LoadedWorld.actors, sizeof Actors) == 0);
        FUZZ_CHECK(std::memcmp(Walls, fuzz::LoadedWorld.walls, sizeof Walls) == 0);
    }
    fuzz::CheckScriptWorld();
    return 0;
}
