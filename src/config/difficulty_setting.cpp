#include "config/difficulty_setting.h"

#include <cctype>

#include "world/difficulty.h"

bool IsDifficultyWord(const std::string& value, std::string* word, std::string* problem) {
    std::string lower = value;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!DifficultyByName(lower)) {
        *problem = "expected easy, normal or hard";
        return false;
    }
    *word = lower;
    return true;
}

void ChooseDifficultyFromSettings(const std::string& word) {
    ChosenDifficulty = DifficultyByName(word).value_or(Difficulty::Normal);
}
