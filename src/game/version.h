// The game's and the bot module's version lines, as the help screen shows them.
#pragma once

constexpr auto kGameVersionLine = "Current version - Zelvar(ver 0.889) build Jun  7 2009 18:21:19";
constexpr auto kBotVersionPrefix = "AI data from DLL:";
