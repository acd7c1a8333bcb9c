/*
 * Gives every caller the same settings record, built on first use.
 */
#include "platform/pad_settings.h"

PadSettings& ActivePadSettings() {
    static PadSettings settings;
    return settings;
}
