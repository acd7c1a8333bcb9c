// The font's loading alone, on any bytes as font_1.dat: the glyph table holds the
// file's first 4096 bytes and zero past the end of a short file.
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "render/font.h"

namespace {

constexpr size_t kGlyphTableBytes = 256 * 16;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::MakeWorkDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InWorkDir here;
    fuzz::WriteBytes("font_1.dat", data, size);
    const BitmapFont font("font_1.dat");
    FUZZ_CHECK(font.LoadFailedFlag == 0);
    const size_t read = size < kGlyphTableBytes ? size : kGlyphTableBytes;
    FUZZ_CHECK(read == 0 || std::memcmp(font.GlyphTable, data, read) == 0);
    for (size_t i = read; i < kGlyphTableBytes; ++i) FUZZ_CHECK(font.GlyphTable[i] == 0);
    return 0;
}
