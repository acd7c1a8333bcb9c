/*
 * Places labels greedily: PlacesAround lists candidate boxes in order of preference, Take tests
 * them against the area and the boxes already taken, and the winner joins the taken boxes. A
 * placed box is never moved, so the order of calls decides which label gets the better place, and
 * Reserve and Avoid affect only the Take calls that follow them.
 */
#include "label_places.h"

bool LabelPlaces::Covers(const PixelBox& box, const std::vector<PixelBox>& boxes) const {
    for (const PixelBox& other : boxes) {
        if (Overlap(box, other)) return true;
    }
    return false;
}

bool LabelPlaces::IsFree(const PixelBox& box) const {
    if (box.x0 < area_.x0 || box.y0 < area_.y0 || box.x1 > area_.x1 || box.y1 > area_.y1) return false;
    return !Covers(box, taken_);
}

bool LabelPlaces::Take(const std::vector<std::vector<PixelBox>>& groups, PixelBox* chosen, std::size_t* group) {
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // Walls are ignored on the second pass, so a place over a wall in this group beats a clear
        // one in the next.
        for (bool clear_of_walls : {true, false}) {
            for (const PixelBox& box : groups[g]) {
                if (!IsFree(box) || (clear_of_walls && Covers(box, avoided_))) continue;
                taken_.push_back(box);
                *chosen = box;
                if (group != nullptr) *group = g;
                return true;
            }
        }
    }
    return false;
}

PixelBox TextBox(int64_t x, int64_t y, int64_t width) { return {x - 1, y - 1, x + width, y + kGlyphHeight}; }

std::vector<std::vector<PixelBox>> PlacesAround(int64_t x, int64_t y, int64_t r, int64_t width, bool left_first) {
    std::vector<std::vector<PixelBox>> groups;
    const int64_t h = kGlyphHeight;
    // With r 10, text on the right starts at x + 13, then at x + 24.
    for (int64_t gap : {int64_t{3}, int64_t{14}}) {
        const int64_t d = r + gap;
        const PixelBox right = TextBox(x + d, y - h / 2, width);
        const PixelBox left = TextBox(x - d - width, y - h / 2, width);
        groups.push_back({
            left_first ? left : right,
            left_first ? right : left,
            TextBox(x - width / 2, y - d - h, width),
            TextBox(x - width / 2, y + d, width),
            TextBox(x + d, y - d - h + 4, width),
            TextBox(x - d - width, y - d - h + 4, width),
            TextBox(x + d, y + d - 4, width),
            TextBox(x - d - width, y + d - 4, width),
        });
    }
    return groups;
}
