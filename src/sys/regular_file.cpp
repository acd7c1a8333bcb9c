#include "sys/regular_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Found { Regular, Missing, Other };

// What stands at path, learnt without opening it: opening a device runs its driver
// (a terminal becomes the controlling one, a pipe wakes its other end).
Found LookAt(const char* path, struct stat* info) {
    if (stat(path, info) != 0) return errno == ENOENT ? Found::Missing : Found::Other;
    return S_ISREG(info->st_mode) ? Found::Regular : Found::Other;
}

// Keeps fd only when it names a regular file, the one looked at when `seen` is given
// (a file swapped in between is refused); closes it otherwise. The descriptor then
// blocks again: a slow file system may answer EAGAIN, which readers take for the end.
int KeepRegular(int fd, const struct stat* seen, int64_t* size) {
    if (fd < 0) return -1;
    struct stat info;
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const bool same = seen == nullptr || (info.st_dev == seen->st_dev && info.st_ino == seen->st_ino);
    const int flags = regular && same ? fcntl(fd, F_GETFL) : -1;
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    if (size != nullptr) *size = static_cast<int64_t>(info.st_size);
    return fd;
}

// Flags of every open: never waiting (should a pipe take the file's place after the
// look) and never taking a terminal as the game's own.
constexpr int kOpenFlags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

}  // namespace

int OpenRegularFileForReading(const char* path, int64_t* size) {
    struct stat seen;
    if (LookAt(path, &seen) != Found::Regular) return -1;
    return KeepRegular(open(path, O_RDONLY | kOpenFlags), &seen, size);
}

std::FILE* OpenRegularStreamForReading(const char* path) {
    const int fd = OpenRegularFileForReading(path);
    if (fd < 0) return nullptr;
    std::FILE* stream = fdopen(fd, "rb");
    if (stream == nullptr) close(fd);
    return stream;
}

int OpenRegularFileForWriting(const char* path, WriteStart start) {
    // A missing file is made; anything but a regular file is left alone. The file is
    // cut only once it is known to be a regular one.
    struct stat seen;
    const Found found = LookAt(path, &seen);
    if (found == Found::Other) return -1;
    const int append = start == WriteStart::AtEnd ? O_APPEND : 0;
    const int fd = KeepRegular(open(path, O_WRONLY | O_CREAT | kOpenFlags | append, 0666),
                               found == Found::Regular ? &seen : nullptr, nullptr);
    if (fd >= 0 && start == WriteStart::Empty && ftruncate(fd, 0) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}
