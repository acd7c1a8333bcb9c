/*
 * Splits settings text into lines that keep their exact bytes and line ends, and builds from them
 * a list of key and value entries. Each entry line holds its index in that list and the offsets of
 * its value, which is how Set can replace just the value. Any edit makes the offsets, indexes and
 * line numbers stale, so Set ends by joining the lines and parsing the result again. Reading from
 * disk is separate: ReadIniFile only fills a string, with a size limit, for the caller to parse.
 */
#include "sys/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "sys/regular_file.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// 1048576 bytes; a file of exactly this size is still accepted.
constexpr int64_t kLargestFile = 1 << 20;

// A '\r' is not blank: one that does not stand right before '\n' stays part of the line's text.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::size_t SkipBlanks(std::string_view s, std::size_t from) {
    while (from < s.size() && IsBlank(s[from])) ++from;
    return from;
}

// Never goes below begin, so a stretch of blanks gives begin itself, which callers read as empty.
std::size_t TrimEnd(std::string_view s, std::size_t begin, std::size_t end) {
    while (end > begin && IsBlank(s[end - 1])) --end;
    return end;
}

// Changes ASCII letters only and ignores the locale; the bytes of other UTF-8 letters have to
// match exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

bool SameIniName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

IniDocument IniDocument::Parse(std::string_view text, std::vector<IniWarning>* warnings) {
    IniDocument doc;
    // The mark is taken off so that it does not become part of the first line; bom_ makes Text put
    // it back.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        doc.bom_ = true;
        text.remove_prefix(kByteOrderMark.size());
    }
    std::string section;
    bool in_section = false;
    std::size_t start = 0;
    int number = 0;
    // Text that ends in a line break gives no extra empty line, and a last line without one keeps
    // an empty end. Joining the lines therefore gives back the same bytes.
    while (start < text.size()) {
        ++number;
        const std::size_t nl = text.find('\n', start);
        std::size_t end = nl == std::string_view::npos ? text.size() : nl;
        Line line;
        if (nl != std::string_view::npos) {
            // Decided line by line, so a file with mixed line ends keeps its mixture. The test
            // against start covers an empty line, which has no character before its '\n' to look
            // at.
            const bool crlf = end > start && text[end - 1] == '\r';
            if (crlf) --end;
            line.end = crlf ? std::string("\r\n") : std::string("\n");
        }
        line.text = std::string(text.substr(start, end - start));
        start = nl == std::string_view::npos ? text.size() : nl + 1;

        // A view into line.text, so that string must stay unchanged until line is moved into the
        // list below.
        const std::string_view s = line.text;
        const std::size_t first = SkipBlanks(s, 0);
        const std::size_t last = TrimEnd(s, first, s.size());
        auto warn = [&](const std::string& what) {
            if (warnings != nullptr) warnings->push_back({number, what});
        };
        if (first == last || s[first] == '#' || s[first] == ';') {
            // blank or a comment
        } else if (s[first] == '[') {
            // For "[ video ]" last is 9, the name runs from 2 to 7, and the section is "video".
            // Text after the bracket, even a comment, makes the line unreadable as a header.
            const std::size_t name_begin = SkipBlanks(s, first + 1);
            const std::size_t name_end = TrimEnd(s, name_begin, last - 1);
            if (s[last - 1] != ']' || last - first < 2 || name_begin >= name_end) {
                warn("cannot read this line: a section is written [name]");
                // Leaves the previous section as well, so keys under a broken header are reported
                // as unused and not credited to the section above.
                in_section = false;
                section.clear();
            } else {
                section = std::string(s.substr(name_begin, name_end - name_begin));
                in_section = true;
            }
        } else {
            // The first '=' divides the line, so "a=b=c" is key "a" with value "b=c".
            const std::size_t eq = s.find('=');
            const std::size_t key_end = eq == std::string_view::npos ? 0 : TrimEnd(s, first, eq);
            if (eq == std::string_view::npos || key_end == first) {
                warn("cannot read this line: expected [section], key = value or a comment");
            } else if (!in_section) {
                warn("a setting outside any [section] is not used");
            } else {
                // For "speed = 10" the offsets are 8 and 10. The value runs to the last non-blank
                // character, so a '#' or ';' after it belongs to the value. With no value both
                // offsets are the end of the text.
                line.value_begin = SkipBlanks(s, eq + 1);
                line.value_end = TrimEnd(s, line.value_begin, s.size());
                line.section = section;
                line.entry = static_cast<int>(doc.entries_.size());
                doc.entries_.push_back({number, section, std::string(s.substr(first, key_end - first)),
                                        std::string(s.substr(line.value_begin, line.value_end - line.value_begin))});
            }
        }
        // Comments, blanks, headers and unreadable lines carry their section too; Set needs this
        // to see how far a block reaches.
        if (line.entry < 0) line.section = in_section ? section : std::string();
        doc.lines_.push_back(std::move(line));
    }
    return doc;
}

// Replaces the lines and the entries, so no reference to an element of either may be used after
// it. Warnings are dropped, as they concern the player's text and not the edit.
void IniDocument::Reindex() {
    std::vector<IniWarning> ignored;
    *this = Parse(Text(), &ignored);
}

void IniDocument::Set(const std::string& section, const std::string& key, const std::string& value) {
    for (Line& line : lines_) {
        if (line.entry < 0) continue;
        const IniEntry& entry = entries_[static_cast<std::size_t>(line.entry)];
        if (!SameIniName(entry.section, section) || !SameIniName(entry.key, key)) continue;
        std::string spaced = value;
        // "key =" gets its value after a space, as "key = value".
        if (line.value_begin == line.value_end && line.value_begin == line.text.size() &&
            line.text.back() == '=' && !value.empty())
            spaced = " " + value;
        line.text.replace(line.value_begin, line.value_end - line.value_begin, spaced);
        // The loop runs over lines_, which this call replaces, so the return has to follow at
        // once.
        Reindex();
        return;
    }
    // New lines end as the file's first line does.
    std::string end = "\n";
    for (const Line& line : lines_)
        if (!line.end.empty()) {
            end = line.end;
            break;
        }

    // After the last non-blank line of the section's first block.
    std::size_t header = lines_.size();
    // The test for '[' matters because the other lines of a section carry its name as well.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string_view s = lines_[i].text;
        const std::size_t first = SkipBlanks(s, 0);
        if (first < s.size() && s[first] == '[' && SameIniName(lines_[i].section, section)) {
            header = i;
            break;
        }
    }
    Line added;
    added.text = key + " = " + value;
    added.end = end;
    if (header < lines_.size()) {
        std::size_t after = header;
        // In "[a]", "x = 1", "", "[b]" the new line goes right after "x = 1", and the blank line
        // still parts the sections. A second "[a]" has the same section name, so only the check
        // for '[' ends the block there.
        for (std::size_t i = header + 1; i < lines_.size() && SameIniName(lines_[i].section, section); ++i) {
            const std::size_t first = SkipBlanks(lines_[i].text, 0);
            if (first < lines_[i].text.size() && lines_[i].text[first] == '[') break;
            if (first < lines_[i].text.size()) after = i;
        }
        // Only a line that now has one after it needs an end.
        if (lines_[after].end.empty()) lines_[after].end = end;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after + 1), added);
    } else {
        // A new section is set off by one blank line, unless the file is empty or already ends in
        // a blank line.
        if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = end;
        if (!lines_.empty() && SkipBlanks(lines_.back().text, 0) < lines_.back().text.size()) {
            Line blank;
            blank.end = end;
            lines_.push_back(blank);
        }
        Line head;
        head.text = "[" + section + "]";
        head.end = end;
        lines_.push_back(head);
        lines_.push_back(added);
    }
    Reindex();
}

std::string IniDocument::Text() const {
    std::string text = bom_ ? std::string(kByteOrderMark) : std::string();
    for (const Line& line : lines_) text += line.text + line.end;
    return text;
}

// *problem is set only for Failed. *text is meaningful only for Read, since a failure midway
// leaves the part read so far.
IniRead ReadIniFile(const std::string& path, std::string* text, std::string* problem) {
    text->clear();
    struct stat info {};
    // ENOENT also covers a missing parent folder and a link whose target is gone. Other errors are
    // left for the open to report.
    if (stat(path.c_str(), &info) != 0 && errno == ENOENT) return IniRead::Missing;
    int64_t size = 0;
    const int fd = OpenRegularFileForReading(path.c_str(), &size);
    if (fd < 0) {
        *problem = "cannot be read (not a readable regular file)";
        return IniRead::Failed;
    }
    if (size > kLargestFile) {
        close(fd);
        *problem = "is over 1 MB, too large for a settings file";
        return IniRead::Failed;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // The reason is put into words before close, which may change errno.
        if (n < 0) {
            *problem = "cannot be read: " + ErrnoText();
            close(fd);
            return IniRead::Failed;
        }
        if (n == 0) break;
        text->append(buffer, static_cast<std::size_t>(n));
        // Checked again while reading, because the file can grow after its size was taken. The
        // text passes the limit by at most one buffer.
        if (static_cast<int64_t>(text->size()) > kLargestFile) {
            close(fd);
            *problem = "is over 1 MB, too large for a settings file";
            return IniRead::Failed;
        }
    }
    close(fd);
    return IniRead::Read;
}
