/*
 * Locates the glyph table on disk, trying beside the executable first, and loads it as a string of
 * fixed size.
 */
#include "font_file.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "sys/file_places.h"

std::string DefaultFontPath() {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "font_1.dat";
    std::string path(exe, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    // With no slash, npos + 1 wraps to 0 and the bare file name remains.
    const std::string beside = path.substr(0, slash + 1) + "font_1.dat";
    if (access(beside.c_str(), F_OK) == 0) return beside;
    places::Start(std::string());
    return places::CurrentMode() == places::Mode::Installed ? places::DataFile("font_1.dat") : beside;
}

bool ReadFontFile(const std::string& path, std::string* glyphs) {
    std::ifstream in(path.empty() ? DefaultFontPath() : path, std::ios::binary);
    if (!in) return false;
    glyphs->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    // Cuts a longer file too, so a successful read always yields kFontFileBytes.
    glyphs->resize(kFontFileBytes, '\0');
    return true;
}
