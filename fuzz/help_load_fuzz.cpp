// The help document's loading alone, on any bytes as the scrambled help file: the
// version lines and then exactly the lines the line rules give. Nothing is drawn.
#include <cstdint>

#include "fuzz_support.h"
#include "help_checks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::MakeWorkDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InWorkDir here;
    fuzz::LoadAndCheckHelp(data, size);
    return 0;
}
