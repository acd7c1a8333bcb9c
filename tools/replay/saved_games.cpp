#include "saved_games.h"

#include <cinttypes>
#include <cstdio>

#include "shell/saved_game.h"
#include "world/save_file.h"

void SaveOrLoadGame(const Command& command, ReplayProgress* progress) {
    const bool save = command.verb == Verb::SaveGame;
    std::string path = command.text;
    SaveProblem problem;
    {
        if (path.empty()) path = SaveSlotPath().value_or(std::string());
        std::string detail;
        problem = save ? SaveGameTo(path, &detail) : LoadGameFrom(path);
    }
    if (problem != SaveProblem::None)
        progress->Fail(std::string(save ? "save-game " : "load-game ") + path + ": " + SaveProblemText(problem));
}

void CheckLoadedSave(const std::string& expected, ReplayProgress* progress) {
    std::string bytes;
    SaveHeader header;
    const char* body = nullptr;
    const std::string path = SaveSlotPath().value_or(std::string());
    char found[17] = "none";
    if (ReadSaveFile(path, &bytes) == SaveProblem::None && DecodeSave(bytes, &header, &body) == SaveProblem::None)
        std::snprintf(found, sizeof found, "%016" PRIx64, header.BodyChecksum);
    if (expected != found) progress->Fail("the demo loaded the save " + expected + " but " + path + " holds " + found);
}
