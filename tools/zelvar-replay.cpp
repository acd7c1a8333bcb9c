// zelvar-replay: runs the real game on the headless backend from an input script, one
// command per line, deterministically. Prints the event log at the end and exits 1 when
// an assertion failed (2 on a usage or script error). Commands are listed in the README.
//
// Everything the script does reaches the game as input messages, mouse reads, ticks and
// frames, in the order the script gives them; the autopilot commands (walkto, path,
// sweep, attack, hunt, fight, hold, defend) look at the world between ticks only to
// choose their next input, as a player looks at the screen.
#include <unistd.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform_headless.h"
#include "png_write.h"
#include "render/font.h"
#include "shell/demo_recorder.h"
#include "shell/game_main.h"
#include "shell/key_names.h"
#include "shell/saved_game.h"
#include "shell/state_checksum.h"
#include "sim/collision.h"
#include "sim/geometry.h"
#include "world/game_state.h"
#include "world/save_file.h"
#include "world/world.h"
#include "world/world_lock.h"

namespace {

const std::map<std::string, int32_t> kStates = {
    {"Play", Play}, {"Lost", Lost},       {"Won", Won},         {"Help", Help},
    {"Menu", Menu}, {"LoadFailed", LoadFailed}, {"Picture", Picture},
};

constexpr uint32_t kWalkKey = 'W';
constexpr double kPi = 3.141592653589793;
constexpr uint16_t kWhite = 0xFFFF;
constexpr int32_t kDefaultWalkTicks = 2000;   // per waypoint
constexpr int32_t kDefaultAttackTicks = 600;  // per target
constexpr int32_t kDefaultFightTicks = 1500;
constexpr int32_t kDefaultEngageRange = 450;
constexpr int32_t kDefaultWaitTicks = 2000;
constexpr double kTeleportDistance = 100;  // farther than any step, debug speed included
constexpr double kArrivalDistance = 12;    // a walk has reached its point this near it

bool KeyCode(const std::string& name, uint32_t* code) { return KeyCodeByName(name, code); }

std::string StateName(int32_t state) {
    for (const auto& [name, value] : kStates) {
        if (value == state) return name;
    }
    return std::to_string(state);
}

// Windows-1251 bytes of a UTF-8 text (ASCII and Russian letters); false for anything else.
bool Utf8ToCp1251(const std::string& utf8, std::string* out) {
    out->clear();
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        if (lead < 0x80) {
            out->push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        if ((lead & 0xE0) != 0xC0 || i + 1 >= utf8.size()) return false;
        const uint32_t cp = ((lead & 0x1Fu) << 6) | (static_cast<uint8_t>(utf8[i + 1]) & 0x3Fu);
        i += 2;
        if (cp >= 0x410 && cp <= 0x44F) {
            out->push_back(static_cast<char>(cp - 0x410 + 0xC0));
        } else if (cp == 0x401) {
            out->push_back(static_cast<char>(0xA8));
        } else if (cp == 0x451) {
            out->push_back(static_cast<char>(0xB8));
        } else {
            return false;
        }
    }
    return true;
}

struct Snapshot {
    int32_t state;
    int32_t x, y, heading, hp;
    bool player_exists;
};

Snapshot TakeSnapshot() {
    std::lock_guard<std::mutex> lock(WorldMutex());
    Snapshot s{};
    s.state = GameState;
    s.player_exists = PlayerIndex >= 0 && PlayerIndex < kActorCapacity && PlayerIndex <= LastActor;
    if (s.player_exists) {
        const Actor& p = Actors[PlayerIndex];
        s.x = p.X;
        s.y = p.Y;
        s.heading = p.Heading;
        s.hp = p.Hp;
    }
    return s;
}

// The heading, in whole degrees, that points along (dx, dy): what a turn towards it gives.
int32_t WholeDegreeBearing(double dx, double dy) {
    return static_cast<int32_t>(std::lround(std::atan2(dx, -dy) * 180.0 / kPi));
}

// Signed turn in whole degrees from heading to the direction of (dx, dy), -180..180.
int32_t TurnTowards(int32_t heading, double dx, double dy) {
    int32_t diff = WholeDegreeBearing(dx, dy) - heading;
    diff %= 360;
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    return diff;
}

bool Compare(int32_t value, const std::string& op, int32_t target) {
    if (op == "==") return value == target;
    if (op == "!=") return value != target;
    if (op == "<") return value < target;
    if (op == "<=") return value <= target;
    if (op == ">") return value > target;
    if (op == ">=") return value >= target;
    return false;
}

// An objective as the scripts chain them: a checkpoint or a kill list, current and active.
struct Objective {
    bool kill_list = false;
    int32_t number = 0;
};

bool ParseObjective(std::istringstream& in, Objective* out) {
    std::string kind;
    if (!(in >> kind >> out->number)) return false;
    if (kind != "checkpoint" && kind != "killlist") return false;
    out->kill_list = kind == "killlist";
    return true;
}

std::string ObjectiveName(const Objective& o) {
    return (o.kill_list ? "killlist " : "checkpoint ") + std::to_string(o.number);
}

// The current objective; number -1 when nothing is active. Call with the world locked.
Objective CurrentObjective() {
    if (CurrentCheckpoint >= 0 && CurrentCheckpoint < kCheckpointCapacity &&
        Checkpoints[CurrentCheckpoint].Active != 0) {
        return {false, CurrentCheckpoint};
    }
    if (CurrentKillList >= 0 && CurrentKillList < kKillListCapacity && KillLists[CurrentKillList].Active != 0) {
        return {true, CurrentKillList};
    }
    return {false, -1};
}

bool ObjectiveReached(const Objective& wanted) {
    std::lock_guard<std::mutex> lock(WorldMutex());
    const Objective now = CurrentObjective();
    return now.number == wanted.number && now.kill_list == wanted.kill_list;
}

// The index of the character a shot of the player's along heading would hit first, or -1:
// the hitscan ray as the game fires it (length Range), or for a launcher the straight
// flight to a distance of length. Call with the world locked.
int32_t ShotTarget(int32_t heading, int32_t length) {
    const Actor& p = Actors[PlayerIndex];
    const bool hitscan = p.Weapon >= 0 && p.Weapon < kWeaponTypeCount && WeaponTypes[p.Weapon].Kind == kWeaponHitscan;
    const double reach = hitscan ? p.Range : length;
    int32_t ex = static_cast<int32_t>(p.X + std::sin(heading * kPi / 180.0) * reach);
    int32_t ey = static_cast<int32_t>(p.Y - std::cos(heading * kPi / 180.0) * reach);
    ClipSegmentToRect(p.X, p.Y, kWorldRect, &ex, &ey);
    ShotPath path{p.X, p.Y, ex, ey};
    ClipPathToWalls(path);
    return FindActorHit(path, PlayerIndex);
}

// The nearest hostile character within range that the player's shot would hit once the
// player turned to the whole-degree heading towards it. Its Id, or -1. Call with the
// world locked.
int32_t NearestVisibleHostile(int32_t range) {
    if (PlayerIndex < 0 || PlayerIndex > LastActor || PlayerIndex >= kActorCapacity) return -1;
    const Actor& p = Actors[PlayerIndex];
    int32_t best = -1;
    double best_distance = 0;
    for (int32_t i = 0; i <= LastActor && i < kActorCapacity; ++i) {
        const Actor& a = Actors[i];
        if (i == PlayerIndex || a.Side != kSideHostile || a.Hp <= 0) continue;
        const double dx = static_cast<double>(a.X) - p.X;
        const double dy = static_cast<double>(a.Y) - p.Y;
        const double distance = std::hypot(dx, dy);
        if (distance > range || (best >= 0 && distance >= best_distance)) continue;
        if (ShotTarget(WholeDegreeBearing(dx, dy), static_cast<int32_t>(distance) + a.Radius) != i) continue;
        best = a.Id;
        best_distance = distance;
    }
    return best;
}

// Problems of the loaded level's characters: one inside or across a wall, outside the
// world, or overlapping another one. Call with the world locked.
std::vector<std::string> ActorPlacementProblems() {
    std::vector<std::string> problems;
    for (int32_t i = 0; i <= LastActor && i < kActorCapacity; ++i) {
        const Actor& a = Actors[i];
        const std::string who = "character " + std::to_string(a.Id);
        if (a.X - a.Radius <= 0 || a.X + a.Radius >= 2999 || a.Y - a.Radius <= 0 || a.Y + a.Radius >= 2999) {
            problems.push_back(who + " is outside the world");
        }
        if (OctagonTouchesWalls(ActorOctagon(a))) problems.push_back(who + " touches a wall");
        for (int32_t w = 0; w <= LastWall && w < kWallCapacity; ++w) {
            const Wall& wall = Walls[w];
            if (wall.Left <= a.X && a.X <= wall.Right && wall.Top <= a.Y && a.Y <= wall.Bottom) {
                problems.push_back(who + " stands inside wall " + std::to_string(w));
            }
        }
        for (int32_t j = i + 1; j <= LastActor && j < kActorCapacity; ++j) {
            const Actor& b = Actors[j];
            const int64_t reach = static_cast<int64_t>(a.Radius) + b.Radius;
            if (std::llabs(static_cast<int64_t>(a.X) - b.X) < reach &&
                std::llabs(static_cast<int64_t>(a.Y) - b.Y) < reach) {
                problems.push_back(who + " overlaps character " + std::to_string(b.Id));
            }
        }
    }
    return problems;
}

// Where the frame differs from text drawn in white by the game's font at (x, y): every
// pixel of a letter's cell must be white exactly where the glyph is set. Empty when the
// text is there.
std::string TextMismatch(int32_t x, int32_t y, const std::string& bytes) {
    if (GameFont == nullptr || GameFont->GlyphTable == nullptr) return "no font";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t* glyph = GameFont->GlyphTable + static_cast<uint8_t>(bytes[i]) * 16;
        for (int32_t row = 0; row < 16; ++row) {
            for (int32_t column = 0; column < 8; ++column) {
                const int32_t px = x + static_cast<int32_t>(i) * 8 + column;
                const int32_t py = y + row;
                if (px < 0 || px >= 640 || py < 0 || py >= 480) return "the text runs off the screen";
                const bool set = (glyph[row] & (0x80 >> column)) != 0;
                if (set != (headless::SurfacePixel(px, py) == kWhite)) {
                    return "letter " + std::to_string(i + 1) + " differs at (" + std::to_string(px) + ", " +
                           std::to_string(py) + ")";
                }
            }
        }
    }
    return "";
}

void PrintWorld(int64_t ticks) {
    std::lock_guard<std::mutex> lock(WorldMutex());
    const Objective o = CurrentObjective();
    std::printf("tick %lld: state %s, objective %s, player index %d\n", static_cast<long long>(ticks),
                StateName(GameState).c_str(), o.number < 0 ? "none" : ObjectiveName(o).c_str(), PlayerIndex);
    for (int32_t i = 0; i <= LastActor && i < kActorCapacity; ++i) {
        const Actor& a = Actors[i];
        std::printf("  id %2d side %d at (%4d, %4d) heading %3d hp %4d weapon %d range %d fire %d\n", a.Id, a.Side,
                    a.X, a.Y, a.Heading, a.Hp, a.Weapon, a.Range, a.FireHeld);
    }
}

bool WritePng(const std::string& path) {
    const int32_t pitch = headless::Pitch();
    if (headless::SurfaceBytes().size() < static_cast<std::size_t>(pitch) * 480) return false;
    std::vector<uint8_t> rgb(640 * 480 * 3);
    for (int32_t y = 0; y < 480; ++y) {
        for (int32_t x = 0; x < 640; ++x) {
            const uint16_t v = headless::SurfacePixel(x, y);
            const uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
            uint8_t* out = &rgb[(static_cast<std::size_t>(y) * 640 + x) * 3];
            out[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
            out[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
            out[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
        }
    }
    return WriteRgbPng(path, 640, 480, rgb.data());
}

// Comments, blank lines, the demo's checks and the mouse read kept for the next pass:
// lines that by themselves make no pass of the main loop.
bool IsSilent(const std::string& line) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    return verb.empty() || verb[0] == '#' || verb == "checksum" || verb == "tickcount" || verb == "end-checksum" ||
           verb == "next-mouse" || verb == "save-loaded" || verb == "save-game" || verb == "load-game";
}

// The value of the first "VERB VALUE..." line of a script, or empty.
std::string FirstValueOf(const std::vector<std::string>& lines, const std::string& verb) {
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word != verb) continue;
        std::string rest;
        std::getline(in, rest);
        return rest;
    }
    return "";
}

enum class Mode { Script, Walk, Attack, Hunt, Fight, Hold, Defend, WaitState, WaitObjective, AfterFrame, Done };

// What to look at once the next frame has been drawn.
enum class FrameCheck { Shot, Text };

struct Replay {
    std::vector<std::string> lines;
    std::size_t next = 0;
    int32_t line_number = 0;
    bool failed = false;
    bool script_error = false;

    Mode mode = Mode::Script;
    std::vector<std::pair<int32_t, int32_t>> waypoints;
    std::size_t waypoint = 0;
    int32_t walk_ticks = kDefaultWalkTicks;
    std::vector<int32_t> targets;
    std::size_t target = 0;
    int32_t attack_ticks = kDefaultAttackTicks;
    int32_t engage_range = kDefaultEngageRange;  // how near an enemy in sight must be to be shot at
    bool sweeping = false;                       // the walk stops to fight enemies in sight
    int32_t sweep_fight_ticks = 0;
    int32_t wait_state = 0;
    Objective wait_objective;
    int32_t ticks_left = 0;
    int64_t ticks_run = 0;  // ticks the script has run so far
    bool walking = false;
    bool firing = false;
    int32_t last_x = 0, last_y = 0;  // where the walk's previous step began
    // The walk key was let go while the game was not in Play, which ignores key-ups: it
    // is let go again once play resumes, as a player lifting the key again would.
    bool walk_key_stale = false;
    FrameCheck frame_check = FrameCheck::Shot;
    std::string shot_path;
    std::filesystem::path start_directory;  // where relative picture paths start
    int32_t text_x = 0, text_y = 0;
    std::string text_bytes;
    int32_t checkpoints_matched = 0;

    void Fail(const std::string& message) {
        std::fflush(stdout);
        std::fprintf(stderr, "line %d, tick %lld: %s\n", line_number, static_cast<long long>(ticks_run),
                     message.c_str());
        if (!script_error) PrintWorld(ticks_run);  // what the game looked like when it failed
        failed = true;
        mode = Mode::Done;
    }
    void ScriptError(const std::string& message) {
        script_error = true;
        Fail(message);
    }
    void ReleaseAll() {
        if (walking) {
            headless::PushKeyUp(kWalkKey);
            walk_key_stale = TakeSnapshot().state != Play;
        }
        ReleaseFire();
        walking = false;
        mode = Mode::Script;
    }
    // One tick of play, with a frame before it to apply the turn and one after it.
    void Step(int32_t turn) {
        if (turn != 0) {
            headless::QueueMouse(turn);
            headless::PushIdle(1);
        }
        headless::PushTicks(1);
        headless::PushIdle(1);
        --ticks_left;
        ++ticks_run;
    }
    void HoldFire() {
        if (firing) return;
        headless::PushMessage(platform::MsgLButtonDown, 1, platform::PackPoint(320, 240));
        firing = true;
    }
    void ReleaseFire() {
        if (!firing) return;
        headless::PushMessage(platform::MsgLButtonUp, 0, platform::PackPoint(320, 240));
        firing = false;
    }
    // Where the nearest hostile the player could shoot within range stands; false if none.
    static bool EnemyInSight(int32_t range, int32_t* x, int32_t* y) {
        std::lock_guard<std::mutex> lock(WorldMutex());
        const int32_t id = NearestVisibleHostile(range);
        if (id < 0) return false;
        const Actor& enemy = Actors[FindActorById(id)];
        *x = enemy.X;
        *y = enemy.Y;
        return true;
    }

    bool WalkStep() {
        const Snapshot s = TakeSnapshot();
        if (s.state != Play || !s.player_exists) {
            ReleaseAll();
            return true;
        }
        // A jump no step can make is a teleport: the walk was meant for the old place.
        if (walking && std::hypot(static_cast<double>(s.x) - last_x, static_cast<double>(s.y) - last_y) >
                           kTeleportDistance) {
            ReleaseAll();
            return true;
        }
        last_x = s.x;
        last_y = s.y;
        if (sweeping) {
            int32_t ex = 0, ey = 0;
            if (EnemyInSight(engage_range, &ex, &ey)) {
                if (++sweep_fight_ticks > kDefaultFightTicks) {
                    Fail("sweep: enemies still in sight");
                    return false;
                }
                if (walking) {
                    headless::PushKeyUp(kWalkKey);
                    walking = false;
                }
                HoldFire();
                Step(TurnTowards(s.heading, static_cast<double>(ex) - s.x, static_cast<double>(ey) - s.y));
                ++ticks_left;  // fighting does not use up the walk's ticks
                return true;
            }
            sweep_fight_ticks = 0;
            ReleaseFire();
        }
        const auto [tx, ty] = waypoints[waypoint];
        const double dx = static_cast<double>(tx) - s.x;
        const double dy = static_cast<double>(ty) - s.y;
        if (std::hypot(dx, dy) <= kArrivalDistance) {
            if (++waypoint >= waypoints.size()) {
                ReleaseAll();
                return true;
            }
            ticks_left = walk_ticks;
            return WalkStep();
        }
        if (ticks_left <= 0) {
            Fail("walking to (" + std::to_string(tx) + ", " + std::to_string(ty) + "): still at (" +
                 std::to_string(s.x) + ", " + std::to_string(s.y) + ")");
            return false;
        }
        if (!walking) {
            headless::PushKeyDown(kWalkKey);
            walking = true;
        }
        Step(TurnTowards(s.heading, dx, dy));
        return true;
    }

    // Turns towards each target in turn and holds the trigger until it is dead (attack);
    // a hunt walks towards a target it cannot shoot yet: hidden, or out of range.
    bool AttackStep() {
        const Snapshot s = TakeSnapshot();
        if (s.state != Play || !s.player_exists) {
            ReleaseAll();
            return true;
        }
        int32_t tx = 0, ty = 0;
        bool alive = false;
        bool in_sight = false;
        {
            std::lock_guard<std::mutex> lock(WorldMutex());
            const int32_t t = FindActorById(targets[target]);
            if (t >= 0 && Actors[t].Hp > 0) {
                alive = true;
                tx = Actors[t].X;
                ty = Actors[t].Y;
                const double dx = static_cast<double>(tx) - s.x;
                const double dy = static_cast<double>(ty) - s.y;
                const double distance = std::hypot(dx, dy);
                const int32_t reach = static_cast<int32_t>(distance) + Actors[t].Radius;
                in_sight = distance <= engage_range && ShotTarget(WholeDegreeBearing(dx, dy), reach) == t;
            }
        }
        if (!alive) {
            if (++target >= targets.size()) {
                ReleaseAll();
                return true;
            }
            ticks_left = attack_ticks;
            return AttackStep();
        }
        if (ticks_left <= 0) {
            Fail(std::string(mode == Mode::Hunt ? "hunt " : "attack ") + std::to_string(targets[target]) +
                 ": target still alive");
            return false;
        }
        const int32_t turn = TurnTowards(s.heading, static_cast<double>(tx) - s.x, static_cast<double>(ty) - s.y);
        if (mode == Mode::Hunt && !in_sight) {
            ReleaseFire();
            if (!walking) {
                headless::PushKeyDown(kWalkKey);
                walking = true;
            }
            Step(turn);
            return true;
        }
        if (walking) {
            headless::PushKeyUp(kWalkKey);
            walking = false;
        }
        HoldFire();
        Step(turn);
        return true;
    }

    // Shoots the nearest hostile in sight until none is left in sight (fight), or waits
    // for enemies to show up and shoots them, for a number of ticks (hold) or until an
    // objective is the current one (defend).
    bool FightStep() {
        const Snapshot s = TakeSnapshot();
        if (s.state != Play || !s.player_exists || (mode == Mode::Hold && ticks_left <= 0) ||
            (mode == Mode::Defend && ObjectiveReached(wait_objective))) {
            ReleaseAll();
            return true;
        }
        int32_t tx = 0, ty = 0;
        const bool enemy = EnemyInSight(engage_range, &tx, &ty);
        if (!enemy && mode == Mode::Fight) {
            ReleaseAll();
            return true;
        }
        if (ticks_left <= 0) {
            Fail(mode == Mode::Fight ? "fight: enemies still in sight"
                                     : "defend: objective " + ObjectiveName(wait_objective) + " not reached");
            return false;
        }
        if (!enemy) {
            ReleaseFire();
            Step(0);
            return true;
        }
        HoldFire();
        Step(TurnTowards(s.heading, static_cast<double>(tx) - s.x, static_cast<double>(ty) - s.y));
        return true;
    }

    bool WaitStep() {
        const bool done = mode == Mode::WaitState ? TakeSnapshot().state == wait_state
                                                  : ObjectiveReached(wait_objective);
        if (done) {
            mode = Mode::Script;
            return true;
        }
        if (ticks_left <= 0) {
            if (mode == Mode::WaitState) {
                Fail("wait-state " + StateName(wait_state) + ": still " + StateName(TakeSnapshot().state));
            } else {
                Fail("wait-objective " + ObjectiveName(wait_objective) + ": not reached");
            }
            return false;
        }
        Step(0);
        return true;
    }

    bool FrameStep() {
        mode = Mode::Script;
        if (frame_check == FrameCheck::Shot) {
            if (!WritePng(shot_path)) Fail("cannot write " + shot_path);
        } else {
            const std::string mismatch = TextMismatch(text_x, text_y, text_bytes);
            if (!mismatch.empty()) {
                Fail("expected text at (" + std::to_string(text_x) + ", " + std::to_string(text_y) +
                     "): " + mismatch);
            }
        }
        return !failed;
    }

    // Optional trailing number: out keeps its default when there is none.
    static bool OptionalNumber(std::istringstream& in, int32_t* out) {
        std::string word;
        if (!(in >> word)) return true;
        char* end = nullptr;
        const long value = std::strtol(word.c_str(), &end, 10);
        if (*end != '\0') return false;
        *out = static_cast<int32_t>(value);
        return true;
    }

    bool Command(const std::string& line) {
        std::istringstream in(line);
        std::string verb;
        in >> verb;
        if (verb.empty() || verb[0] == '#') return true;
        auto number = [&](int32_t* out) -> bool { return static_cast<bool>(in >> *out); };
        if (verb == "key") {
            std::string a, b;
            in >> a >> b;
            uint32_t code = 0;
            if (a == "down" || a == "up") {
                if (!KeyCode(b, &code)) return ScriptError("unknown key " + b), false;
                a == "down" ? headless::PushKeyDown(code) : headless::PushKeyUp(code);
            } else {
                if (!KeyCode(a, &code)) return ScriptError("unknown key " + a), false;
                headless::PushKey(code);
            }
        } else if (verb == "mouse") {
            int32_t dx = 0;
            if (!number(&dx)) return ScriptError("mouse DX"), false;
            headless::QueueMouse(dx);
            headless::PushIdle(1);
        } else if (verb == "move" || verb == "click") {
            int32_t x = 0, y = 0;
            if (!number(&x) || !number(&y)) return ScriptError(verb + " X Y"), false;
            verb == "move" ? headless::PushMouseMove(x, y) : headless::PushClick(x, y);
        } else if (verb == "button") {
            std::string which;
            in >> which;
            int32_t x = 320, y = 240;
            if ((which != "down" && which != "up") || (number(&x) && !number(&y)) || !in.eof()) {
                return ScriptError("button down|up [X Y]"), false;
            }
            headless::PushMessage(which == "down" ? platform::MsgLButtonDown : platform::MsgLButtonUp,
                                  which == "down" ? 1u : 0u, platform::PackPoint(x, y));
        } else if (verb == "wheel") {
            // wheel DELTA [TIMES [at X Y]]
            std::vector<std::string> words;
            for (std::string word; in >> word;) words.push_back(word);
            const auto whole = [](const std::string& w, int32_t* out) {
                char* end = nullptr;
                *out = static_cast<int32_t>(std::strtol(w.c_str(), &end, 10));
                return !w.empty() && *end == '\0';
            };
            int32_t delta = 0, times = 1, x = 0, y = 0;
            const bool at = words.size() == 5 && words[2] == "at";
            const bool ok = (words.size() == 1 || words.size() == 2 || at) && whole(words[0], &delta) &&
                            (words.size() == 1 || whole(words[1], &times)) && times >= 0 &&
                            (!at || (whole(words[3], &x) && whole(words[4], &y)));
            if (!ok) return ScriptError("wheel DELTA [TIMES [at X Y]]"), false;
            for (int32_t i = 0; i < times; ++i) {
                headless::PushMessage(platform::MsgMouseWheel, static_cast<uint32_t>(delta) << 16,
                                      at ? platform::PackPoint(x, y) : 0u);
            }
        } else if (verb == "close") {
            headless::PushMessage(platform::MsgClose, 0, 0);
        } else if (verb == "message") {
            uint32_t kind = 0, wparam = 0, lparam = 0;
            if (!(in >> kind >> wparam >> lparam)) return ScriptError("message KIND WPARAM LPARAM"), false;
            headless::PushMessage(kind, wparam, lparam);
        } else if (verb == "next-mouse") {
            int32_t dx = 0;
            if (!number(&dx)) return ScriptError("next-mouse DX"), false;
            headless::QueueMouse(dx);
        } else if (verb == "timer") {
            int32_t n = 0;
            if (!number(&n) || n < 0) return ScriptError("timer N"), false;
            headless::PushTicks(n);
            ticks_run += n;
        } else if (verb == "tickcount" || verb == "end-checksum") {
            // Read before the game starts, and checked after it ended.
        } else if (verb == "checksum") {
            std::string rest;
            std::getline(in, rest);
            StateChecksum recorded{};
            if (!ParseStateChecksum(rest, &recorded)) return ScriptError("checksum WORLD GAME RANDOM"), false;
            StateChecksum now{};
            {
                std::lock_guard<std::mutex> lock(WorldMutex());
                now = ComputeStateChecksum();
            }
            if (!(now == recorded)) {
                Fail("the game went another way than the recording: at checkpoint " +
                     std::to_string(checkpoints_matched + 1) + " the " + StateChecksumDifference(recorded, now) +
                     " differ (recorded " + FormatStateChecksum(recorded) + ", replayed " +
                     FormatStateChecksum(now) + ")");
                return false;
            }
            ++checkpoints_matched;
        } else if (verb == "ticks") {
            int32_t n = 0;
            if (!number(&n) || n < 0) return ScriptError("ticks N"), false;
            for (int32_t i = 0; i < n; ++i) {
                headless::PushTicks(1);
                headless::PushIdle(1);
            }
            ticks_run += n;
        } else if (verb == "frames") {
            int32_t n = 0;
            if (!number(&n) || n < 0) return ScriptError("frames N"), false;
            headless::PushIdle(n);
        } else if (verb == "shot") {
            in >> shot_path;
            if (shot_path.empty()) return ScriptError("shot FILE.png"), false;
            shot_path = (start_directory / shot_path).string();
            headless::PushIdle(1);  // a fresh frame first
            frame_check = FrameCheck::Shot;
            mode = Mode::AfterFrame;
        } else if (verb == "expect") {
            return Expect(in);
        } else if (verb == "walkto" || verb == "path" || verb == "sweep") {
            waypoints.clear();
            int32_t x = 0, y = 0;
            while (number(&x)) {
                if (!number(&y)) return ScriptError(verb + ": X without Y"), false;
                waypoints.emplace_back(x, y);
                if (verb == "walkto") break;
            }
            walk_ticks = kDefaultWalkTicks;
            if (verb == "walkto") {
                if (!OptionalNumber(in, &walk_ticks)) return ScriptError("walkto X Y [MAXTICKS]"), false;
            } else if (!in.eof()) {
                return ScriptError(verb + " X Y [X Y ...]"), false;
            }
            sweeping = verb == "sweep";
            sweep_fight_ticks = 0;
            if (waypoints.empty()) return ScriptError(verb + " needs a point"), false;
            waypoint = 0;
            ticks_left = walk_ticks;
            mode = Mode::Walk;
            return WalkStep();
        } else if (verb == "attack" || verb == "hunt") {
            targets.clear();
            attack_ticks = kDefaultAttackTicks;
            for (std::string word; in >> word;) {
                char* end = nullptr;
                if (word == "max") {
                    if (!(in >> attack_ticks)) return ScriptError(verb + ": max MAXTICKS"), false;
                    continue;
                }
                const long id = std::strtol(word.c_str(), &end, 10);
                if (*end != '\0') return ScriptError(verb + " ID [ID ...] [max MAXTICKS]"), false;
                targets.push_back(static_cast<int32_t>(id));
            }
            if (targets.empty()) return ScriptError(verb + " ID [ID ...] [max MAXTICKS]"), false;
            target = 0;
            ticks_left = attack_ticks;
            mode = verb == "hunt" ? Mode::Hunt : Mode::Attack;
            return AttackStep();
        } else if (verb == "fight" || verb == "hold") {
            ticks_left = kDefaultFightTicks;
            if (verb == "hold" ? !number(&ticks_left) : !OptionalNumber(in, &ticks_left)) {
                return ScriptError(verb == "hold" ? "hold TICKS" : "fight [MAXTICKS]"), false;
            }
            mode = verb == "hold" ? Mode::Hold : Mode::Fight;
            return FightStep();
        } else if (verb == "defend") {
            ticks_left = kDefaultFightTicks;
            if (!ParseObjective(in, &wait_objective) || !OptionalNumber(in, &ticks_left)) {
                return ScriptError("defend checkpoint|killlist N [MAXTICKS]"), false;
            }
            mode = Mode::Defend;
            return FightStep();
        } else if (verb == "wait-state") {
            std::string name;
            in >> name;
            auto it = kStates.find(name);
            if (it == kStates.end()) return ScriptError("unknown state " + name), false;
            wait_state = it->second;
            ticks_left = kDefaultWaitTicks;
            if (!OptionalNumber(in, &ticks_left)) return ScriptError("wait-state NAME [MAXTICKS]"), false;
            mode = Mode::WaitState;
            return WaitStep();
        } else if (verb == "wait-objective") {
            if (!ParseObjective(in, &wait_objective)) {
                return ScriptError("wait-objective checkpoint|killlist N [MAXTICKS]"), false;
            }
            ticks_left = kDefaultWaitTicks;
            if (!OptionalNumber(in, &ticks_left)) {
                return ScriptError("wait-objective checkpoint|killlist N [MAXTICKS]"), false;
            }
            mode = Mode::WaitObjective;
            return WaitStep();
        } else if (verb == "engage") {
            if (!number(&engage_range) || engage_range < 0) return ScriptError("engage RANGE"), false;
        } else if (verb == "save-game" || verb == "load-game") {
            // Straight to a save file, as the keys do but without their screen notes;
            // PATH defaults to the slot the keys use.
            std::string path;
            in >> path;
            SaveProblem problem;
            {
                std::lock_guard<std::mutex> lock(WorldMutex());
                if (path.empty()) path = SaveSlotPath();
                std::string detail;
                problem = verb == "save-game" ? SaveGameTo(path, &detail) : LoadGameFrom(path);
            }
            if (problem != SaveProblem::None) Fail(verb + " " + path + ": " + SaveProblemText(problem));
        } else if (verb == "save-loaded") {
            // A demo that loaded a save replays only against that same save.
            std::string expected;
            in >> expected;
            std::string bytes;
            SaveHeader header;
            const char* body = nullptr;
            const std::string path = SaveSlotPath();
            char found[17] = "none";
            if (ReadSaveFile(path, &bytes) == SaveProblem::None && DecodeSave(bytes, &header, &body) == SaveProblem::None) {
                std::snprintf(found, sizeof found, "%016" PRIx64, header.BodyChecksum);
            }
            if (expected != found) {
                Fail("the demo loaded the save " + expected + " but " + path + " holds " + found);
            }
        } else if (verb == "dump") {
            PrintWorld(ticks_run);
        } else if (verb == "echo") {
            std::string rest;
            std::getline(in, rest);
            std::printf("%s\n", rest.c_str() + (rest.empty() ? 0 : 1));
        } else {
            return ScriptError("unknown command " + verb), false;
        }
        return true;
    }

    bool Expect(std::istringstream& in) {
        std::string what;
        in >> what;
        const Snapshot s = TakeSnapshot();
        if (what == "state") {
            std::string name;
            in >> name;
            auto it = kStates.find(name);
            if (it == kStates.end()) return ScriptError("unknown state " + name), false;
            if (s.state != it->second) Fail("expected state " + name + ", found " + StateName(s.state));
        } else if (what == "hp") {
            std::string op;
            int32_t value = 0;
            if (!(in >> op >> value)) return ScriptError("expect hp OP N"), false;
            if (!Compare(s.hp, op, value)) Fail("expected hp " + op + " " + std::to_string(value) + ", found " +
                                                std::to_string(s.hp));
        } else if (what == "objective") {
            Objective wanted;
            if (!ParseObjective(in, &wanted)) return ScriptError("expect objective checkpoint|killlist N"), false;
            if (!ObjectiveReached(wanted)) {
                Objective now;
                {
                    std::lock_guard<std::mutex> lock(WorldMutex());
                    now = CurrentObjective();
                }
                Fail("expected objective " + ObjectiveName(wanted) + ", found " +
                     (now.number < 0 ? std::string("none") : ObjectiveName(now)));
            }
        } else if (what == "actors-clear") {
            std::vector<std::string> problems;
            {
                std::lock_guard<std::mutex> lock(WorldMutex());
                problems = ActorPlacementProblems();
            }
            for (const auto& p : problems) std::fprintf(stderr, "line %d: %s\n", line_number, p.c_str());
            if (!problems.empty()) Fail("characters placed badly");
        } else if (what == "text") {
            std::string rest;
            if (!(in >> text_x >> text_y) || !std::getline(in, rest) || rest.size() < 2) {
                return ScriptError("expect text X Y TEXT"), false;
            }
            if (!Utf8ToCp1251(rest.substr(1), &text_bytes)) return ScriptError("text outside Windows-1251"), false;
            headless::PushIdle(1);  // look at a fresh frame
            frame_check = FrameCheck::Text;
            mode = Mode::AfterFrame;
            return true;
        } else if (what == "log" || what == "lastlog") {
            std::string text;
            std::getline(in, text);
            if (!text.empty() && text[0] == ' ') text.erase(0, 1);
            std::ifstream log("Log.txt");
            std::vector<std::string> log_lines;
            for (std::string l; std::getline(log, l);) log_lines.push_back(l);
            bool found = false;
            if (what == "lastlog") {
                found = !log_lines.empty() && log_lines.back() == text;
            } else {
                for (const auto& l : log_lines) found = found || l == text;
            }
            if (!found) Fail("expected " + what + " \"" + text + "\"");
        } else {
            return ScriptError("expect state|hp|objective|actors-clear|text|log|lastlog"), false;
        }
        return !failed;
    }

    // Gives the game its next input; false when the script is over.
    bool Refill() {
        switch (mode) {
            case Mode::Done: return false;
            case Mode::Walk: return WalkStep();
            case Mode::Attack:
            case Mode::Hunt: return AttackStep();
            case Mode::Fight:
            case Mode::Hold:
            case Mode::Defend: return FightStep();
            case Mode::WaitState:
            case Mode::WaitObjective: return WaitStep();
            case Mode::AfterFrame:
                if (!FrameStep()) return false;
                break;
            case Mode::Script: break;
        }
        if (walk_key_stale && TakeSnapshot().state == Play) {
            headless::PushKeyUp(kWalkKey);
            walk_key_stale = false;
            return true;
        }
        while (next < lines.size()) {
            line_number = static_cast<int32_t>(next) + 1;
            const std::string line = lines[next++];
            if (!Command(line)) {
                mode = Mode::Done;
                return false;
            }
            // A line that gives the game nothing lets no frame pass: a demo's frames
            // must come exactly as recorded.
            if (mode == Mode::Script && IsSilent(line)) continue;
            return true;
        }
        mode = Mode::Done;
        return false;
    }
};

bool RefillThunk(void* context) { return static_cast<Replay*>(context)->Refill(); }

}  // namespace

int main(int argc, char** argv) {
    std::string dir;
    std::string script_path;
    std::string record_path;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc) {
            dir = argv[++i];
        } else if (std::strcmp(argv[i], "--record") == 0 && i + 1 < argc) {
            record_path = argv[++i];
        } else if (script_path.empty()) {
            script_path = argv[i];
        } else {
            script_path.clear();
            break;
        }
    }
    if (script_path.empty()) {
        std::fprintf(stderr, "usage: zelvar-replay [--dir GAME_FOLDER] [--record DEMO] SCRIPT\n");
        return 2;
    }
    Replay replay;
    {
        std::ifstream in(script_path);
        if (!in) {
            std::fprintf(stderr, "cannot open %s\n", script_path.c_str());
            return 2;
        }
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            replay.lines.push_back(line);
        }
    }
    // A demo: the clock reading its game started with, and the state it ended in.
    const std::string tick_count = FirstValueOf(replay.lines, "tickcount");
    const std::string end_text = FirstValueOf(replay.lines, "end-checksum");
    StateChecksum end_recorded{};
    if (!end_text.empty() && !ParseStateChecksum(end_text, &end_recorded)) {
        std::fprintf(stderr, "end-checksum WORLD GAME RANDOM: cannot read \"%s\"\n", end_text.c_str());
        return 2;
    }
    std::error_code error;
    replay.start_directory = std::filesystem::current_path(error);
    if (!record_path.empty()) {
        // Relative to where zelvar-replay was started, as the player named it.
        std::string problem;
        if (!DemoStartRecording(record_path.c_str(), &problem)) {
            std::fprintf(stderr, "cannot write the demo %s: %s\n", record_path.c_str(), problem.c_str());
            return 2;
        }
    }
    if (!dir.empty() && chdir(dir.c_str()) != 0) {
        std::fprintf(stderr, "cannot enter %s\n", dir.c_str());
        return 2;
    }
    headless::Reset();
    if (!tick_count.empty()) headless::SetTickCount(static_cast<uint32_t>(std::strtoul(tick_count.c_str(), nullptr, 10)));
    headless::SetScriptRefill(RefillThunk, &replay);
    const int exit_code = GameMain();
    // The main loop has ended and nothing runs ticks any more: this is the state the
    // recording ended in.
    const StateChecksum end_replayed = ComputeStateChecksum();
    std::ifstream log("Log.txt");
    std::printf("%s", std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()).c_str());
    std::printf("game exit code %d\n", exit_code);
    if (replay.script_error) return 2;
    if (replay.failed) return 1;
    // A script that stops in the middle (the game closed early) has not passed; a demo
    // ends with lines that are checked here.
    std::size_t unread = replay.next;
    while (unread < replay.lines.size() && IsSilent(replay.lines[unread])) ++unread;
    if (unread < replay.lines.size()) {
        std::fprintf(stderr, "the game ended before line %zu of the script\n", unread + 1);
        return 1;
    }
    if (!end_text.empty()) {
        if (!(end_replayed == end_recorded)) {
            std::fprintf(stderr,
                         "the game ended in another state than the recording: the %s differ (recorded %s, "
                         "replayed %s); all %d checkpoints before matched\n",
                         StateChecksumDifference(end_recorded, end_replayed).c_str(),
                         FormatStateChecksum(end_recorded).c_str(), FormatStateChecksum(end_replayed).c_str(),
                         replay.checkpoints_matched);
            return 1;
        }
        std::printf("demo replayed exactly: %d checkpoints and the end state match\n", replay.checkpoints_matched);
    }
    return 0;
}
