/*
 * Defines the shared button array and its count, initially zero.
 */
#include "shell/buttons.h"

Button Buttons[kButtonCapacity];
int32_t ButtonCount = 0;
