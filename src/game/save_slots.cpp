#include "game/save_slots.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sys/event_log.h"
#include "sys/file_places.h"
#include "world/level_files.h"
#include "world/save_format.h"

namespace {

constexpr const char* kOlderVersionsFile = "save1.sav";

// The last number handed out: saves still waiting to be written are not in the folder.
uint32_t LastNumberGiven = 0;

// "" for the campaign; "only-HASH-" for a --level file, by its full path.
std::string Prefix() {
    const char* only = OnlyLevelFile();
    if (only == nullptr) return std::string();
    char* full = realpath(only, nullptr);
    const std::string path = full != nullptr ? full : only;
    std::free(full);
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "only-%016" PRIx64 "-", SaveChecksum(path.data(), path.size()));
    return prefix;
}

const char* KindName(SaveKind kind) { return kind == SaveKind::Quick ? "quick-" : "auto-"; }

// name is prefix + kind + digits + ".sav"; anything else is no save of this game.
bool ParseName(const std::string& name, const std::string& prefix, SaveSlot* slot) {
    if (prefix.empty() && name == kOlderVersionsFile) {
        slot->Kind = SaveKind::Quick;
        slot->Number = 0;
        return true;
    }
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    for (const SaveKind kind : {SaveKind::Quick, SaveKind::Automatic}) {
        const std::string head = prefix + KindName(kind);
        if (name.size() <= head.size() + 4 || name.compare(0, head.size(), head) != 0) continue;
        const std::string digits = name.substr(head.size(), name.size() - head.size() - 4);
        if (name.compare(name.size() - 4, 4, ".sav") != 0 || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        slot->Kind = kind;
        slot->Number = static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 10));
        return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> SaveFolder() {
    const std::optional<std::string> base = places::UserDataFolder();
    if (!base || places::CurrentMode() == places::Mode::GameFolder) return base;
    const std::string folder = *places::InFolder(base, "saves");
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        EventLog::Writef("cannot create the saves folder %s: %s", folder.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        EventLog::Writef("the saves folder %s is not a folder", folder.c_str());
        return std::nullopt;
    }
    return folder;
}

std::vector<SaveSlot> ListSaves() {
    const std::optional<std::string> folder = SaveFolder();
    return folder ? ListSavesIn(*folder) : std::vector<SaveSlot>();
}

std::vector<SaveSlot> ListSavesIn(const std::string& folder) {
    std::vector<SaveSlot> saves;
    if (folder.empty()) return saves;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return saves;
    const std::string prefix = Prefix();
    while (const dirent* entry = readdir(dir)) {
        SaveSlot slot;
        if (ParseName(entry->d_name, prefix, &slot)) {
            slot.Path = folder + "/" + entry->d_name;
            saves.push_back(slot);
        }
    }
    closedir(dir);
    std::sort(saves.begin(), saves.end(), [](const SaveSlot& a, const SaveSlot& b) {
        return a.Number != b.Number ? a.Number > b.Number : a.Path > b.Path;
    });
    return saves;
}

std::string LatestSavePath() {
    const std::vector<SaveSlot> saves = ListSaves();
    return saves.empty() ? std::string() : saves.front().Path;
}

std::optional<std::string> NextSavePath(SaveKind kind) {
    const std::optional<std::string> folder = SaveFolder();
    if (!folder) return std::nullopt;
    const std::vector<SaveSlot> saves = ListSaves();
    const uint32_t newest = saves.empty() ? 0 : saves.front().Number;
    const uint32_t number = std::max(newest, LastNumberGiven) + 1;
    LastNumberGiven = number;
    char name[24];
    std::snprintf(name, sizeof name, "%s%06" PRIu32 ".sav", KindName(kind), number);
    return places::InFolder(folder, Prefix() + name);
}

void DropOlderSaves(SaveKind kind, const std::string& written) {
    const int keep = kind == SaveKind::Quick ? 1 : kAutomaticSavesKept;
    int seen = 0;
    for (const SaveSlot& slot : ListSavesIn(written.substr(0, written.rfind('/')))) {
        if (slot.Kind == kind && ++seen > keep) std::remove(slot.Path.c_str());
    }
}

void ResetSaveNumbers() { LastNumberGiven = 0; }
