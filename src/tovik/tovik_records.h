// Record layouts shared by the game and the bot module. The bot module receives
// the address of the game's Actor and Wall tables and indexes them by record and
// by word, so both deliverables compile against this one header.
#pragma once

#include <cstddef>
#include <cstdint>

struct Actor {
    int32_t X;             // word 0
    int32_t Y;             // 1
    int32_t NextX;         // 2: tentative x of this tick's move
    int32_t NextY;         // 3
    int32_t LookX;         // 4: look vector, relative to the position
    int32_t LookY;         // 5
    int32_t Heading;       // 6: degrees clockwise from up (-y)
    int32_t Speed;         // 7: units per tick, multiplied as unsigned
    int32_t CanMove;       // 8
    int32_t Radius;        // 9
    int32_t Diagonal;      // 10
    int32_t Reserved11;    // 11
    int32_t FireHeld;      // 12
    int32_t FireCooldown;  // 13
    int32_t MuzzleFlash;   // 14
    int32_t Range;         // 15
    int32_t RayEndX;       // 16
    int32_t RayEndY;       // 17
    int32_t Weapon;        // 18
    int32_t Hp;            // 19
    int32_t Id;            // 20
    int32_t Side;          // 21: 1 hostile, 8 the player's side
    int32_t Reserved22[3]; // 22..24
    int32_t Model;         // 25
    int32_t Reserved26;    // 26
    int32_t AiReserved;    // 27: address passed to the bot module, unused there
    int32_t AiState;       // 28
    int32_t AiTarget;      // 29
    int32_t Reserved30[22];// 30..51
};

struct Wall {
    int32_t Left;
    int32_t Top;
    int32_t Right;
    int32_t Bottom;
};

static_assert(sizeof(Actor) == 208, "Actor record is 52 words");
static_assert(sizeof(Wall) == 16, "Wall record is 4 words");
static_assert(offsetof(Actor, X) == 0 && offsetof(Actor, Y) == 4);
static_assert(offsetof(Actor, Heading) == 24 && offsetof(Actor, Speed) == 28);
static_assert(offsetof(Actor, FireHeld) == 48);
static_assert(offsetof(Actor, Id) == 80 && offsetof(Actor, Side) == 84);
static_assert(offsetof(Actor, AiReserved) == 108);
static_assert(offsetof(Actor, AiState) == 112 && offsetof(Actor, AiTarget) == 116);
static_assert(offsetof(Wall, Left) == 0 && offsetof(Wall, Top) == 4 &&
              offsetof(Wall, Right) == 8 && offsetof(Wall, Bottom) == 12);
