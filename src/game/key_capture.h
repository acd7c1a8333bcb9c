// Binding the key the player pressed to an action: a key another action has is swapped
// with the key it replaces, or refused when that action would be left without a key.
#pragma once

#include <cstdint>

#include "platform/key_bindings.h"

enum class CaptureOutcome : uint8_t {
    Bound,      // the key is the action's now (taken from `other`, which keeps another key)
    Swapped,    // and `other` has the key it replaced
    Refused,    // `other` has it and nothing to take in its place: nothing changed
    Unchanged,  // the action has that key already
};

struct CaptureResult {
    CaptureOutcome outcome = CaptureOutcome::Unchanged;
    KeyAction other = KeyAction::Count;
};

// Makes `key` the action's key number `slot` (0 or 1) in *bindings.
CaptureResult BindCapturedKey(KeyBindings* bindings, KeyAction action, int32_t slot, KeyBinding key);
