#include "level_map.h"

#include <algorithm>
#include <cmath>

#include "label_places.h"
#include "map_legend.h"

namespace level_map {

namespace {
constexpr MapColour kKillListColours[] = {
    {255, 90, 255}, {255, 160, 0}, {0, 225, 225}, {170, 130, 255},
    {255, 130, 170}, {140, 255, 170}, {255, 220, 130}, {130, 180, 255},
};
}  // namespace

// The second remainder keeps negative numbers inside the table: -1 % 8 is -1, which becomes 7.
// List 9 shares the colour of list 1. The 8 has to match the table's length.
MapColour KillListColour(int32_t list) { return kKillListColours[((list % 8) + 8) % 8]; }

MapColour SideColour(int32_t side) {
    if (side == kSideHostile) return kHostile;
    if (side == kSidePlayer) return kOurs;
    return kOtherSide;
}

int64_t MapFrame::Pixel(int64_t world) const {
    // Floor, unlike a plain cast, rounds negative positions down too: at scale 0.5, -1 gives -1
    // and not 0. The clamp comes before the cast because converting a double that int64_t can't
    // hold is undefined.
    const double v = std::floor(static_cast<double>(world) * scale);
    return static_cast<int64_t>(std::clamp(v, -1.0e6, 1.0e6));
}

}  // namespace level_map

namespace {

using namespace level_map;

constexpr double kRadians = 3.14159265358979323846 / 180.0;

struct PlannedLabel {
    PixelBox box;
    std::string text;
    MapColour colour;
    bool leader = false;  // placed away from its mark: a line joins them
    int64_t x = 0, y = 0;  // the mark's centre
};

struct LabelPlan {
    std::vector<PlannedLabel> labels;
    // Labels for which no candidate place was free; the legend gets this count.
    int32_t left_out = 0;
};

std::string Tagged(const char* prefix, int32_t n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

bool IsDoorWall(const LevelTables& w, int32_t index) {
    for (int32_t d = 0; d < w.DoorCount && d < kDoorCapacity; ++d) {
        if (w.Doors[d].WallA == index || w.Doors[d].WallB == index) return true;
    }
    return false;
}

// Checks against the table's capacity and not LastWall, because a door's spare shape may lie past
// LastWall. Call it before using WallA or WallB as an index.
bool DoorInTable(const Door& door) {
    return door.WallA >= 0 && door.WallA < kWallCapacity && door.WallB >= 0 && door.WallB < kWallCapacity;
}

PixelBox WallBox(const MapFrame& f, const Wall& w) { return f.Box(w.Left, w.Top, w.Right, w.Bottom); }

// The kill lists that name the character with this Id.
std::vector<int32_t> KillListsOf(const LevelTables& w, int32_t id) {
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

// A negative radius counts as 0, and the minimum of 3 pixels keeps small characters visible at low
// scales.
int64_t ActorPixelRadius(const MapFrame& f, const Actor& a) { return std::max<int64_t>(3, f.Pixel(std::max(a.Radius, 0))); }

// How far a character's drawing reaches from its centre: circle, start ring, kill-list frames.
int64_t MarkReach(const LevelTables& w, int32_t i, const MapFrame& f) {
    const Actor& a = w.Actors[i];
    const bool player = i == w.PlayerIndex;
    const int64_t r = ActorPixelRadius(f, a);
    const int64_t frames = static_cast<int64_t>(KillListsOf(w, a.Id).size());
    return std::max(r + (player ? 4 : 0), frames > 0 ? r + (player ? 7 : 3) + 3 * (frames - 1) : 0) + 1;
}

// Doors first, then checkpoints, the player and the other characters: the earlier a
// label is placed, the likelier it keeps its first place.
LabelPlan PlanMapLabels(const LevelTables& w, const MapFrame& f) {
    LabelPlan plan;
    LabelPlaces places(f.Area());
    // Labels of the first group sit beside their mark; those of the later, further out.
    const auto place = [&](const std::vector<std::vector<PixelBox>>& groups, const std::string& text,
                           MapColour colour, int64_t x, int64_t y) {
        PixelBox at;
        std::size_t group = 0;
        if (!places.Take(groups, &at, &group)) return false;
        plan.labels.push_back({at, text, colour, group > 0, x, y});
        return true;
    };
    for (int32_t i = 0; i <= w.LastActor && i < kActorCapacity; ++i) {
        const int64_t x = f.X(w.Actors[i].X), y = f.Y(w.Actors[i].Y), reach = MarkReach(w, i, f);
        places.Reserve({x - reach, y - reach, x + reach, y + reach});
    }
    for (int32_t i = 0; i <= w.LastWall && i < kWallCapacity; ++i) places.Avoid(WallBox(f, w.Walls[i]));
    for (int32_t d = 0; d < w.DoorCount && d < kDoorCapacity; ++d) {
        if (DoorInTable(w.Doors[d])) places.Avoid(WallBox(f, w.Walls[w.Doors[d].WallB]));
    }
    for (int32_t d = 0; d < w.DoorCount && d < kDoorCapacity; ++d) {
        if (!DoorInTable(w.Doors[d])) continue;
        const PixelBox a = WallBox(f, w.Walls[w.Doors[d].WallA]);
        const std::string text = Tagged("D", d);
        const int64_t width = TextWidth(text), cx = (a.x0 + a.x1) / 2, cy = (a.y0 + a.y1) / 2;
        // On the door itself (walls or not), else beside it.
        std::vector<std::vector<PixelBox>> groups = {{TextBox(cx - width / 2, cy - kGlyphHeight / 2, width)}};
        const int64_t half = std::max(std::min(a.x1 - a.x0, a.y1 - a.y0) / 2, int64_t{0});
        for (auto& group : PlacesAround(cx, cy, half, width, false)) groups.push_back(std::move(group));
        if (!place(groups, text, kDoorSpare, cx, cy)) ++plan.left_out;
    }
    // Checkpoint 0 holds the start script; its box is never tested, so it is not drawn.
    for (int32_t i = 1; i <= w.LastCheckpoint && i < kCheckpointCapacity; ++i) {
        const Checkpoint& cp = w.Checkpoints[i];
        const PixelBox b = f.Box(cp.Left, cp.Top, cp.Right, cp.Bottom);
        const std::string text = Tagged("C", i);
        const int64_t width = TextWidth(text), h = kGlyphHeight;
        const std::vector<std::vector<PixelBox>> groups = {{
            TextBox(b.x0 + 4, b.y0 + 3, width),         TextBox(b.x1 - 3 - width, b.y0 + 3, width),
            TextBox(b.x0 + 4, b.y1 - 3 - h, width),     TextBox(b.x1 - 3 - width, b.y1 - 3 - h, width),
            TextBox(b.x0, b.y0 - 3 - h, width),         TextBox(b.x0, b.y1 + 4, width),
            TextBox(b.x0 - 4 - width, b.y0, width),     TextBox(b.x1 + 4, b.y0, width),
        }};
        if (!place(groups, text, kCheckpoint, (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2)) ++plan.left_out;
    }
    std::vector<int32_t> order;
    if (w.PlayerIndex >= 0 && w.PlayerIndex <= w.LastActor && w.PlayerIndex < kActorCapacity) order.push_back(w.PlayerIndex);
    for (int32_t i = 0; i <= w.LastActor && i < kActorCapacity; ++i) {
        if (i != w.PlayerIndex) order.push_back(i);
    }
    for (int32_t i : order) {
        const Actor& a = w.Actors[i];
        const bool player = i == w.PlayerIndex;
        const int64_t x = f.X(a.X), y = f.Y(a.Y), reach = MarkReach(w, i, f);
        std::string label = (player ? "START " : "") + std::to_string(a.Id) + Tagged(" m", a.Model) + Tagged(" w", a.Weapon);
        for (int32_t k : KillListsOf(w, a.Id)) label += Tagged(" K", k);
        const bool looks_right = std::sin(a.Heading * kRadians) > 0.3;
        const MapColour colour = player ? kPlayer : SideColour(a.Side);
        // Where characters crowd, only the Id.
        if (place(PlacesAround(x, y, reach, TextWidth(label), looks_right), label, colour, x, y)) continue;
        const std::string id = std::to_string(a.Id);
        if (!place(PlacesAround(x, y, reach, TextWidth(id), looks_right), id, colour, x, y)) ++plan.left_out;
    }
    return plan;
}

// The grid's numbers in the margins, each at its line; one that would touch its
// neighbour (at small scales) is left out.
std::vector<PlannedLabel> PlanGridLabels(const MapFrame& f) {
    std::vector<PlannedLabel> labels;
    // Starts off the picture so that the first number has no neighbour to touch.
    PixelBox last_top{-100, -100, -100, -100}, last_left = last_top;
    for (int32_t v = kGridStep; v < kWorldSize; v += kGridStep) {
        const std::string text = std::to_string(v);
        const int64_t width = TextWidth(text);
        const PixelBox top = TextBox(f.X(v) - width / 2, 2, width);
        const PixelBox left = TextBox(kMapLeft - 4 - width, f.Y(v) - kGlyphHeight / 2, width);
        if (!Overlap(top, last_top)) labels.push_back({top, text, kGridText}), last_top = top;
        if (!Overlap(left, last_left)) labels.push_back({left, text, kGridText}), last_left = left;
    }
    return labels;
}

void DrawGrid(MapCanvas& c, const MapFrame& f) {
    const PixelBox area = f.Area();
    for (int32_t v = kGridStep; v < kWorldSize; v += kGridStep) {
        // Plotting every second pixel makes the lines dotted.
        for (int64_t i = 0; i < f.Side(); i += 2) {
            Plot(c, f.X(v), area.y0 + i, kGrid);
            Plot(c, area.x0 + i, f.Y(v), kGrid);
        }
    }
}

void DrawCheckpoints(MapCanvas& c, const LevelTables& w, const MapFrame& f) {
    for (int32_t i = 1; i <= w.LastCheckpoint && i < kCheckpointCapacity; ++i) {
        const Checkpoint& cp = w.Checkpoints[i];
        const PixelBox b = f.Box(cp.Left, cp.Top, cp.Right, cp.Bottom);
        FillBox(c, b.x0, b.y0, b.x1, b.y1, kCheckpoint, 48);
        OutlineBox(c, b.x0, b.y0, b.x1, b.y1, kCheckpoint, 2);
    }
}

void DrawWalls(MapCanvas& c, const LevelTables& w, const MapFrame& f) {
    // A wall past LastWall is a door's spare shape, drawn with its door.
    for (int32_t i = 0; i <= w.LastWall && i < kWallCapacity; ++i) {
        if (IsDoorWall(w, i)) continue;
        const PixelBox b = WallBox(f, w.Walls[i]);
        FillBox(c, b.x0, b.y0, b.x1, b.y1, kWallFill);
        OutlineBox(c, b.x0, b.y0, b.x1, b.y1, kWallEdge, 1);
    }
    // Doors over the walls: the shape in play filled, the other one dashed.
    for (int32_t d = 0; d < w.DoorCount && d < kDoorCapacity; ++d) {
        if (!DoorInTable(w.Doors[d])) continue;
        const PixelBox a = WallBox(f, w.Walls[w.Doors[d].WallA]);
        const PixelBox b = WallBox(f, w.Walls[w.Doors[d].WallB]);
        FillBox(c, a.x0, a.y0, a.x1, a.y1, kDoorFill);
        OutlineBox(c, b.x0, b.y0, b.x1, b.y1, kDoorSpare, 2, 4);
    }
}

void DrawCharacters(MapCanvas& c, const LevelTables& w, const MapFrame& f) {
    for (int32_t i = 0; i <= w.LastActor && i < kActorCapacity; ++i) {
        const Actor& a = w.Actors[i];
        const bool player = i == w.PlayerIndex;
        const int64_t x = f.X(a.X), y = f.Y(a.Y), r = ActorPixelRadius(f, a);
        const MapColour colour = player ? kPlayer : SideColour(a.Side);
        for (int64_t k = 0; k < (player ? 3 : 2); ++k) Circle(c, x, y, r - k, colour);
        if (player) Circle(c, x, y, r + 4, colour);
        const double length = static_cast<double>(r + (player ? 22 : 8));
        Line(c, x, y, x + std::llround(std::sin(a.Heading * kRadians) * length),
             y - std::llround(std::cos(a.Heading * kRadians) * length), colour);
        // Each kill list the character belongs to: a square in that list's colour.
        int64_t ring = r + (player ? 7 : 3);
        for (int32_t k : KillListsOf(w, a.Id)) {
            OutlineBox(c, x - ring, y - ring, x + ring, y + ring, KillListColour(k), 2);
            ring += 3;
        }
    }
}

}  // namespace

MapCanvas DrawLevelMap(const LevelTables& w, const uint8_t* font, double scale, const std::string& title,
                       std::vector<MapLabel>* labels) {
    const MapFrame f{scale};
    LabelPlan plan = PlanMapLabels(w, f);
    for (PlannedLabel& grid : PlanGridLabels(f)) plan.labels.push_back(std::move(grid));
    const std::vector<LegendLine> lines = LegendLines(w, title, scale, plan.left_out);
    const PixelBox legend = LegendSize(lines);
    const int64_t legend_left = kMapLeft + f.Side() + 8;

    MapCanvas c;
    c.Width = static_cast<int32_t>(legend_left + legend.x1);
    c.Height = static_cast<int32_t>(std::max(kMapTop + f.Side() + 4, legend.y1));
    c.Rgb.assign(static_cast<std::size_t>(c.Width) * static_cast<std::size_t>(c.Height) * 3, 0);
    FillBox(c, 0, 0, c.Width - 1, c.Height - 1, kPanel);
    const PixelBox area = f.Area();
    FillBox(c, area.x0, area.y0, area.x1, area.y1, kGround);
    DrawGrid(c, f);
    DrawCheckpoints(c, w, f);
    DrawWalls(c, w, f);
    DrawCharacters(c, w, f);
    for (const PlannedLabel& l : plan.labels) {
        if (l.leader) {
            const int64_t tx = std::clamp(l.x, l.box.x0, l.box.x1), ty = std::clamp(l.y, l.box.y0, l.box.y1);
            Line(c, l.x, l.y, tx, ty, l.colour);
        }
    }
    for (const PlannedLabel& l : plan.labels) {
        Text(c, font, l.box.x0 + 1, l.box.y0 + 1, l.text, l.colour);
        if (labels != nullptr) labels->push_back({l.box, l.text});
    }
    DrawLegend(c, font, lines, legend_left, 0);
    return c;
}
