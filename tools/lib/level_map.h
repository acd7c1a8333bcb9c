// The map of a level seen from above, for its designer: the whole 3000 x 3000 world
// with its walls, doors in both shapes, checkpoints, characters by side with their Id,
// model and weapon, the members of each kill list, the player's start and heading,
// the grid's numbers in the margins and a legend beside the map. Labels use the game's
// own font and never cover one another.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "map_canvas.h"
#include "world/world.h"

namespace level_map {

constexpr int32_t kWorldSize = 3000;
constexpr int32_t kGridStep = 500;
// The world's corner (0, 0) in the picture: the margins hold the grid's numbers.
constexpr int64_t kMapLeft = 40;
constexpr int64_t kMapTop = 20;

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
constexpr MapColour kPanel{10, 12, 16};

MapColour KillListColour(int32_t list);
MapColour SideColour(int32_t side);

// Where world units land in the picture at scale pixels per unit; far-off values are
// held where they cannot overflow.
struct MapFrame {
    double scale;
    int64_t Pixel(int64_t world) const;
    int64_t X(int64_t world) const { return kMapLeft + Pixel(world); }
    int64_t Y(int64_t world) const { return kMapTop + Pixel(world); }
    int64_t Side() const { return Pixel(kWorldSize); }
    PixelBox Area() const { return {kMapLeft, kMapTop, kMapLeft + Side() - 1, kMapTop + Side() - 1}; }
    PixelBox Box(int64_t left, int64_t top, int64_t right, int64_t bottom) const {
        return {X(left), Y(top), X(right), Y(bottom)};
    }
};

}  // namespace level_map

// A label as drawn: its box (outline included) and its Windows-1251 text.
struct MapLabel {
    PixelBox box;
    std::string text;
};

// The whole map at scale pixels per world unit with the legend to its right, so that it
// hides nothing of the level. font is the game's 4096-byte glyph table. labels, when
// given, receives every label drawn.
MapCanvas DrawLevelMap(const LevelTables& w, const uint8_t* font, double scale, const std::string& title,
                       std::vector<MapLabel>* labels = nullptr);
