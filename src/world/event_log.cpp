#include "world/event_log.h"

#include <cstdarg>
#include <cstdio>

namespace {
constexpr const char* kLogFileName = "Log.txt";
}

EventLog* GameLog = nullptr;

EventLog::EventLog() {
    if (std::FILE* f = std::fopen(kLogFileName, "w")) std::fclose(f);
    Write("start log");
}

EventLog::~EventLog() { Write("theend"); }

void EventLog::Write(const char* message) {
    // Opened and closed per message so the file is complete up to the last line even
    // if the program stops abruptly; a failed open loses only this message.
    std::FILE* f = std::fopen(kLogFileName, "a");
    if (f == nullptr) return;
    std::fputs(message, f);
    std::fputc('\n', f);
    std::fflush(f);
    std::fclose(f);
}

void EventLog::Writef(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Write(text);
}
