/*
 * Reads Log.txt back from a scratch directory after a whole run and around a write whose open
 * fails.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"
#include "sys/event_log.h"

TEST(EventLog, NewRunReplacesTheOldLogAndEndsWithTheEnd) {
    TempWorkDir dir;
    WriteFile("Log.txt", "old run\nmore old lines\n");
    {
        EventLog log;
        EventLog::Write("load font passed");
        EventLog::Writef(" loadmir oblom ret=%d", 27);
    }
    EXPECT_EQ(ReadFile("Log.txt"), "start log\nload font passed\n loadmir oblom ret=27\ntheend\n");
}

TEST(EventLog, AFailedOpenLosesOnlyThatMessage) {
    TempWorkDir dir;
    EventLog log;
    // A directory in the file's place makes every open fail.
    std::filesystem::remove("Log.txt");
    std::filesystem::create_directory("Log.txt");
    // The message is dropped, not held back for the next write. The earlier "start log" line went
    // with the removed file.
    EventLog::Write("lost");
    std::filesystem::remove("Log.txt");
    EventLog::Write("kept");
    EXPECT_EQ(ReadFile("Log.txt"), "kept\n");
}
