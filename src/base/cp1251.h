// Windows-1251 texts written as readable UTF-8 literals and converted at compile time:
//   constexpr auto kLabel = Cp1251(u8"Справка");   kLabel.data() is the 1251 byte string.
#pragma once

#include <array>
#include <cstddef>

namespace cp1251_detail {
// Code point to Windows-1251 byte; -1 when the code page has no such character.
constexpr int FromCodePoint(unsigned cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    if (cp >= 0x410 && cp <= 0x44F) return static_cast<int>(cp - 0x410 + 0xC0);
    if (cp == 0x401) return 0xA8;  // Ё
    if (cp == 0x451) return 0xB8;  // ё
    if (cp == 0xAB) return 0xAB;   // «
    if (cp == 0xBB) return 0xBB;   // »
    if (cp == 0x2014) return 0x97; // —
    if (cp == 0x2013) return 0x96; // –
    if (cp == 0x2116) return 0xB9; // №
    return -1;
}
}  // namespace cp1251_detail

template <std::size_t N>
consteval std::array<char, N> Cp1251(const char8_t (&utf8)[N]) {
    std::array<char, N> out{};
    std::size_t o = 0;
    for (std::size_t i = 0; i + 1 < N;) {
        unsigned c = utf8[i];
        unsigned cp = 0;
        if (c < 0x80) {
            cp = c;
            i += 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
            i += 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
            i += 3;
        } else {
            throw "character outside Windows-1251";
        }
        const int b = cp1251_detail::FromCodePoint(cp);
        if (b < 0) throw "character outside Windows-1251";
        out[o++] = static_cast<char>(b);
    }
    return out;
}
