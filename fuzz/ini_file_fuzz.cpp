// The settings file, reader and writer, on any bytes: reading gives settings and
// warnings, never a crash; the text comes back byte for byte; and rewriting one value
// (as Alt+Enter does) keeps every line it does not change, in order, and reads back as
// the value written.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings.h"
#include "world/ini_file.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) nl = text.size();
        std::string line(text.substr(start, nl - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = nl + 1;
    }
    return lines;
}

// Every old line but the changed one appears in the new text, in order; at most the
// changed line and three new ones (blank, header, key) are added.
void CheckKept(std::string_view before, std::string_view after) {
    const std::vector<std::string> old_lines = Lines(before), new_lines = Lines(after);
    std::size_t j = 0, skipped_old = 0;
    for (const std::string& line : old_lines) {
        std::size_t k = j;
        while (k < new_lines.size() && new_lines[k] != line) ++k;
        if (k == new_lines.size()) {
            ++skipped_old;  // the line whose value changed
            continue;
        }
        j = k + 1;
    }
    Check(skipped_old <= 1);
    Check(new_lines.size() <= old_lines.size() + 3);
}

const char* const kTargets[][2] = {{"video", "fullscreen"}, {"Video", "FULLSCREEN"}, {"keys", "forward"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> warnings;
    (void)ParseSettings(text, "zelvar.ini", &warnings);
    for (const std::string& w : warnings) Check(w.rfind("zelvar.ini:", 0) == 0);

    IniDocument doc = IniDocument::Parse(text, nullptr);
    Check(doc.Text() == text);
    const auto& target = kTargets[size % 3];
    const std::string value = size % 2 ? "1" : "0";
    doc.Set(target[0], target[1], value);
    const std::string written = doc.Text();
    CheckKept(text, written);
    // Read again, the first entry of that key holds the value.
    const IniDocument again = IniDocument::Parse(written, nullptr);
    bool found = false;
    for (const IniEntry& e : again.Entries()) {
        if (SameIniName(e.section, target[0]) && SameIniName(e.key, target[1])) {
            Check(e.value == value);
            found = true;
            break;
        }
    }
    Check(found);
    return 0;
}
