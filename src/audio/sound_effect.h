// The sounds the game makes: one effect for each kind of event it lets the player hear.
#pragma once

#include <cstdint>

enum class SoundEffect : uint8_t {
    // A hitscan shot, one voice per weapon slot so that a rifle is told from a pistol.
    Shot0,
    Shot1,
    Shot2,
    Shot3,
    Shot4,
    Shot5,
    Shot6,
    Shot7,
    Launch,          // a projectile leaves its launcher
    Impact,          // a projectile stops on a wall or a character
    CharacterHit,
    CharacterDeath,
    PlayerHit,
    PlayerDeath,
    Door,            // a door opens or closes
    Message,         // an objective reached or set: a new message line
    Picture,         // a picture is shown
    LevelWon,
    MenuButton,
    ExitQuestion,
    Count
};

constexpr int kSoundEffectCount = static_cast<int>(SoundEffect::Count);

// The shot of weapon slot `weapon`; a slot outside the table sounds as slot 0.
constexpr SoundEffect ShotOfWeapon(int32_t weapon) {
    return weapon >= 0 && weapon < 8 ? static_cast<SoundEffect>(weapon) : SoundEffect::Shot0;
}

const char* SoundEffectName(SoundEffect effect);
