// Marks at the play screen's edge for what lies beyond it: where on the edge a mark
// for a screen point goes, and the mark itself, a small arrow pointing out of the
// screen towards the point.
#pragma once

#include <cstdint>

// How far inside the frame's border marks are placed, so that an arrow and its label
// fit.
constexpr int32_t kEdgeInset = 10;

struct EdgeSpot {
    bool beyond;     // the point lies outside the frame shrunk by the inset
    int32_t x, y;    // where the line from the player's pixel to the point meets that
                     // shrunk frame (the point itself when it lies inside)
    double ux, uy;   // the unit direction from the player's pixel towards the point
};

// For a screen point (any int32 values) seen from the player's pixel (cx, cy), in the
// current frame.
EdgeSpot EdgeSpotToward(int32_t cx, int32_t cy, int32_t tx, int32_t ty, int32_t inset = kEdgeInset);

// An arrow of `size` pixels with its tip at the spot, pointing along (ux, uy).
void DrawEdgeArrow(const EdgeSpot& spot, int32_t size, uint16_t colour);

// colour scaled towards black: share 0..256 of each channel kept.
uint16_t DimmedColour(uint16_t colour, int32_t share);
