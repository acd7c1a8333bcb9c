#include "game/key_capture.h"

#include <algorithm>

CaptureResult BindCapturedKey(KeyBindings* bindings, KeyAction action, int32_t slot, KeyBinding key) {
    const auto a = static_cast<std::size_t>(action);
    if (a >= kKeyActionCount || key.scancode == 0) return {};
    ActionKeys& own = (*bindings)[a];
    const auto s = static_cast<std::size_t>(std::clamp(slot, 0, static_cast<int32_t>(kKeysPerAction) - 1));
    if (std::find(own.begin(), own.end(), key) != own.end()) return {};
    const KeyBinding replaced = own[s];
    for (std::size_t o = 0; o < kKeyActionCount; ++o) {
        if (o == a) continue;
        ActionKeys& theirs = (*bindings)[o];
        const auto at = std::find(theirs.begin(), theirs.end(), key);
        if (at == theirs.end()) continue;
        const auto other = static_cast<KeyAction>(o);
        if (replaced.scancode != 0) {
            *at = replaced;
            own[s] = key;
            return {CaptureOutcome::Swapped, other};
        }
        const bool another_key = std::any_of(theirs.begin(), theirs.end(),
                                             [&](const KeyBinding& k) { return k.scancode != 0 && !(k == key); });
        if (!another_key) return {CaptureOutcome::Refused, other};
        *at = KeyBinding{};
        own[s] = key;
        return {CaptureOutcome::Bound, other};
    }
    own[s] = key;
    return {CaptureOutcome::Bound, KeyAction::Count};
}
