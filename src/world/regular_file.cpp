#include "world/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps fd only when it names a regular file; closes it otherwise.
int KeepRegular(int fd, int64_t* size) {
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    if (size != nullptr) *size = static_cast<int64_t>(info.st_size);
    return fd;
}

}  // namespace

int OpenRegularFileForReading(const char* path, int64_t* size) {
    // Non-blocking: opening a pipe for reading would otherwise wait for a writer.
    return KeepRegular(open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK), size);
}

std::FILE* OpenRegularStreamForReading(const char* path) {
    const int fd = OpenRegularFileForReading(path);
    if (fd < 0) return nullptr;
    std::FILE* stream = fdopen(fd, "rb");
    if (stream == nullptr) close(fd);
    return stream;
}

int OpenRegularFileForWriting(const char* path, WriteStart start) {
    // Non-blocking: opening a pipe for writing would otherwise wait for a reader. The
    // file is cut only once it is known to be a regular one.
    const int append = start == WriteStart::AtEnd ? O_APPEND : 0;
    const int fd = KeepRegular(open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | append, 0666), nullptr);
    if (fd >= 0 && start == WriteStart::Empty && ftruncate(fd, 0) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}
