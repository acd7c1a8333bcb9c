#include "world/event_script.h"

#include <cstring>

#include "world/game_state.h"
#include "world/picture.h"
#include "world/projectiles.h"
#include "world/tick_events.h"
#include "world/world.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A field of `width` characters from `pos`, read like a level file's number line:
// leading blanks, an optional sign, digits up to the first other character, no digits
// giving 0. A field cut short by the end of the script reads what is there.
int32_t ReadField(const char* script, int32_t length, int32_t pos, int32_t width) {
    int32_t end = pos + width;
    if (end > length) end = length;
    int32_t p = pos;
    while (p < end && IsBlank(script[p])) ++p;
    bool negative = false;
    if (p < end && (script[p] == '+' || script[p] == '-')) {
        negative = script[p] == '-';
        ++p;
    }
    int32_t value = 0;  // at most four digits: no overflow
    while (p < end && script[p] >= '0' && script[p] <= '9') value = value * 10 + (script[p++] - '0');
    return negative ? -value : value;
}

// Numbers that name no record of their table make their command do nothing.
bool IsCheckpointNumber(int32_t n) { return n >= 0 && n < kCheckpointCapacity; }
bool IsKillListNumber(int32_t n) { return n >= 0 && n < kKillListCapacity; }
bool IsWeaponNumber(int32_t n) { return n >= 0 && n < kWeaponTypeCount; }
bool IsWallNumber(int32_t n) { return n >= 0 && n < kWallCapacity; }

void ActivateCheckpoint(int32_t n) {
    SelectCheckpoint(n);
    Checkpoints[n].Active = 1;
    KillLists[CurrentKillList].Active = 0;
}

void ActivateKillList(int32_t n) {
    CurrentKillList = n;
    Checkpoints[CurrentCheckpoint].Active = 0;
    KillLists[n].Active = 1;
}

void ToggleDoor(int32_t n) {
    if (n < 0 || n >= DoorCount || n >= kDoorCapacity) return;
    const Door& door = Doors[n];
    if (!IsWallNumber(door.WallA) || !IsWallNumber(door.WallB)) return;
    const Wall a = Walls[door.WallA];
    // Heard from the middle of the shape that leaves: an opened door's other shape may
    // be a blank record far away.
    const auto mx = static_cast<int32_t>((static_cast<int64_t>(a.Left) + a.Right) / 2);
    const auto my = static_cast<int32_t>((static_cast<int64_t>(a.Top) + a.Bottom) / 2);
    NoteTickEvent(TickEventKind::Door, n, mx, my);
    Walls[door.WallA] = Walls[door.WallB];
    Walls[door.WallB] = a;
}

void Arm(int32_t i, int32_t weapon) {
    Actor& a = Actors[i];
    a.Weapon = weapon;
    a.Range = WeaponTypes[weapon].Range;
    a.FireHeld = 0;
    a.FireCooldown = 0;
    a.MuzzleFlash = 0;
    ShotSlots[i] = ShotSlot{0, 0};
}

}  // namespace

int32_t RunScript(const char* script) {
    // Never read past the 51st character: a longer script is refused whole.
    const int32_t length = static_cast<int32_t>(strnlen(script, kScriptMaxLength + 1));
    if (length > kScriptMaxLength) return 1;

    int32_t pos = 0;
    while (pos < length) {
        int32_t advance = 1;
        switch (script[pos]) {
            case 'a': {
                const int32_t n = ReadField(script, length, pos + 1, 2);
                if (n == 0) return 1;
                if (IsCheckpointNumber(n)) ActivateCheckpoint(n);
                advance = 3;
                break;
            }
            case 'l': {
                const int32_t n = ReadField(script, length, pos + 1, 2);
                if (IsKillListNumber(n)) ActivateKillList(n);
                advance = 3;
                break;
            }
            case 'd':
                ToggleDoor(ReadField(script, length, pos + 1, 2));
                advance = 3;
                break;
            case 'w': {
                const int32_t i = FindActorById(ReadField(script, length, pos + 1, 2));
                if (i >= 0) {
                    const int32_t weapon = ReadField(script, length, pos + 3, 2);
                    if (IsWeaponNumber(weapon)) Arm(i, weapon);
                }
                advance = 5;
                break;
            }
            case 't': {
                const int32_t i = FindActorById(ReadField(script, length, pos + 1, 2));
                if (i >= 0) {
                    Actors[i].X = ReadField(script, length, pos + 3, 4);
                    Actors[i].Y = ReadField(script, length, pos + 7, 4);
                }
                advance = 11;
                break;
            }
            case 'c': {
                const int32_t i = FindActorById(ReadField(script, length, pos + 1, 2));
                if (i >= 0) Actors[i].Side = ReadField(script, length, pos + 3, 2);
                advance = 5;
                break;
            }
            case 's': {
                const int32_t picture = ReadField(script, length, pos + 1, 3);
                if (picture == 0) return 1;
                LoadPicture(picture);
                ContinuationPending = 1;
                // The rest is kept for when the picture is dismissed. The script may be
                // ContinuationScript itself, so the copy may overlap.
                const int32_t rest = pos + 4 < length ? pos + 4 : length;
                const int32_t rest_length = length - rest;
                std::memmove(ContinuationScript, script + rest, static_cast<size_t>(rest_length));
                ContinuationScript[rest_length] = '\0';
                GameState = Picture;
                PictureReshown = 0;
                NoteTickEvent(TickEventKind::Picture, picture);
                return 0;
            }
            case 'm': {
                const char* text = script + pos + 1;
                const char* close = static_cast<const char*>(std::memchr(text, 'm', static_cast<size_t>(length - pos - 1)));
                if (close == nullptr) return 1;
                const int32_t text_length = static_cast<int32_t>(close - text);
                if (text_length > kMessageLineMaxLength) return 1;
                std::memcpy(MessageLine, text, static_cast<size_t>(text_length));
                MessageLine[text_length] = '\0';
                NoteTickEvent(TickEventKind::Message, text_length);
                advance = text_length + 2;
                break;
            }
            case 'n':
                GameState = Won;
                ResumeState = Won;
                MoveKeys = 0;
                NoteTickEvent(TickEventKind::LevelWon);
                return 0;
            default: break;
        }
        // A command whose fields run past the end used what was there and ends the script.
        pos += advance;
    }
    return 0;
}
