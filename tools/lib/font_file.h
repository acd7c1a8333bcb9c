// The game's font for the tools' pictures: font_1.dat next to the running program (an
// installed tool: in the game's data folders) unless a path is given. 256 glyphs of 16 row bytes; a short file's missing glyphs
// are blank, as in the game.
#pragma once

#include <cstddef>
#include <string>

constexpr std::size_t kFontFileBytes = 4096;

std::string DefaultFontPath();
// The glyph table from path (the default one when path is empty); false when unreadable.
bool ReadFontFile(const std::string& path, std::string* glyphs);
