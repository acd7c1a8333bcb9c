/*
 * Reads a level script letter by letter and puts each command into words. ReadScript does the
 * parsing: a command's letter fixes how many characters it takes, and the position moves on by
 * that amount even when the fields hold nonsense. ScriptInWords and WeaponsGivenBy both work from
 * its result, so the text and the weapon list stop at the same place. A change to a command's
 * width must be made in its field offsets and in its advance together.
 */
#include "script_words.h"

#include "world/world.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// As the game reads a field: blanks, a sign, digits up to anything else; what is there
// when the script ends inside it.
int32_t Field(const std::string& s, std::size_t pos, std::size_t width) {
    // Cuts the field at the script's end. A field that starts beyond the end reads as 0, as does
    // one without digits; "4x" reads as 4 and "-5" as -5. The widest field has 4 characters, so
    // value cannot overflow.
    const std::size_t end = pos + width < s.size() ? pos + width : s.size();
    std::size_t p = pos;
    while (p < end && IsBlank(s[p])) ++p;
    bool negative = false;
    if (p < end && (s[p] == '+' || s[p] == '-')) negative = s[p++] == '-';
    int32_t value = 0;
    while (p < end && s[p] >= '0' && s[p] <= '9') value = value * 10 + (s[p++] - '0');
    return negative ? -value : value;
}

std::string Number(const char* prefix, int32_t n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

}  // namespace

ScriptReading ReadScript(const std::string& script) {
    ScriptReading r;
    // An overlong script is refused whole, so it yields no commands at all.
    if (script.size() > static_cast<std::size_t>(kScriptMaxLength)) {
        r.stop = "over 50 characters: never runs";
        return r;
    }
    const auto add = [&](char letter, int32_t a, int32_t b, int32_t c, std::string words) {
        r.commands.push_back({letter, {a, b, c}, std::move(words)});
    };
    std::size_t pos = 0;
    while (pos < script.size()) {
        const char letter = script[pos];
        // Blanks and unknown letters take one character; the cases below set their own width.
        std::size_t advance = 1;
        switch (letter) {
            case 'a': {
                const int32_t n = Field(script, pos + 1, 2);
                // Zero also comes from a missing or unreadable number, so a bare "a" at the end
                // stops here too. A number that is merely out of range is reported and reading
                // goes on.
                if (n == 0) {
                    r.stop = "a00 stops the script";
                    return r;
                }
                add(letter, n, 0, 0, n > 0 && n < kCheckpointCapacity ? Number("objective C", n) : Number("no checkpoint ", n));
                advance = 3;
                break;
            }
            case 'l': {
                // Unlike a, 0 is a valid number here: it names the first kill list.
                const int32_t n = Field(script, pos + 1, 2);
                add(letter, n, 0, 0, n >= 0 && n < kKillListCapacity ? Number("objective K", n) : Number("no kill list ", n));
                advance = 3;
                break;
            }
            case 'd': {
                const int32_t n = Field(script, pos + 1, 2);
                add(letter, n, 0, 0, Number("door D", n) + " swaps");
                advance = 3;
                break;
            }
            case 'w': {
                const int32_t id = Field(script, pos + 1, 2), weapon = Field(script, pos + 3, 2);
                const bool known = weapon >= 0 && weapon < kWeaponTypeCount;
                // An unknown weapon is still recorded in the fields, so WeaponsGivenBy has to test
                // the range again.
                add(letter, id, weapon, 0, Number("id ", id) + (known ? Number(" gets w", weapon) : Number(" no weapon ", weapon)));
                advance = 5;
                break;
            }
            case 't': {
                // One letter and fields of 2, 4 and 4 characters make the 11: "t0312000450" reads
                // "id 3 to 1200,450".
                const int32_t id = Field(script, pos + 1, 2), x = Field(script, pos + 3, 4), y = Field(script, pos + 7, 4);
                add(letter, id, x, y, Number("id ", id) + Number(" to ", x) + Number(",", y));
                advance = 11;
                break;
            }
            case 'c': {
                const int32_t id = Field(script, pos + 1, 2), side = Field(script, pos + 3, 2);
                add(letter, id, side, 0, Number("id ", id) + Number(" to side ", side));
                advance = 5;
                break;
            }
            case 's': {
                const int32_t picture = Field(script, pos + 1, 3);
                if (picture == 0) {
                    r.stop = "s000 stops the script";
                    return r;
                }
                // The rest runs when the player dismisses the picture.
                add(letter, picture, 0, 0, Number("picture ", picture) + " (the rest after SPACE)");
                advance = 4;
                break;
            }
            case 'm': {
                // The message runs to the next m, so it cannot contain that letter itself. In
                // "mHim" the closing m is at 3, the text is "Hi" and the command takes 4
                // characters.
                const std::size_t close = script.find('m', pos + 1);
                if (close == std::string::npos) {
                    r.stop = "an unclosed m stops the script";
                    return r;
                }
                add(letter, 0, 0, 0, "say \xAB" + script.substr(pos + 1, close - pos - 1) + "\xBB");
                advance = close - pos + 1;
                break;
            }
            case 'n':
                add(letter, 0, 0, 0, "level won");
                // Winning ends the reading, but a stop is reported only if something follows the
                // n.
                if (pos + 1 < script.size()) r.stop = "the rest never runs";
                return r;
            default:
                // Blanks between commands pass in silence; any other stray character is shown so
                // that the designer notices it.
                if (!IsBlank(letter)) add(letter, 0, 0, 0, std::string("'") + letter + "' does nothing");
                break;
        }
        pos += advance;
    }
    return r;
}

std::string ScriptInWords(const std::string& script) {
    const ScriptReading r = ReadScript(script);
    std::string out;
    for (const ScriptCommand& c : r.commands) {
        if (!out.empty()) out += "; ";
        out += c.words;
    }
    // A script that stops before its first command gives the stop alone, with no separator before
    // it.
    if (!r.stop.empty()) out += (out.empty() ? "" : "; ") + r.stop;
    return out;
}

// Keeps the order of the script and any repeats; a w behind the point where reading stops is not
// counted.
std::vector<int32_t> WeaponsGivenBy(const std::string& script) {
    std::vector<int32_t> weapons;
    for (const ScriptCommand& c : ReadScript(script).commands) {
        if (c.letter == 'w' && c.fields[1] >= 0 && c.fields[1] < kWeaponTypeCount) weapons.push_back(c.fields[1]);
    }
    return weapons;
}
