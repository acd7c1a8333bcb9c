#include "font_file.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

std::string DefaultFontPath() {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "font_1.dat";
    std::string path(exe, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    return path.substr(0, slash + 1) + "font_1.dat";
}

bool ReadFontFile(const std::string& path, std::string* glyphs) {
    std::ifstream in(path.empty() ? DefaultFontPath() : path, std::ios::binary);
    if (!in) return false;
    glyphs->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    glyphs->resize(kFontFileBytes, '\0');
    return true;
}
