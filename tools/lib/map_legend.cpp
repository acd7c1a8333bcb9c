#include "map_legend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "level_map.h"
#include "script_words.h"

namespace {

using namespace level_map;

constexpr int32_t kLegendPadding = 8;
constexpr int32_t kKeyWidth = 22;
constexpr int32_t kLineHeight = kGlyphHeight + 2;
constexpr std::size_t kWordsWidth = 60;  // characters of a script's words on one line
constexpr const char* kWordsIndent = "    ";

std::string Tagged(const char* prefix, int32_t n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

// A script may fill its array to the last byte with no terminator, so the length is bounded by the
// array.
std::string ScriptText(const char (&script)[kScriptBytes]) { return std::string(script, strnlen(script, kScriptBytes)); }

// Works byte by byte, so a letter encoded in two bytes becomes two question marks.
std::string AsciiOnly(const std::string& s) {
    std::string out;
    for (char ch : s) out += (static_cast<uint8_t>(ch) < 0x80) ? ch : '?';
    return out;
}

// Words cut into lines of at most kWordsWidth characters, at blanks where there are any.
std::vector<std::string> Wrapped(const std::string& words) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < words.size()) {
        std::size_t end = std::min(words.size(), at + kWordsWidth);
        if (end < words.size()) {
            // The search includes position end itself, so a word that finishes exactly at the
            // limit still gives a full line of 60. The blank must lie after at, or the line would
            // be empty and the loop would not move on; a longer unbroken word is cut at 60.
            const std::size_t blank = words.rfind(' ', end);
            if (blank != std::string::npos && blank > at) end = blank;
        }
        lines.push_back(words.substr(at, end - at));
        at = end;
        while (at < words.size() && words[at] == ' ') ++at;
    }
    return lines;
}

}  // namespace

std::vector<WeaponInPlay> WeaponsInPlay(const LevelTables& w) {
    bool carried[kWeaponTypeCount] = {};
    bool given[kWeaponTypeCount] = {};
    for (int32_t i = 0; i <= w.LastActor && i < kActorCapacity; ++i) {
        if (w.Actors[i].Weapon >= 0 && w.Actors[i].Weapon < kWeaponTypeCount) carried[w.Actors[i].Weapon] = true;
    }
    const auto scan = [&](const char (&script)[kScriptBytes]) {
        for (int32_t t : WeaponsGivenBy(ScriptText(script))) given[t] = true;
    };
    for (int32_t i = 0; i <= w.LastCheckpoint && i < kCheckpointCapacity; ++i) scan(w.Checkpoints[i].Script);
    for (int32_t k = 0; k <= w.LastKillList && k < kKillListCapacity; ++k) scan(w.KillLists[k].Script);
    std::vector<WeaponInPlay> weapons;
    for (int32_t t = 0; t < kWeaponTypeCount; ++t) {
        if (carried[t] || given[t]) weapons.push_back({t, !carried[t]});
    }
    return weapons;
}

std::vector<LegendLine> LegendLines(const LevelTables& w, const std::string& title, double scale, int32_t left_out) {
    std::vector<LegendLine> lines;
    const auto plain = [&](const std::string& text) { lines.push_back({text, false, kText, 0}); };
    const auto keyed = [&](const std::string& text, MapColour colour, int32_t style) {
        lines.push_back({text, true, colour, style});
    };
    const auto words = [&](const std::string& script) {
        for (const std::string& line : Wrapped(ScriptInWords(script))) plain(kWordsIndent + line);
    };
    char units[64];
    std::snprintf(units, sizeof units, "1 pixel = %.3g units, grid %d", 1.0 / scale, kGridStep);
    plain(AsciiOnly(title));
    plain(units);
    if (left_out > 0) plain(std::to_string(left_out) + " labels had no room: a larger --scale shows them");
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
        words(ScriptText(list.Script));
    }
    plain("C0 start: " + ScriptText(w.Checkpoints[0].Script));
    words(ScriptText(w.Checkpoints[0].Script));
    for (int32_t i = 1; i <= w.LastCheckpoint && i < kCheckpointCapacity; ++i) {
        plain(Tagged("C", i) + ": " + ScriptText(w.Checkpoints[i].Script));
        words(ScriptText(w.Checkpoints[i].Script));
    }
    for (const WeaponInPlay& weapon : WeaponsInPlay(w)) {
        const WeaponType& wt = w.WeaponTypes[weapon.type];
        const char* kind = wt.Kind == kWeaponHitscan ? "gun" : wt.Kind == kWeaponProjectile ? "launcher" : "none";
        plain(Tagged("w", weapon.type) + " " + kind + ", range " + std::to_string(wt.Range) + ", damage " +
              std::to_string(wt.Damage) + (weapon.only_scripts ? ", given by a script" : ""));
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

// x1 and y1 are sizes here, not an included corner, which is why DrawLegend takes 1 off them. Two
// lines, the wider keyed and 10 characters long, give 10 * 8 + 22 + 16 = 118 by 2 * 18 + 16 = 52.
PixelBox LegendSize(const std::vector<LegendLine>& lines) {
    int64_t width = 0;
    for (const auto& l : lines) width = std::max(width, TextWidth(l.text) + (l.keyed ? kKeyWidth : 0));
    return {0, 0, width + 2 * kLegendPadding, static_cast<int64_t>(lines.size()) * kLineHeight + 2 * kLegendPadding};
}

void DrawLegend(MapCanvas& c, const uint8_t* font, const std::vector<LegendLine>& lines, int64_t left, int64_t top) {
    const PixelBox size = LegendSize(lines);
    // Alpha 224 lets an eighth of what lies beneath show through.
    FillBox(c, left, top, left + size.x1 - 1, top + size.y1 - 1, kPanel, 224);
    OutlineBox(c, left, top, left + size.x1 - 1, top + size.y1 - 1, kText, 1);
    int64_t y = top + kLegendPadding;
    for (const LegendLine& l : lines) {
        int64_t x = left + kLegendPadding;
        if (l.keyed) {
            // Three pixels down centres the 11-pixel key on the 16-pixel letters; its 16-pixel
            // width leaves a gap of 6 before the text.
            const int64_t ky = y + 3;
            switch (l.style) {
                case 0: FillBox(c, x, ky, x + 15, ky + 10, l.key); break;
                case 1: OutlineBox(c, x, ky, x + 15, ky + 10, l.key, 2, 4); break;
                case 2:
                    // Two circles, one inside the other, make a thicker ring.
                    Circle(c, x + 7, ky + 5, 5, l.key);
                    Circle(c, x + 7, ky + 5, 4, l.key);
                    break;
                default: OutlineBox(c, x, ky, x + 15, ky + 10, l.key, 2); break;
            }
            x += kKeyWidth;
        }
        // Kill list and checkpoint lines take the colour of their key; the others keep the plain
        // text colour.
        Text(c, font, x, y, l.text, l.keyed && l.style == 3 ? l.key : kText);
        y += kLineHeight;
    }
}
