// The one way the game and its tools put a whole file in place: saves, settings,
// screenshots, pictures of the tools, zelvar-level build, and the completion of a demo.
// The bytes go to a new file beside the target, created with O_EXCL (so it is never a
// file or a symbolic link that was there before), are written and flushed to disk
// (fsync), and the new file is renamed over the target; the folder is then flushed too,
// so that after a crash the target holds either the old or the new text, whole.
//
// The rule for a symbolic link at the target: the link is KEPT and the file it names is
// replaced (a settings file linked from a dotfiles folder stays linked). A chain of
// links is followed to its end; a dangling link makes the file it names, in the folder
// it names. The new file is created beside that final file, so the rename never
// crosses file systems. Anything that is not a regular file or a link at the end of
// the chain (a folder, a pipe, a device) is refused.
//
// A target without any write permission (chmod 0444) is refused as read-only and left
// as it is: the player asked for it to stay.
//
// No file of the game renames files into place but this one (scripts/check-layers.py).
#pragma once

#include <string>
#include <string_view>

namespace sys {

enum class WriteResult {
    Written,
    ReadOnly,  // the target has no write permission; nothing was changed
    Failed,    // *problem says why; the target is as it was
};

struct WriteOptions {
    // False: the target must not exist yet (a screenshot's name); an existing one
    // fails with EEXIST in *problem and is left alone.
    bool replace = true;
    // Permission bits of a new file (the umask applies); a replaced file keeps its own.
    unsigned mode = 0666;
};

// Puts bytes at path as described above.
WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* problem,
                                const WriteOptions& options = WriteOptions{});

// Called after every file this writer put in place, once it is flushed (the browser
// build copies its file system to the browser's lasting storage there); none by default.
void SetFilePlacedHook(void (*hook)());

// The file a write to path replaces: path itself, or the end of the chain of symbolic
// links at path (relative links read from their own folder). Empty when the chain is
// too long (a loop).
std::string FinalTarget(const std::string& path);

// For a file written in pieces under a name of its own (a demo's FILE.partial): creates
// path with O_EXCL | O_NOFOLLOW, never through a link or over an existing file; -1 with
// the reason in *problem.
int CreateNewFile(const std::string& path, std::string* problem, unsigned mode = 0666);

// Completes such a file: fsync, close, rename over target (under the link rule above),
// fsync of the folder. False with the reason; the file at `written` then stays.
bool CommitFile(int fd, const std::string& written, const std::string& target, std::string* problem);

// Moves whatever stands at path (a file or a link, never followed) to the first free
// name path.1, path.2, ... without replacing anything; the new name, or "" with the
// reason.
std::string MoveAside(const std::string& path, std::string* problem);

}  // namespace sys
