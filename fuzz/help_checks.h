// The help document built from any bytes as the scrambled help file g_help.dat (the
// input is the unscrambled text), as the window creation builds it: it must hold the
// two version lines and then exactly the lines the line rules give, each with its line
// feed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "line_model.h"
#include "game/help.h"
#include "tovik/tovik.h"

namespace fuzz {

constexpr const char* kHelpName = "g_help.dat";

// The document against the model of the file's lines.
inline void CheckDocument(std::string_view file, const std::string& bot_line) {
    const TextDocument& doc = HelpDocument;
    FUZZ_CHECK(doc.LineStarts[0] == doc.Text);
    FUZZ_CHECK(doc.TextEnd - doc.Text < doc.TextCapacity);
    const auto line = [&](int32_t k) {
        FUZZ_CHECK(k < doc.LineCount);
        return std::string_view(doc.LineStarts[k], static_cast<size_t>(doc.LineStarts[k + 1] - doc.LineStarts[k]));
    };
    FUZZ_CHECK(line(1) == bot_line);
    int32_t k = 2;
    ForEachModelLine(file, [&](const ModelLine& want) {
        const std::string_view got = line(k++);
        FUZZ_CHECK(got.size() == want.Line.size() + 1 && got.substr(0, want.Line.size()) == want.Line);
        FUZZ_CHECK(got.back() == '\n');
    });
    FUZZ_CHECK(doc.LineCount == k);
    FUZZ_CHECK(doc.LineStarts[doc.LineCount] == doc.TextEnd && *doc.TextEnd == 0);
}

// Empties the document and builds it from the input; false when the file is refused
// (empty or above the size limit, with the code that says so).
inline bool LoadAndCheckHelp(const uint8_t* data, size_t size) {
    ResetHelp();
    WriteScrambled(kHelpName, data, size);
    const int32_t checked = HelpDocument.CheckFile(kHelpName);
    if (size == 0) {
        FUZZ_CHECK(checked == 2);
        return false;
    }
    FUZZ_CHECK(checked == (size > static_cast<size_t>(kHelpFileMaxSize) ? 3 : 0));
    if (checked != 0) return false;
    FUZZ_CHECK(HelpDocument.Allocate() == 0);
    HelpDocument.AppendText("Current version - Zelvar(ver 0.889) build Jun  7 2009 18:21:19");
    const std::string bot_line = std::string("AI data from DLL:") + tovik_ver();
    HelpDocument.AppendText(bot_line.c_str());
    HelpDocument.LoadFile();
    CheckDocument(std::string_view(reinterpret_cast<const char*>(data), size), bot_line);
    return true;
}

}  // namespace fuzz
