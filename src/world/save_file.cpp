#include "world/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "world/regular_file.h"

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
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        *error = "something that is not a file stands in its place";
        return false;
    }
    // A temporary name of this process's own: two programs saving into one place at
    // once each write whole files, and the last rename wins.
    const std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
    unlink(temporary.c_str());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    int failure = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (failure == 0 && fsync(fd) != 0) failure = errno;
    if (close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && rename(temporary.c_str(), path.c_str()) != 0) failure = errno;
    if (failure != 0) {
        unlink(temporary.c_str());
        *error = std::strerror(failure);
        return false;
    }
    return true;
}

bool LevelFileChecksum(const std::string& path, uint64_t* checksum) {
    std::string bytes;
    // Level files are small; the limit only keeps a wrong file from being read whole.
    if (ReadWhole(path, kSaveMaxBytes, &bytes) != SaveProblem::None) return false;
    *checksum = SaveChecksum(bytes.data(), bytes.size());
    return true;
}
