// The line rules of the scrambled text files, written plainly over the whole file
// at once: what LineReader must deliver however its window is compacted and refilled.
// Nothing here allocates, so the fast targets spend their time in the reader.
#pragma once

#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "world/line_reader.h"

namespace fuzz {

struct ModelLine {
    int32_t Result;
    std::string_view Line;
    size_t Next;  // where the following line starts
};

// The line rules without any window: at most 250 bytes are scanned from the cursor.
inline ModelLine ModelReadLine(std::string_view data, size_t cursor) {
    bool after_cr = false;
    for (size_t j = 0; j < static_cast<size_t>(kLineScanLimit); ++j) {
        if (cursor + j >= data.size()) return {kEndOfData, data.substr(cursor, j), data.size()};
        const char b = data[cursor + j];
        if (!after_cr) {
            if (b == '\r') after_cr = true;
            if (b == '\n') return {kBareLineFeed, {}, cursor};
            if (b == '\0') return {kNulByte, {}, cursor};
        } else {
            if (b != '\n') return {kLoneCarriageReturn, {}, cursor};
            return {kLineOk, data.substr(cursor, j - 1), cursor + j + 1};
        }
    }
    return {after_cr ? kLineTooLongAfterCr : kLineTooLong, {}, cursor};
}

// Calls visit(line) for the model's lines up to and including the first one that is
// not kLineOk; returns that last line.
template <typename Visit>
ModelLine ForEachModelLine(std::string_view data, Visit visit) {
    size_t cursor = 0;
    for (;;) {
        const ModelLine line = ModelReadLine(data, cursor);
        visit(line);
        if (line.Result != kLineOk) return line;
        cursor = line.Next;
    }
}

inline bool SameLine(const ModelLine& want, const char* got) {
    return want.Line == std::string_view(got);
}

// ReadLine on the file, line by line against the model, then past its last line.
inline void CheckReadLine(const char* name, std::string_view data) {
    LineReader reader;
    FUZZ_CHECK(Open(reader, name));
    const ModelLine last = ForEachModelLine(data, [&](const ModelLine& want) {
        FUZZ_CHECK(ReadLine(reader) == want.Result);
        FUZZ_CHECK(SameLine(want, reader.Line));
        FUZZ_CHECK(reader.Cursor >= 0 && reader.Cursor <= reader.End && reader.End <= kLineReaderWindowBytes);
    });
    if (last.Result == kEndOfData) {
        FUZZ_CHECK(ReadLine(reader) == kAfterEnd);
        FUZZ_CHECK(ReadLine(reader) == kAfterEnd);
    } else {
        // A failure leaves the reader where it was: the same failure again.
        FUZZ_CHECK(ReadLine(reader) == last.Result);
    }
    FUZZ_CHECK(reader.Line[0] == '\0');
    Close(reader);
}

// ReadContentLine on the file: the model's lines without the comments.
inline void CheckReadContentLine(const char* name, std::string_view data) {
    LineReader reader;
    FUZZ_CHECK(Open(reader, name));
    ForEachModelLine(data, [&](const ModelLine& want) {
        const bool delivered = want.Result == kLineOk || want.Result == kEndOfData;
        if (!delivered) return;
        if (!want.Line.empty() && want.Line[0] == '/') return;
        FUZZ_CHECK(ReadContentLine(reader) == 0);
        FUZZ_CHECK(SameLine(want, reader.Line));
    });
    // Whatever ended the model's lines (a failure, or the end of the data) ends here too.
    FUZZ_CHECK(ReadContentLine(reader) == 1);
    Close(reader);
}

}  // namespace fuzz
