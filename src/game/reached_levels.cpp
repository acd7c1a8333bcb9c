#include "game/reached_levels.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "sys/atomic_file.h"
#include "sys/regular_file.h"
#include "world/level_files.h"
#include "world/world.h"

namespace {

constexpr std::string_view kFirstLine = "# Zelvar: levels reached";
constexpr std::string_view kListWord = "levels";
constexpr int64_t kFileLimit = 4096;  // far above the longest list of levels

std::vector<int32_t> Levels;
std::optional<std::string> KeptPath;

std::string_view NextLine(std::string_view* text) {
    const std::size_t end = text->find('\n');
    std::string_view line = text->substr(0, end);
    text->remove_prefix(end == std::string_view::npos ? text->size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

bool ReadFile(const std::string& path, std::string* text, std::string* problem, bool* missing) {
    int64_t size = 0;
    const int fd = OpenRegularFileForReading(path.c_str(), &size);
    if (fd < 0) {
        *missing = errno == ENOENT;
        *problem = std::strerror(errno);
        return false;
    }
    if (size > kFileLimit) {
        close(fd);
        *problem = "larger than any list of levels";
        return false;
    }
    char buffer[kFileLimit + 1];
    std::size_t got = 0;
    for (;;) {
        const ssize_t n = read(fd, buffer + got, sizeof buffer - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
        if (got == sizeof buffer) break;
    }
    close(fd);
    if (got > static_cast<std::size_t>(kFileLimit)) {
        *problem = "larger than any list of levels";
        return false;
    }
    text->assign(buffer, got);
    return true;
}

void Write() {
    if (!KeptPath) return;
    std::string problem;
    if (sys::WriteFileAtomically(*KeptPath, ReachedLevelsText(Levels), &problem) == sys::WriteResult::Failed) {
        std::fprintf(stderr, "zelvar: the levels reached could not be kept in %s: %s\n", KeptPath->c_str(),
                     problem.c_str());
    }
}

}  // namespace

bool ParseReachedLevels(std::string_view text, std::vector<int32_t>* levels, std::string* problem) {
    levels->clear();
    if (NextLine(&text) != kFirstLine) {
        *problem = "the first line is not \"" + std::string(kFirstLine) + "\"";
        return false;
    }
    std::string_view list = NextLine(&text);
    if (list.substr(0, kListWord.size()) != kListWord) {
        *problem = "the second line is not \"levels\" and a list of levels";
        return false;
    }
    while (!text.empty()) {
        if (!NextLine(&text).empty()) {
            *problem = "something follows the list of levels";
            return false;
        }
    }
    list.remove_prefix(kListWord.size());
    std::vector<int32_t> found;
    while (!list.empty()) {
        if (list.front() != ' ') {
            *problem = "the levels are not whole numbers apart";
            return false;
        }
        list.remove_prefix(1);
        const std::size_t end = std::min(list.find(' '), list.size());
        int32_t level = 0;
        const auto [at, error] = std::from_chars(list.data(), list.data() + end, level);
        if (error != std::errc() || at != list.data() + end || end == 0 || level < 1 || level > kMaxLevels) {
            *problem = "\"" + std::string(list.substr(0, std::min<std::size_t>(end, 12))) + "\" is not a level (1 to " +
                       std::to_string(kMaxLevels) + ")";
            return false;
        }
        if (std::find(found.begin(), found.end(), level) != found.end()) {
            *problem = "level " + std::to_string(level) + " is given twice";
            return false;
        }
        found.push_back(level);
        list.remove_prefix(end);
    }
    std::sort(found.begin(), found.end());
    *levels = found;
    return true;
}

std::string ReachedLevelsText(const std::vector<int32_t>& levels) {
    std::string text = std::string(kFirstLine) + "\n" + std::string(kListWord);
    for (const int32_t level : levels) {
        text += ' ';
        text += std::to_string(level);
    }
    return text + "\n";
}

void KeepReachedLevelsIn(const std::optional<std::string>& path, std::FILE* err) {
    Levels.clear();
    KeptPath = path;
    if (!path) return;
    std::string text, problem;
    bool missing = false;
    if (!ReadFile(*path, &text, &problem, &missing)) {
        if (!missing) std::fprintf(err, "zelvar: %s cannot be read (%s); no level is offered yet\n", path->c_str(), problem.c_str());
        return;
    }
    if (!ParseReachedLevels(text, &Levels, &problem)) {
        std::fprintf(err, "zelvar: %s is not used: %s; it is written again when a level is reached\n", path->c_str(),
                     problem.c_str());
    }
}

const std::vector<int32_t>& ReachedLevels() { return Levels; }

bool LevelReached(int32_t level) { return std::binary_search(Levels.begin(), Levels.end(), level); }

void SetReachedLevels(const std::vector<int32_t>& levels) {
    Levels = levels;
    std::sort(Levels.begin(), Levels.end());
    Levels.erase(std::unique(Levels.begin(), Levels.end()), Levels.end());
}

void NoteCurrentLevelReached() {
    if (CurrentLevel < 1 || CurrentLevel > kMaxLevels || OnlyLevelFile() != nullptr || LevelReached(CurrentLevel)) return;
    Levels.insert(std::upper_bound(Levels.begin(), Levels.end(), CurrentLevel), CurrentLevel);
    Write();
}

std::string ReachedLevelsDemoLine() {
    if (Levels.empty()) return std::string();
    std::string line = "levels-reached";
    for (const int32_t level : Levels) {
        line += ' ';
        line += std::to_string(level);
    }
    return line + "\n";
}

void ResetReachedLevels() {
    Levels.clear();
    KeptPath.reset();
}
