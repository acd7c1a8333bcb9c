#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/pad_control_names.h"
#include "platform/pad_keys.h"
#include "platform/pad_layout.h"
#include "shell/key_names.h"
#include "game/level_select.h"
#include "game/screen_cues.h"
#include "game/settings_screen.h"
#include "world/game_state.h"

namespace {

// Messages are joined in the order they were sent, so an expected string checks the order as well
// as the content. An empty string means the pass sent nothing. An unexpected kind appears by its
// number, so it fails the comparison instead of vanishing.
std::string Describe(const std::vector<platform::Message>& messages) {
    std::string text;
    for (const platform::Message& m : messages) {
        if (!text.empty()) text += ", ";
        switch (m.kind) {
            case platform::MsgKeyDown: text += "down " + KeyName(m.wparam); break;
            case platform::MsgKeyUp: text += "up " + KeyName(m.wparam); break;
            case platform::MsgLButtonDown: text += "fire at " + std::to_string(m.lparam); break;
            case platform::MsgLButtonUp: text += "fire off at " + std::to_string(m.lparam); break;
            default: text += "message " + std::to_string(m.kind); break;
        }
    }
    return text;
}

// Drives a layout and its keys the way the SDL backend does, pass by pass.
struct PadDriver {
    PadSettings settings;
    PadLayoutMemory memory;
    PadKeys keys;
    uint32_t now = 1000;

    // The clock moves before the update, so `ms` is the time since the previous pass; 0 keeps the
    // starting time. The 77 comes back as the lparam of the fire messages, which is why the tests
    // expect "fire at 77".
    std::string Pass(const PadInput& input, int32_t game_state, uint32_t ms = 16) {
        now += ms;
        std::vector<platform::Message> out;
        keys.Update(WantedKeys(input, PadLayoutOfScreen(game_state), game_state, settings, &memory), now, 77, &out);
        return Describe(out);
    }
};

PadInput With(PadControl button) {
    PadInput in;
    in.buttons[button] = true;
    return in;
}

TEST(PadLayout, EachControlGivesItsKeyOnEachScreen) {
    PadInput walk_left_forward;
    walk_left_forward.left_x = -20000;
    walk_left_forward.left_y = -30000;
    PadInput fire;
    fire.right_trigger = 32767;
    PadInput launch;
    launch.left_trigger = 20000;
    struct Case {
        const char* what;
        PadInput input;
        int32_t state;
        const char* pressed;
    };
    const Case cases[] = {
        {"stick in play", walk_left_forward, Play, "down A, down W"},
        {"stick in the menu", walk_left_forward, Menu, "down UP"},
        {"stick in help", walk_left_forward, Help, "down UP"},
        {"right trigger", fire, Play, "fire at 77"},
        {"right trigger off play", fire, Menu, ""},
        {"left trigger", launch, Play, "down F4"},
        {"right shoulder", With(PadRightShoulder), Play, "down F4"},
        {"left shoulder", With(PadLeftShoulder), Play, ""},
        {"start in play", With(PadStart), Play, "down ESC"},
        {"start in the menu", With(PadStart), Menu, "down ESC"},
        {"back", With(PadBack), Menu, "down F1"},
        {"Y in the menu", With(PadY), Menu, "down L"},
        {"Y in play", With(PadY), Play, ""},
        {"Y in help", With(PadY), Help, ""},
        {"X in the menu", With(PadX), Menu, "down F10"},
        {"X in play", With(PadX), Play, ""},
        {"left shoulder in the menu", With(PadLeftShoulder), Menu, "down V"},
        {"left shoulder on the level select", With(PadLeftShoulder), kLevelSelectScreenNumber, ""},
        {"A on the settings screen", With(PadA), kSettingsScreenNumber, "down ENTER"},
        {"B on the settings screen", With(PadB), kSettingsScreenNumber, "down ESC"},
        {"d-pad right on the settings screen", With(PadDpadRight), kSettingsScreenNumber, "down RIGHT"},
        {"X on the settings screen", With(PadX), kSettingsScreenNumber, ""},
        {"A on a picture", With(PadA), Picture, "down SPACE"},
        {"A in the menu", With(PadA), Menu, "down ENTER"},
        {"A after a loss", With(PadA), Lost, "down ESC"},
        {"A in play", With(PadA), Play, ""},
        {"A in help", With(PadA), Help, "down ESC"},
        {"B in help", With(PadB), Help, "down ESC"},
        {"B after a win", With(PadB), Won, "down ESC"},
        {"B in play", With(PadB), Play, ""},
        {"B in the menu", With(PadB), Menu, ""},
        {"d-pad left in play", With(PadDpadLeft), Play, "down LEFT"},
        {"d-pad down in the menu", With(PadDpadDown), Menu, "down DOWN"},
    };
    for (const Case& c : cases) {
        PadDriver pad;
        EXPECT_EQ(pad.Pass(c.input, c.state), c.pressed) << c.what;
        EXPECT_EQ(pad.Pass(c.input, c.state), "") << c.what << ": held, nothing new";
    }
}

TEST(PadLayout, BindingsMoveTheActionsToOtherControls) {
    PadDriver pad;
    pad.settings.bindings.fire = PadA;
    // With the first launch binding empty, F4 can come only through the second one, so this shows
    // that the two work independently.
    pad.settings.bindings.launch = PadNone;
    pad.settings.bindings.launch_too = PadLeftTrigger;
    pad.settings.bindings.pause = PadY;
    pad.settings.bindings.confirm = PadRightTrigger;
    PadInput in;
    in.left_trigger = 32767;
    EXPECT_EQ(pad.Pass(in, Play), "down F4");
    in.buttons[PadA] = true;
    // The trigger is still held, so F4 stays down and is not sent again; just the new fire press
    // is reported.
    EXPECT_EQ(pad.Pass(in, Play), "fire at 77");
    in = PadInput{};
    in.buttons[PadStart] = true;
    EXPECT_EQ(pad.Pass(in, Play), "fire off at 77, up F4") << "Start is bound to nothing now";
    in.buttons[PadY] = true;
    EXPECT_EQ(pad.Pass(in, Play), "down ESC");
    in = PadInput{};
    EXPECT_EQ(pad.Pass(in, Menu), "up ESC");
    in.right_trigger = 9000;
    EXPECT_EQ(pad.Pass(in, Menu), "down ENTER") << "a trigger confirms once past its threshold";
    in.buttons[PadA] = true;
    // The right trigger is still past its threshold, so ENTER is not repeated either. A no longer
    // confirms, because that action has moved to the trigger.
    EXPECT_EQ(pad.Pass(in, Menu), "") << "fire is for play only";
}

TEST(PadControls, NamesAreSdlsAndReadBack) {
    struct Case {
        const char* name;
        bool known;
        PadControl control;
    };
    // Upper and lower case are alike, and "none" is a known name. The empty string is not, and a
    // trailing space is not trimmed.
    const Case cases[] = {
        {"a", true, PadA},
        {"RightShoulder", true, PadRightShoulder},
        {"lefttrigger", true, PadLeftTrigger},
        {"dpleft", true, PadDpadLeft},
        {"none", true, PadNone},
        {"", false, PadNone},
        {"trigger", false, PadNone},
        {"a ", false, PadNone},
    };
    for (const Case& c : cases) {
        PadControl got = PadNone;
        EXPECT_EQ(PadControlByName(c.name, &got), c.known) << c.name;
        EXPECT_EQ(got, c.control) << c.name;
    }
    for (int i = 0; i < PadControlCount; ++i) {
        PadControl back = PadNone;
        ASSERT_TRUE(PadControlByName(PadControlName(static_cast<PadControl>(i)), &back));
        EXPECT_EQ(back, i);
    }
    // A value outside the enumeration still gives a usable name.
    EXPECT_STREQ(PadControlName(static_cast<PadControl>(200)), "none");
}

TEST(PadLayout, AButtonActsOnlyOnTheScreenWhereItWasPressed) {
    PadDriver pad;
    // A starts a new game; the picture that comes up is not dismissed by the same press.
    EXPECT_EQ(pad.Pass(With(PadA), Menu), "down ENTER");
    // The change of screen releases ENTER although A is still down. A then counts as spent: it
    // gives no key until a pass without it, after which a new press gives SPACE.
    EXPECT_EQ(pad.Pass(With(PadA), Picture), "up ENTER");
    EXPECT_EQ(pad.Pass(With(PadA), Picture), "");
    EXPECT_EQ(pad.Pass(PadInput{}, Picture), "");
    EXPECT_EQ(pad.Pass(With(PadA), Picture), "down SPACE");
}

TEST(PadLayout, StartInPlayLetsGoOfEverythingBeforeEscape) {
    PadDriver pad;
    PadInput busy;
    busy.left_y = -32768;
    busy.right_trigger = 32767;
    busy.buttons[PadRightShoulder] = true;
    EXPECT_EQ(pad.Pass(busy, Play), "fire at 77, down W, down F4");
    busy.buttons[PadStart] = true;
    // The trigger, stick and shoulder are still held in this pass, yet their keys are released,
    // and before ESC goes down. Otherwise the game would leave play with W or fire still pressed.
    EXPECT_EQ(pad.Pass(busy, Play), "fire off at 77, up W, up F4, down ESC");
    // In the menu the stick is the arrow keys and Start is spent.
    EXPECT_EQ(pad.Pass(busy, Menu), "up ESC, down UP");
}

TEST(PadKeys, ArrowKeysRepeatWhileHeldOthersDoNot) {
    PadDriver pad;
    EXPECT_EQ(pad.Pass(With(PadDpadDown), Help, 0), "down DOWN");
    // The press was made with a step of 0, so this pass is one millisecond short of the delay and
    // the next one lands exactly on it. The interval is tested at its edge in the same way.
    EXPECT_EQ(pad.Pass(With(PadDpadDown), Help, kPadRepeatDelayMs - 1), "");
    EXPECT_EQ(pad.Pass(With(PadDpadDown), Help, 1), "down DOWN");
    EXPECT_EQ(pad.Pass(With(PadDpadDown), Help, kPadRepeatIntervalMs - 1), "");
    EXPECT_EQ(pad.Pass(With(PadDpadDown), Help, 1), "down DOWN");
    // After a long stall: one repeat, not a burst.
    EXPECT_EQ(pad.Pass(With(PadDpadDown), Help, 5000), "down DOWN");
    EXPECT_EQ(pad.Pass(PadInput{}, Help), "up DOWN");

    PadInput walk;
    walk.left_y = -32768;
    EXPECT_EQ(pad.Pass(walk, Play), "down W");
    EXPECT_EQ(pad.Pass(walk, Play, 5000), "");
}

TEST(PadKeys, RepeatsFollowAClockThatWraps) {
    PadDriver pad;
    // This is 256 ms before the 32-bit clock wraps. After 300 ms `now` is 44, smaller than the
    // time of the press, but unsigned subtraction still gives 300. The last pass makes it 400 ms
    // held, and the repeat is due. Comparing the raw times would go wrong here.
    pad.now = 0xFFFFFF00u;
    EXPECT_EQ(pad.Pass(With(PadDpadLeft), Play, 0), "down LEFT");
    EXPECT_EQ(pad.Pass(With(PadDpadLeft), Play, 300), "");  // the clock wrapped; 300 ms held
    EXPECT_EQ(pad.Pass(With(PadDpadLeft), Play, 100), "down LEFT");
}

}  // namespace

TEST(PadLayout, APressDoesNotCarryOverToANextScreenOfTheSameLayout) {
    // A on the win screen goes on; when the next level fails to load, the A still held
    // must not also leave the black screen.
    PadDriver pad;
    EXPECT_EQ(pad.Pass(With(PadA), Won), "down ESC");
    // Both screens turn A into ESC, so a check for a changed layout would miss this step. The
    // press has to be tied to the game state itself: ESC is released and not pressed again.
    EXPECT_EQ(pad.Pass(With(PadA), LoadFailed), "up ESC");
}
