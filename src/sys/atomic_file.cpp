#include "sys/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace sys {
namespace {

constexpr int kMostLinks = 40;  // as the kernel's own limit on a path's links

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ErrnoText(int error) { return std::strerror(error); }

bool WriteAll(int fd, std::string_view bytes, int* error) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = n < 0 ? errno : ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Flushes the folder's entry list, so that a rename in it survives a crash. A file
// system that cannot sync a folder (EINVAL) has nothing more to do.
bool SyncFolder(const std::string& folder, int* error) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    const bool synced = fsync(fd) == 0 || errno == EINVAL;
    if (!synced) *error = errno;
    close(fd);
    return synced;
}

void (*FilePlacedHook)() = nullptr;

void TellFilePlaced() {
    if (FilePlacedHook != nullptr) FilePlacedHook();
}

// A name beside target that nobody else uses: this process's id and a counter.
std::string TemporaryName(const std::string& target, int attempt) {
    static std::atomic<unsigned> counter{0};
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%u-%d", static_cast<long>(getpid()), counter.fetch_add(1), attempt);
    return target + suffix;
}

// What a write may do to target: replace a regular file, make a missing one, or
// nothing else.
WriteResult CheckTarget(const std::string& target, const WriteOptions& options, struct stat* old, bool* existed,
                        std::string* problem) {
    *existed = lstat(target.c_str(), old) == 0;
    if (!*existed) {
        if (errno == ENOENT) return WriteResult::Written;
        *problem = ErrnoText(errno);
        return WriteResult::Failed;
    }
    if (!options.replace) {
        *problem = ErrnoText(EEXIST);
        return WriteResult::Failed;
    }
    if (!S_ISREG(old->st_mode)) {
        *problem = "something that is not a regular file stands in its place";
        return WriteResult::Failed;
    }
    const bool writable = old->st_uid == geteuid() ? (old->st_mode & S_IWUSR) != 0 : access(target.c_str(), W_OK) == 0;
    if (!writable) {
        *problem = "the file is read-only";
        return WriteResult::ReadOnly;
    }
    return WriteResult::Written;
}

// Renames written over target, or (not replacing) links it there only when the name is
// still free and removes the temporary name.
bool PutInPlace(const std::string& written, const std::string& target, bool replace, int* error) {
    if (replace) {
        if (rename(written.c_str(), target.c_str()) == 0) return true;
        *error = errno;
        return false;
    }
    if (link(written.c_str(), target.c_str()) != 0) {
        const int link_error = errno;
        if (link_error != EPERM && link_error != EOPNOTSUPP && link_error != EMLINK) {
            *error = link_error;
            return false;
        }
        // A file system without hard links (the browser's says EMLINK): rename, which a
        // race could let replace a name found free a moment before; checked just before.
        struct stat info;
        if (lstat(target.c_str(), &info) == 0) {
            *error = EEXIST;
            return false;
        }
        if (errno != ENOENT || rename(written.c_str(), target.c_str()) != 0) {
            *error = errno;
            return false;
        }
        return true;
    }
    unlink(written.c_str());
    return true;
}

}  // namespace

void SetFilePlacedHook(void (*hook)()) { FilePlacedHook = hook; }

std::string FinalTarget(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        char buffer[PATH_MAX];
        const ssize_t n = readlink(current.c_str(), buffer, sizeof buffer - 1);
        if (n < 0) return current;  // not a link (or nothing there): this is the file
        buffer[n] = 0;
        const std::string next = buffer;
        current = next[0] == '/' ? next : FolderOf(current) + '/' + next;
    }
    return std::string();
}

int CreateNewFile(const std::string& path, std::string* problem, unsigned mode) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                        static_cast<mode_t>(mode));
    if (fd < 0) *problem = ErrnoText(errno);
    return fd;
}

bool CommitFile(int fd, const std::string& written, const std::string& target, std::string* problem) {
    int error = 0;
    const bool synced = fsync(fd) == 0;
    if (!synced) error = errno;
    if (close(fd) != 0 && synced) error = errno;
    if (error != 0) {
        *problem = written + ": " + ErrnoText(error);
        return false;
    }
    const std::string final_target = FinalTarget(target);
    if (final_target.empty()) {
        *problem = target + ": " + ErrnoText(ELOOP);
        return false;
    }
    struct stat old;
    bool existed = false;
    if (CheckTarget(final_target, WriteOptions{}, &old, &existed, problem) != WriteResult::Written) {
        *problem = final_target + ": " + *problem;
        return false;
    }
    if (!PutInPlace(written, final_target, true, &error) || !SyncFolder(FolderOf(final_target), &error)) {
        *problem = written + " could not be renamed: " + ErrnoText(error);
        return false;
    }
    TellFilePlaced();
    return true;
}

WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* problem,
                                const WriteOptions& options) {
    const std::string target = FinalTarget(path);
    if (target.empty()) {
        *problem = ErrnoText(ELOOP);
        return WriteResult::Failed;
    }
    struct stat old;
    bool existed = false;
    const WriteResult allowed = CheckTarget(target, options, &old, &existed, problem);
    if (allowed != WriteResult::Written) return allowed;

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = TemporaryName(target, attempt);
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                  static_cast<mode_t>(options.mode));
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        *problem = "cannot create " + temporary + ": " + ErrnoText(errno);
        return WriteResult::Failed;
    }
    int error = 0;
    // A replaced file keeps its permissions.
    if (existed && fchmod(fd, old.st_mode & 07777) != 0) error = errno;
    if (error == 0) WriteAll(fd, bytes, &error);
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && !PutInPlace(temporary, target, options.replace, &error)) {
        unlink(temporary.c_str());
        *problem = ErrnoText(error);
        return WriteResult::Failed;
    }
    if (error != 0) {
        unlink(temporary.c_str());
        *problem = ErrnoText(error);
        return WriteResult::Failed;
    }
    if (!SyncFolder(FolderOf(target), &error)) {
        *problem = "the folder could not be flushed: " + ErrnoText(error);
        return WriteResult::Failed;
    }
    TellFilePlaced();
    return WriteResult::Written;
}

std::string MoveAside(const std::string& path, std::string* problem) {
    for (int number = 1; number < 1000; ++number) {
        const std::string aside = path + '.' + std::to_string(number);
        // A hard link of the entry itself (a link stays a link), made only when the name
        // is free; then the old name goes.
        if (link(path.c_str(), aside.c_str()) == 0) {
            unlink(path.c_str());
            return aside;
        }
        if (errno == EEXIST) continue;
        // A file system without hard links: rename, which a race could let replace a
        // name found free a moment before; checked just before.
        struct stat info;
        if ((errno == EPERM || errno == EOPNOTSUPP) && lstat(aside.c_str(), &info) != 0 && errno == ENOENT &&
            rename(path.c_str(), aside.c_str()) == 0)
            return aside;
        *problem = path + " could not be moved aside: " + ErrnoText(errno);
        return std::string();
    }
    *problem = path + ": a thousand earlier copies are in the way";
    return std::string();
}

}  // namespace sys
