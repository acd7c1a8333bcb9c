/*
 * Translates key codes to names and back through one table, which both directions search from the
 * top for an exact match, so lowercase spellings are not found. Codes outside the table become
 * their own character for A to Z and 0 to 9, and decimal digits otherwise.
 */
#include "shell/key_names.h"

#include <charconv>

namespace {

struct NamedKey {
    const char* name;
    uint32_t code;
};

constexpr NamedKey kNamedKeys[] = {
    {"ESC", 27},  {"SPACE", 32}, {"ENTER", 13}, {"LEFT", 37}, {"UP", 38},   {"RIGHT", 39}, {"DOWN", 40},
    {"F1", 112},  {"F2", 113},   {"F3", 114},   {"F4", 115},  {"F5", 116},  {"F6", 117},   {"F7", 118},
    {"F8", 119},  {"F9", 120},   {"F10", 121},  {"F11", 122}, {"F12", 123},
    {"PGUP", 33}, {"PGDN", 34},  {"END", 35},   {"HOME", 36},
};

bool IsLetterOrDigit(uint32_t code) { return (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'); }

}  // namespace

std::string KeyName(uint32_t code) {
    for (const NamedKey& k : kNamedKeys) {
        if (k.code == code) return k.name;
    }
    if (IsLetterOrDigit(code)) return std::string(1, static_cast<char>(code));
    // Two digits at least: a single digit is the digit key itself.
    std::string digits = std::to_string(code);
    // Code 5 becomes "05", which KeyCodeByName reads back as 5, while "5" gives 53, the digit key.
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return digits;
}

bool KeyCodeByName(const std::string& name, uint32_t* code) {
    for (const NamedKey& k : kNamedKeys) {
        if (name == k.name) {
            *code = k.code;
            return true;
        }
    }
    if (name.size() == 1 && IsLetterOrDigit(static_cast<uint8_t>(name[0]))) {
        *code = static_cast<uint8_t>(name[0]);
        return true;
    }
    if (name.size() < 2 || name.find_first_not_of("0123456789") != std::string::npos) return false;
    const char* end = name.data() + name.size();
    // A number too large for 32 bits, such as 4294967296, gives an error here and leaves *code as
    // it was.
    const auto [stop, error] = std::from_chars(name.data(), end, *code);
    return error == std::errc() && stop == end;
}
