// Windows-1251, the code page of the game's texts and font, converted at run time for
// texts read from files (the tools). Texts fixed in the program use base/cp1251.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The code point of a byte; 0 for 0x98, the one byte the code page leaves empty.
uint32_t Cp1251CodePoint(uint8_t byte);
// The byte of a code point, or -1 when the code page has no such character.
int Cp1251Byte(uint32_t code_point);

// One character of UTF-8 at text[*at]: its code point, and *at moved past it. False for
// a malformed, overlong or cut-off sequence and for a surrogate or a value past U+10FFFF.
bool DecodeUtf8(const std::string& text, std::size_t* at, uint32_t* code_point);
void AppendUtf8(std::string& out, uint32_t code_point);

enum class Cp1251Fault { None, BadUtf8, NotInCodePage };

struct Cp1251Text {
    std::string bytes;                     // what was converted, up to the fault
    Cp1251Fault fault = Cp1251Fault::None;
    std::size_t fault_at = 0;              // byte offset of the faulty character
    uint32_t code_point = 0;               // the character the code page lacks
};

// UTF-8 to Windows-1251, stopping at the first fault.
Cp1251Text Utf8ToCp1251(const std::string& utf8);
// Windows-1251 to UTF-8; the empty byte 0x98 becomes U+FFFD and is counted in *unknown.
std::string Cp1251ToUtf8(const std::string& bytes, int32_t* unknown = nullptr);
// "U+0416": how the tools name a character in their messages.
std::string CodePointName(uint32_t code_point);
