#include "world/save_format.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kMagic[8] = {'Z', 'E', 'L', 'V', 'S', 'A', 'V', 'E'};

void PutU32(std::string* out, uint32_t v) {
    // Lowest byte first on any machine: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}
void PutU64(std::string* out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}
uint32_t GetU32(const char* p) {
    uint32_t v = 0;
    // Starts with the highest byte. The cast to uint8_t keeps a byte above 0x7F from spreading its
    // sign into the higher bits where char is signed.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(p[i]);
    return v;
}
uint64_t GetU64(const char* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(p[i]);
    return v;
}

}  // namespace

uint64_t SaveChecksum(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint64_t hash = 0xCBF29CE484222325ull;
    // The XOR comes before the multiplication, which wraps modulo 2^64. Swapping the two would
    // change every checksum and make existing saves look damaged. Empty data gives the starting
    // value.
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
    return hash;
}

const char* SaveProblemText(SaveProblem problem) {
    switch (problem) {
        case SaveProblem::None: return "ok";
        case SaveProblem::Missing: return "there is no saved game";
        case SaveProblem::NotAFile: return "the save is not a regular file";
        case SaveProblem::Unreadable: return "the save could not be read";
        case SaveProblem::TooLarge: return "the save is too large to be one";
        case SaveProblem::Truncated: return "the save is cut short";
        case SaveProblem::NotASave: return "the file is not a saved game";
        case SaveProblem::OtherVersion: return "the save was made by another version of the game";
        case SaveProblem::OtherLevel: return "the save was made on another level file";
        case SaveProblem::Corrupt: return "the save is damaged (checksum mismatch)";
        case SaveProblem::BadContents: return "the save holds values the game cannot take";
        case SaveProblem::BotStateRefused: return "the bot module refused the save's bot state";
        case SaveProblem::CannotWrite: return "the save could not be written";
        case SaveProblem::NothingToSave: return "no level is in progress";
        case SaveProblem::LevelUnreadable: return "the level file being played cannot be read";
        case SaveProblem::BotStateShort: return "the bot module gave a short bot state";
        case SaveProblem::SavesOff: return "the bot module cannot save its state: saves are off";
        case SaveProblem::NoSaveFolder: return "there is no folder to keep saves in";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler that
    // checks enum switches can point out a new problem without a text.
    return "unknown problem";
}

void SaveBodyWriter::Section(const char tag[4], const void* data, std::size_t size) {
    bytes_.append(tag, 4);
    PutU32(&bytes_, static_cast<uint32_t>(size));
    bytes_.append(static_cast<const char*>(data), size);
}

bool SaveBodyReader::Next(const char tag[4], const char** data, std::size_t* size) {
    // The 8 bytes are the tag and the size. pos_ never passes size_, so the unsigned subtraction
    // cannot wrap.
    if (!ok_ || size_ - pos_ < 8 || std::memcmp(data_ + pos_, tag, 4) != 0) return ok_ = false;
    const std::size_t n = GetU32(data_ + pos_ + 4);
    // Compares n with what is left instead of adding it to pos_, which a huge size could overflow.
    // With 20 bytes left, n may be at most 12.
    if (size_ - pos_ - 8 < n) return ok_ = false;
    *data = data_ + pos_ + 8;
    *size = n;
    pos_ += 8 + n;
    return true;
}

bool SaveBodyReader::Section(const char tag[4], void* target, std::size_t size) {
    const std::size_t start = pos_;
    const char* data = nullptr;
    std::size_t n = 0;
    if (!Next(tag, &data, &n)) return false;
    if (n != size) {
        // Next has already stepped over the section, so the position goes back to its tag; ok_
        // still blocks further reads.
        pos_ = start;
        return ok_ = false;
    }
    std::memcpy(target, data, size);
    return true;
}

bool SaveBodyReader::VariableSection(const char tag[4], std::vector<char>* target, std::size_t max_size) {
    const char* data = nullptr;
    std::size_t n = 0;
    if (!Next(tag, &data, &n)) return false;
    // Checked before the copy, so an oversized section allocates nothing.
    if (n > max_size) return ok_ = false;
    target->assign(data, data + n);
    return true;
}

bool SaveBodyReader::OptionalSection(const char tag[4], std::vector<char>* target, std::size_t max_size) {
    target->clear();
    if (!ok_ || size_ - pos_ < 8 || std::memcmp(data_ + pos_, tag, 4) != 0) return ok_;
    return VariableSection(tag, target, max_size);
}

bool SaveBodyReader::OptionalLastSection(const char tag[4], std::vector<char>* target, std::size_t max_size) {
    target->clear();
    // A body that ends here is accepted without the section, but an earlier mismatch still counts
    // as failure.
    if (!ok_ || AtEnd()) return ok_;
    // The assignment at the end records that data follows the section and gives false as the
    // result.
    return VariableSection(tag, target, max_size) && (AtEnd() || (ok_ = false));
}

// The fields take 8 + 4 + 4 + 8 + 8 + 8 = 40 bytes, which must stay equal to kSaveHeaderBytes and
// to the offsets DecodeSave reads from.
std::string EncodeSave(uint32_t level, uint64_t level_checksum, const std::string& body) {
    std::string out(kMagic, sizeof kMagic);
    PutU32(&out, kSaveFormatVersion);
    PutU32(&out, level);
    PutU64(&out, level_checksum);
    PutU64(&out, body.size());
    PutU64(&out, SaveChecksum(body.data(), body.size()));
    out += body;
    return out;
}

// The body is not copied: *body is valid only while file lives and is not changed. On failure
// neither output is written.
SaveProblem DecodeSave(const std::string& file, SaveHeader* header, const char** body) {
    if (file.size() < sizeof kMagic || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0) {
        // A header cut short is still recognisably one.
        const bool prefix = !file.empty() && std::memcmp(file.data(), kMagic, std::min(file.size(), sizeof kMagic)) == 0;
        // A file holding just "ZELV" is Truncated; an empty one, or one starting "ZELX", is
        // NotASave.
        return prefix ? SaveProblem::Truncated : SaveProblem::NotASave;
    }
    if (file.size() < kSaveHeaderBytes) return SaveProblem::Truncated;
    const char* p = file.data() + sizeof kMagic;
    SaveHeader h;
    h.Version = GetU32(p);
    h.Level = GetU32(p + 4);
    h.LevelChecksum = GetU64(p + 8);
    h.BodySize = GetU64(p + 16);
    h.BodyChecksum = GetU64(p + 24);
    // Judged before size and checksum, so a save of another version is reported as that even if
    // the rest does not fit.
    if (h.Version != kSaveFormatVersion) return SaveProblem::OtherVersion;
    const uint64_t available = file.size() - kSaveHeaderBytes;
    // With a BodySize of 100, a 139-byte file has 99 bytes available and is Truncated, while a
    // 141-byte file has 101 and is Corrupt.
    if (h.BodySize > available) return SaveProblem::Truncated;
    if (h.BodySize < available) return SaveProblem::Corrupt;
    if (SaveChecksum(file.data() + kSaveHeaderBytes, h.BodySize) != h.BodyChecksum) return SaveProblem::Corrupt;
    *header = h;
    *body = file.data() + kSaveHeaderBytes;
    return SaveProblem::None;
}
