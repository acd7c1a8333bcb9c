// zelvar-replay's script reader on any bytes, as players send demos: it never crashes,
// a refused script names a line the text has, an accepted one gives its commands in line
// order with their counts as written, and a byte-order mark in front changes nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "replay/script_reader.h"

namespace {

int32_t LineCount(std::string_view text) {
    int32_t lines = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        ++lines;
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
    return lines;
}

bool IsCount(Verb verb) {
    return verb == Verb::Timer || verb == Verb::Ticks || verb == Verb::Frames || verb == Verb::Wheel ||
           verb == Verb::Hold || verb == Verb::Engage;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Script script;
    ScriptError error;
    const bool read = ParseScript(text, &script, &error);
    const int32_t lines = LineCount(text);
    if (!read) {
        FUZZ_CHECK(error.line >= 1 && error.line <= lines);
        FUZZ_CHECK(!error.message.empty());
    } else {
        FUZZ_CHECK(script.lines <= lines);
        int32_t previous = 0;
        for (const Command& c : script.commands) {
            FUZZ_CHECK(c.line > previous && c.line <= script.lines);
            previous = c.line;
            if (IsCount(c.verb)) FUZZ_CHECK(c.count >= 0);
            if (c.verb == Verb::WalkTo || c.verb == Verb::Path || c.verb == Verb::Sweep) {
                FUZZ_CHECK(!c.points.empty());
            }
            if (c.verb == Verb::Attack || c.verb == Verb::Hunt) FUZZ_CHECK(!c.ids.empty());
        }
    }
    if (size == 0 || data[0] != 0xEF) {
        Script marked;
        ScriptError marked_error;
        const bool marked_read = ParseScript("\xEF\xBB\xBF" + std::string(text), &marked, &marked_error);
        FUZZ_CHECK(marked_read == read);
        if (read) {
            FUZZ_CHECK(marked.commands.size() == script.commands.size() && marked.demo == script.demo);
        } else {
            FUZZ_CHECK(marked_error.line == error.line && marked_error.message == error.message);
        }
    }
    return 0;
}
