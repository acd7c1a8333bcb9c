// [game] difficulty in the settings file: "easy", "normal" (the default) or "hard",
// in any letter case. The choice reaches the game for the next level start only.
#pragma once

#include <string>

// The word as the settings keep it (lower case), or the problem for the warning.
bool IsDifficultyWord(const std::string& value, std::string* word, std::string* problem);
// The settings' word (already checked; anything else means normal) as the choice for
// the next level start.
void ChooseDifficultyFromSettings(const std::string& word);
