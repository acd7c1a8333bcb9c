#include "world/objective_serial.h"

uint32_t ObjectiveSerial = 0;
