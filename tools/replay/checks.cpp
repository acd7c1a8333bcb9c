#include "checks.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/platform_headless.h"
#include "sys/png_file.h"
#include "render/font.h"
#include "sim/collision.h"
#include "sys/event_log.h"
#include "world/game_state.h"
#include "world/world.h"
#include "world_view.h"

namespace {

// All sixteen bits set is full red, green and blue in RGB565.
constexpr uint16_t kWhite = 0xFFFF;

// The game's value stands on the left: hp 40 checked with "< 50" asks 40 < 50 and holds.
bool Compare(int32_t value, Comparison op, int32_t target) {
    switch (op) {
        case Comparison::Equal: return value == target;
        case Comparison::NotEqual: return value != target;
        case Comparison::Less: return value < target;
        case Comparison::LessOrEqual: return value <= target;
        case Comparison::Greater: return value > target;
        case Comparison::GreaterOrEqual: return value >= target;
    }
    return false;
}

const char* OperatorText(Comparison op) {
    switch (op) {
        case Comparison::Equal: return "==";
        case Comparison::NotEqual: return "!=";
        case Comparison::Less: return "<";
        case Comparison::LessOrEqual: return "<=";
        case Comparison::Greater: return ">";
        case Comparison::GreaterOrEqual: return ">=";
    }
    return "?";
}

// Problems of the loaded level's characters: one inside or across a wall, outside the
// world, or overlapping another one.
std::vector<std::string> ActorPlacementProblems() {
    std::vector<std::string> problems;
    // LastActor is the index of the last character, not a count, hence <=. The capacity test keeps
    // the index inside the array whatever LastActor holds.
    for (int32_t i = 0; i <= LastActor && i < kActorCapacity; ++i) {
        const Actor& a = Actors[i];
        const std::string who = "character " + std::to_string(a.Id);
        // Touching the border already counts as outside: with radius 20 a character at X 20
        // reaches 0 and is reported, at X 21 it is not.
        if (a.X - a.Radius <= 0 || a.X + a.Radius >= 2999 || a.Y - a.Radius <= 0 || a.Y + a.Radius >= 2999) {
            problems.push_back(who + " is outside the world");
        }
        if (OctagonTouchesWalls(ActorOctagon(a))) problems.push_back(who + " touches a wall");
        for (int32_t w = 0; w <= LastWall && w < kWallCapacity; ++w) {
            const Wall& wall = Walls[w];
            // This looks at the centre alone, edges included, so one character can be reported for
            // its outline and again for each wall its centre lies in.
            if (wall.Left <= a.X && a.X <= wall.Right && wall.Top <= a.Y && a.Y <= wall.Bottom) {
                problems.push_back(who + " stands inside wall " + std::to_string(w));
            }
        }
        // Starting after i names each pair once and never compares a character with itself.
        for (int32_t j = i + 1; j <= LastActor && j < kActorCapacity; ++j) {
            const Actor& b = Actors[j];
            // Characters overlap as squares, not circles: radii 20 and 15 give a reach of 35, so
            // centres 34 apart on both axes overlap, while 35 apart on either axis only touch. The
            // 64-bit sums cannot overflow.
            const int64_t reach = static_cast<int64_t>(a.Radius) + b.Radius;
            if (std::llabs(static_cast<int64_t>(a.X) - b.X) < reach &&
                std::llabs(static_cast<int64_t>(a.Y) - b.Y) < reach) {
                problems.push_back(who + " overlaps character " + std::to_string(b.Id));
            }
        }
    }
    return problems;
}

// The log file is read afresh on each call and lines must match whole. A log that cannot be opened
// has no lines, so nothing is found in it.
bool LogHolds(const std::string& text, bool last_only) {
    std::ifstream log(EventLogPath());
    std::vector<std::string> lines;
    for (std::string l; std::getline(log, l);) lines.push_back(l);
    if (last_only) return !lines.empty() && lines.back() == text;
    for (const auto& l : lines) {
        if (l == text) return true;
    }
    return false;
}

}  // namespace

void CheckNow(const Command& c, ReplayProgress* progress) {
    const Snapshot s = TakeSnapshot();
    switch (c.expect) {
        case ExpectWhat::State:
            if (s.state != c.state) {
                progress->Fail("expected state " + StateName(c.state) + ", found " + StateName(s.state));
            }
            break;
        case ExpectWhat::Hp:
            if (!Compare(s.hp, c.comparison, c.value)) {
                progress->Fail(std::string("expected hp ") + OperatorText(c.comparison) + " " +
                               std::to_string(c.value) + ", found " + std::to_string(s.hp));
            }
            break;
        case ExpectWhat::Objective:
            if (!ObjectiveReached(c.objective)) {
                Objective now;
                {
                    now = CurrentObjective();
                }
                // A negative number in the current objective means there is none.
                progress->Fail("expected objective " + ObjectiveName(c.objective) + ", found " +
                               (now.number < 0 ? std::string("none") : ObjectiveName(now)));
            }
            break;
        case ExpectWhat::ActorsClear: {
            std::vector<std::string> problems;
            {
                problems = ActorPlacementProblems();
            }
            // Every problem gets its own line on stderr before the single Fail, which prints the
            // world only once.
            for (const auto& p : problems) std::fprintf(stderr, "line %d: %s\n", c.line, p.c_str());
            if (!problems.empty()) progress->Fail("characters placed badly");
            break;
        }
        case ExpectWhat::Log:
        case ExpectWhat::LastLog:
            if (!LogHolds(c.text, c.expect == ExpectWhat::LastLog)) {
                progress->Fail(std::string("expected ") + (c.expect == ExpectWhat::Log ? "log" : "lastlog") +
                               " \"" + c.text + "\"");
            }
            break;
        case ExpectWhat::Text: break;  // looks at the next frame: TextMismatch
    }
}

std::string TextMismatch(int32_t x, int32_t y, const std::string& bytes) {
    if (GameFont == nullptr || GameFont->GlyphTable == nullptr) return "no font";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A glyph is 16 bytes, one per row. The cast keeps letters above 0x7F from becoming
        // negative offsets: byte 0xC0 starts at 192 * 16 = 3072.
        const uint8_t* glyph = GameFont->GlyphTable + static_cast<uint8_t>(bytes[i]) * 16;
        for (int32_t row = 0; row < 16; ++row) {
            for (int32_t column = 0; column < 8; ++column) {
                // Widened so that large script coordinates cannot overflow before the range test,
                // which must come before the pixel is read. Text at x 600 has room for five
                // letters; the sixth would start at 640.
                const int64_t px = static_cast<int64_t>(x) + static_cast<int64_t>(i) * 8 + column;
                const int64_t py = static_cast<int64_t>(y) + row;
                if (px < 0 || px >= 640 || py < 0 || py >= 480) return "the text runs off the screen";
                // The top bit of a row byte is its leftmost pixel.
                const bool set = (glyph[row] & (0x80 >> column)) != 0;
                // Differs in both directions: a missing white pixel fails, and so does a white one
                // where the glyph is clear.
                if (set != (headless::SurfacePixel(static_cast<int32_t>(px), static_cast<int32_t>(py)) == kWhite)) {
                    return "letter " + std::to_string(i + 1) + " differs at (" + std::to_string(px) + ", " +
                           std::to_string(py) + ")";
                }
            }
        }
    }
    return "";
}

bool WriteShot(const std::string& path) {
    const int32_t pitch = headless::Pitch();
    if (headless::SurfaceBytes().size() < static_cast<std::size_t>(pitch) * 480) return false;
    // The frame as the view in force drew it: wider than 640 on a wider play screen.
    const int32_t width = headless::FrameWidth();
    std::vector<uint8_t> rgb(static_cast<std::size_t>(width) * 480 * 3);
    for (int32_t y = 0; y < 480; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            sys::Rgb565ToRgb(headless::SurfacePixel(x, y), &rgb[(static_cast<std::size_t>(y) * width + x) * 3]);
        }
    }
    return WriteRgbPng(path, width, 480, rgb.data());
}
