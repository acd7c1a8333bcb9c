// The replay language's reader: a script's text to commands, one a line, each checked
// whole (its words, its numbers, nothing after them) before anything is played. Counts
// stay counts: "ticks 2147483647" is one command, run as it goes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/state_checksum.h"

enum class Verb {
    Key, Mouse, NextMouse, Move, Click, Button, Wheel, Close, Message, Timer, Ticks, Frames,
    TickCount, Checksum, EndChecksum, Shot, Expect, WalkTo, Path, Sweep, Attack, Hunt, Fight,
    Hold, Defend, WaitState, WaitObjective, Engage, Dump, Echo, Alpha, Clock, SaveGame, LoadGame, SaveLoaded,
    Difficulty, LevelsReached,
};

enum class KeyAction { Press, Down, Up };
enum class ExpectWhat { State, Hp, Objective, ActorsClear, Text, Log, LastLog };
enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

// A checkpoint or a kill list, as the level's scripts chain them.
struct Objective {
    bool kill_list = false;
    int32_t number = 0;
};

struct Command {
    Verb verb = Verb::Dump;
    int32_t line = 0;
    KeyAction key_action = KeyAction::Press;  // key
    bool down = false;                        // button
    bool at = false;                          // wheel: X Y given
    uint32_t code = 0;                        // key code; message kind
    uint32_t wparam = 0, lparam = 0;          // message
    // Numbers by command: mouse DX; move, click, button, wheel and expect text X Y;
    // wheel DELTA; hp value; engage RANGE; tickcount.
    int32_t x = 0, y = 0, value = 0;
    // A count run as it goes (timer, ticks, frames, wheel TIMES), or the ticks an
    // autopilot may take (walk per point, attack per target, fight, hold, defend, waits).
    int32_t count = 0;
    int32_t state = 0;  // expect state, wait-state; difficulty (its number)
    ExpectWhat expect = ExpectWhat::State;
    Comparison comparison = Comparison::Equal;
    Objective objective;
    StateChecksum sum{};
    std::vector<std::pair<int32_t, int32_t>> points;  // walkto, path, sweep
    std::vector<int32_t> ids;                         // attack, hunt; levels-reached
    std::string text;  // shot file, echo, expected text (Windows-1251 for text), log line
    float alpha = 1.0f;  // alpha A (by the clock when clock_alpha)
    bool clock_alpha = false;
    bool ahead = false;  // clock +MS
};

struct Script {
    std::vector<Command> commands;
    int32_t lines = 0;
    // The first line is a demo's: the script ends with its end checksum.
    bool demo = false;
    // A demo whose last line had no end (the recording stopped in the middle of it): the
    // line was left out.
    bool cut_line = false;
};

struct ScriptError {
    int32_t line = 0;
    std::string message;
};

// Lines that give the game nothing by themselves: no pass of the main loop is let go.
bool IsSilent(Verb verb);

// The state names of "expect state" and "wait-state"; false when unknown.
bool StateByName(const std::string& name, int32_t* state);
std::string StateName(int32_t state);
std::string ObjectiveName(const Objective& objective);

// Reads the whole text (a UTF-8 byte-order mark first is skipped, CR before LF too).
// False with the first bad line and what is wrong with it.
bool ParseScript(std::string_view text, Script* script, ScriptError* error);

// A script file's bytes: only a regular file is read (a folder, a pipe or a device is
// refused, never waited on). False with the reason.
bool ReadScriptFile(const std::string& path, std::string* text, std::string* problem);
