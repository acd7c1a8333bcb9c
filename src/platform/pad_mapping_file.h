// The player's gamecontrollerdb.txt, read without SDL. SDL's own reading of such a file
// (SDL_GameControllerAddMappingsFromRW) searches every mapping it holds for each line it
// adds, so its time grows with the square of the file: a valid 8 MB file kept the window
// away for 77 s. Here the file is read once into an index by the pad's GUID; a file of a
// real database's size (up to 1000 mappings for this system) then goes to SDL whole, a
// larger one pad by pad: only the lines of the pads actually plugged in.
//
// Limits no real database reaches (the community one is about 0.5 MB with lines under
// 400 bytes): a file over kLargestMappingsFile is refused whole, a line over
// kLongestMappingLine alone. Each refusal, a file without any mapping (junk) and
// something that is not a file (a folder, a pipe) is said once, as one message.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

constexpr int64_t kLargestMappingsFile = 4 << 20;
constexpr std::size_t kLongestMappingLine = 2048;

struct PadMappingIndex {
    // Lines by their GUID's key (PadGuidKey), for this platform or for none, in file order.
    std::unordered_map<std::string, std::vector<std::string>> lines;
    std::size_t mappings = 0;
    // What the terminal and the log are told (empty: nothing to say).
    std::vector<std::string> messages;
};

// The key two GUIDs share when SDL would take one's mapping for the other: 32 lower-case
// hex digits with the name's checksum (bytes 2-3) and the version (bytes 12-13) zeroed,
// as SDL tries them. "" for text that is no GUID.
std::string PadGuidKey(const std::string& guid);

// Reads the file at path; a missing file gives an empty index without a message.
// platform: SDL's name of this system ("Linux"); lines naming another are left out.
PadMappingIndex ReadPadMappingFile(const std::string& path, const std::string& platform);
