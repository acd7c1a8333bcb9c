// LoadLevel alone, on any bytes as a level file (the input is the unscrambled text):
// it must give a code it knows, and an accepted level must leave every counter and
// index inside its table. Nothing is started.
#include <cstdint>

#include "fuzz_support.h"
#include "level_checks.h"

namespace {

constexpr const char* kLevelName = "level1.dat";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::MakeWorkDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InWorkDir here;
    fuzz::WriteScrambled(kLevelName, data, size);
    fuzz::LoadAndCheckLevel(kLevelName);
    return 0;
}
