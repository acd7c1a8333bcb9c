// The built game's content copied into a scratch folder, so that a test can run the game there.
#pragma once

#include <filesystem>
#include <string>

// Copies the levels, fonts and pictures (the .dat and .bmp files) of the game folder into dir.
inline void CopyGameContent(const std::string& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(ZELVAR_GAME_DIR)) {
        const auto ext = entry.path().extension();
        if (ext == ".dat" || ext == ".bmp")
            std::filesystem::copy_file(entry.path(), dir + "/" + entry.path().filename().string());
    }
}
