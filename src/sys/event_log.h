// "Log.txt" in the working directory (the game folder) or the player's state folder
// (installed): each message is appended and the file closed again at once, so the log
// is complete even after an abrupt stop.
#pragma once

#include <string>

class EventLog {
public:
    EventLog();   // truncates the file and writes "start log"
    ~EventLog();  // writes "theend"
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    static void Write(const char* message);
    // printf-style: formats into a text buffer, then writes it like any message.
    static void Writef(const char* format, ...) __attribute__((format(printf, 1, 2)));
};

extern EventLog* GameLog;

// Where the log of this run goes (empty: nowhere), fixed when the log is started.
const std::string& EventLogPath();
