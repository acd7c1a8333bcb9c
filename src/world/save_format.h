// The saved-game file: a fixed header, then a body of tagged sections.
//
// Header (40 bytes, little-endian): "ZELVSAVE", format version (u32), level number
// (u32), checksum of the level file the game was played on (u64), body size (u64),
// checksum of the body (u64). Body: sections of a 4-letter tag, a u32 size and that
// many bytes. The reader checks everything it can before anything is used, so a bad
// file is refused as a whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kSaveFormatVersion = 1;
constexpr std::size_t kSaveHeaderBytes = 40;
// Far above any real save: a larger file is refused without being read.
constexpr int64_t kSaveMaxBytes = 8 * 1024 * 1024;

// FNV-1a, 64 bits: the level file's and the body's checksums.
uint64_t SaveChecksum(const void* data, std::size_t size);

struct SaveHeader {
    uint32_t Version = kSaveFormatVersion;
    uint32_t Level = 0;
    uint64_t LevelChecksum = 0;
    uint64_t BodySize = 0;
    uint64_t BodyChecksum = 0;
};

// Why a file is not a save this game can load.
enum class SaveProblem {
    None,
    Missing,        // no file
    NotAFile,       // a folder or something else in its place
    Unreadable,     // the file could not be read
    TooLarge,
    Truncated,      // shorter than its header says
    NotASave,       // no save header
    OtherVersion,   // written by another version of the game
    OtherLevel,     // played on another level file (or the level file is gone)
    Corrupt,        // the body's checksum does not match
    BadContents,    // sections or values the game cannot take
    BotStateRefused,
    CannotWrite,
    // Refusals of a save, each for its own reason.
    NothingToSave,      // no level in progress (none started, or lost)
    LevelUnreadable,    // the level file being played cannot be read to checksum it
    BotStateShort,      // the bot module exported less than the size it gives
    SavesOff,           // the bot module has no saved-game functions
    NoSaveFolder,       // there is no folder to keep saves in
};

// A short sentence for the screen and the log (ASCII).
const char* SaveProblemText(SaveProblem problem);

// Builds the body section by section.
class SaveBodyWriter {
public:
    void Section(const char tag[4], const void* data, std::size_t size);
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Reads sections back in the order they were written. Any mismatch (another tag,
// another size, data past the end) makes ok() false and leaves the targets alone.
class SaveBodyReader {
public:
    SaveBodyReader(const char* data, std::size_t size) : data_(data), size_(size) {}
    // Copies the next section into target when its tag and size are exactly these.
    bool Section(const char tag[4], void* target, std::size_t size);
    // The next section, of any size up to max_size, for data whose size is its own.
    bool VariableSection(const char tag[4], std::vector<char>* target, std::size_t max_size);
    // The next section when it has this tag (of any size up to max_size); leaves
    // *target empty, and ok() as it was, when the next section is another or none.
    bool OptionalSection(const char tag[4], std::vector<char>* target, std::size_t max_size);
    // The next section when it is the last one and has this tag; leaves *target empty
    // when the body ends here. Anything else makes ok() false.
    bool OptionalLastSection(const char tag[4], std::vector<char>* target, std::size_t max_size);
    bool ok() const { return ok_; }
    bool AtEnd() const { return pos_ == size_; }

private:
    bool Next(const char tag[4], const char** data, std::size_t* size);
    const char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Header followed by the body.
std::string EncodeSave(uint32_t level, uint64_t level_checksum, const std::string& body);

// Checks the header and the body's checksum. On success *header is filled and *body
// points into file at the body.
SaveProblem DecodeSave(const std::string& file, SaveHeader* header, const char** body);
