/*
 * Reads a comma-separated list of key names into KeyBinding records and turns a record back into
 * text. ParseKeyList cuts out the names; ParseOneKey takes off an "Alt+" and looks up the rest. A
 * comma is both separator and key name, so its position decides which it is.
 */
#include "config/key_list.h"

#include "config/scancode_names.h"
#include "sys/ini_file.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool ParseOneKey(std::string_view name, KeyBinding* key) {
    constexpr std::string_view kAlt = "Alt+";
    // The name must be longer than the prefix: a bare "Alt+" is looked up whole and finds no key.
    key->alt = name.size() > kAlt.size() && SameIniName(name.substr(0, kAlt.size()), kAlt);
    if (key->alt) name = Trim(name.substr(kAlt.size()));
    key->scancode = ScancodeByName(name);
    return key->scancode != 0;
}

}  // namespace

// Empty or blank text succeeds with no keys. After a failure *keys may still hold the names read
// before the bad one.
bool ParseKeyList(std::string_view text, std::vector<KeyBinding>* keys, std::string* problem) {
    keys->clear();
    std::size_t pos = 0;
    const std::string_view s = Trim(text);
    while (pos < s.size()) {
        while (pos < s.size() && IsBlank(s[pos])) ++pos;
        std::string_view name;
        // s is trimmed, so skipping blanks cannot have reached its end and s[pos] exists.
        if (s[pos] == ',') {  // where a name belongs, a comma is the comma key
            name = s.substr(pos, 1);
            ++pos;
        } else {
            std::size_t comma = s.find(',', pos);
            // "Alt+," is Alt and the comma key.
            if (comma != std::string_view::npos && comma > pos && s[comma - 1] == '+') ++comma;
            const std::size_t end = comma == std::string_view::npos ? s.size() : comma;
            name = Trim(s.substr(pos, end - pos));
            pos = end;
        }
        KeyBinding key;
        if (!ParseOneKey(name, &key)) {
            *problem = "no key is named \"" + std::string(name.substr(0, 40)) + "\"";
            return false;
        }
        keys->push_back(key);
        while (pos < s.size() && IsBlank(s[pos])) ++pos;
        if (pos == s.size()) break;
        if (s[pos] != ',') {
            *problem = "keys are separated by commas";
            return false;
        }
        // Passes the separator, so in "W, ," the second comma stands where a name belongs and is
        // the comma key.
        ++pos;
        while (pos < s.size() && IsBlank(s[pos])) ++pos;
        if (pos == s.size()) {
            *problem = "a key name is missing after the last comma";
            return false;
        }
    }
    return true;
}

std::string KeyBindingName(const KeyBinding& key) {
    // A scancode without a name is shown as its number.
    const char* name = ScancodeName(key.scancode);
    std::string text = name != nullptr ? name : std::to_string(key.scancode);
    return key.alt ? "Alt+" + text : text;
}
