#include "world/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "sys/atomic_file.h"
#include "sys/regular_file.h"

namespace {

// Reads a regular file of at most max_bytes; false for anything else.
SaveProblem ReadWhole(const std::string& path, int64_t max_bytes, std::string* bytes) {
    bytes->clear();
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return errno == ENOENT ? SaveProblem::Missing : SaveProblem::Unreadable;
    if (!S_ISREG(info.st_mode)) return SaveProblem::NotAFile;
    int64_t size = 0;
    const int fd = OpenRegularFileForReading(path.c_str(), &size);
    if (fd < 0) return SaveProblem::Unreadable;
    if (size > max_bytes) {
        close(fd);
        return SaveProblem::TooLarge;
    }
    std::string data(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    while (got < data.size()) {
        const ssize_t n = read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    if (got != data.size()) return SaveProblem::Unreadable;
    *bytes = std::move(data);
    return SaveProblem::None;
}

}  // namespace

SaveProblem ReadSaveFile(const std::string& path, std::string* bytes) { return ReadWhole(path, kSaveMaxBytes, bytes); }

bool WriteSaveFile(const std::string& path, const std::string& bytes, std::string* error) {
    // The one atomic writer: a read-only save is refused like any unwritable one.
    return sys::WriteFileAtomically(path, bytes, error) == sys::WriteResult::Written;
}

bool LevelFileChecksum(const std::string& path, uint64_t* checksum) {
    std::string bytes;
    // Level files are small; the limit only keeps a wrong file from being read whole.
    if (ReadWhole(path, kSaveMaxBytes, &bytes) != SaveProblem::None) return false;
    *checksum = SaveChecksum(bytes.data(), bytes.size());
    return true;
}
