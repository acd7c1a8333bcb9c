// The list screens' shared navigation: the keys that move a list's choice, the choice
// and the rows shown kept within the list, a row chosen under the mouse, the wheel.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/list_keys.h"
#include "platform/platform.h"

namespace {

constexpr int32_t kShown = 4;

// Ten rows, four shown at a time, each kRowPixels high from y = 0.
struct TenRows {
    static constexpr int32_t kCount = 10;
    static constexpr int32_t kRowPixels = 20;
    int32_t Chosen = 0;
    int32_t Top = 0;

    void Move(int32_t step) { MoveListChoice(*this, step, kCount, kShown); }
    int32_t RowAt(int32_t, int32_t y) const {
        const int32_t row = Top + y / kRowPixels;
        return y >= 0 && y / kRowPixels < kShown && row < kCount ? row : -1;
    }
};

struct NoRows {
    int32_t Chosen = 0;
    int32_t Top = 0;
    void Move(int32_t step) { MoveListChoice(*this, step, 0, kShown); }
};

}  // namespace

TEST(ListKeys, EachNavigationKeyMovesTheChoiceAndKeepsItShown) {
    struct Case {
        const char* name;
        int32_t chosen_before;
        uint32_t key;
        int32_t chosen;
        int32_t top;
    };
    const Case cases[] = {
        {"Down by one", 0, platform::KeyDown, 1, 0},
        {"Up stops at the first", 0, platform::KeyUp, 0, 0},
        {"Up by one", 5, platform::KeyUp, 4, 2},
        {"Page Down by a page", 1, platform::KeyPageDown, 5, 2},
        {"Page Down stops at the last", 8, platform::KeyPageDown, 9, 6},
        {"Page Up by a page", 9, platform::KeyPageUp, 5, 5},
        {"Home to the first", 7, platform::KeyHome, 0, 0},
        {"End to the last", 2, platform::KeyEnd, 9, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TenRows list;
        list.Move(c.chosen_before);
        EXPECT_TRUE(MoveByListKey(list, c.key, TenRows::kCount, kShown));
        EXPECT_EQ(list.Chosen, c.chosen);
        EXPECT_EQ(list.Top, c.top);
    }
}

TEST(ListKeys, OtherKeysAreNotTheList) {
    for (const uint32_t key : {uint32_t{platform::KeyReturn}, uint32_t{platform::KeyEscape},
                               uint32_t{platform::KeyLeft}, uint32_t{platform::KeyRight}, uint32_t{'L'}}) {
        TenRows list;
        list.Move(3);
        EXPECT_FALSE(MoveByListKey(list, key, TenRows::kCount, kShown)) << key;
        EXPECT_EQ(list.Chosen, 3);
        EXPECT_EQ(list.Top, 0);
    }
}

TEST(ListKeys, AnEmptyListTakesTheKeysAndStaysAtItsStart) {
    NoRows list;
    EXPECT_TRUE(MoveByListKey(list, platform::KeyDown, 0, kShown));
    EXPECT_TRUE(MoveByListKey(list, platform::KeyEnd, 0, kShown));
    EXPECT_EQ(list.Chosen, 0);
    EXPECT_EQ(list.Top, 0);
}

TEST(ListKeys, TheWheelScrollsTheRowsShownAndKeepsTheChoice) {
    TenRows list;
    list.Move(2);
    ScrollListRows(list, WheelListRows(-120), TenRows::kCount, kShown);  // towards the user
    EXPECT_EQ(list.Top, 1);
    ScrollListRows(list, WheelListRows(+120), TenRows::kCount, kShown);  // away
    ScrollListRows(list, WheelListRows(+120), TenRows::kCount, kShown);
    EXPECT_EQ(list.Top, 0);
    for (int i = 0; i < 20; ++i) ScrollListRows(list, WheelListRows(-120), TenRows::kCount, kShown);
    EXPECT_EQ(list.Top, TenRows::kCount - kShown);
    EXPECT_EQ(list.Chosen, 2);
}

TEST(ListKeys, TheMouseChoosesTheRowUnderIt) {
    TenRows list;
    list.Top = 3;
    EXPECT_TRUE(ChooseListRowAt(list, 0, 2 * TenRows::kRowPixels + 5));
    EXPECT_EQ(list.Chosen, 5);
    EXPECT_FALSE(ChooseListRowAt(list, 0, kShown * TenRows::kRowPixels));  // below the rows shown
    EXPECT_EQ(list.Chosen, 5);
}
