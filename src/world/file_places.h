// Where the game's files are read and written. In its game folder (the working
// directory holds level1.dat) everything is read from and written to that folder.
#pragma once

#include <string>

namespace places {

enum class Mode { GameFolder, Installed };

Mode CurrentMode();

// The path of a data file (levels, font, help, pictures) by its bare name.
std::string DataFile(const std::string& name);

// Folders for what the game writes, without a trailing '/'; created when missing.
std::string StateFolder();     // Log.txt
std::string ConfigFolder();    // the settings file and pad mappings
std::string UserDataFolder();  // saves and screenshots

}  // namespace places
