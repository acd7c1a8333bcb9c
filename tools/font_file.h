// The game's font for the tools' pictures: font_1.dat next to the running program (an
// installed tool: in the game's data folders) unless a path is given. 256 glyphs of 16 row bytes; a short file's missing glyphs
// are blank, as in the game.
#pragma once

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "world/file_places.h"

constexpr std::size_t kFontFileBytes = 4096;

inline std::string DefaultFontPath() {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "font_1.dat";
    std::string path(exe, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    const std::string beside = path.substr(0, slash + 1) + "font_1.dat";
    if (access(beside.c_str(), F_OK) == 0) return beside;
    places::Start(std::string());
    return places::CurrentMode() == places::Mode::Installed ? places::DataFile("font_1.dat") : beside;
}

// The glyph table from path (the default one when path is empty); false when unreadable.
inline bool ReadFontFile(const std::string& path, std::string* glyphs) {
    std::ifstream in(path.empty() ? DefaultFontPath() : path, std::ios::binary);
    if (!in) return false;
    glyphs->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    glyphs->resize(kFontFileBytes, '\0');
    return true;
}
