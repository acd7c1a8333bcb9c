// The line rules of the scrambled text files, written plainly over the whole file
// at once: what LineReader must deliver however its window is compacted and refilled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/line_reader.h"

namespace fuzz {

struct ModelLine {
    int32_t Result;
    std::string Line;
    size_t Next;  // where the following line starts
};

// The line rules without any window: at most 250 bytes are scanned from the cursor.
inline ModelLine ModelReadLine(const std::string& data, size_t cursor) {
    bool after_cr = false;
    for (size_t j = 0; j < static_cast<size_t>(kLineScanLimit); ++j) {
        if (cursor + j >= data.size()) return {kEndOfData, data.substr(cursor, j), data.size()};
        const char b = data[cursor + j];
        if (!after_cr) {
            if (b == '\r') after_cr = true;
            if (b == '\n') return {kBareLineFeed, "", cursor};
            if (b == '\0') return {kNulByte, "", cursor};
        } else {
            if (b != '\n') return {kLoneCarriageReturn, "", cursor};
            return {kLineOk, data.substr(cursor, j - 1), cursor + j + 1};
        }
    }
    return {after_cr ? kLineTooLongAfterCr : kLineTooLong, "", cursor};
}

// The model's lines up to and including the first one that is not kLineOk.
inline std::vector<ModelLine> ModelLines(const std::string& data) {
    std::vector<ModelLine> lines;
    size_t cursor = 0;
    for (;;) {
        lines.push_back(ModelReadLine(data, cursor));
        if (lines.back().Result != kLineOk) return lines;
        cursor = lines.back().Next;
    }
}

}  // namespace fuzz
