// The autopilot commands (walkto, path, sweep, attack, hunt, fight, hold, defend,
// wait-state, wait-objective): each looks at the world between ticks only to choose its
// next input (the walk key, a turn by the mouse, the fire button), as a player would.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "replay_progress.h"
#include "script_reader.h"

class Autopilot {
public:
    explicit Autopilot(ReplayProgress* progress) : progress_(progress) {}

    // How near an enemy in sight must be to be shot at (engage RANGE).
    void SetEngageRange(int32_t range) { engage_range_ = range; }
    // Takes over with the command's mode and gives its first input. False when it
    // failed at once.
    bool Start(const Command& command);
    // True while a mode runs.
    bool Busy() const { return mode_ != Mode::None; }
    // The mode's next input (the mode ends when its goal is reached). False when it failed.
    bool Step();
    // The walk key let go while the game was not in Play (which ignores key-ups) is let
    // go again once play resumes, as a player lifting the key again would. True when
    // that gave the game an input.
    bool ReleaseStaleWalkKey();

private:
    enum class Mode { None, Walk, Attack, Hunt, Fight, Hold, Defend, WaitState, WaitObjective };

    void ReleaseAll();
    void Advance(int32_t turn);
    void HoldFire();
    void ReleaseFire();
    bool Fail(const std::string& message);
    bool WalkStep();
    bool AttackStep();
    bool FightStep();
    bool WaitStep();

    ReplayProgress* progress_;
    Mode mode_ = Mode::None;
    std::vector<std::pair<int32_t, int32_t>> waypoints_;
    std::size_t waypoint_ = 0;
    int32_t walk_ticks_ = 0;
    std::vector<int32_t> targets_;
    std::size_t target_ = 0;
    int32_t attack_ticks_ = 0;
    int32_t engage_range_ = 450;
    bool sweeping_ = false;  // the walk stops to fight enemies in sight
    int32_t sweep_fight_ticks_ = 0;
    int32_t wait_state_ = 0;
    Objective wait_objective_;
    int32_t ticks_left_ = 0;
    bool walking_ = false;
    bool firing_ = false;
    int32_t last_x_ = 0, last_y_ = 0;  // where the walk's previous step began
    bool walk_key_stale_ = false;
};
