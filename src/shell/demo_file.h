// The file a demo goes to. It is written as FILE.partial beside FILE while the game runs
// (so a game that is killed leaves what it recorded so far) and renamed to FILE at the
// end. FILE may hold nothing but a demo, an empty file or nothing: the game's data
// files and whatever else a player names by mistake are never replaced. FILE.partial is
// always made new; what stood there (a crash's evidence, a link) is moved aside first.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

struct DemoFile {
    int fd = -1;
    std::string path;
    std::string partial_path;
};

// The name the demo has while it is being written.
std::string PartialDemoPath(const std::string& path);

// Creates path's partial file, new and empty (O_EXCL: never through a symbolic link).
// An earlier FILE.partial (a file or a link) is moved aside to FILE.partial.1 (.2, ...)
// and terminal, when given, says so. False with the reason when path holds something
// that is not a demo, FILE.partial is a folder or the like, or nothing can be made.
bool OpenDemoFile(const std::string& path, DemoFile* file, std::string* problem, std::FILE* terminal = stderr);
// Appends text; false with the reason.
bool WriteDemoText(DemoFile* file, std::string_view text, std::string* problem);
// Syncs and closes the partial file and puts it at the demo's name with the atomic
// writer's rule (sys/atomic_file.h: a link at the name is kept, its file replaced).
// False with the reason; the partial file then stays.
bool CompleteDemoFile(DemoFile* file, std::string* problem);
// Closes and removes the partial file: the recording is forgotten.
void AbandonDemoFile(DemoFile* file);
