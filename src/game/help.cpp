#include "game/help.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <string>

#include "base/cp1251.h"
#include "game/button_drawing.h"
#include "game/close_program.h"
#include "game/screens.h"
#include "game/version.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "sys/file_places.h"
#include "sys/regular_file.h"
#include "tovik/tovik.h"
#include "world/line_reader.h"

TextDocument HelpDocument;

namespace {

constexpr auto kHelpFileName = "g_help.dat";
// Room for the two version lines on top of the file's own text.
constexpr int32_t kVersionLinesRoom = 600;
// Lines of 79 bytes or more do not fit the screen.
constexpr int32_t kLongestShownLine = 78;
constexpr const char* kTooLongLine = "ERROR!! too long string!!";
constexpr auto kScrollHint =
    Cp1251(u8"Используйте кнопки \"вверх\" и \"вниз\" или колёсико мыши для прокрутки ");
constexpr int32_t kDocumentPixelRows = kHelpVisibleLines * kHelpLinePixels;  // 320

int32_t MaxScrollY() { return (HelpDocument.LineCount - kHelpVisibleLines) * kHelpLinePixels; }

// Appends text and, when with_line_feed, a line feed; refuses anything that would
// not fit the text buffer with its closing zero or the line table.
int32_t Append(TextDocument& doc, const char* text, bool with_line_feed) {
    if (doc.Text == nullptr || doc.LineStarts == nullptr) return 1;
    if (doc.LineCount + 1 >= kHelpLineEntries) return 1;
    const std::size_t length = std::strlen(text);
    const std::size_t used = static_cast<std::size_t>(doc.TextEnd - doc.Text);
    const std::size_t needed = length + (with_line_feed ? 1 : 0) + 1;
    if (needed > static_cast<std::size_t>(doc.TextCapacity) - used) return 1;
    doc.LineCount += 1;
    std::memcpy(doc.TextEnd, text, length + 1);
    doc.TextEnd += length;
    if (with_line_feed) {
        doc.TextEnd[0] = '\n';
        doc.TextEnd[1] = 0;
        doc.TextEnd += 1;
    }
    doc.LineStarts[doc.LineCount] = doc.TextEnd;
    return 0;
}

// Line k as the screen shows it; false when the line has no bytes.
bool LineForDisplay(int32_t k, char* out) {
    const TextDocument& doc = HelpDocument;
    const std::ptrdiff_t n = doc.LineStarts[k + 1] - doc.LineStarts[k];
    if (n <= 0) return false;
    if (n > kLongestShownLine) {
        std::strcpy(out, kTooLongLine);
        return true;
    }
    std::memcpy(out, doc.LineStarts[k], static_cast<std::size_t>(n));
    if (out[n - 1] == '\n') out[n - 1] = ' ';
    out[n] = 0;
    return true;
}

void DrawDocument(uint16_t* pixels, int32_t pitch) {
    const TextDocument& doc = HelpDocument;
    if (doc.LineStarts == nullptr || GameFont == nullptr) return;
    char line[kLongestShownLine + 1];
    if (doc.LineCount < kHelpVisibleLines) {
        for (int32_t k = 0; k < doc.LineCount; ++k) {
            if (!LineForDisplay(k, line)) continue;
            GameFont->DrawString(0, kHelpLinePixels * k, line, TextColour, pixels, pitch);
        }
        return;
    }
    // Smooth scrolling: the top line loses its first s glyph rows, the 21st line shows
    // only those, so the document fills rows 0..319 exactly.
    if (doc.ScrollY < 0) return;
    const int32_t top = doc.ScrollY / kHelpLinePixels;
    const int32_t s = doc.ScrollY % kHelpLinePixels;
    for (int32_t i = 0; i <= kHelpVisibleLines; ++i) {
        const int32_t k = top + i;
        if (k >= doc.LineCount || !LineForDisplay(k, line)) continue;
        if (i == 0) {
            for (int32_t j = s; j < kHelpLinePixels; ++j) {
                GameFont->DrawStringRow(0, j - s, j, line, TextColour, pixels, pitch);
            }
        } else if (i < kHelpVisibleLines) {
            GameFont->DrawString(0, kHelpLinePixels * i - s, line, TextColour, pixels, pitch);
        } else {
            for (int32_t j = 0; j < s; ++j) {
                GameFont->DrawStringRow(0, kDocumentPixelRows - s + j, j, line, TextColour, pixels, pitch);
            }
        }
    }
}

}  // namespace

int32_t TextDocument::CheckFile(const char* path) {
    int64_t file_size = 0;
    const int fd = OpenRegularFileForReading(path, &file_size);
    if (fd < 0) return 1;
    close(fd);
    const auto size = static_cast<unsigned long long>(file_size);
    FileSize = static_cast<int32_t>(static_cast<uint32_t>(size));
    if (size == 0 || size > 0xFFFFFFFFull) return 2;
    if (size > static_cast<unsigned long long>(kHelpFileMaxSize)) return 3;
    std::snprintf(FileName, sizeof FileName, "%s", path);
    return 0;
}

int32_t TextDocument::Allocate() {
    // The file's lines come back at most one byte longer than the file (each CR LF
    // turns into one line feed, the last line gains one), so FileSize + 100 and the
    // version lines' room always hold the whole document.
    TextCapacity = FileSize + 100 + kVersionLinesRoom;
    Text = static_cast<char*>(std::malloc(static_cast<std::size_t>(TextCapacity)));
    LineStarts = static_cast<char**>(std::malloc(sizeof(char*) * kHelpLineEntries));
    if (Text == nullptr || LineStarts == nullptr) {
        std::free(Text);
        std::free(LineStarts);
        Text = nullptr;
        LineStarts = nullptr;
        TextCapacity = 0;
        return 1;
    }
    Text[0] = 0;
    LineCount = 0;
    TextEnd = Text;
    LineStarts[0] = Text;
    return 0;
}

int32_t TextDocument::AppendText(const char* text) { return Append(*this, text, false); }

int32_t TextDocument::AppendLine(const char* text) { return Append(*this, text, true); }

int32_t TextDocument::LoadFile() {
    LineReader reader;
    Open(reader, FileName);
    // The line that ends the reading is kept too: at the end of the file it is the last line.
    int32_t result = kLineOk;
    do {
        result = ReadLine(reader);
        AppendLine(reader.Line);
    } while (result == kLineOk);
    Close(reader);
    ScrollY = 0;
    return 0;
}

void SetUpHelpDocument() {
    char path[sizeof HelpDocument.FileName];
    path[0] = 0;
    // A folder too long for the name leaves it empty, which never opens.
    const std::string found = places::DataFile(kHelpFileName);
    if (found.size() < sizeof path) std::snprintf(path, sizeof path, "%s", found.c_str());
    if (HelpDocument.CheckFile(path) != 0 || HelpDocument.Allocate() != 0) {
        CloseProgram();
        return;
    }
    HelpDocument.AppendText(kGameVersionLine);
    char bot_line[300];
    std::snprintf(bot_line, sizeof bot_line, "%s%s", kBotVersionPrefix, tovik_ver());
    HelpDocument.AppendText(bot_line);
    HelpDocument.LoadFile();
}

void ScrollHelpUp(int32_t pixels) {
    HelpDocument.ScrollY -= pixels;
    if (HelpDocument.ScrollY < 0) HelpDocument.ScrollY = 0;
}

void ScrollHelpDown(int32_t pixels) {
    // With fewer than 20 lines the limit is negative and so is the result; the screen
    // then does not scroll at all.
    HelpDocument.ScrollY += pixels;
    if (HelpDocument.ScrollY > MaxScrollY()) HelpDocument.ScrollY = MaxScrollY();
}

void ScrollHelpToTop() { HelpDocument.ScrollY = 0; }

void ScrollHelpToEnd() { HelpDocument.ScrollY = MaxScrollY(); }

void ResetHelp() {
    std::free(HelpDocument.Text);
    std::free(HelpDocument.LineStarts);
    HelpDocument = TextDocument{};
}

void DrawHelpScreen(uint8_t* pixels, int32_t pitch) {
    uint16_t* pixels16 = reinterpret_cast<uint16_t*>(pixels);
    DrawDocument(pixels16, pitch / 2);
    if (GameFont != nullptr) GameFont->DrawString(1, 336, kScrollHint.data(), HintColour, pixels16, pitch / 2);
    const int32_t count = ButtonCount < kButtonCapacity ? ButtonCount : kButtonCapacity;
    for (int32_t i = 0; i < count; ++i) DrawButton(Buttons[i], pixels, pitch);
}
