// F12 and the menu's confirmed exit: asks the window to close and stops presenting frames.
#pragma once

void CloseProgram();
