// The tick runs on the thread that pumps the messages, inside PeekMessage, before the
// next message is handed out: a level restart that the window procedure does never
// meets a tick halfway. The pump runs on a thread of its own here, so that "the same
// thread" means the pump's and not the test's; under the thread sanitizer any overlap
// of a tick and the procedure would also be reported.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/platform_headless.h"
#include "sim/tick.h"
#include "sim/weapons.h"
#include "tovik/tovik.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

// Written by the pump's thread only; read after it is joined.
std::vector<std::thread::id> tick_threads;
std::vector<std::thread::id> message_threads;

void Tick() {
    tick_threads.push_back(std::this_thread::get_id());
    SimulationTick();
}

// Every key rewrites the world as a level restart does, between two settings of
// GameState.
int32_t Procedure(uint32_t kind, uint32_t, uint32_t) {
    if (kind != platform::MsgKeyDown) return 0;
    message_threads.push_back(std::this_thread::get_id());
    GameState = Menu;
    const int32_t restart = static_cast<int32_t>(message_threads.size());
    LastActor = 1;
    Actors[1].X = 1200;
    Actors[1].Hp = restart % 2 == 0 ? 100 : 0;
    GameState = Play;
    return 0;
}

void AddActor(int32_t x, int32_t heading, int32_t speed) {
    Actor& a = Actors[++LastActor];
    a = Actor{};
    a.X = x;
    a.Y = 1000;
    a.Heading = heading;
    a.Speed = speed;
    a.Id = LastActor;
    a.Hp = 100;
    a.Range = 1000;
    SetActorSize(a, 10);
}

TEST(MainThreadTickTest, TicksRunOnTheThreadThatDispatchesTheMessages) {
    headless::Reset();
    ResetWorld();
    ResetGameState();
    ResetWeapons();
    for (int32_t i = 0; i < kActorCapacity; ++i) bot_move2(kBotInitSlot, i, 0, nullptr, 0, nullptr, nullptr, nullptr);
    WeaponTypes[0] = WeaponType{kWeaponHitscan, 0, 1000, 7, {}};
    PlayerIndex = 0;
    AddActor(1000, 0, 0);
    AddActor(1200, 90, 5);
    GameState = Play;
    tick_threads.clear();
    message_threads.clear();
    headless::SetRealTimer(true);
    headless::SetCloseWhenScriptEnds(false);
    ASSERT_TRUE(platform::RegisterWindowClass("test", Procedure));
    ASSERT_TRUE(platform::CreateGameWindow("test", "test"));
    ASSERT_EQ(platform::TimerStart(50, 45, Tick), 1u);

    std::thread::id pump_id;
    std::thread pump([&pump_id] {
        pump_id = std::this_thread::get_id();
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (tick_threads.size() < 6 && std::chrono::steady_clock::now() < give_up) {
            headless::PushKey(platform::KeyW);
            platform::Message message;
            while (platform::PeekMessage(&message)) platform::DispatchMessage(message);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    pump.join();
    platform::TimerKill(1);

    ASSERT_GE(tick_threads.size(), 6u) << "the timer did not tick";
    ASSERT_FALSE(message_threads.empty());
    for (const std::thread::id& id : tick_threads) EXPECT_EQ(id, pump_id) << "a tick ran off the pump's thread";
    for (const std::thread::id& id : message_threads) EXPECT_EQ(id, pump_id);
    EXPECT_GE(LastActor, 0);
    EXPECT_LE(LastActor, 1);
    headless::Reset();
    ResetWorld();
    ResetGameState();
}

}  // namespace
