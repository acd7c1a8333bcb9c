// Where the map's labels go: each takes the first of its candidate places that stays
// inside the map and covers no label or mark taken before; a label with no free place
// is left out rather than drawn over another. Within a group of candidates, a place that
// also leaves the walls visible comes first.
#pragma once

#include <cstddef>
#include <vector>

#include "map_canvas.h"

class LabelPlaces {
public:
    explicit LabelPlaces(const PixelBox& area) : area_(area) {}
    // A mark that labels must leave visible, such as a character's circle.
    void Reserve(const PixelBox& box) { taken_.push_back(box); }
    // Something labels had better not cover, such as a wall.
    void Avoid(const PixelBox& box) { avoided_.push_back(box); }
    bool IsFree(const PixelBox& box) const;
    // The first free candidate of the first group that has one, now taken, and that
    // group's index; false when none is free.
    bool Take(const std::vector<std::vector<PixelBox>>& groups, PixelBox* chosen, std::size_t* group = nullptr);

private:
    bool Covers(const PixelBox& box, const std::vector<PixelBox>& boxes) const;

    PixelBox area_;
    std::vector<PixelBox> taken_;
    std::vector<PixelBox> avoided_;
};

// The box of a text whose first glyph's top left corner is at (x, y), with the black
// outline around it.
PixelBox TextBox(int64_t x, int64_t y, int64_t width);
// Where text goes beside a round mark of radius r at (x, y): right and left (left first
// when asked), above, below and the four corners; the second group the same further out.
std::vector<std::vector<PixelBox>> PlacesAround(int64_t x, int64_t y, int64_t r, int64_t width, bool left_first);
