#include "saved_games.h"

#include <cinttypes>
#include <cstdio>

#include "game/save_slots.h"
#include "game/save_writer.h"
#include "game/saved_game.h"
#include "world/save_file.h"

void SaveOrLoadGame(const Command& command, ReplayProgress* progress) {
    const bool save = command.verb == Verb::SaveGame;
    std::string path = command.text;
    SaveProblem problem;
    {
        const bool own_slot = path.empty();
        if (own_slot) path = save ? NextSavePath(SaveKind::Quick).value_or(std::string()) : LatestSavePath();
        std::string detail;
        problem = save ? SaveGameTo(path, &detail) : LoadGameFrom(path);
        // Older quick saves go only after the new one is written, so a failed save costs none. A
        // save to a named file leaves them alone.
        if (save && own_slot && problem == SaveProblem::None) DropOlderSaves(SaveKind::Quick, path);
    }
    if (problem != SaveProblem::None)
        progress->Fail(std::string(save ? "save-game " : "load-game ") + path + ": " + SaveProblemText(problem));
}

void CheckLoadedSave(const std::string& expected, ReplayProgress* progress) {
    std::string bytes;
    SaveHeader header;
    const char* body = nullptr;
    // Waiting comes before the lookup, so that path and contents are those of finished saves.
    WaitForSaves();
    const std::string path = LatestSavePath();
    // Room for 16 hex digits and the closing zero. "none" remains when no save can be read or
    // decoded, which is what "save-loaded none" expects.
    char found[17] = "none";
    if (ReadSaveFile(path, &bytes) == SaveProblem::None && DecodeSave(bytes, &header, &body) == SaveProblem::None)
        std::snprintf(found, sizeof found, "%016" PRIx64, header.BodyChecksum);
    if (expected != found) progress->Fail("the demo loaded the save " + expected + " but " + path + " holds " + found);
}
