// Level scripts in words: each command as the game reads it, and where it stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp1251_text.h"
#include "script_words.h"

namespace {

TEST(ScriptWords, CommandsAsTheGameReadsThem) {
    struct Case {
        std::string script;
        std::string words;  // UTF-8 here, Windows-1251 in the map
    };
    // Fields have fixed widths: t01-1000500 reads as id 01, x "-100" and y "0500". A space or a
    // minus sign can fill a digit's place, as in "a 7" and "a-1".
    const Case cases[] = {
        {"", ""},
        {"a01", "objective C1"},
        {"a 7", "objective C7"},
        {"a-1", "no checkpoint -1"},
        {"a00a01", "a00 stops the script"},
        {"l02d05", "objective K2; door D5 swaps"},
        {"w0203", "id 2 gets w3"},
        {"w0209", "id 2 no weapon 9"},
        {"t01-1000500", "id 1 to -100,500"},
        {"c02-1", "id 2 to side -1"},
        {"s001a02", "picture 1 (the rest after SPACE); objective C2"},
        {"s000a02", "s000 stops the script"},
        {"mИдите!ma01", "say «Идите!»; objective C1"},
        {"mopen", "an unclosed m stops the script"},
        {"na01", "level won; the rest never runs"},
        {"n", "level won"},
        {" x a01", "'x' does nothing; objective C1"},
        {"w02", "id 2 gets w0"},  // a field cut short reads what is there
        {std::string(51, ' '), "over 50 characters: never runs"},
    };
    for (const Case& c : cases) {
        // The script is converted first because the game reads one byte per character; in UTF-8
        // each Cyrillic letter of a message would take two.
        EXPECT_EQ(Cp1251ToUtf8(ScriptInWords(Utf8ToCp1251(c.script).bytes)), c.words) << c.script;
    }
}

TEST(ScriptWords, WeaponsHandedOut) {
    // The picture command s001 only pauses the script, so the weapon after it still counts. Each w
    // holds a two-digit id and a two-digit weapon, and the list keeps the weapons in script order:
    // 4, 3, 5.
    EXPECT_EQ(WeaponsGivenBy("w0104w0203w0309s001w0405"), (std::vector<int32_t>{4, 3, 5}));
    EXPECT_EQ(WeaponsGivenBy("nw0104"), std::vector<int32_t>{}) << "after the level's end nothing runs";
    EXPECT_EQ(WeaponsGivenBy("mw0104m"), std::vector<int32_t>{}) << "a message is no command";
}

}  // namespace
