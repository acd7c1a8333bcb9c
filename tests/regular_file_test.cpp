// The one door to the game's files: a regular file comes back blocking (so a slow
// network or FUSE file system is waited for instead of ending a read early), and
// whatever else stands at the path is refused without being opened, for a device's
// open runs its driver: a terminal would become the game's controlling terminal, and
// a named pipe would wake the program waiting at its other end.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "child_probe.h"
#include "test_support.h"
#include "sys/regular_file.h"

namespace {

int ForReading(const char* path) { return OpenRegularFileForReading(path); }

int AsStream(const char* path) {
    std::FILE* stream = OpenRegularStreamForReading(path);
    if (stream == nullptr) return -1;
    const int fd = dup(fileno(stream));  // shares the open file's status flags
    std::fclose(stream);
    return fd;
}

int ForWritingEmpty(const char* path) { return OpenRegularFileForWriting(path, WriteStart::Empty); }
int ForWritingAtEnd(const char* path) { return OpenRegularFileForWriting(path, WriteStart::AtEnd); }

struct Opener {
    const char* what;
    int (*open)(const char*);
    bool writes;
    const char* flags;  // what a regular file's descriptor carries besides its access mode
};

const Opener kOpeners[] = {
    {"a descriptor for reading", ForReading, false, "plain"},
    {"a stream for reading", AsStream, false, "plain"},
    {"a descriptor for writing from empty", ForWritingEmpty, true, "plain"},
    {"a descriptor for writing at the end", ForWritingAtEnd, true, "append "},
};

// The status flags that matter here, as text.
std::string FlagsOf(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    std::string text;
    if (flags & O_NONBLOCK) text += "non-blocking ";
    if (flags & O_APPEND) text += "append ";
    return text.empty() ? "plain" : text;
}

TEST(RegularFile, ComesBackBlocking) {
    TempWorkDir dir;
    for (const Opener& opener : kOpeners) {
        SCOPED_TRACE(opener.what);
        for (const bool exists : {true, false}) {
            if (!opener.writes && !exists) continue;
            const std::string path = dir.Path() + "/file.dat";
            std::remove(path.c_str());
            if (exists) WriteFile(path, "line\n");
            const int fd = opener.open(path.c_str());
            ASSERT_GE(fd, 0) << (exists ? "existing" : "new");
            EXPECT_EQ(FlagsOf(fd), opener.flags)
                << (exists ? "existing" : "new");
            close(fd);
        }
    }
}

// Runs probe in a child process of its own session (so that it has no controlling
// terminal to start with) and gives its text; "blocked" if it did not finish.
template <typename Probe>
std::string RunInNewSession(Probe probe) {
    return ProbeInChild([] { return setsid() >= 0; }, probe);
}

TEST(RegularFile, TerminalBehindALinkIsRefusedAndNeverBecomesTheGamesTerminal) {
    TempWorkDir dir;
    const std::string link = dir.Path() + "/level1.dat";
    for (const Opener& opener : kOpeners) {
        SCOPED_TRACE(opener.what);
        const std::string got = RunInNewSession([&] {
            const int master = posix_openpt(O_RDWR | O_NOCTTY);
            if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return std::string("no terminal");
            std::remove(link.c_str());
            if (symlink(ptsname(master), link.c_str()) != 0) return std::string("no link");
            const int fd = opener.open(link.c_str());
            std::string text = fd < 0 ? "refused" : "opened";
            if (fd >= 0) close(fd);
            const int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
            text += tty < 0 ? ", no controlling terminal" : ", the terminal became the controlling one";
            if (tty >= 0) close(tty);
            return text;
        });
        EXPECT_EQ(got, "refused, no controlling terminal");
    }
}

// Whether process pid is asleep (in its blocking open of the pipe).
bool Asleep(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pid_field, name, state;
    stat >> pid_field >> name >> state;
    return state == "S";
}

TEST(RegularFile, NamedPipeIsRefusedAndItsOtherEndKeepsWaiting) {
    TempWorkDir dir;
    const std::string path = dir.Path() + "/Log.txt";
    ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
    for (const Opener& opener : kOpeners) {
        SCOPED_TRACE(opener.what);
        // The other end opens the pipe the opposite way and waits for a partner.
        const pid_t partner = fork();
        if (partner == 0) {
            alarm(5);
            _exit(open(path.c_str(), opener.writes ? O_RDONLY : O_WRONLY) >= 0 ? 0 : 1);
        }
        for (int i = 0; i < 500 && !Asleep(partner); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const int fd = opener.open(path.c_str());
        EXPECT_LT(fd, 0);
        if (fd >= 0) close(fd);
        // A partner that is answered leaves at once; give it a moment to do so.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        int status = 0;
        const bool answered = waitpid(partner, &status, WNOHANG) == partner;
        if (!answered) {
            kill(partner, SIGKILL);
            waitpid(partner, &status, 0);
        }
        EXPECT_FALSE(answered) << "the pipe was opened";
    }
}

}  // namespace
