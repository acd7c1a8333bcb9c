// Shared by the fuzz targets: a private working directory (the game opens its files
// there), file writing, a stand-in font and a frame allocated to its exact size so
// that a write one byte past the frame is a reported overflow.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "render/font.h"
#include "render/frame_buffer.h"
#include "world/scramble.h"

// Stops the run with a message; libFuzzer then saves the input as a crash.
#define FUZZ_CHECK(condition)                                                                 \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)

namespace fuzz {

inline std::string& WorkDir() {
    static std::string dir;
    return dir;
}

inline void RemoveWorkDir() {
    std::error_code ignored;
    if (!WorkDir().empty()) std::filesystem::remove_all(WorkDir(), ignored);
}

// A fresh directory for the game's files, in memory where the machine offers it (the
// fast targets write a file on every run). Every worker process of a parallel run gets
// its own. The game opens its files in the working directory, so the targets step into
// it for each run (InWorkDir) and out again, leaving libFuzzer's relative corpus and
// crash paths alone.
inline void MakeWorkDir() {
    char in_memory[] = "/dev/shm/zelvar-fuzz-XXXXXX";
    char on_disk[] = "/tmp/zelvar-fuzz-XXXXXX";
    const char* made = mkdtemp(in_memory);
    if (made == nullptr) made = mkdtemp(on_disk);
    if (made == nullptr) {
        std::perror("zelvar fuzz work dir");
        std::abort();
    }
    WorkDir() = made;
    std::atexit(RemoveWorkDir);
}

class InWorkDir {
public:
    InWorkDir() : previous_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        FUZZ_CHECK(previous_ >= 0 && chdir(WorkDir().c_str()) == 0);
    }
    ~InWorkDir() {
        FUZZ_CHECK(fchdir(previous_) == 0);
        close(previous_);
    }
    InWorkDir(const InWorkDir&) = delete;
    InWorkDir& operator=(const InWorkDir&) = delete;

private:
    int previous_;
};

// Plain system calls: no stdio buffer is allocated on every run.
inline void WriteBytes(const char* name, const uint8_t* data, size_t size) {
    const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    FUZZ_CHECK(fd >= 0);
    size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        FUZZ_CHECK(n > 0);
        written += static_cast<size_t>(n);
    }
    close(fd);
}

// The input scrambled as the game's text files are, so that corpora stay plain text.
inline void WriteScrambled(const char* name, const uint8_t* data, size_t size) {
    static std::string bytes;  // kept, so that a run allocates nothing here
    bytes.assign(reinterpret_cast<const char*>(data), size);
    ScrambleBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    WriteBytes(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// A font whose every glyph is solid ink: any pixel a text touches changes, so a
// drawing that strays shows up.
inline void UseSolidFont() {
    std::string glyphs(4096, '\xFF');
    WriteBytes("font_1.dat", reinterpret_cast<const uint8_t*>(glyphs.data()), glyphs.size());
    delete GameFont;
    GameFont = new BitmapFont("font_1.dat");
    FUZZ_CHECK(GameFont->LoadFailedFlag == 0);
}

// video_buffer of exactly one frame (the game allocates more; nothing may use it).
inline void UseExactFrame() {
    std::free(video_buffer);
    video_buffer = static_cast<uint8_t*>(std::calloc(kFrameBytes, 1));
    FUZZ_CHECK(video_buffer != nullptr);
}

}  // namespace fuzz
