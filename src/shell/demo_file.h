// The file a demo goes to. It is written as FILE.partial beside FILE while the game runs
// (so a game that is killed leaves what it recorded so far) and renamed to FILE at the
// end. Neither name may hold anything but a demo, an empty file or nothing: the game's
// data files and whatever else a player names by mistake are never replaced. Opened
// like every file of the game: never waiting on a pipe or a device.
#pragma once

#include <string>
#include <string_view>

struct DemoFile {
    int fd = -1;
    std::string path;
    std::string partial_path;
};

// The name the demo has while it is being written.
std::string PartialDemoPath(const std::string& path);

// Creates path's partial file, empty. False with the reason when either name holds
// something that is not a demo or the partial file cannot be made.
bool OpenDemoFile(const std::string& path, DemoFile* file, std::string* problem);
// Appends text; false with the reason.
bool WriteDemoText(DemoFile* file, std::string_view text, std::string* problem);
// Syncs and closes the partial file and renames it to the demo's name. False with the
// reason; the partial file then stays.
bool CompleteDemoFile(DemoFile* file, std::string* problem);
// Closes and removes the partial file: the recording is forgotten.
void AbandonDemoFile(DemoFile* file);
