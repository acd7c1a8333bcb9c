// The settings file's plain INI form: [section], key = value, whole-line comments
// starting with # or ;, a UTF-8 byte-order mark and CRLF line ends. The text is kept
// line by line, so that changing one value rewrites that value alone and every other
// byte of the player's file (comments, unknown lines, their order) stays as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct IniWarning {
    int line;  // 1-based
    std::string text;
};

// One key = value line, in file order.
struct IniEntry {
    int line;
    std::string section;  // as written, "" before the first section
    std::string key;
    std::string value;  // without the spaces around it
};

class IniDocument {
public:
    // Never fails: lines it cannot read are kept as they are and reported.
    static IniDocument Parse(std::string_view text, std::vector<IniWarning>* warnings);

    const std::vector<IniEntry>& Entries() const { return entries_; }

    // Gives the key its value: on the line it is read from (the first one; names match
    // whatever their letter case), else as a new line at the end of the section, else
    // in a new section at the end of the file.
    void Set(const std::string& section, const std::string& key, const std::string& value);

    std::string Text() const;

private:
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "\n", "\r\n" or "" (the last line)
        int entry = -1;    // index into entries_, for a key = value line
        std::string section;
        std::size_t value_begin = 0, value_end = 0;
    };
    void Reindex();

    bool bom_ = false;
    std::vector<Line> lines_;
    std::vector<IniEntry> entries_;
};

// Whether two section or key names are the same (ASCII letter case ignored).
bool SameIniName(std::string_view a, std::string_view b);

// Reads the whole file (never waiting on a pipe or a device); a file over 1 MB is no
// settings file and fails.
enum class IniRead { Read, Missing, Failed };
IniRead ReadIniFile(const std::string& path, std::string* text, std::string* problem);

// Settings files are written with sys::WriteFileAtomically (sys/atomic_file.h).
