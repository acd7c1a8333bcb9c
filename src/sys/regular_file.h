// Every file the game touches is opened here, and only when it is a regular file: a
// folder, a named pipe or a device in a file's place fails exactly like a missing file,
// without being opened (so no driver runs and nothing waits). The descriptor given
// back blocks like any other, so slow file systems are waited for.
#pragma once

#include <cstdint>
#include <cstdio>

// A descriptor open for reading, or -1. size, when given, receives the file's size.
int OpenRegularFileForReading(const char* path, int64_t* size = nullptr);

// The same as a stdio stream ("rb"), or nullptr.
std::FILE* OpenRegularStreamForReading(const char* path);

// How a file opened for writing starts.
enum class WriteStart { Empty, AtEnd };

// A descriptor open for writing (the file is created when missing), or -1. Empty cuts
// the file to zero length; AtEnd appends every write.
int OpenRegularFileForWriting(const char* path, WriteStart start);
