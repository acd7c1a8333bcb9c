/*
 * Converts between Windows-1251 and UTF-8 one character at a time, with the code point as the step
 * in between. One table serves both directions: a byte indexes it, a code point is searched for in
 * it. Utf8ToCp1251 stops at the first character it cannot convert and reports where, while
 * Cp1251ToUtf8 puts a replacement character for an unmapped byte and goes on.
 */
#include "base/cp1251_text.h"

#include <cstdio>

namespace {

// Code points of the bytes 0x80..0xFF; 0 where the code page has none.
constexpr uint16_t kHighHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xF8
};

constexpr uint32_t kReplacement = 0xFFFD;

}  // namespace

// Byte 0xC6 reads entry 0x46, which is U+0416.
uint32_t Cp1251CodePoint(uint8_t byte) { return byte < 0x80 ? byte : kHighHalf[byte - 0x80]; }

int Cp1251Byte(uint32_t code_point) {
    if (code_point < 0x80) return static_cast<int>(code_point);
    for (int i = 0; i < 128; ++i) {
        // The index is the byte less 0x80: U+0416 is found at 70, giving 0xC6.
        if (kHighHalf[i] != 0 && kHighHalf[i] == code_point) return 0x80 + i;
    }
    return -1;
}

// Writes *at and *code_point only on success, so after a failure *at still points at the faulty
// character. The end of the text also gives false, so a caller tests for it first.
bool DecodeUtf8(const std::string& text, std::size_t* at, uint32_t* code_point) {
    if (*at >= text.size()) return false;
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(*at);
    std::size_t length = 0;
    uint32_t value = 0;
    if (lead < 0x80) {
        length = 1, value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07u;
    } else {
        return false;
    }
    // Must come before the loop below, which reads the following bytes without a bounds check. *at
    // is below the size here, so the subtraction cannot wrap.
    if (length > text.size() - *at) return false;
    for (std::size_t k = 1; k < length; ++k) {
        const uint8_t next = byte(*at + k);
        if ((next & 0xC0) != 0x80) return false;
        // Each following byte adds six bits: 0xD0 0x96 starts as 0x10 and becomes 0x10 << 6 | 0x16
        // = 0x416.
        value = (value << 6) | (next & 0x3Fu);
    }
    // The smallest value that needs each length, indexed by length. 0xC0 0x80 decodes to 0, below
    // 0x80, and is refused as overlong.
    constexpr uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kShortest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    *at += length;
    *code_point = value;
    return true;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    // Surrogates and values past the Unicode range have no UTF-8 form, so they are replaced before
    // the length is chosen.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

Cp1251Text Utf8ToCp1251(const std::string& utf8) {
    Cp1251Text result;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t start = at;
        uint32_t cp = 0;
        if (!DecodeUtf8(utf8, &at, &cp)) {
            result.fault = Cp1251Fault::BadUtf8;
            result.fault_at = start;
            return result;
        }
        const int byte = Cp1251Byte(cp);
        if (byte < 0) {
            result.fault = Cp1251Fault::NotInCodePage;
            // DecodeUtf8 has already moved `at` past this character, so its offset comes from
            // `start`.
            result.fault_at = start;
            result.code_point = cp;
            return result;
        }
        result.bytes += static_cast<char>(byte);
    }
    return result;
}

std::string Cp1251ToUtf8(const std::string& bytes, int32_t* unknown) {
    std::string out;
    for (char ch : bytes) {
        const uint32_t cp = Cp1251CodePoint(static_cast<uint8_t>(ch));
        // A zero byte is the genuine character U+0000; only a nonzero byte that maps to 0 is
        // unmapped.
        if (cp == 0 && ch != 0) {
            // Adds to the caller's count without clearing it, so one counter can run over several
            // texts.
            if (unknown != nullptr) ++*unknown;
            AppendUtf8(out, kReplacement);
            continue;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::string CodePointName(uint32_t code_point) {
    // Eight hex digits at most, with "U+" and the final zero, take 11 characters.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(code_point));
    return buffer;
}
