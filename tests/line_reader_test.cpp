/*
 * Checks the reader that delivers a scrambled file line by line. The tests write plain bytes
 * through WriteScrambled, open the file and compare both the text in reader.Line and the result
 * code of each call. ReadLine reports physical lines and the exact reason for a stop, while
 * ReadContentLine skips comment lines and answers just 0 or 1. Table cases cover line ends and
 * length limits; the longer files make the reader move and refill its buffer. Each reader is
 * opened before use and closed afterwards, and its Line is copied before the next call.
 */
#include "world/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "world/scramble.h"

namespace {

// Writes bytes scrambled, as the game's files are stored, into the working directory.
std::string WriteScrambled(const std::string& bytes, const std::string& name = "data.bin") {
    // ScrambleBytes changes its input in place, so it works on a copy and the caller's bytes stay
    // plain for comparison.
    std::string scrambled = bytes;
    ScrambleBytes(scrambled.data(), static_cast<int32_t>(scrambled.size()));
    WriteFile(name, scrambled);
    return name;
}

// One call's outcome. The defaulted comparison lets whole vectors of outcomes be compared in one
// EXPECT_EQ.
struct Delivered {
    int32_t Result;
    std::string Line;
    bool operator==(const Delivered&) const = default;
};

// GoogleTest finds PrintTo by argument-dependent lookup and uses it to show readable values when a
// comparison fails.
void PrintTo(const Delivered& d, std::ostream* os) { *os << "{" << d.Result << ", \"" << d.Line << "\"}"; }

// The number of calls is fixed and does not stop at the end of the data, so a case can also state
// what further calls return.
std::vector<Delivered> ReadAll(const std::string& path, int calls, bool contentLines) {
    LineReader reader;
    EXPECT_TRUE(Open(reader, path.c_str()));
    std::vector<Delivered> out;
    for (int i = 0; i < calls; ++i) {
        const int32_t result = contentLines ? ReadContentLine(reader) : ReadLine(reader);
        out.push_back({result, reader.Line});
    }
    Close(reader);
    return out;
}

// The length of Expected decides how many calls are made, so adding an entry adds a call.
struct LineCase {
    const char* Name;
    std::string Bytes;
    std::vector<Delivered> Expected;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.Name; }

class ReadLineCases : public testing::TestWithParam<LineCase> {
    TempWorkDir dir_;
};

TEST_P(ReadLineCases, DeliversLinesAndResultsInOrder) {
    const LineCase& c = GetParam();
    const std::string path = WriteScrambled(c.Bytes);
    EXPECT_EQ(ReadAll(path, static_cast<int>(c.Expected.size()), false), c.Expected);
}

// These lengths surround the limit: 248 characters plus CR LF fit, 249 are accepted just as an
// unterminated last line, and 250 are too long even there.
const std::string k248(248, 'a');
const std::string k249(249, 'b');
const std::string k250(250, 'c');

// The last line comes together with kEndOfData, and later calls give kAfterEnd. A malformed line
// is not skipped: the same error comes back on the next call with an empty Line. Strings holding a
// zero byte are given an explicit length, since the constructor would otherwise stop at the zero.
INSTANTIATE_TEST_SUITE_P(
    Edges, ReadLineCases,
    testing::Values(
        LineCase{"LastLineWithLineEnd", "ab\r\ncd\r\n",
                 {{kLineOk, "ab"}, {kLineOk, "cd"}, {kEndOfData, ""}, {kAfterEnd, ""}, {kAfterEnd, ""}}},
        LineCase{"LastLineWithoutLineEnd", "ab\r\ncd", {{kLineOk, "ab"}, {kEndOfData, "cd"}, {kAfterEnd, ""}}},
        LineCase{"CarriageReturnAsLastByte", "ab\r", {{kEndOfData, "ab\r"}, {kAfterEnd, ""}}},
        LineCase{"EmptyFile", "", {{kEndOfData, ""}, {kAfterEnd, ""}}},
        LineCase{"EmptyLines", "\r\n\r\nx", {{kLineOk, ""}, {kLineOk, ""}, {kEndOfData, "x"}}},
        LineCase{"BareLineFeedRepeats", "ok\r\nab\ncd\r\n", {{kLineOk, "ok"}, {kBareLineFeed, ""}, {kBareLineFeed, ""}}},
        LineCase{"LoneCarriageReturn", "ab\rcd\r\n", {{kLoneCarriageReturn, ""}, {kLoneCarriageReturn, ""}}},
        LineCase{"CarriageReturnTwice", "ab\r\r\n", {{kLoneCarriageReturn, ""}}},
        LineCase{"ZeroByte", std::string("a\0b\r\n", 5), {{kNulByte, ""}, {kNulByte, ""}}},
        LineCase{"ZeroByteAfterCarriageReturn", std::string("a\r\0\n", 4), {{kLoneCarriageReturn, ""}}},
        LineCase{"Line248", k248 + "\r\nx\r\n", {{kLineOk, k248}, {kLineOk, "x"}}},
        LineCase{"Line249", k249 + "\r\n", {{kLineTooLongAfterCr, ""}, {kLineTooLongAfterCr, ""}}},
        LineCase{"Line250WithoutEnd", k250, {{kLineTooLong, ""}}},
        LineCase{"Line249AsLastLine", k249, {{kEndOfData, k249}, {kAfterEnd, ""}}},
        LineCase{"HighBytesPassUnchanged", "\xC0\xFF\x7F\r\n", {{kLineOk, "\xC0\xFF\x7F"}}}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.Name); });

// Result here is 0 for a delivered content line and 1 for the end of the data or a bad line, not
// one of ReadLine's codes.
struct ContentCase {
    const char* Name;
    std::string Bytes;
    std::vector<Delivered> Expected;
};

void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.Name; }

class ReadContentLineCases : public testing::TestWithParam<ContentCase> {
    TempWorkDir dir_;
};

TEST_P(ReadContentLineCases, SkipsCommentsAndFailsOnBadLines) {
    const ContentCase& c = GetParam();
    const std::string path = WriteScrambled(c.Bytes);
    EXPECT_EQ(ReadAll(path, static_cast<int>(c.Expected.size()), true), c.Expected);
}

// In the first case "/a", "/b" and "//c" are skipped. The unterminated "y" still counts as content
// and gives 0; the end shows up one call later as 1. A line is a comment if its first character is
// a slash, so a leading space makes it content.
INSTANTIATE_TEST_SUITE_P(
    Comments, ReadContentLineCases,
    testing::Values(
        ContentCase{"CommentsAnywhere", "/a\r\nx\r\n/b\r\n//c\r\ny", {{0, "x"}, {0, "y"}, {1, ""}}},
        // A comment delivered with the end of the data leaves nothing to read.
        ContentCase{"CommentAsUnterminatedLastLine", "x\r\n/end", {{0, "x"}, {1, ""}}},
        // The empty rest after the last line end still counts as a content line.
        ContentCase{"EmptyRestIsContent", "x\r\n", {{0, "x"}, {0, ""}, {1, ""}}},
        ContentCase{"BadLineAfterComment", "/a\r\nb\nc\r\n", {{1, ""}, {1, ""}}},
        ContentCase{"SlashOnlyInsideIsContent", " /x\r\n", {{0, " /x"}}}),
    [](const testing::TestParamInfo<ContentCase>& info) { return std::string(info.param.Name); });

class LineReaderTest : public testing::Test {
protected:
    TempWorkDir dir_;
};

// Reads every line back and joins them with CR LF: a reader that loses, repeats or
// fails to unscramble a byte around a compaction or a refill shows up as a difference.
std::string ReadBack(const std::string& path) {
    LineReader reader;
    EXPECT_TRUE(Open(reader, path.c_str()));
    std::string joined;
    // The limit turns a reader that never reaches the end into a failed comparison instead of a
    // hanging test.
    for (int guard = 0; guard < 100000; ++guard) {
        const int32_t result = ReadLine(reader);
        // A line with this result had a CR LF that the reader removed, so it is put back. The
        // final line had none and is added as it is.
        if (result == kLineOk) {
            joined += reader.Line;
            joined += "\r\n";
            continue;
        }
        // Any other result is recorded as a failure and ends the loop, because an error would
        // repeat on each further call.
        EXPECT_EQ(result, kEndOfData);
        joined += reader.Line;
        break;
    }
    Close(reader);
    return joined;
}

// Lines of the given total sizes (line end included), then an unterminated tail.
std::string Lines(const std::vector<int>& sizes, const std::string& tail) {
    // A size counts the CR LF, so it must be at least 2: size 100 gives 98 letters and the line
    // end. Neighbouring lines use different letters, which makes a lost or repeated line visible.
    std::string bytes;
    char fill = 'A';
    for (int size : sizes) {
        bytes += std::string(static_cast<size_t>(size - 2), fill);
        bytes += "\r\n";
        fill = fill == 'Z' ? 'A' : static_cast<char>(fill + 1);
    }
    return bytes + tail;
}

TEST_F(LineReaderTest, FilesAroundTheWindowAndCompactionSizesReadBackExactly) {
    const std::vector<int> hundreds(9, 100);
    struct Case {
        const char* Name;
        std::string Bytes;
    };
    // The sizes sit around a 600-byte window: 5 * 110 + 50 and 6 * 100 both fill it exactly. Nine
    // lines of 100 plus one byte make 901, leaving 301 after the first window; without that byte
    // 300 remain, and 800 + 99 = 899 leaves 299.
    const Case cases[] = {
        {"exactly 600 bytes, last byte unterminated", Lines(std::vector<int>(5, 110), std::string(49, 'x') + "Z")},
        {"exactly 600 bytes ending with a line end", Lines(std::vector<int>(6, 100), "")},
        // Three 100-byte lines free 300 bytes at the first compaction; 301 remain in the file.
        {"tail one byte longer than the freed space", Lines(hundreds, "Q")},
        {"tail exactly the freed space", Lines(hundreds, "")},
        {"tail one byte shorter than the freed space", Lines(std::vector<int>(8, 100), std::string(99, 'q'))},
        {"601 bytes", Lines(std::vector<int>(6, 100), "!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = WriteScrambled(c.Bytes);
        EXPECT_EQ(ReadBack(path), c.Bytes);
        }
}

TEST_F(LineReaderTest, LongFileWithManyCompactionsReadsBackByteExact) {
    // Line lengths 0..248 in a shuffled order and every byte value except the three
    // that end or break a line.
    std::string bytes;
    // The fixed seed gives the same file on each run, and unsigned overflow wraps in a defined
    // way.
    uint32_t seed = 12345;
    int nextByte = 1;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so they are shifted out.
        // The remainder is 0 to 248, the longest length allowed before a line end.
        const int length = static_cast<int>((seed >> 8) % 249);
        for (int k = 0; k < length; ++k) {
            // Steps over line feed and carriage return: 10 becomes 11 and 13 becomes 14. Zero
            // can't occur, because the value goes from 255 back to 1.
            if (nextByte == 10 || nextByte == 13) ++nextByte;
            bytes += static_cast<char>(nextByte);
            nextByte = nextByte == 255 ? 1 : nextByte + 1;
        }
        bytes += "\r\n";
    }
    // An unterminated last line may be one character longer than the others, so the file ends at
    // that limit.
    bytes += std::string(249, 'e');
    const std::string path = WriteScrambled(bytes);
    EXPECT_EQ(ReadBack(path), bytes);
}

TEST_F(LineReaderTest, MissingFileOrDirectoryReportsFailureAndReadsAsEmpty) {
    // The second path is the working directory itself: it exists, but Open must still refuse it as
    // a file.
    const std::string paths[] = {"no_such_file.dat", "."};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        LineReader reader;
        EXPECT_FALSE(Open(reader, path.c_str()));
        EXPECT_FALSE(IsOpen(reader));
        // A reader that failed to open behaves like one on an empty file, so a caller that goes on
        // reading gets the end of the data at once.
        EXPECT_EQ(ReadLine(reader), kEndOfData);
        EXPECT_STREQ(reader.Line, "");
        EXPECT_EQ(ReadContentLine(reader), 1);
        // Closing must be harmless for a reader that was not opened, and also when repeated.
        Close(reader);
        Close(reader);
    }
}

TEST_F(LineReaderTest, LineNumbersFollowPhysicalLines) {
    // Four physical lines: a comment, "x", an empty line, and "bad" with a bare line feed. The
    // first content line is therefore number 2, since the skipped comment counts.
    const std::string path = WriteScrambled("/c\r\nx\r\n\r\nbad\n");
    LineReader reader;
    ASSERT_TRUE(Open(reader, path.c_str()));
    ASSERT_EQ(ReadContentLine(reader), 0);
    EXPECT_EQ(reader.LineNumber, 2);
    ASSERT_EQ(ReadContentLine(reader), 0);
    EXPECT_EQ(reader.LineNumber, 3);
    EXPECT_EQ(ReadContentLine(reader), 1);
    EXPECT_EQ(reader.LineNumber, 4);
    // ReadContentLine returns 1 for an error and for the end alike; LastResult keeps ReadLine's
    // code, and LineNumber points to the bad line.
    EXPECT_EQ(reader.LastResult, kBareLineFeed);
    Close(reader);
}

}  // namespace
