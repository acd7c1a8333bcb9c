#include "world/file_places.h"

#include <unistd.h>

#include <climits>

namespace places {
namespace {

std::string WorkingFolder() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) == nullptr) return ".";
    return buffer;
}

}  // namespace

Mode CurrentMode() { return Mode::GameFolder; }

std::string DataFile(const std::string& name) { return WorkingFolder() + '/' + name; }

std::string StateFolder() { return WorkingFolder(); }
std::string ConfigFolder() { return WorkingFolder(); }
std::string UserDataFolder() { return WorkingFolder(); }

}  // namespace places
