/*
 * Turns the events of one tick into sounds: HearTickEvents walks the list in order and Hear picks
 * the effect for each event. Events that happen at a place are posted with their player and
 * coordinates, while messages, pictures and the won level are posted without either.
 */
#include "audio/world_listener.h"

#include "audio/sound_events.h"

namespace {

void Hear(const TickEvent& e) {
    switch (e.kind) {
        // What e.detail means depends on the kind: here it selects the weapon's sound, under
        // Message it only decides whether there is a sound.
        case TickEventKind::Shot: PostSoundFrom(e.player, ShotOfWeapon(e.detail), e.x, e.y); break;
        case TickEventKind::Hit: PostSoundFrom(e.player, SoundEffect::CharacterHit, e.x, e.y); break;
        case TickEventKind::Death: PostSoundFrom(e.player, SoundEffect::CharacterDeath, e.x, e.y); break;
        case TickEventKind::PlayerHit: PostSoundFrom(e.player, SoundEffect::PlayerHit, e.x, e.y); break;
        case TickEventKind::PlayerDeath: PostSoundFrom(e.player, SoundEffect::PlayerDeath, e.x, e.y); break;
        case TickEventKind::Launch: PostSoundFrom(e.player, SoundEffect::Launch, e.x, e.y); break;
        case TickEventKind::Impact: PostSoundFrom(e.player, SoundEffect::Impact, e.x, e.y); break;
        case TickEventKind::Door: PostSoundFrom(e.player, SoundEffect::Door, e.x, e.y); break;
        // A line emptied by a script is no news.
        case TickEventKind::Message:
            if (e.detail > 0) PostSound(SoundEffect::Message);
            break;
        case TickEventKind::Picture: PostSound(SoundEffect::Picture); break;
        case TickEventKind::LevelWon: PostSound(SoundEffect::LevelWon); break;
    }
}

}  // namespace

void HearTickEvents(const TickEventList& events) {
    // Skips the whole list; nothing is kept for a later call.
    if (!SoundListening()) return;
    for (const TickEvent& e : events) Hear(e);
}
