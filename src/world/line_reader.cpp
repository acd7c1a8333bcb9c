/*
 * Delivers a scrambled file line by line from a 600-byte window. Open fills the window, ReadLine
 * scans it from Cursor and copies the line found into Line, and once Cursor has passed 250 the
 * next ReadLine shifts and refills the window first. Bytes are unscrambled once, as they arrive,
 * so the scan sees plain text. The state lives in the caller's LineReader, which Open must set up
 * before the first ReadLine.
 */
#include "world/line_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sys/regular_file.h"
#include "world/scramble.h"

namespace {

// Reads count bytes at dest and unscrambles them. The reader trusts the size taken
// at opening; should the file have shrunk since, the missing bytes become zero bytes,
// which the scanner reports like any other zero byte.
void ReadUnscrambled(LineReader& reader, char* dest, int32_t count) {
    int32_t got = 0;
    // read may return fewer bytes than asked, so the loop goes on until count is reached; an
    // interrupted call is retried, while end of file or an error leaves the rest to the zero fill.
    while (got < count && reader.Handle >= 0) {
        const ssize_t n = read(reader.Handle, dest + got, static_cast<size_t>(count - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<int32_t>(n);
    }
    ScrambleBytes(dest, got);
    std::memset(dest + got, 0, static_cast<size_t>(count - got));
}

void ResetReader(LineReader& reader) {
    reader.Handle = -1;
    reader.End = 0;
    reader.Cursor = 0;
    reader.ReadState = kScanning;
    reader.FileSize = 0;
    reader.Remaining = 0;
    reader.Line[0] = '\0';
    reader.LineNumber = 0;
    reader.LinesEnded = 0;
    reader.LastResult = kLineOk;
}

int32_t Deliver(LineReader& reader, int32_t result) {
    reader.LastResult = result;
    return result;
}

// Moves the unread bytes to the front of the window and refills the freed space.
void CompactWindow(LineReader& reader) {
    const int32_t freed = reader.Cursor;
    std::memmove(reader.Window, reader.Window + freed, static_cast<size_t>(kLineReaderWindowBytes - freed));
    char* back = reader.Window + (kLineReaderWindowBytes - freed);
    // With Cursor 300 and Remaining 1000, 300 new bytes land at index 300 and End stays 600. With
    // Remaining 100, End becomes 400; with 0, it just drops by 300.
    if (reader.Remaining > freed) {
        ReadUnscrambled(reader, back, freed);
        reader.Remaining -= freed;
    } else if (reader.Remaining > 0) {
        ReadUnscrambled(reader, back, reader.Remaining);
        reader.End = kLineReaderWindowBytes - freed + reader.Remaining;
        reader.Remaining = 0;
    } else {
        reader.End -= freed;
    }
    reader.Cursor = 0;
}

}  // namespace

bool Open(LineReader& reader, const char* path) {
    // The old Handle is overwritten, not closed, so a reader still open needs Close first.
    ResetReader(reader);
    int64_t file_size = 0;
    const int fd = OpenRegularFileForReading(path, &file_size);
    if (fd < 0) return false;
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    reader.Handle = fd;
    // Level and help files are a few kilobytes; anything past 2 GiB is never read.
    const int64_t size = file_size < 0x7FFFFFFF ? file_size : 0x7FFFFFFF;
    reader.FileSize = static_cast<uint32_t>(size);
    const int32_t fileSize = static_cast<int32_t>(size);
    if (fileSize >= kLineReaderWindowBytes) {
        reader.End = kLineReaderWindowBytes;
        reader.Remaining = fileSize - kLineReaderWindowBytes;
    } else {
        reader.End = fileSize;
        reader.Remaining = 0;
    }
    ReadUnscrambled(reader, reader.Window, reader.End);
    return true;
}

bool IsOpen(const LineReader& reader) { return reader.Handle >= 0; }

void Close(LineReader& reader) {
    if (reader.Handle >= 0) close(reader.Handle);
    reader.Handle = -1;
}

int32_t ReadLine(LineReader& reader) {
    reader.Line[0] = '\0';
    if (reader.ReadState == kDataDelivered) return Deliver(reader, kAfterEnd);
    reader.ReadState = kScanning;
    reader.LineNumber = reader.LinesEnded + 1;

    if (reader.Cursor > kCompactionThreshold) CompactWindow(reader);

    const char* start = reader.Window + reader.Cursor;
    for (int32_t j = 0; j < kLineScanLimit; ++j) {
        // Reaching End means the end of the file, not just of the window: a scan stops at index
        // 499 at the latest, and End stays 600 while Remaining is above zero.
        if (reader.Cursor + j >= reader.End) {
            std::memcpy(reader.Line, start, static_cast<size_t>(j));
            reader.Line[j] = '\0';
            reader.ReadState = kDataDelivered;
            return Deliver(reader, kEndOfData);
        }
        const char b = start[j];
        if (reader.ReadState == kScanning) {
            if (b == '\r') reader.ReadState = kSawCarriageReturn;
            if (b == '\n') {
                reader.ReadState = kFoundBareLineFeed;
                return Deliver(reader, kBareLineFeed);
            }
            if (b == '\0') {
                reader.ReadState = kFoundNulByte;
                return Deliver(reader, kNulByte);
            }
        } else if (reader.ReadState == kSawCarriageReturn) {
            if (b != '\n') return Deliver(reader, kLoneCarriageReturn);
            // j is at the LF, so the text is j - 1 bytes long: for "am" CR LF, j is 3, two bytes
            // are copied and Cursor advances by 4.
            std::memcpy(reader.Line, start, static_cast<size_t>(j - 1));
            reader.Line[j - 1] = '\0';
            reader.Cursor += j + 1;
            reader.LinesEnded += 1;
            return Deliver(reader, kLineOk);
        }
    }
    // A CR can be pending here only as the 250th byte; an earlier one was settled by the byte
    // after it.
    return Deliver(reader, reader.ReadState == kSawCarriageReturn ? kLineTooLongAfterCr : kLineTooLong);
}

int32_t ReadContentLine(LineReader& reader) {
    for (;;) {
        const int32_t result = ReadLine(reader);
        // A comment that ends the file without a line end still stops the loop: the next ReadLine
        // gives kAfterEnd, hence 1.
        if (result != kLineOk && result != kEndOfData) return 1;
        if (reader.Line[0] != '/') return 0;
    }
}
