#include "script_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <charconv>
#include <cstring>
#include <optional>
#include <utility>

#include "base/cp1251_text.h"
#include "shell/demo_text.h"
#include "shell/key_names.h"
#include "world/difficulty.h"
#include "world/game_state.h"
#include "world/level_files.h"
#include "sys/regular_file.h"

namespace {

// These limits apply when the command names none. "path" and "sweep" have no argument for it, so
// they keep the first.
constexpr int32_t kDefaultWalkTicks = 2000;   // per point
constexpr int32_t kDefaultAttackTicks = 600;  // per target
constexpr int32_t kDefaultFightTicks = 1500;
constexpr int32_t kDefaultWaitTicks = 2000;

struct NamedState {
    const char* name;
    int32_t state;
};
// Read in both directions: names to numbers for parsing, numbers to names for messages.
constexpr NamedState kStates[] = {
    {"Play", Play}, {"Lost", Lost},   {"Won", Won},         {"Help", Help},
    {"Menu", Menu}, {"LoadFailed", LoadFailed}, {"Picture", Picture},
};

// The line feed is not listed because lines are split at it before any word is read.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// The words of one line, left to right.
class Cursor {
public:
    // Only a view is kept, so the line's text must outlive the cursor.
    explicit Cursor(std::string_view line) : line_(line) {}
    bool Word(std::string* word) {
        while (at_ < line_.size() && IsBlank(line_[at_])) ++at_;
        // The cursor stops on the blank after the word, not past it; Rest relies on that. At the
        // end of the line the word is empty and the result false.
        const std::size_t start = at_;
        while (at_ < line_.size() && !IsBlank(line_[at_])) ++at_;
        *word = std::string(line_.substr(start, at_ - start));
        return !word->empty();
    }
    // What follows the last word, without the one character that ends it.
    std::string Rest() {
        // Just one separator is dropped, so further blanks belong to the text: "echo" followed by
        // two spaces and "hi" gives " hi".
        const std::size_t from = at_ < line_.size() ? at_ + 1 : at_;
        at_ = line_.size();
        return std::string(line_.substr(from));
    }
    // What is left, blanks around it dropped; empty at the end of the line.
    std::string_view Left() const {
        // Works on copies of the position, so parsers can look ahead without using anything up.
        std::size_t from = at_, to = line_.size();
        while (from < to && IsBlank(line_[from])) ++from;
        while (to > from && IsBlank(line_[to - 1])) --to;
        return line_.substr(from, to - from);
    }

private:
    std::string_view line_;
    std::size_t at_ = 0;
};

// Accepts a word only if all of it is one decimal number that fits the type. "12x" stops before
// the end, "+5" and an empty word are not numbers to from_chars, and a minus sign fails for
// unsigned types.
template <typename T>
bool Whole(const std::string& word, T* out) {
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, *out);
    return !word.empty() && error == std::errc() && stop == end;
}

bool Int(Cursor& c, int32_t* out) {
    std::string word;
    return c.Word(&word) && Whole(word, out);
}

// Negative numbers are read but refused, so tick limits and repeat counts start at 0.
bool Count(Cursor& c, int32_t* out) { return Int(c, out) && *out >= 0; }

// A number that may be left out: out keeps its default then.
bool OptionalCount(Cursor& c, int32_t* out) {
    std::string word;
    // Only a missing word keeps the default; a word that is there must be a valid count.
    if (!c.Word(&word)) return true;
    return Whole(word, out) && *out >= 0;
}

bool ParseObjective(Cursor& c, Objective* out) {
    std::string kind;
    if (!c.Word(&kind) || (kind != "checkpoint" && kind != "killlist")) return false;
    out->kill_list = kind == "killlist";
    return Int(c, &out->number);
}

bool ParseState(Cursor& c, int32_t* state, std::string* error) {
    std::string name;
    // The result is not needed: a missing name is an empty string, matches no state and ends in
    // the same error.
    c.Word(&name);
    if (StateByName(name, state)) return true;
    *error = "unknown state " + name;
    return false;
}

using Parser = bool (*)(Cursor&, Command*, std::string*);

bool ParseKey(Cursor& c, Command* cmd, std::string* error) {
    std::string name;
    c.Word(&name);
    // "down" and "up" are taken as the action first and the key name is read after them. Without
    // either, key_action keeps its default.
    if (name == "down" || name == "up") {
        cmd->key_action = name == "down" ? KeyAction::Down : KeyAction::Up;
        c.Word(&name);
    }
    if (KeyCodeByName(name, &cmd->code)) return true;
    *error = "unknown key " + name;
    return false;
}

bool ParseDx(Cursor& c, Command* cmd, std::string*) { return Int(c, &cmd->x); }
bool ParsePoint(Cursor& c, Command* cmd, std::string*) { return Int(c, &cmd->x) && Int(c, &cmd->y); }
// Nothing to read; ParseLine refuses extra words after such a command.
bool ParseNothing(Cursor&, Command*, std::string*) { return true; }
bool ParseCount(Cursor& c, Command* cmd, std::string*) { return Count(c, &cmd->count); }

bool ParseButton(Cursor& c, Command* cmd, std::string*) {
    std::string which;
    c.Word(&which);
    if (which != "down" && which != "up") return false;
    cmd->down = which == "down";
    // The middle of the 640 by 480 screen, used when no point is given. A lone X is an error,
    // because ParsePoint then wants a Y.
    cmd->x = 320;
    cmd->y = 240;
    return c.Left().empty() || ParsePoint(c, cmd, nullptr);
}

bool ParseWheel(Cursor& c, Command* cmd, std::string*) {
    // The optional parts build on each other: "wheel -120" turns once, "wheel -120 3" three times,
    // "wheel -120 3 at 100 200" at that point. "at" straight after the delta fails, since a count
    // is expected there.
    cmd->count = 1;
    if (!Int(c, &cmd->value)) return false;
    if (c.Left().empty()) return true;
    if (!Count(c, &cmd->count)) return false;
    if (c.Left().empty()) return true;
    std::string at;
    cmd->at = true;
    return c.Word(&at) && at == "at" && ParsePoint(c, cmd, nullptr);
}

bool ParseMessage(Cursor& c, Command* cmd, std::string*) {
    // The three numbers are decimal; "0x10" is refused because reading stops at the x.
    std::string kind, wparam, lparam;
    return c.Word(&kind) && c.Word(&wparam) && c.Word(&lparam) && Whole(kind, &cmd->code) &&
           Whole(wparam, &cmd->wparam) && Whole(lparam, &cmd->lparam);
}

bool ParseTickCount(Cursor& c, Command* cmd, std::string*) {
    std::string word;
    // Read as unsigned to allow the whole 32-bit range, then kept in the signed field with the
    // same bits: 4294967295 is stored as -1.
    uint32_t value = 0;
    if (!c.Word(&word) || !Whole(word, &value)) return false;
    cmd->value = static_cast<int32_t>(value);
    return true;
}

bool ParseChecksum(Cursor& c, Command* cmd, std::string*) {
    const std::string rest(c.Left());
    // Moves the cursor to the end, since the checksum parser took the rest of the line as one
    // piece. Without this ParseLine would report it as unexpected words.
    c.Rest();
    return ParseStateChecksum(rest, &cmd->sum);
}

// The file name is a single word, so it cannot contain blanks.
bool ParseShot(Cursor& c, Command* cmd, std::string*) { return c.Word(&cmd->text); }

bool ParseExpect(Cursor& c, Command* cmd, std::string* error) {
    std::string what;
    c.Word(&what);
    if (what == "state") {
        cmd->expect = ExpectWhat::State;
        return ParseState(c, &cmd->state, error);
    }
    if (what == "hp") {
        static const std::pair<const char*, Comparison> kOps[] = {
            {"==", Comparison::Equal}, {"!=", Comparison::NotEqual},   {"<", Comparison::Less},
            {"<=", Comparison::LessOrEqual}, {">", Comparison::Greater}, {">=", Comparison::GreaterOrEqual},
        };
        cmd->expect = ExpectWhat::Hp;
        std::string op;
        c.Word(&op);
        // The whole word must equal an operator, so "<" and "<=" cannot be confused whatever their
        // order. A bad number after it leaves the error empty and the usage text is shown.
        for (const auto& [name, comparison] : kOps) {
            if (op == name) {
                cmd->comparison = comparison;
                return Int(c, &cmd->value);
            }
        }
        *error = "expect hp OP N, OP one of == != < <= > >=";
        return false;
    }
    if (what == "objective") {
        cmd->expect = ExpectWhat::Objective;
        if (ParseObjective(c, &cmd->objective)) return true;
        *error = "expect objective checkpoint|killlist N";
        return false;
    }
    if (what == "actors-clear") {
        cmd->expect = ExpectWhat::ActorsClear;
        return true;
    }
    if (what == "text") {
        cmd->expect = ExpectWhat::Text;
        // Text starts one blank after Y, and any more blanks are part of it: each takes a letter
        // cell that the frame must match.
        const std::string rest = Int(c, &cmd->x) && Int(c, &cmd->y) ? c.Rest() : "";
        if (rest.empty()) {
            *error = "expect text X Y TEXT";
            return false;
        }
        // The script is UTF-8 while the font is indexed by single bytes. After conversion one
        // letter is one byte, which is what TextMismatch steps through.
        Cp1251Text converted = Utf8ToCp1251(rest);
        if (converted.fault == Cp1251Fault::None) {
            cmd->text = std::move(converted.bytes);
            return true;
        }
        *error = converted.fault == Cp1251Fault::BadUtf8 ? "text is not UTF-8"
                                                         : "text outside Windows-1251 (" + CodePointName(converted.code_point) + ")";
        return false;
    }
    if (what == "log" || what == "lastlog") {
        cmd->expect = what == "log" ? ExpectWhat::Log : ExpectWhat::LastLog;
        // Taken as it stands, without conversion; empty text is allowed and looks for an empty log
        // line.
        cmd->text = c.Rest();
        return true;
    }
    *error = "expect state|hp|objective|actors-clear|text|log|lastlog";
    return false;
}

bool ParseWalk(Cursor& c, Command* cmd, std::string*) {
    cmd->count = kDefaultWalkTicks;
    int32_t x = 0, y = 0;
    // ParseLine has already set the verb. "walkto 100 200 500" is one point with a limit of 500
    // ticks, while "path 100 200 500" fails because its second point has no Y.
    if (cmd->verb == Verb::WalkTo) {
        if (!Int(c, &x) || !Int(c, &y)) return false;
        cmd->points.emplace_back(x, y);
        return OptionalCount(c, &cmd->count);
    }
    while (!c.Left().empty()) {
        if (!Int(c, &x) || !Int(c, &y)) return false;
        cmd->points.emplace_back(x, y);
    }
    // A path without points is an error, so the autopilot gets at least one.
    return !cmd->points.empty();
}

bool ParseTargets(Cursor& c, Command* cmd, std::string*) {
    cmd->count = kDefaultAttackTicks;
    for (std::string word; c.Word(&word);) {
        // "max" may stand anywhere among the ids, and the last one counts: "attack 3 max 200 5"
        // gives targets 3 and 5 with a limit of 200.
        if (word == "max") {
            if (!Count(c, &cmd->count)) return false;
            continue;
        }
        int32_t id = 0;
        if (!Whole(word, &id)) return false;
        cmd->ids.push_back(id);
    }
    return !cmd->ids.empty();
}

bool ParseFight(Cursor& c, Command* cmd, std::string*) {
    cmd->count = kDefaultFightTicks;
    return OptionalCount(c, &cmd->count);
}

bool ParseDefend(Cursor& c, Command* cmd, std::string*) {
    cmd->count = kDefaultFightTicks;
    // The objective must be read first, as its two words come before the optional limit.
    return ParseObjective(c, &cmd->objective) && OptionalCount(c, &cmd->count);
}

bool ParseWaitState(Cursor& c, Command* cmd, std::string* error) {
    cmd->count = kDefaultWaitTicks;
    return ParseState(c, &cmd->state, error) && OptionalCount(c, &cmd->count);
}

bool ParseWaitObjective(Cursor& c, Command* cmd, std::string*) {
    cmd->count = kDefaultWaitTicks;
    return ParseObjective(c, &cmd->objective) && OptionalCount(c, &cmd->count);
}

bool ParseEcho(Cursor& c, Command* cmd, std::string*) {
    cmd->text = c.Rest();
    return true;
}

// alpha A (0..1) or alpha clock.
bool ParseAlpha(Cursor& c, Command* cmd, std::string*) {
    std::string value;
    if (!c.Word(&value)) return false;
    if (value == "clock") {
        cmd->clock_alpha = true;
        return true;
    }
    char* end = nullptr;
    const float alpha = std::strtof(value.c_str(), &end);
    // Refuses a word that is not a number or has something after it. The range test is negated so
    // that NaN, for which both comparisons are false, is refused as well.
    if (end == value.c_str() || *end != '\0' || !(alpha >= 0.0f && alpha <= 1.0f)) return false;
    cmd->alpha = alpha;
    return true;
}

// clock MS or clock +MS.
bool ParseClock(Cursor& c, Command* cmd, std::string*) {
    std::string value;
    if (!c.Word(&value)) return false;
    // Word succeeded, so there is a first character to look at.
    cmd->ahead = value[0] == '+';
    const std::string digits = value.substr(cmd->ahead ? 1 : 0);
    // At most ten digits and nothing else, so stoull can neither throw nor overflow; 4294967295,
    // the largest value allowed, has ten digits.
    if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long ms = std::stoull(digits);
    // Ten digits can still be too many for the 32-bit clock: 9999999999 is refused here.
    if (ms > UINT32_MAX) return false;
    cmd->code = static_cast<uint32_t>(ms);
    return true;
}

// save-game [FILE], load-game [FILE]: the file, or empty for the slot the keys use.
bool ParseSaveFile(Cursor& c, Command* cmd, std::string*) {
    // A missing name is no error: the empty text makes SaveOrLoadGame choose the slot itself.
    c.Word(&cmd->text);
    return true;
}

// save-loaded CHECKSUM: the body checksum of the save a recorded game loaded.
bool ParseSaveLoaded(Cursor& c, Command* cmd, std::string*) {
    if (!c.Word(&cmd->text)) return false;
    // Lower case and exactly 16 digits, the form CheckLoadedSave prints, because the two are
    // compared as strings.
    return cmd->text == "none" ||
           (cmd->text.size() == 16 && cmd->text.find_first_not_of("0123456789abcdef") == std::string::npos);
}

// difficulty easy|normal|hard: the choice for the next level start.
bool ParseDifficulty(Cursor& c, Command* cmd, std::string*) {
    std::string name;
    if (!c.Word(&name)) return false;
    const std::optional<Difficulty> d = DifficultyByName(name);
    if (!d) return false;
    cmd->state = static_cast<int32_t>(*d);
    return true;
}

// levels-reached [N ...]: the levels the menu's level select offers (1..99 each).
bool ParseLevelsReached(Cursor& c, Command* cmd, std::string*) {
    std::string word;
    while (c.Word(&word)) {
        if (word.empty() || word.size() > 2 || word.find_first_not_of("0123456789") != std::string::npos) return false;
        const int32_t level = std::stoi(word);
        if (level < 1 || level > kMaxLevels) return false;
        cmd->ids.push_back(level);
    }
    return true;
}

// One entry ties a verb's name to its parser and to the usage text shown when that parser gives no
// message.
struct CommandForm {
    const char* name;
    Verb verb;
    Parser parse;
    const char* usage;
};

// Every command of the language, with the form docs/replay-tool.md gives it.
constexpr CommandForm kCommands[] = {
    {"key", Verb::Key, ParseKey, "key NAME | key down|up NAME"},
    {"mouse", Verb::Mouse, ParseDx, "mouse DX"},
    {"next-mouse", Verb::NextMouse, ParseDx, "next-mouse DX"},
    {"move", Verb::Move, ParsePoint, "move X Y"},
    {"click", Verb::Click, ParsePoint, "click X Y"},
    {"button", Verb::Button, ParseButton, "button down|up [X Y]"},
    {"wheel", Verb::Wheel, ParseWheel, "wheel DELTA [TIMES [at X Y]]"},
    {"close", Verb::Close, ParseNothing, "close"},
    {"message", Verb::Message, ParseMessage, "message KIND WPARAM LPARAM"},
    {"timer", Verb::Timer, ParseCount, "timer N"},
    {"ticks", Verb::Ticks, ParseCount, "ticks N"},
    {"frames", Verb::Frames, ParseCount, "frames N"},
    {"tickcount", Verb::TickCount, ParseTickCount, "tickcount MS"},
    {"checksum", Verb::Checksum, ParseChecksum, "checksum WORLD GAME RANDOM"},
    {"end-checksum", Verb::EndChecksum, ParseChecksum, "end-checksum WORLD GAME RANDOM"},
    {"shot", Verb::Shot, ParseShot, "shot FILE.png"},
    {"expect", Verb::Expect, ParseExpect, "expect state|hp|objective|actors-clear|text|log|lastlog ..."},
    {"walkto", Verb::WalkTo, ParseWalk, "walkto X Y [MAXTICKS]"},
    {"path", Verb::Path, ParseWalk, "path X Y [X Y ...]"},
    {"sweep", Verb::Sweep, ParseWalk, "sweep X Y [X Y ...]"},
    {"attack", Verb::Attack, ParseTargets, "attack ID [ID ...] [max MAXTICKS]"},
    {"hunt", Verb::Hunt, ParseTargets, "hunt ID [ID ...] [max MAXTICKS]"},
    {"fight", Verb::Fight, ParseFight, "fight [MAXTICKS]"},
    {"hold", Verb::Hold, ParseCount, "hold TICKS"},
    {"defend", Verb::Defend, ParseDefend, "defend checkpoint|killlist N [MAXTICKS]"},
    {"wait-state", Verb::WaitState, ParseWaitState, "wait-state NAME [MAXTICKS]"},
    {"wait-objective", Verb::WaitObjective, ParseWaitObjective, "wait-objective checkpoint|killlist N [MAXTICKS]"},
    {"engage", Verb::Engage, ParseCount, "engage RANGE"},
    {"dump", Verb::Dump, ParseNothing, "dump"},
    {"echo", Verb::Echo, ParseEcho, "echo TEXT"},
    {"alpha", Verb::Alpha, ParseAlpha, "alpha A (0..1) | alpha clock"},
    {"clock", Verb::Clock, ParseClock, "clock MS | clock +MS"},
    {"save-game", Verb::SaveGame, ParseSaveFile, "save-game [FILE]"},
    {"load-game", Verb::LoadGame, ParseSaveFile, "load-game [FILE]"},
    {"save-loaded", Verb::SaveLoaded, ParseSaveLoaded, "save-loaded CHECKSUM (16 hex digits)"},
    {"difficulty", Verb::Difficulty, ParseDifficulty, "difficulty easy|normal|hard"},
    {"levels-reached", Verb::LevelsReached, ParseLevelsReached, "levels-reached [LEVEL ...] (1..99)"},
};

// One line; false with the error. A blank line or a comment gives no command.
bool ParseLine(std::string_view line, Command* cmd, bool* any, std::string* error) {
    Cursor c(line);
    // Only a first word that begins with # makes a comment; a # later in the line belongs to the
    // arguments.
    std::string verb;
    *any = c.Word(&verb) && verb[0] != '#';
    if (!*any) return true;
    for (const CommandForm& form : kCommands) {
        if (verb != form.name) continue;
        // Set before parsing, because ParseWalk is shared by several verbs and asks which one it
        // is reading.
        cmd->verb = form.verb;
        std::string problem;
        if (!form.parse(c, cmd, &problem)) {
            *error = problem.empty() ? form.usage : problem;
            return false;
        }
        // Catches what the parser did not use: "close now" gives close: unexpected "now".
        if (!c.Left().empty()) {
            *error = std::string(form.usage) + ": unexpected \"" + std::string(c.Left()) + "\"";
            return false;
        }
        return true;
    }
    *error = "unknown command " + verb;
    return false;
}

}  // namespace

bool IsSilent(Verb verb) {
    return verb == Verb::TickCount || verb == Verb::Checksum || verb == Verb::EndChecksum ||
           verb == Verb::NextMouse || verb == Verb::Alpha || verb == Verb::Clock || verb == Verb::SaveGame ||
           verb == Verb::LoadGame || verb == Verb::SaveLoaded || verb == Verb::Difficulty ||
           verb == Verb::LevelsReached;
}

// The output is left untouched when the name is unknown.
bool StateByName(const std::string& name, int32_t* state) {
    for (const NamedState& s : kStates) {
        if (name == s.name) {
            *state = s.state;
            return true;
        }
    }
    return false;
}

std::string StateName(int32_t state) {
    for (const NamedState& s : kStates) {
        if (s.state == state) return s.name;
    }
    // A state without a name is shown as its number, so a failure message still tells which it
    // was.
    return std::to_string(state);
}

std::string ObjectiveName(const Objective& o) {
    return (o.kill_list ? "killlist " : "checkpoint ") + std::to_string(o.number);
}

bool ParseScript(std::string_view text, Script* script, ScriptError* error) {
    *script = Script{};
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // The mark would otherwise stick to the first word and spoil the comparison with the demo's
    // first line.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    std::size_t at = 0;
    int32_t number = 0;
    // A line feed at the very end does not start another line: "a", line feed, "b", line feed
    // counts as two.
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const bool ended = end != std::string_view::npos;
        std::string_view line = text.substr(at, ended ? end - at : std::string_view::npos);
        at = ended ? end + 1 : text.size();
        // Lets files with Windows line ends work: the text taken by Rest would keep the carriage
        // return, and the demo's first line would not match.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number;
        script->lines = number;
        // Settled on the first line, since the handling of a cut last line below depends on it.
        if (number == 1) script->demo = line == kDemoFirstLine;
        Command cmd;
        cmd.line = number;
        bool any = false;
        std::string problem;
        const bool read = ParseLine(line, &cmd, &any, &problem);
        // A demo's last line without its end was cut by the recording's stop: it is left
        // out unless it is whole (a closing end checksum written without a line end).
        if (!ended && script->demo && !(read && any && cmd.verb == Verb::EndChecksum)) {
            // An unfinished line holding only a carriage return is empty by now and does not count
            // as cut. Verdict uses the flag to tell the last line played.
            script->cut_line = !line.empty();
            break;
        }
        // The first bad line ends the parsing; commands read before it stay in the script, so the
        // result must be looked at before using it.
        if (!read) {
            *error = {number, problem};
            return false;
        }
        if (any) script->commands.push_back(std::move(cmd));
    }
    return true;
}

bool ReadScriptFile(const std::string& path, std::string* text, std::string* problem) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        *problem = std::strerror(errno);
        return false;
    }
    // Directories, pipes and devices are refused before opening; opening a pipe could wait for a
    // writer.
    if (!S_ISREG(info.st_mode)) {
        *problem = "not a regular file";
        return false;
    }
    const int fd = OpenRegularFileForReading(path.c_str());
    // The file may have changed since it was looked at, so opening can still fail. An errno of 0
    // is told as a file of the wrong kind.
    if (fd < 0) {
        *problem = errno != 0 ? std::strerror(errno) : "not a regular file";
        return false;
    }
    text->clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came, so it is tried again.
        if (n < 0 && errno == EINTR) continue;
        // The message is made before close, which may change errno. The text read so far stays in
        // the output, but the result is false.
        if (n < 0) {
            *problem = std::strerror(errno);
            close(fd);
            return false;
        }
        if (n == 0) break;
        // Appended by length, so zero bytes in the file do not end the text.
        text->append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return true;
}
