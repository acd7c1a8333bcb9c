// The help document: the two version lines and the lines of the scrambled help file
// "g_help.dat", shown on the Help screen and scrolled one pixel row at a time.
#pragma once

#include <cstdint>

constexpr int32_t kHelpFileMaxSize = 64000;
constexpr int32_t kHelpLineEntries = 64000;
constexpr int32_t kHelpLinePixels = 16;
constexpr int32_t kHelpVisibleLines = 20;

struct TextDocument {
    char FileName[300];
    char* Text;        // owned
    char* TextEnd;     // a zero byte always stands here
    int32_t FileSize;
    int32_t LineCount;
    int32_t ScrollY;   // pixels
    char** LineStarts; // kHelpLineEntries entries, owned
    int32_t TextCapacity;

    // 0 ok; 1 does not open; 2 empty or too large for 32 bits; 3 above 64000 bytes.
    int32_t CheckFile(const char* path);
    // 0 ok; 1 an allocation failed.
    int32_t Allocate();
    // 0 appended; 1 refused because the text or the line table is full.
    int32_t AppendText(const char* text);
    int32_t AppendLine(const char* text);
    int32_t LoadFile();
};

extern TextDocument HelpDocument;

// The two version lines and the data folder's help file, read when the window is made;
// a file that cannot be read closes the program.
void SetUpHelpDocument();

// Up arrow and wheel away from the user: stops at 0.
void ScrollHelpUp(int32_t pixels);
// Down arrow and wheel towards the user: stops where the last line sits at the bottom.
void ScrollHelpDown(int32_t pixels);
// Home and End: the first line at the top; the last line at the bottom (as far as the
// down step goes).
void ScrollHelpToTop();
void ScrollHelpToEnd();

// Frees the buffers and empties the document (tests run several programs in one process).
void ResetHelp();
