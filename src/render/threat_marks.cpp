#include "render/threat_marks.h"

#include "audio/sound_placement.h"
#include "base/wrapping.h"
#include "render/edge_marks.h"
#include "render/frame_buffer.h"
#include "render/view.h"
#include "render/view_options.h"
#include "world/world.h"

namespace {

constexpr uint16_t kThreatColour = LookColour;
constexpr uint16_t kSoundColour = HintColour;

EdgeCue Cues[kThreatMarkCapacity] = {};

// The character standing at (x, y) when it fired.
bool FiredByEnemy(int32_t x, int32_t y) {
    for (int32_t i = 0; i <= LastActor && i < kActorCapacity; ++i) {
        const Actor& a = Actors[i];
        if (i != PlayerIndex && a.X == x && a.Y == y && a.Side == kSideHostile) return true;
    }
    return false;
}

// What an event tells the player who cannot see it; false for what makes no cue (the
// player's own shots, events without a place).
bool CueOf(const TickEvent& e, CueKind* kind) {
    switch (e.kind) {
        case TickEventKind::Shot:
            if (e.x == e.player.x && e.y == e.player.y) return false;  // the player's own
            *kind = FiredByEnemy(e.x, e.y) ? CueKind::Threat : CueKind::Sound;
            return true;
        case TickEventKind::Launch:
            if (e.detail == PlayerIndex) return false;
            *kind = e.detail >= 0 && e.detail < kActorCapacity && Actors[e.detail].Side == kSideHostile
                        ? CueKind::Threat
                        : CueKind::Sound;
            return true;
        case TickEventKind::Hit:
        case TickEventKind::Death:
        case TickEventKind::Impact:
        case TickEventKind::Door: *kind = CueKind::Sound; return true;
        default: return false;
    }
}

void Keep(const EdgeCue& cue) {
    EdgeCue* slot = &Cues[0];
    for (EdgeCue& c : Cues) {
        if (c.ticks_left == 0) {
            slot = &c;
            break;
        }
        if (c.ticks_left < slot->ticks_left) slot = &c;
    }
    *slot = cue;
}

}  // namespace

void NoteEdgeCues(const TickEventList& events) {
    for (EdgeCue& c : Cues)
        if (c.ticks_left > 0) --c.ticks_left;
    if (!CurrentViewOptions().threat_marks) return;
    for (const TickEvent& e : events) {
        // A level won leads to another place: what was heard in this one no longer points anywhere.
        if (e.kind == TickEventKind::LevelWon) {
            ClearEdgeCues();
            continue;
        }
        CueKind kind = CueKind::Sound;
        if (!CueOf(e, &kind)) continue;
        // Only what the player would hear: within the audible box around them.
        SoundPlacement heard;
        if (!PlaceSound(WrapSub(e.x, e.player.x), WrapSub(e.y, e.player.y), e.player.heading, &heard)) continue;
        Keep({kind, e.x, e.y, kThreatMarkTicks});
    }
}

const EdgeCue* EdgeCues() { return Cues; }

void ClearEdgeCues() {
    for (EdgeCue& c : Cues) c = {};
}

void DrawThreatMarks() {
    int32_t cx = 0, cy = 0;
    PlayerScreenPoint(&cx, &cy);
    // Sounds first, so that a threat at the same place shows above them.
    for (const CueKind kind : {CueKind::Sound, CueKind::Threat}) {
        for (const EdgeCue& c : Cues) {
            if (c.ticks_left == 0 || c.kind != kind) continue;
            int32_t sx = 0, sy = 0;
            WorldToScreen(c.x, c.y, &sx, &sy);
            const EdgeSpot spot = EdgeSpotToward(cx, cy, sx, sy, 3);
            if (!spot.beyond) continue;
            const uint16_t colour = kind == CueKind::Threat ? kThreatColour : kSoundColour;
            DrawEdgeArrow(spot, kind == CueKind::Threat ? 12 : 7,
                          DimmedColour(colour, 64 + 192 * c.ticks_left / kThreatMarkTicks));
        }
    }
}
