// The line reader alone, on any bytes as a scrambled text file (the input is the
// unscrambled text, so corpora stay readable): ReadLine and ReadContentLine against a
// plain model of the line rules that looks at the whole file at once, so every
// compaction and refill of the reader's window is checked.
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "line_model.h"

namespace {

constexpr const char* kFileName = "lines.dat";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::MakeWorkDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InWorkDir here;
    fuzz::WriteScrambled(kFileName, data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::CheckReadLine(kFileName, text);
    fuzz::CheckReadContentLine(kFileName, text);
    return 0;
}
