// The settings file, reader and writer, on any bytes: reading gives settings and
// warnings, never a crash; the text comes back byte for byte; and rewriting one value
// (as Alt+Enter does) keeps every line it does not change, in order, and reads back as
// the value written.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings_file.h"
#include "sys/ini_file.h"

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
        lines.emplace_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

// The change is one line rewritten in place, or one block of up to three new lines
// (blank, header, key) put in; every other line stays where it was, byte for byte (a
// last line without a line end may gain one, CRLF where the file uses it).
void CheckKept(std::string_view before, std::string_view after) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    const bool marked = before.substr(0, 3) == kMark;
    Check(marked == (after.substr(0, 3) == kMark));
    if (marked) {
        before.remove_prefix(3);
        after.remove_prefix(3);
    }
    const std::vector<std::string> old_lines = Lines(before), new_lines = Lines(after);
    const bool open_end = !before.empty() && before.back() != '\n';
    auto same = [&](std::size_t o, std::size_t n) {
        return old_lines[o] == new_lines[n] ||
               (open_end && o + 1 == old_lines.size() && new_lines[n] == old_lines[o] + "\r");
    };
    std::size_t i = 0;
    while (i < old_lines.size() && i < new_lines.size() && same(i, i)) ++i;
    if (new_lines.size() == old_lines.size()) {
        for (std::size_t j = i + 1; j < old_lines.size(); ++j) Check(same(j, j));
        return;
    }
    Check(new_lines.size() > old_lines.size() && new_lines.size() <= old_lines.size() + 3);
    const std::size_t added = new_lines.size() - old_lines.size();
    for (std::size_t j = i; j < old_lines.size(); ++j) Check(same(j, j + added));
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
