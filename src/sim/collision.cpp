#include "sim/collision.h"

#include <algorithm>
#include <cstring>

#include "sim/geometry.h"
#include "world/world.h"

Octagon MakeOctagon(int32_t cx, int32_t cy, int32_t radius, int32_t diagonal) {
    const int32_t r = radius;
    const int32_t d = diagonal;
    return Octagon{
        {cx, WrapAdd(cx, d), WrapAdd(cx, r), WrapAdd(cx, d), cx, WrapSub(cx, d), WrapSub(cx, r), WrapSub(cx, d)},
        {WrapSub(cy, r), WrapSub(cy, d), cy, WrapAdd(cy, d), WrapAdd(cy, r), WrapAdd(cy, d), cy, WrapSub(cy, d)},
    };
}

Octagon ActorOctagon(const Actor& actor) { return MakeOctagon(actor.X, actor.Y, actor.Radius, actor.Diagonal); }

namespace {

// Tests that are passed over. Where every coordinate of a test lies within
// -16384..16383, no product of the intersection and cut formulas overflows (spans up to
// 32767, and 2 * 32767^2 < 2^31), so they compute the exact geometry up to their final
// rounding: a meeting point then lies within a hair (far below one unit) of both
// segments, and a cut point within one unit of the true crossing. A test whose boxes
// are at least one unit apart, or whose box grown by one unit lies wholly on one side
// of the other segment's line, cannot find anything there. Outside that range nothing
// is passed over: the plain tests run on the wrapped values.
constexpr int32_t kExactLow = -16384;
constexpr int32_t kExactHigh = 16383;

// A coordinate moved into 0..32767 when it is exact; several can be OR-ed and tested once.
constexpr uint32_t ExactOffset(int32_t v) { return static_cast<uint32_t>(v) - static_cast<uint32_t>(kExactLow); }
constexpr bool ExactOffsetsOk(uint32_t ored) { return ored <= static_cast<uint32_t>(kExactHigh - kExactLow); }

struct Box {
    int32_t Left;
    int32_t Top;
    int32_t Right;
    int32_t Bottom;
    bool Exact;  // every coordinate of what it bounds lies in the exact range
};

constexpr Box kNotExact{0, 0, 0, 0, false};

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

// The box of an octagon centred anywhere from (x0, y0) to (x1, y1): its vertices lie
// at cx, cx +- d and cx +- r (likewise in y), max(|r|, |d|) around the centre.
inline Box OctagonSweepBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t radius, int32_t diagonal) {
    const int64_t m = std::max(Abs64(radius), Abs64(diagonal));
    const int64_t left = std::min<int64_t>(x0, x1) - m;
    const int64_t right = std::max<int64_t>(x0, x1) + m;
    const int64_t top = std::min<int64_t>(y0, y1) - m;
    const int64_t bottom = std::max<int64_t>(y0, y1) + m;
    if (left < kExactLow || right > kExactHigh || top < kExactLow || bottom > kExactHigh) return kNotExact;
    return Box{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
               static_cast<int32_t>(bottom), true};
}

Box OctagonBox(const Octagon& o) {
    Box box{o.X[0], o.Y[0], o.X[0], o.Y[0], true};
    uint32_t offsets = 0;
    for (int k = 0; k < 8; ++k) {
        box.Left = std::min(box.Left, o.X[k]);
        box.Right = std::max(box.Right, o.X[k]);
        box.Top = std::min(box.Top, o.Y[k]);
        box.Bottom = std::max(box.Bottom, o.Y[k]);
        offsets |= ExactOffset(o.X[k]) | ExactOffset(o.Y[k]);
    }
    box.Exact = ExactOffsetsOk(offsets);
    return box;
}

inline Box SpanBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return Box{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1),
               ExactOffsetsOk(ExactOffset(x0) | ExactOffset(y0) | ExactOffset(x1) | ExactOffset(y1))};
}

inline Box PathBox(const ShotPath& p) { return SpanBox(p.StartX, p.StartY, p.EndX, p.EndY); }

// The wall's box whatever the order of its bounds.
inline Box WallBox(const Wall& w) {
    return Box{std::min(w.Left, w.Right), std::min(w.Top, w.Bottom), std::max(w.Left, w.Right),
               std::max(w.Top, w.Bottom),
               ExactOffsetsOk(ExactOffset(w.Left) | ExactOffset(w.Top) | ExactOffset(w.Right) | ExactOffset(w.Bottom))};
}

inline bool BoxesApart(const Box& a, const Box& b) {
    return (a.Right < b.Left) | (b.Right < a.Left) | (a.Bottom < b.Top) | (b.Bottom < a.Top);
}

inline bool Within(int32_t v, int32_t low, int32_t high) { return (low <= v) & (v <= high); }

// The line through a path's ends, for telling boxes that lie wholly on one side of it.
struct PathLine {
    int64_t StartX;
    int64_t StartY;
    int64_t Dx;
    int64_t Dy;
};

inline PathLine LineOf(const ShotPath& p) {
    return PathLine{p.StartX, p.StartY, static_cast<int64_t>(p.EndX) - p.StartX,
                    static_cast<int64_t>(p.EndY) - p.StartY};
}

// Whether the box grown by one unit lies strictly on one side of the line. The side of
// a point is dx * y - dy * x (relative to the start), linear, so its extremes over the
// box come from the extremes of each term. Exact values keep the products far inside
// 64 bits.
inline bool BoxBesideLine(const Box& box, const PathLine& line) {
    const int64_t y_top = line.Dx * (box.Top - 1 - line.StartY);
    const int64_t y_bottom = line.Dx * (box.Bottom + 1 - line.StartY);
    const int64_t x_left = line.Dy * (box.Left - 1 - line.StartX);
    const int64_t x_right = line.Dy * (box.Right + 1 - line.StartX);
    const int64_t high = std::max(y_top, y_bottom) - std::min(x_left, x_right);
    const int64_t low = std::min(y_top, y_bottom) - std::max(x_left, x_right);
    return (high < 0) | (low > 0);
}

// Whether a wall edge meets any edge of the octagon.
bool WallEdgeMeetsOctagon(const Octagon& o, int32_t x3, int32_t y3, int32_t x4, int32_t y4) {
    for (int k = 0; k < 8; ++k) {
        int32_t hx = 0;
        int32_t hy = 0;
        if (IntersectSegments(o.X[k], o.Y[k], o.X[(k + 1) & 7], o.Y[(k + 1) & 7], x3, y3, x4, y4, &hx, &hy) ==
            kSegmentsMeet)
            return true;
    }
    return false;
}

// The edge-by-edge wall test. With exact values, edges that cannot reach the octagon's
// box are passed over: once the wall's box meets it on both axes, each edge spans the
// box's extent along its own axis, so it reaches the box exactly when its line lies
// within the box's rows (horizontal edges) or columns (vertical edges).
bool WallMeetsOctagon(const Octagon& o, const Box& box, const Wall& wall) {
    const Box wall_box = WallBox(wall);
    const bool exact = box.Exact & wall_box.Exact;
    if (exact && BoxesApart(wall_box, box)) return false;
    if ((!exact || Within(wall.Top, box.Top, box.Bottom)) &&
        WallEdgeMeetsOctagon(o, wall.Left, wall.Top, wall.Right, wall.Top))
        return true;
    if ((!exact || Within(wall.Bottom, box.Top, box.Bottom)) &&
        WallEdgeMeetsOctagon(o, wall.Left, wall.Bottom, wall.Right, wall.Bottom))
        return true;
    if ((!exact || Within(wall.Left, box.Left, box.Right)) &&
        WallEdgeMeetsOctagon(o, wall.Left, wall.Top, wall.Left, wall.Bottom))
        return true;
    return (!exact || Within(wall.Right, box.Left, box.Right)) &&
           WallEdgeMeetsOctagon(o, wall.Right, wall.Top, wall.Right, wall.Bottom);
}

int32_t LastTestedWall() { return std::min(LastWall, kWallCapacity - 1); }

int32_t WrapAbs(int32_t v) { return v < 0 ? WrapSub(0, v) : v; }

}  // namespace

bool OctagonTouchesWalls(const Octagon& octagon) {
    // Only whether some wall is touched matters, so the walls may stop at the first.
    const Box box = OctagonBox(octagon);
    const int32_t last = LastTestedWall();
    for (int32_t w = 0; w <= last; ++w) {
        if (WallMeetsOctagon(octagon, box, Walls[w])) return true;
    }
    return false;
}

void ShortlistWalls(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t radius, int32_t diagonal,
                    WallShortlist& list) {
    const Box sweep = OctagonSweepBox(x0, y0, x1, y1, radius, diagonal);
    const int32_t last = LastTestedWall();
    list.Count = 0;
    if (last < 0) return;
    if (!sweep.Exact) {
        for (int32_t w = 0; w <= last; ++w) list.Index[w] = w;
        list.Count = last + 1;
        return;
    }
    // Clear: exact, with the bounds in order, and apart from the box. Written without
    // branches so that the compiler can test several walls at once; the few walls
    // left get the finer test below.
    uint8_t near[kWallCapacity];
    for (int32_t w = 0; w <= last; ++w) {
        const Wall wall = Walls[w];
        const uint32_t offsets =
            ExactOffset(wall.Left) | ExactOffset(wall.Top) | ExactOffset(wall.Right) | ExactOffset(wall.Bottom);
        const uint32_t exact = static_cast<uint32_t>(ExactOffsetsOk(offsets));
        const uint32_t in_order =
            static_cast<uint32_t>(wall.Left <= wall.Right) & static_cast<uint32_t>(wall.Top <= wall.Bottom);
        const uint32_t apart =
            static_cast<uint32_t>(wall.Right < sweep.Left) | static_cast<uint32_t>(sweep.Right < wall.Left) |
            static_cast<uint32_t>(wall.Bottom < sweep.Top) | static_cast<uint32_t>(sweep.Bottom < wall.Top);
        near[w] = static_cast<uint8_t>(~(exact & in_order & apart) & 1u);
    }
    int32_t count = 0;
    for (int32_t w = 0; w <= last; ++w) {
        if (near[w] == 0) continue;
        // A wall around the box, every edge line passing outside it, is clear too.
        const Wall& wall = Walls[w];
        const Box wall_box = WallBox(wall);
        const bool clear =
            wall_box.Exact &&
            (BoxesApart(wall_box, sweep) ||
             (!Within(wall.Top, sweep.Top, sweep.Bottom) && !Within(wall.Bottom, sweep.Top, sweep.Bottom) &&
              !Within(wall.Left, sweep.Left, sweep.Right) && !Within(wall.Right, sweep.Left, sweep.Right)));
        if (!clear) list.Index[count++] = w;
    }
    list.Count = count;
}

bool OctagonTouchesShortlistedWalls(const Octagon& octagon, const WallShortlist& list) {
    const Box box = OctagonBox(octagon);
    for (int32_t n = 0; n < list.Count; ++n) {
        if (WallMeetsOctagon(octagon, box, Walls[list.Index[n]])) return true;
    }
    return false;
}

bool AcceptPathCut(ShotPath& path, int32_t hx, int32_t hy) {
    const int32_t length =
        WrapAdd(WrapAbs(WrapSub(path.EndX, path.StartX)), WrapAbs(WrapSub(path.EndY, path.StartY)));
    const int32_t to_candidate = WrapAdd(WrapAbs(WrapSub(path.EndX, hx)), WrapAbs(WrapSub(path.EndY, hy)));
    if (length < to_candidate) return false;
    path.EndX = hx;
    path.EndY = hy;
    return true;
}

namespace {

// Crossing of the horizontal line y = line_y, inside left..right.
bool CutAtHorizontal(ShotPath& p, int32_t line_y, int32_t left, int32_t right) {
    if ((p.EndY < line_y) == (p.StartY < line_y)) return false;
    const int32_t ix = WrapAdd(
        p.StartX, WrapDiv(WrapMul(WrapSub(p.EndX, p.StartX), WrapSub(line_y, p.StartY)), WrapSub(p.EndY, p.StartY)));
    if (ix < left || ix > right) return false;
    return AcceptPathCut(p, ix, line_y);
}

// Crossing of the vertical line x = line_x, inside top..bottom.
bool CutAtVertical(ShotPath& p, int32_t line_x, int32_t top, int32_t bottom) {
    if ((p.EndX < line_x) == (p.StartX < line_x)) return false;
    const int32_t iy = WrapSub(
        p.StartY, WrapDiv(WrapMul(WrapSub(p.StartY, p.EndY), WrapSub(p.StartX, line_x)), WrapSub(p.StartX, p.EndX)));
    if (iy < top || iy > bottom) return false;
    return AcceptPathCut(p, line_x, iy);
}

// Whether the path crosses a line at v, given the path's extent low..high on that
// axis: exactly one end lies below the line, that is low < v <= high.
inline bool Crosses(int32_t v, int32_t low, int32_t high) { return (low < v) & (v <= high); }

// Whether the path crosses any of the wall's four edge lines; a wall whose lines it
// does not cross cannot cut it.
inline bool CrossesAnyLine(const Box& span, const Wall& w) {
    return Crosses(w.Top, span.Top, span.Bottom) || Crosses(w.Bottom, span.Top, span.Bottom) ||
           Crosses(w.Left, span.Left, span.Right) || Crosses(w.Right, span.Left, span.Right);
}

}  // namespace

bool ClipPathToWalls(ShotPath& path) {
    // Worked on a local copy: the wall table cannot change under it.
    ShotPath p = path;
    bool cut = false;
    Box span = PathBox(p);
    PathLine line = LineOf(p);
    const int32_t last = LastTestedWall();
    for (int32_t w = 0; w <= last; ++w) {
        const Wall wall = Walls[w];
        if (!CrossesAnyLine(span, wall)) continue;
        // A cut point lies between the path's ends and on the wall's box, and within
        // one unit of where the path's line crosses the edge: a wall whose box the
        // path's box misses, or that the path's line passes by more than that, cuts
        // nothing.
        if (span.Exact) {
            const Box wall_box = WallBox(wall);
            if (wall_box.Exact && (BoxesApart(wall_box, span) || BoxBesideLine(wall_box, line))) continue;
        }
        // Each test sees the end left by the ones before it.
        bool wall_cut = false;
        if (CutAtHorizontal(p, wall.Top, wall.Left, wall.Right)) wall_cut = true;
        if (CutAtHorizontal(p, wall.Bottom, wall.Left, wall.Right)) wall_cut = true;
        if (CutAtVertical(p, wall.Left, wall.Top, wall.Bottom)) wall_cut = true;
        if (CutAtVertical(p, wall.Right, wall.Top, wall.Bottom)) wall_cut = true;
        if (wall_cut) {
            cut = true;
            span = PathBox(p);
            line = LineOf(p);
        }
    }
    path = p;
    return cut;
}

namespace {

// Marks, for walls from..Count-1, whether the wall may cut the path by the cheap tests
// of ClipPathToWalls: the path crosses one of its edge lines (one end below the line:
// low < line <= high), and, where values are exact, the boxes meet. Written without
// branches, so that the compiler can run it over several walls at once.
void MarkWallsThatMayCut(const ShotPath& p, const ShotWalls& walls, int32_t from, uint8_t* may_cut) {
    const Box span = PathBox(p);
    const int32_t path_exact = span.Exact ? 1 : 0;
    const int32_t count = walls.Count;  // read once: the byte stores below might alias it
    for (int32_t w = from; w < count; ++w) {
        const int32_t crosses = static_cast<int32_t>(Crosses(walls.Top[w], span.Top, span.Bottom)) |
                                static_cast<int32_t>(Crosses(walls.Bottom[w], span.Top, span.Bottom)) |
                                static_cast<int32_t>(Crosses(walls.Left[w], span.Left, span.Right)) |
                                static_cast<int32_t>(Crosses(walls.Right[w], span.Left, span.Right));
        const int32_t apart = (walls.BoxRight[w] < span.Left) | (span.Right < walls.BoxLeft[w]) |
                              (walls.BoxBottom[w] < span.Top) | (span.Bottom < walls.BoxTop[w]);
        const int32_t passed_over = apart & path_exact & walls.Exact[w];
        may_cut[w] = static_cast<uint8_t>(crosses & (passed_over ^ 1));
    }
}

// MarkWallsThatMayCut for an exact path, through the tree: the exact walls whose box
// grown by one unit the path meets, and every wall that is not exact.
void MarkWallsNearPath(const ShotPath& p, const ShotWalls& walls, int32_t from, uint8_t* may_cut) {
    if (from < walls.Count) std::memset(may_cut + from, 0, static_cast<std::size_t>(walls.Count - from));
    for (int32_t n = 0; n < walls.LooseCount; ++n) {
        if (walls.Loose[n] >= from) may_cut[walls.Loose[n]] = 1;
    }
    base::VisitWallsNear(walls.Tree, base::TreeSegmentOf(p.StartX, p.StartY, p.EndX, p.EndY), [&](int32_t w) {
        if (w >= from) may_cut[w] = 1;
        return false;
    });
}

// The walls from `from` on that may cut the path.
void MarkWalls(const ShotPath& p, const ShotWalls& walls, int32_t from, uint8_t* may_cut) {
    if (PathBox(p).Exact)
        MarkWallsNearPath(p, walls, from, may_cut);
    else
        MarkWallsThatMayCut(p, walls, from, may_cut);
}

static_assert(kWallCapacity <= base::kWallTreeCapacity, "every wall fits the tree");

}  // namespace

void TakeShotWalls(ShotWalls& walls) {
    walls.Count = LastTestedWall() + 1;
    if (walls.Count < 0) walls.Count = 0;
    for (int32_t w = 0; w < walls.Count; ++w) {
        const Wall& wall = Walls[w];
        const Box box = WallBox(wall);
        walls.Left[w] = wall.Left;
        walls.Top[w] = wall.Top;
        walls.Right[w] = wall.Right;
        walls.Bottom[w] = wall.Bottom;
        walls.BoxLeft[w] = box.Left;
        walls.BoxTop[w] = box.Top;
        walls.BoxRight[w] = box.Right;
        walls.BoxBottom[w] = box.Bottom;
        walls.Exact[w] = box.Exact ? 1 : 0;
    }
    int32_t exact[kWallCapacity];
    int32_t exact_count = 0;
    walls.LooseCount = 0;
    for (int32_t w = 0; w < walls.Count; ++w) {
        if (walls.Exact[w] != 0) {
            exact[exact_count++] = w;
            walls.Tree.box[w] = base::WallTreeBox{walls.BoxLeft[w], walls.BoxTop[w], walls.BoxRight[w],
                                                   walls.BoxBottom[w]};
        } else {
            walls.Loose[walls.LooseCount++] = w;
        }
    }
    base::BuildWallTree(walls.Tree, exact, exact_count);
}

bool ClipPathToShotWalls(ShotPath& path, const ShotWalls& walls) {
    ShotPath p = path;
    bool cut = false;
    bool path_exact = PathBox(p).Exact;
    PathLine line = LineOf(p);
    // Room for a whole last word of marks: the scan below reads eight at a time.
    uint8_t may_cut[kWallCapacity + 8] = {};
    MarkWalls(p, walls, 0, may_cut);
    for (int32_t w = 0; w < walls.Count; ++w) {
        uint64_t eight = 0;
        std::memcpy(&eight, may_cut + w, sizeof eight);
        if (eight == 0) {
            w += 7;  // none of these eight may cut
            continue;
        }
        if (may_cut[w] == 0) continue;
        if (path_exact && walls.Exact[w] != 0) {
            const Box box{walls.BoxLeft[w], walls.BoxTop[w], walls.BoxRight[w], walls.BoxBottom[w], true};
            if (BoxBesideLine(box, line)) continue;
        }
        // Each test sees the end left by the ones before it.
        bool wall_cut = false;
        if (CutAtHorizontal(p, walls.Top[w], walls.Left[w], walls.Right[w])) wall_cut = true;
        if (CutAtHorizontal(p, walls.Bottom[w], walls.Left[w], walls.Right[w])) wall_cut = true;
        if (CutAtVertical(p, walls.Left[w], walls.Top[w], walls.Bottom[w])) wall_cut = true;
        if (CutAtVertical(p, walls.Right[w], walls.Top[w], walls.Bottom[w])) wall_cut = true;
        if (wall_cut) {
            cut = true;
            path_exact = PathBox(p).Exact;
            line = LineOf(p);
            // The shorter path may pass walls that the longer one could not.
            MarkWalls(p, walls, w + 1, may_cut);
        }
    }
    path = p;
    return cut;
}

int32_t FindActorHit(ShotPath& path, int32_t skip_index) {
    int32_t hit = -1;
    Box span = PathBox(path);
    PathLine line = LineOf(path);
    for (int32_t j = 0; j <= LastActor; ++j) {
        if (j == skip_index) continue;
        const Actor& actor = Actors[j];
        if (span.Exact) {
            const Box box = OctagonSweepBox(actor.X, actor.Y, actor.X, actor.Y, actor.Radius, actor.Diagonal);
            if (box.Exact && (BoxesApart(box, span) || BoxBesideLine(box, line))) continue;
        }
        const Octagon octagon = ActorOctagon(actor);
        int32_t hx = path.EndX;
        int32_t hy = path.EndY;
        bool met = false;
        for (int k = 0; k < 8; ++k) {
            if (IntersectSegments(octagon.X[k], octagon.Y[k], octagon.X[(k + 1) & 7], octagon.Y[(k + 1) & 7],
                                  path.StartX, path.StartY, path.EndX, path.EndY, &hx, &hy) != kSegmentsMeet)
                continue;
            AcceptPathCut(path, hx, hy);
            hit = j;
            met = true;
        }
        if (met) {
            span = PathBox(path);
            line = LineOf(path);
        }
    }
    return hit;
}
