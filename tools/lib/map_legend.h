// The level map's legend: the keys of the colours, every checkpoint's and kill list's
// script raw and in words, and the weapons and models in play.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "map_canvas.h"
#include "world/world.h"

struct LegendLine {
    std::string text;  // Windows-1251
    bool keyed;
    MapColour key;
    int32_t style;  // 0 filled box, 1 dashed box, 2 circle, 3 outlined box
};

// left_out: labels that found no room on the map.
std::vector<LegendLine> LegendLines(const LevelTables& w, const std::string& title, double scale, int32_t left_out);
// The legend's width and height (x1, y1) in pixels.
PixelBox LegendSize(const std::vector<LegendLine>& lines);
void DrawLegend(MapCanvas& c, const uint8_t* font, const std::vector<LegendLine>& lines, int64_t left, int64_t top);
// Weapons that characters carry or that scripts hand out, and whether only scripts do.
struct WeaponInPlay {
    int32_t type;
    bool only_scripts;
};
std::vector<WeaponInPlay> WeaponsInPlay(const LevelTables& w);
