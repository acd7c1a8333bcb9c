#include "sys/event_log.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "sys/file_places.h"
#include "sys/regular_file.h"

namespace {

// Relative in the game folder, as it always was; set before the threads start.
std::string LogPath = "Log.txt";

std::string LogPathForThisRun() {
    if (places::CurrentMode() == places::Mode::GameFolder) return "Log.txt";
    return places::InFolder(places::StateFolder(), "Log.txt").value_or(std::string());
}

}  // namespace

EventLog* GameLog = nullptr;

const std::string& EventLogPath() { return LogPath; }

EventLog::EventLog() {
    LogPath = LogPathForThisRun();
    const int fd = OpenRegularFileForWriting(LogPath.c_str(), WriteStart::Empty);
    if (fd >= 0) close(fd);
    Write("start log");
    // What the start said about folders not kept (the terminal has it already).
    for (const std::string& notice : places::Notices()) Write(notice.c_str());
}

EventLog::~EventLog() { Write("theend"); }

void EventLog::Write(const char* message) {
    // Opened and closed per message so the file is complete up to the last line even
    // if the program stops abruptly; a failed open loses only this message. The line
    // goes out in one write, so it is never left half written.
    if (LogPath.empty()) return;  // no folder for it: the terminal has said so
    const int fd = OpenRegularFileForWriting(LogPath.c_str(), WriteStart::AtEnd);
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
