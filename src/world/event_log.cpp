#include "world/event_log.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "world/regular_file.h"

namespace {
constexpr const char* kLogFileName = "Log.txt";
}

EventLog* GameLog = nullptr;

EventLog::EventLog() {
    const int fd = OpenRegularFileForWriting(kLogFileName, WriteStart::Empty);
    if (fd >= 0) close(fd);
    Write("start log");
}

EventLog::~EventLog() { Write("theend"); }

void EventLog::Write(const char* message) {
    // Opened and closed per message so the file is complete up to the last line even
    // if the program stops abruptly; a failed open loses only this message. The line
    // goes out in one write, so it is never left half written.
    const int fd = OpenRegularFileForWriting(kLogFileName, WriteStart::AtEnd);
    if (fd < 0) return;
    char line_break = '\n';
    iovec parts[2] = {{const_cast<char*>(message), std::strlen(message)}, {&line_break, 1}};
    (void)!writev(fd, parts, 2);
    close(fd);
}

void EventLog::Writef(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Write(text);
}
