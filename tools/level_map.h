// The map of a level seen from above, for its designer: the whole 3000 x 3000 world
// with its walls, doors in both shapes, checkpoints, characters by side with their Id,
// model and weapon, the members of each kill list, the player's start and heading,
// and a legend in the picture's top right corner. Labels use the game's own font.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "level_world.h"

struct MapColour {
    uint8_t r, g, b;
};

struct MapCanvas {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t> Rgb;  // three bytes a pixel, top row first
};

namespace level_map {

constexpr int32_t kWorldSize = 3000;
constexpr int32_t kGridStep = 500;
constexpr int32_t kGlyphWidth = 8;
constexpr int32_t kGlyphHeight = 16;

constexpr MapColour kGround{24, 28, 24};
constexpr MapColour kGrid{52, 60, 52};
constexpr MapColour kGridText{120, 130, 120};
constexpr MapColour kWallFill{125, 125, 135};
constexpr MapColour kWallEdge{180, 180, 190};
constexpr MapColour kDoorFill{205, 135, 45};
constexpr MapColour kDoorSpare{245, 190, 80};
constexpr MapColour kCheckpoint{90, 190, 255};
constexpr MapColour kHostile{240, 70, 60};
constexpr MapColour kOurs{90, 230, 90};
constexpr MapColour kOtherSide{235, 225, 80};
constexpr MapColour kPlayer{255, 255, 255};
constexpr MapColour kText{235, 235, 235};
constexpr MapColour kBlack{0, 0, 0};
constexpr MapColour kPanel{10, 12, 16};
constexpr MapColour kKillListColours[] = {
    {255, 90, 255}, {255, 160, 0}, {0, 225, 225}, {170, 130, 255},
    {255, 130, 170}, {140, 255, 170}, {255, 220, 130}, {130, 180, 255},
};

inline MapColour KillListColour(int32_t list) { return kKillListColours[list % 8]; }

inline void Plot(MapCanvas& c, int64_t x, int64_t y, MapColour colour, int32_t alpha = 256) {
    if (x < 0 || y < 0 || x >= c.Width || y >= c.Height) return;
    uint8_t* p = &c.Rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(c.Width) + static_cast<std::size_t>(x)) * 3];
    if (alpha >= 256) {
        p[0] = colour.r, p[1] = colour.g, p[2] = colour.b;
        return;
    }
    p[0] = static_cast<uint8_t>((p[0] * (256 - alpha) + colour.r * alpha) >> 8);
    p[1] = static_cast<uint8_t>((p[1] * (256 - alpha) + colour.g * alpha) >> 8);
    p[2] = static_cast<uint8_t>((p[2] * (256 - alpha) + colour.b * alpha) >> 8);
}

// A box given by both corners, included, cut to the canvas.
inline void FillBox(MapCanvas& c, int64_t x0, int64_t y0, int64_t x1, int64_t y1, MapColour colour,
                    int32_t alpha = 256) {
    x0 = std::max<int64_t>(x0, 0), y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, c.Width - 1), y1 = std::min<int64_t>(y1, c.Height - 1);
    for (int64_t y = y0; y <= y1; ++y) {
        for (int64_t x = x0; x <= x1; ++x) Plot(c, x, y, colour, alpha);
    }
}

// The box's edge, thickness pixels inwards; dash > 0 draws dash pixels on, dash off.
inline void OutlineBox(MapCanvas& c, int64_t x0, int64_t y0, int64_t x1, int64_t y1, MapColour colour,
                       int32_t thickness, int32_t dash = 0) {
    const auto on = [dash](int64_t i) { return dash <= 0 || (i / dash) % 2 == 0; };
    for (int32_t t = 0; t < thickness; ++t) {
        for (int64_t x = std::max<int64_t>(x0, -1); x <= std::min<int64_t>(x1, c.Width); ++x) {
            if (!on(x - x0)) continue;
            Plot(c, x, y0 + t, colour);
            Plot(c, x, y1 - t, colour);
        }
        for (int64_t y = std::max<int64_t>(y0, -1); y <= std::min<int64_t>(y1, c.Height); ++y) {
            if (!on(y - y0)) continue;
            Plot(c, x0 + t, y, colour);
            Plot(c, x1 - t, y, colour);
        }
    }
}

inline void Line(MapCanvas& c, int64_t x0, int64_t y0, int64_t x1, int64_t y1, MapColour colour) {
    const int64_t dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
    const int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int64_t error = dx + dy;
    for (int32_t guard = 0; guard < 20000; ++guard) {
        Plot(c, x0, y0, colour);
        if (x0 == x1 && y0 == y1) return;
        const int64_t twice = 2 * error;
        if (twice >= dy) error += dy, x0 += sx;
        if (twice <= dx) error += dx, y0 += sy;
    }
}

inline void Circle(MapCanvas& c, int64_t cx, int64_t cy, int64_t r, MapColour colour) {
    int64_t x = r, y = 0, error = 1 - r;
    while (x >= y) {
        const int64_t points[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
        for (const auto& p : points) Plot(c, cx + p[0], cy + p[1], colour);
        ++y;
        if (error < 0) {
            error += 2 * y + 1;
        } else {
            --x;
            error += 2 * (y - x) + 1;
        }
    }
}

// Windows-1251 bytes in the game's 8 x 16 font, outlined in black so they read over anything.
inline void Text(MapCanvas& c, const uint8_t* font, int64_t x, int64_t y, const std::string& bytes,
                 MapColour colour) {
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const uint8_t* glyph = font + static_cast<uint8_t>(bytes[i]) * kGlyphHeight;
            const int64_t gx = x + static_cast<int64_t>(i) * kGlyphWidth;
            for (int32_t row = 0; row < kGlyphHeight; ++row) {
                for (int32_t column = 0; column < kGlyphWidth; ++column) {
                    if ((glyph[row] & (0x80 >> column)) == 0) continue;
                    if (pass == 1) {
                        Plot(c, gx + column, y + row, colour);
                        continue;
                    }
                    for (int32_t oy = -1; oy <= 1; ++oy) {
                        for (int32_t ox = -1; ox <= 1; ++ox) Plot(c, gx + column + ox, y + row + oy, kBlack);
                    }
                }
            }
        }
    }
}

inline int64_t TextWidth(const std::string& bytes) { return static_cast<int64_t>(bytes.size()) * kGlyphWidth; }

// A world coordinate in pixels; far-off values are held where they cannot overflow.
inline int64_t ToPixel(int64_t world, double scale) {
    const double v = std::floor(static_cast<double>(world) * scale);
    return static_cast<int64_t>(std::clamp(v, -1.0e6, 1.0e6));
}

struct PixelBox {
    int64_t x0, y0, x1, y1;
};

inline PixelBox WallBox(const Wall& w, double scale) {
    return {ToPixel(w.Left, scale), ToPixel(w.Top, scale), ToPixel(w.Right, scale), ToPixel(w.Bottom, scale)};
}

inline bool Overlap(const PixelBox& a, const PixelBox& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

// Where a character's label goes: right of it (left first when it looks right), else
// the other side, above or below, the first
// place that covers no label put down before and stays on the map. False when none is
// free; chosen is then the place on the right (or left, at the map's edge).
inline bool PlaceLabel(const std::vector<PixelBox>& placed, int64_t x, int64_t y, int64_t r, int64_t width,
                       int64_t side, bool left_first, PixelBox* chosen) {
    const int64_t h = kGlyphHeight;
    const PixelBox right{x + r + 4, y - h / 2, x + r + 4 + width, y + h / 2};
    const PixelBox left{x - r - 4 - width, y - h / 2, x - r - 4, y + h / 2};
    const PixelBox options[] = {
        left_first ? left : right,
        left_first ? right : left,
        {x - width / 2, y - r - 2 - h, x + width / 2, y - r - 2},
        {x - width / 2, y + r + 2, x + width / 2, y + r + 2 + h},
    };
    *chosen = right.x1 < side ? right : left;
    for (const PixelBox& option : options) {
        if (option.x0 < 0 || option.y0 < 0 || option.x1 >= side || option.y1 >= side) continue;
        bool free = true;
        for (const PixelBox& other : placed) free = free && !Overlap(option, other);
        if (free) {
            *chosen = option;
            return true;
        }
    }
    return false;
}

inline bool IsDoorWall(const LevelWorld& w, int32_t index, int32_t* door) {
    for (int32_t d = 0; d < w.DoorCount && d < kDoorCapacity; ++d) {
        if (w.Doors[d].WallA == index || w.Doors[d].WallB == index) {
            *door = d;
            return true;
        }
    }
    return false;
}

inline MapColour SideColour(int32_t side) {
    if (side == kSideHostile) return kHostile;
    if (side == kSidePlayer) return kOurs;
    return kOtherSide;
}

// The kill lists that name the character with this Id.
inline std::vector<int32_t> KillListsOf(const LevelWorld& w, int32_t id) {
    std::vector<int32_t> found;
    for (int32_t k = 0; k <= w.LastKillList && k < kKillListCapacity; ++k) {
        const KillList& list = w.KillLists[k];
        for (int32_t m = 0; m < list.Count && m < kKillListMembers; ++m) {
            if (list.Members[m] == id) {
                found.push_back(k);
                break;
            }
        }
    }
    return found;
}

// A letter and a number, such as "C3" (built by appending: g++ 12 misjudges "C" + string).
inline std::string Tagged(const char* prefix, int32_t n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

inline std::string ScriptText(const char (&script)[kScriptBytes]) {
    return std::string(script, strnlen(script, kScriptBytes));
}

inline std::string CharacterLabel(const Actor& a) {
    return std::to_string(a.Id) + Tagged(" m", a.Model) + Tagged(" w", a.Weapon);
}

inline int64_t ActorPixelRadius(const Actor& a, double scale) {
    return std::max<int64_t>(3, ToPixel(std::max(a.Radius, 0), scale));
}

// Dotted lines every 500 units, on the map only.
inline void DrawGrid(MapCanvas& c, double scale) {
    const int64_t side = ToPixel(kWorldSize, scale);
    for (int32_t v = kGridStep; v < kWorldSize; v += kGridStep) {
        const int64_t p = ToPixel(v, scale);
        for (int64_t i = 0; i < side; i += 2) {
            Plot(c, p, i, kGrid);
            Plot(c, i, p, kGrid);
        }
    }
}

// The grid's coordinates along the top and left edges, over everything else.
inline void DrawGridLabels(MapCanvas& c, const uint8_t* font, double scale) {
    for (int32_t v = kGridStep; v < kWorldSize; v += kGridStep) {
        const int64_t p = ToPixel(v, scale);
        Text(c, font, p + 3, 2, std::to_string(v), kGridText);
        Text(c, font, 2, p + 2, std::to_string(v), kGridText);
    }
}

inline void DrawCheckpoints(MapCanvas& c, const uint8_t* font, const LevelWorld& w, double scale) {
    // Checkpoint 0 holds the start script; its box is never tested, so it is not drawn.
    for (int32_t i = 1; i <= w.LastCheckpoint && i < kCheckpointCapacity; ++i) {
        const Checkpoint& cp = w.Checkpoints[i];
        const PixelBox b{ToPixel(cp.Left, scale), ToPixel(cp.Top, scale), ToPixel(cp.Right, scale),
                         ToPixel(cp.Bottom, scale)};
        FillBox(c, b.x0, b.y0, b.x1, b.y1, kCheckpoint, 48);
        OutlineBox(c, b.x0, b.y0, b.x1, b.y1, kCheckpoint, 2);
        Text(c, font, b.x0 + 4, b.y0 + 3, Tagged("C", i), kCheckpoint);
    }
}

inline void DrawWalls(MapCanvas& c, const uint8_t* font, const LevelWorld& w, double scale) {
    const int32_t last = std::min(w.LastWall + w.DoorCount, kWallCapacity - 1);
    for (int32_t i = 0; i <= last; ++i) {
        int32_t door = -1;
        if (IsDoorWall(w, i, &door)) continue;
        if (i > w.LastWall) continue;  // a spare shape that belongs to no door
        const PixelBox b = WallBox(w.Walls[i], scale);
        FillBox(c, b.x0, b.y0, b.x1, b.y1, kWallFill);
        OutlineBox(c, b.x0, b.y0, b.x1, b.y1, kWallEdge, 1);
    }
    // Doors over the walls: the shape in play filled, the other one dashed.
    for (int32_t d = 0; d < w.DoorCount && d < kDoorCapacity; ++d) {
        const Door& door = w.Doors[d];
        if (door.WallA < 0 || door.WallA >= kWallCapacity || door.WallB < 0 || door.WallB >= kWallCapacity) continue;
        const PixelBox a = WallBox(w.Walls[door.WallA], scale);
        const PixelBox b = WallBox(w.Walls[door.WallB], scale);
        FillBox(c, a.x0, a.y0, a.x1, a.y1, kDoorFill);
        OutlineBox(c, b.x0, b.y0, b.x1, b.y1, kDoorSpare, 2, 4);
        Text(c, font, (a.x0 + a.x1) / 2 - TextWidth("D0") / 2, (a.y0 + a.y1) / 2 - kGlyphHeight / 2,
             Tagged("D", d), kDoorSpare);
    }
}

inline void DrawCharacters(MapCanvas& c, const uint8_t* font, const LevelWorld& w, double scale) {
    constexpr double kRadians = 3.14159265358979323846 / 180.0;
    const int64_t side = ToPixel(kWorldSize, scale);
    std::vector<PixelBox> placed;
    for (int pass = 0; pass < 2; ++pass) {  // shapes first, labels on top of all of them
        for (int32_t i = 0; i <= w.LastActor && i < kActorCapacity; ++i) {
            const Actor& a = w.Actors[i];
            const bool player = i == w.PlayerIndex;
            const int64_t x = ToPixel(a.X, scale), y = ToPixel(a.Y, scale);
            const int64_t r = ActorPixelRadius(a, scale);
            const MapColour colour = player ? kPlayer : SideColour(a.Side);
            const std::vector<int32_t> lists = KillListsOf(w, a.Id);
            if (pass == 1) {
                std::string label = (player ? "START " : "") + CharacterLabel(a);
                for (int32_t k : lists) label += Tagged(" K", k);
                // Where characters crowd, only the Id (the legend has no room to spare
                // either: a larger --scale shows the rest).
                const bool looks_right = std::sin(a.Heading * kRadians) > 0.3;
                PixelBox at;
                if (!PlaceLabel(placed, x, y, r, TextWidth(label), side, looks_right, &at)) {
                    label = std::to_string(a.Id);
                    PlaceLabel(placed, x, y, r, TextWidth(label), side, looks_right, &at);
                }
                placed.push_back(at);
                Text(c, font, at.x0, at.y0, label, colour);
                continue;
            }
            for (int64_t k = 0; k < (player ? 3 : 2); ++k) Circle(c, x, y, r - k, colour);
            if (player) Circle(c, x, y, r + 4, colour);
            const double length = static_cast<double>(r + (player ? 22 : 8));
            Line(c, x, y, x + std::llround(std::sin(a.Heading * kRadians) * length),
                 y - std::llround(std::cos(a.Heading * kRadians) * length), colour);
            // Each kill list the character belongs to: a square in that list's colour.
            int64_t ring = r + (player ? 7 : 3);
            for (int32_t k : lists) {
                OutlineBox(c, x - ring, y - ring, x + ring, y + ring, KillListColour(k), 2);
                ring += 3;
            }
        }
    }
}

// What the legend says, one line each, with the colour of its key (or none).
struct LegendLine {
    std::string text;  // Windows-1251
    bool keyed;
    MapColour key;
    int32_t style;  // 0 filled box, 1 dashed box, 2 circle, 3 outlined box
};

inline std::string AsciiOnly(const std::string& s) {
    std::string out;
    for (char ch : s) out += (static_cast<uint8_t>(ch) < 0x80) ? ch : '?';
    return out;
}

inline std::vector<LegendLine> LegendLines(const LevelWorld& w, const std::string& title, double scale) {
    std::vector<LegendLine> lines;
    const auto plain = [&](const std::string& text) { lines.push_back({text, false, kText, 0}); };
    const auto keyed = [&](const std::string& text, MapColour colour, int32_t style) {
        lines.push_back({text, true, colour, style});
    };
    char units[64];
    std::snprintf(units, sizeof units, "1 pixel = %.3g units, grid %d", 1.0 / scale, kGridStep);
    plain(AsciiOnly(title));
    plain(units);
    keyed("wall", kWallFill, 0);
    keyed("door Dn, the shape in play", kDoorFill, 0);
    keyed("door, its other shape", kDoorSpare, 1);
    keyed("checkpoint Cn", kCheckpoint, 3);
    keyed("hostile: Id, model m, weapon w", kHostile, 2);
    keyed("our side", kOurs, 2);
    keyed("another side", kOtherSide, 2);
    keyed("the player's start and heading", kPlayer, 2);
    for (int32_t k = 0; k <= w.LastKillList && k < kKillListCapacity; ++k) {
        const KillList& list = w.KillLists[k];
        keyed(Tagged("K", k) + Tagged(" (", list.Count) + "): " + ScriptText(list.Script), KillListColour(k), 3);
    }
    plain("C0 start: " + ScriptText(w.Checkpoints[0].Script));
    for (int32_t i = 1; i <= w.LastCheckpoint && i < kCheckpointCapacity; ++i) {
        plain(Tagged("C", i) + ": " + w.Checkpoints[i].Script);
    }
    // Only what some character carries or is built as.
    for (int32_t t = 0; t < kWeaponTypeCount; ++t) {
        bool used = false;
        for (int32_t i = 0; i <= w.LastActor && i < kActorCapacity; ++i) used = used || w.Actors[i].Weapon == t;
        if (!used) continue;
        const WeaponType& wt = w.WeaponTypes[t];
        const char* kind = wt.Kind == kWeaponHitscan ? "gun" : wt.Kind == kWeaponProjectile ? "launcher" : "none";
        plain(Tagged("w", t) + " " + kind + ", range " + std::to_string(wt.Range) + ", damage " +
              std::to_string(wt.Damage));
    }
    for (int32_t m = 0; m < kActorModelCount; ++m) {
        bool used = false;
        for (int32_t i = 0; i <= w.LastActor && i < kActorCapacity; ++i) used = used || w.Actors[i].Model == m;
        if (!used) continue;
        plain(Tagged("m", m) + " radius " + std::to_string(w.ActorModels[m].Radius) + ", hp " +
              std::to_string(w.ActorModels[m].Hp));
    }
    return lines;
}

constexpr int32_t kLegendPadding = 8;
constexpr int32_t kKeyWidth = 22;
constexpr int32_t kLineHeight = kGlyphHeight + 2;

inline PixelBox LegendSize(const std::vector<LegendLine>& lines) {
    int64_t width = 0;
    for (const auto& l : lines) width = std::max(width, TextWidth(l.text) + (l.keyed ? kKeyWidth : 0));
    return {0, 0, width + 2 * kLegendPadding, static_cast<int64_t>(lines.size()) * kLineHeight + 2 * kLegendPadding};
}

inline void DrawLegend(MapCanvas& c, const uint8_t* font, const std::vector<LegendLine>& lines, int64_t left,
                int64_t top) {
    const PixelBox size = LegendSize(lines);
    FillBox(c, left, top, left + size.x1 - 1, top + size.y1 - 1, kPanel, 224);
    OutlineBox(c, left, top, left + size.x1 - 1, top + size.y1 - 1, kText, 1);
    int64_t y = top + kLegendPadding;
    for (const LegendLine& l : lines) {
        int64_t x = left + kLegendPadding;
        if (l.keyed) {
            const int64_t ky = y + 3;
            switch (l.style) {
                case 0: FillBox(c, x, ky, x + 15, ky + 10, l.key); break;
                case 1: OutlineBox(c, x, ky, x + 15, ky + 10, l.key, 2, 4); break;
                case 2:
                    Circle(c, x + 7, ky + 5, 5, l.key);
                    Circle(c, x + 7, ky + 5, 4, l.key);
                    break;
                default: OutlineBox(c, x, ky, x + 15, ky + 10, l.key, 2); break;
            }
            x += kKeyWidth;
        }
        Text(c, font, x, y, l.text, l.keyed && l.style == 3 ? l.key : kText);
        y += kLineHeight;
    }
}

}  // namespace level_map

// The whole map at scale pixels per world unit, with the legend in the top right
// corner of the picture, beside the map so that it hides nothing of the level. font is
// the game's 4096-byte glyph table.
inline MapCanvas DrawLevelMap(const LevelWorld& w, const uint8_t* font, double scale, const std::string& title) {
    using namespace level_map;
    const int64_t side = ToPixel(kWorldSize, scale);
    const std::vector<LegendLine> lines = LegendLines(w, title, scale);
    const PixelBox legend = LegendSize(lines);
    MapCanvas c;
    c.Width = static_cast<int32_t>(side + legend.x1);
    c.Height = static_cast<int32_t>(std::max(side, legend.y1));
    c.Rgb.assign(static_cast<std::size_t>(c.Width) * static_cast<std::size_t>(c.Height) * 3, 0);
    FillBox(c, side, 0, c.Width - 1, c.Height - 1, kPanel);
    FillBox(c, 0, 0, side - 1, side - 1, kGround);
    DrawGrid(c, scale);
    DrawCheckpoints(c, font, w, scale);
    DrawWalls(c, font, w, scale);
    DrawCharacters(c, font, w, scale);
    DrawGridLabels(c, font, scale);
    DrawLegend(c, font, lines, side, 0);
    return c;
}
