// Short clicks: a press that reaches the game between two ticks is down for the next
// tick, however soon it is released; nothing else changes in what the game gets.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/click_latch.h"

namespace {

// Plays a sequence through the latch the way the message pump does: every pass first
// hands over a due release, then the next event.
//   P press arrives   R release arrives   K a key arrives   T a tick runs   . an idle pass
// Gives what each tick saw of the button (1 down, 0 up) and the messages the game got
// (D down, U up, K key).
struct Outcome {
    std::string ticks_saw;
    std::string game_got;
};

Outcome Play(const std::string& events) {
    ClickLatch latch;
    uint32_t ticks = 0;
    bool down = false;
    Outcome o;
    auto deliver = [&](const platform::Message& m) {
        if (m.kind == platform::MsgLButtonDown) down = true;
        if (m.kind == platform::MsgLButtonUp) down = false;
        o.game_got += m.kind == platform::MsgLButtonDown ? 'D' : m.kind == platform::MsgLButtonUp ? 'U' : 'K';
    };
    for (const char e : events) {
        if (e == 'T') {
            ++ticks;
            o.ticks_saw += down ? '1' : '0';
            continue;
        }
        platform::Message due{};
        if (latch.TakeDueRelease(ticks, &due)) deliver(due);
        platform::Message m{platform::MsgNone, 0, 0};
        if (e == 'P') m = {platform::MsgLButtonDown, 1, platform::PackPoint(10, 20)};
        if (e == 'R') m = {platform::MsgLButtonUp, 0, platform::PackPoint(10, 20)};
        if (e == 'K') m = {platform::MsgKeyDown, platform::KeyW, 0};
        if (m.kind != platform::MsgNone && latch.LetThrough(m, ticks)) deliver(m);
    }
    return o;
}

TEST(ClickLatch, APressIsDownForOneTickHoweverShort) {
    struct Case {
        const char* events;
        const char* ticks_saw;
        const char* game_got;
    };
    const Case cases[] = {
        {"PRT.T", "10", "DU"},          // an instant click between two ticks fires once
        {"PR.K.T.T", "10", "DKU"},      // what comes after the release goes on meanwhile
        {"PTRT", "10", "DU"},           // a press a tick saw is released at once
        {"PTTR.T", "110", "DU"},        // held over ticks: as always
        {"PRPRT.T", "10", "DDU"},       // two clicks before a tick: down for that tick
        {"PRTPRT.T", "110", "DUDU"},    // a click in each of two tick gaps fires twice
        {"PRT", "1", "D"},              // the release waits for the next pass
        {"RT.T", "00", "U"},            // a release without a press goes through
        {"T.T", "00", ""},
        {"KK", "", "KK"},
    };
    for (const Case& c : cases) {
        const Outcome o = Play(c.events);
        EXPECT_EQ(o.ticks_saw, c.ticks_saw) << c.events;
        EXPECT_EQ(o.game_got, c.game_got) << c.events;
    }
}

TEST(ClickLatch, TheKeptReleaseIsTheOneThatCame) {
    ClickLatch latch;
    ASSERT_TRUE(latch.LetThrough({platform::MsgLButtonDown, 1, platform::PackPoint(5, 6)}, 7));
    const platform::Message up{platform::MsgLButtonUp, 0, platform::PackPoint(300, 200)};
    EXPECT_FALSE(latch.LetThrough(up, 7));
    platform::Message out{};
    EXPECT_FALSE(latch.TakeDueRelease(7, &out));
    // The tick count wraps like any other.
    ClickLatch wrapping;
    ASSERT_TRUE(wrapping.LetThrough({platform::MsgLButtonDown, 1, 0}, UINT32_MAX));
    EXPECT_FALSE(wrapping.LetThrough(up, UINT32_MAX));
    EXPECT_TRUE(wrapping.TakeDueRelease(0, &out));
    EXPECT_EQ(out.kind, up.kind);
    EXPECT_EQ(out.lparam, up.lparam);
    EXPECT_TRUE(latch.TakeDueRelease(8, &out));
    EXPECT_EQ(out.lparam, up.lparam);
    EXPECT_FALSE(latch.TakeDueRelease(9, &out));
}

}  // namespace
