// Reads a scrambled text file one line at a time through a small window that is
// compacted and refilled as the read position advances: no allocation, and no
// file is ever held in memory whole. Lines end with carriage return and line feed;
// any other line end, a zero byte or an overlong line is reported with its own code.
#pragma once

#include <cstdint>

constexpr int32_t kLineReaderWindowBytes = 600;
constexpr int32_t kLineScanLimit = 250;  // bytes scanned for one line end
// A line starting beyond this index triggers a compaction before the next scan, so
// a scan never runs past index 499 of the window.
constexpr int32_t kCompactionThreshold = 250;

// ReadLine results.
constexpr int32_t kLineOk = 0;              // ended by CR LF; Cursor moved past the LF
constexpr int32_t kBareLineFeed = 1;        // LF without CR before it
constexpr int32_t kLoneCarriageReturn = 2;  // CR followed by anything but LF
constexpr int32_t kNulByte = 3;             // a zero byte
constexpr int32_t kLineTooLong = 4;         // 250 bytes without a line end
constexpr int32_t kLineTooLongAfterCr = 5;  // 250 bytes, the 250th a CR
constexpr int32_t kAfterEnd = 6;            // the end of the data was already delivered
constexpr int32_t kEndOfData = 8;           // data ran out: Line holds the rest (maybe empty)

// ReadState values.
constexpr int32_t kScanning = 0;
constexpr int32_t kSawCarriageReturn = 1;
constexpr int32_t kFoundBareLineFeed = 4;
constexpr int32_t kFoundNulByte = 6;
constexpr int32_t kDataDelivered = 8;

// A plain record the caller keeps in its own storage and passes to every call.
struct LineReader {
    int Handle = -1;  // file descriptor; -1 when no file is open
    int32_t End;      // valid bytes in Window
    int32_t Cursor;   // where the next line starts in Window
    int32_t ReadState;
    uint32_t FileSize;
    int32_t Remaining;  // file bytes not yet read into Window
    char Window[kLineReaderWindowBytes];  // unscrambled file bytes
    char Line[kLineReaderWindowBytes];    // the delivered line, NUL-terminated
    // For messages to level designers: the 1-based number of the line the last
    // ReadLine looked at, how many lines have ended with CR LF so far, and the
    // last ReadLine result.
    int32_t LineNumber;
    int32_t LinesEnded;
    int32_t LastResult;
};

// Opens path and reads the first window (the whole file when shorter than 600
// bytes), unscrambled. Returns false when the file cannot be opened or is not a
// regular file; the reader is then empty and ReadLine delivers an empty line with
// kEndOfData, so a caller that ignores the result does no harm.
bool Open(LineReader& reader, const char* path);

bool IsOpen(const LineReader& reader);

// Reads the next line into reader.Line; returns one of the results above. A failure
// leaves Cursor where it was, so calling again reports the same failure.
int32_t ReadLine(LineReader& reader);

// Reads the next line that does not begin with "/". Returns 0 with the line in
// reader.Line, or 1 as soon as ReadLine gives anything but kLineOk or kEndOfData.
int32_t ReadContentLine(LineReader& reader);

// Closes the file, if one is open. Safe to call twice.
void Close(LineReader& reader);
