#include "shell/demo_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "shell/demo_text.h"
#include "sys/atomic_file.h"
#include "sys/regular_file.h"

namespace {

// True when the file at path may be replaced by a demo: there is none, or it is an empty
// regular file, or a regular file starting with a demo's first line.
bool MayReplace(const std::string& path, std::string* problem) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return true;
        *problem = path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *problem = path + " is not a regular file";
        return false;
    }
    if (info.st_size == 0) return true;
    const int fd = OpenRegularFileForReading(path.c_str());
    if (fd < 0) {
        *problem = path + ": " + std::strerror(errno);
        return false;
    }
    const std::size_t wanted = sizeof kDemoFirstLine;  // the line and its end
    char start[sizeof kDemoFirstLine] = {};
    std::size_t got = 0;
    while (got < wanted) {
        const ssize_t n = read(fd, start + got, wanted - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    const std::size_t line = wanted - 1;
    const bool demo = got >= line && std::memcmp(start, kDemoFirstLine, line) == 0 &&
                      (got == line || start[line] == '\n' || start[line] == '\r');
    if (!demo) {
        *problem = path + " is not a demo (a demo's first line is \"" + kDemoFirstLine +
                   "\"); it is left as it is, choose another name";
    }
    return demo;
}

}  // namespace

std::string PartialDemoPath(const std::string& path) { return path + ".partial"; }

bool OpenDemoFile(const std::string& path, DemoFile* file, std::string* problem, std::FILE* terminal) {
    *file = DemoFile{};
    const std::string partial = PartialDemoPath(path);
    if (!MayReplace(path, problem)) return false;
    // An earlier partial file is a recording that did not end (a crash, a kill): the
    // evidence a player is asked to send. It is moved aside, never written over; a link
    // there is moved as a link, its target untouched.
    struct stat info;
    if (lstat(partial.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
            *problem = partial + " is not a regular file";
            return false;
        }
        const std::string aside = sys::MoveAside(partial, problem);
        if (aside.empty()) return false;
        if (terminal != nullptr)
            std::fprintf(terminal, "zelvar: %s was left by an earlier recording that did not end; it is kept as %s\n",
                         partial.c_str(), aside.c_str());
    }
    const int fd = sys::CreateNewFile(partial, problem);
    if (fd < 0) return false;
    file->fd = fd;
    file->path = path;
    file->partial_path = partial;
    return true;
}

bool WriteDemoText(DemoFile* file, std::string_view text, std::string* problem) {
    while (!text.empty()) {
        const ssize_t n = write(file->fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *problem = n < 0 ? std::strerror(errno) : "nothing could be written";
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool CompleteDemoFile(DemoFile* file, std::string* problem) {
    const int fd = file->fd;
    file->fd = -1;
    if (fd < 0) return false;
    // What was at the demo's name when the game started may have been replaced since.
    if (!MayReplace(file->path, problem)) {
        close(fd);
        return false;
    }
    return sys::CommitFile(fd, file->partial_path, file->path, problem);
}

void AbandonDemoFile(DemoFile* file) {
    if (file->fd >= 0) {
        close(file->fd);
        unlink(file->partial_path.c_str());
    }
    *file = DemoFile{};
}
