/*
 * Turns a text file of gamepad mappings into an index from a normalised GUID to the lines that
 * carry it. ReadPadMappingFile checks what the path is, reads the text into memory, then splits it
 * and passes what stands before each line's first comma through PadGuidKey. A lookup has to put
 * the pad's own GUID through the same function, or the keys will not meet. A refused file leaves
 * the index empty, a refused line is only counted, and both are told in `messages`.
 */
#include "platform/pad_mapping_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sys/regular_file.h"

namespace {

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

char LowerHex(char c) { return c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c; }

// The value of "platform:" in a line, or "" when it names none.
std::string PlatformOf(const std::string& line) {
    // The first match anywhere in the line counts, and 9 is the length of "platform:". A value
    // with no comma after it runs to the end of the line.
    const std::size_t at = line.find("platform:");
    if (at == std::string::npos) return std::string();
    const std::size_t begin = at + 9;
    const std::size_t end = line.find(',', begin);
    return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::string Count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

}  // namespace

std::string PadGuidKey(const std::string& guid) {
    if (guid.size() != 32) return std::string();
    std::string key(32, '0');
    for (std::size_t i = 0; i < 32; ++i) {
        if (!IsHex(guid[i])) return std::string();
        key[i] = LowerHex(guid[i]);
    }
    // Two digits make a byte, so bytes 2-3 are digits 4 to 7: a GUID starting 0300abcd gets a key
    // starting 03000000.
    for (std::size_t i = 4; i < 8; ++i) key[i] = '0';    // the name's checksum
    for (std::size_t i = 24; i < 28; ++i) key[i] = '0';  // the version
    return key;
}

PadMappingIndex ReadPadMappingFile(const std::string& path, const std::string& platform) {
    PadMappingIndex index;
    const std::string name = "gamepad mappings " + path + ": ";
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) index.messages.push_back(name + std::strerror(errno) + "; not read");
        return index;
    }
    if (!S_ISREG(info.st_mode)) {
        index.messages.push_back(name + "not a regular file; not read");
        return index;
    }
    if (info.st_size > kLargestMappingsFile) {
        index.messages.push_back(name + "larger than " + std::to_string(kLargestMappingsFile >> 20) +
                                 " MB, which no mappings file is; not read");
        return index;
    }
    int64_t size = 0;
    const int fd = OpenRegularFileForReading(path.c_str(), &size);
    if (fd < 0) {
        index.messages.push_back(name + "cannot be read; not read");
        return index;
    }
    std::string text;
    // The file can have grown since stat, so the size given by the open is checked too. Nothing is
    // allocated for one too large, and its message waits until fd is closed.
    if (size <= kLargestMappingsFile) {
        text.resize(static_cast<std::size_t>(size));
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = read(fd, text.data() + got, text.size() - got);
            // An interrupted read is tried again. End of file or another error ends the loop, and
            // the text is then cut to the bytes that arrived.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
    }
    close(fd);
    if (size > kLargestMappingsFile) {
        index.messages.push_back(name + "larger than " + std::to_string(kLargestMappingsFile >> 20) +
                                 " MB, which no mappings file is; not read");
        return index;
    }

    std::size_t long_lines = 0, unreadable = 0, first_refused = 0, number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        // Lines count from 1, so 0 in first_refused means that none was refused yet.
        const auto refuse = [&](std::size_t* count) {
            ++*count;
            if (first_refused == 0) first_refused = number;
        };
        if (line.size() > kLongestMappingLine) {
            refuse(&long_lines);
            continue;
        }
        // GUID,name,mapping... with the GUID first.
        const std::size_t comma = line.find(',');
        const std::string key = comma == std::string::npos ? std::string() : PadGuidKey(line.substr(0, comma));
        // Without a comma the key is empty, so the second test never searches from npos + 1. A
        // line of only "GUID,name" is refused here.
        if (key.empty() || line.find(',', comma + 1) == std::string::npos) {
            refuse(&unreadable);
            continue;
        }
        const std::string for_platform = PlatformOf(line);
        // Another system's line is passed over without counting as refused.
        if (!for_platform.empty() && for_platform != platform) continue;
        index.lines[key].push_back(std::move(line));
        ++index.mappings;
    }
    if (long_lines + unreadable > 0) {
        std::string what = name;
        if (long_lines > 0) what += Count(long_lines, "line", "lines") + " over " + std::to_string(kLongestMappingLine) + " bytes";
        if (long_lines > 0 && unreadable > 0) what += " and ";
        if (unreadable > 0) what += Count(unreadable, "line that is", "lines that are") + " no mapping";
        what += " left out (the first is line " + std::to_string(first_refused) + ")";
        if (index.mappings == 0) what += "; no mapping in it";
        index.messages.push_back(what);
    }
    return index;
}
