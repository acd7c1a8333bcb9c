/*
 * Plays the game from scripted commands by queueing keyboard, mouse and tick messages. Start
 * copies a command into the members and takes the first step; after that each call of Step looks
 * at the world afresh, decides, and queues at most one tick, so the queued input has to be played
 * before the next call. A step returns false only through Fail; a finished command returns true
 * and shows by mode_ being None. walking_ and firing_ remember what is held down, so that a key or
 * button is pressed once and released once.
 */
#include "autopilot.h"

#include <cmath>
#include <string>

#include "platform/platform_headless.h"
#include "world/game_state.h"
#include "world/world.h"
#include "world_view.h"

namespace {

constexpr uint32_t kWalkKey = 'W';
constexpr int32_t kSweepFightTicks = 1500;  // a sweep fights this long at most at one place
constexpr double kTeleportDistance = 100;   // farther than any step, debug speed included
constexpr double kArrivalDistance = 12;     // a walk has reached its point this near it

}  // namespace

bool Autopilot::Start(const Command& c) {
    ticks_left_ = c.count;
    switch (c.verb) {
        case Verb::WalkTo:
        case Verb::Path:
        case Verb::Sweep:
            waypoints_ = c.points;
            waypoint_ = 0;
            // The count is kept beside ticks_left_ because WalkStep refills the budget at every
            // waypoint.
            walk_ticks_ = c.count;
            sweeping_ = c.verb == Verb::Sweep;
            sweep_fight_ticks_ = 0;
            mode_ = Mode::Walk;
            break;
        case Verb::Attack:
        case Verb::Hunt:
            targets_ = c.ids;
            target_ = 0;
            // Kept for the same reason: each target gets the full count.
            attack_ticks_ = c.count;
            mode_ = c.verb == Verb::Hunt ? Mode::Hunt : Mode::Attack;
            break;
        case Verb::Fight: mode_ = Mode::Fight; break;
        case Verb::Hold: mode_ = Mode::Hold; break;
        case Verb::Defend:
            wait_objective_ = c.objective;
            mode_ = Mode::Defend;
            break;
        case Verb::WaitState:
            wait_state_ = c.state;
            mode_ = Mode::WaitState;
            break;
        case Verb::WaitObjective:
            wait_objective_ = c.objective;
            mode_ = Mode::WaitObjective;
            break;
        default: return true;
    }
    return Step();
}

bool Autopilot::Step() {
    switch (mode_) {
        case Mode::None: return true;
        case Mode::Walk: return WalkStep();
        case Mode::Attack:
        case Mode::Hunt: return AttackStep();
        case Mode::Fight:
        case Mode::Hold:
        case Mode::Defend: return FightStep();
        case Mode::WaitState:
        case Mode::WaitObjective: return WaitStep();
    }
    return true;
}

// ReleaseAll marks the walk key stale when it lets go of it outside Play. This sends the key-up
// again once Play is back and clears the mark, so it is sent once. True means that a message was
// queued.
bool Autopilot::ReleaseStaleWalkKey() {
    if (!walk_key_stale_ || TakeSnapshot().state != Play) return false;
    headless::PushKeyUp(kWalkKey);
    walk_key_stale_ = false;
    return true;
}

// Returns false so that a step can end with "return Fail(...)"; clearing mode_ makes later calls
// of Step do nothing.
bool Autopilot::Fail(const std::string& message) {
    mode_ = Mode::None;
    progress_->Fail(message);
    return false;
}

// The common end of walks, attacks and fights: it lets go of whatever is held and clears the mode.
// The key and button are released only if held, so it can be called at any time.
void Autopilot::ReleaseAll() {
    if (walking_) {
        headless::PushKeyUp(kWalkKey);
        walk_key_stale_ = TakeSnapshot().state != Play;
    }
    ReleaseFire();
    walking_ = false;
    mode_ = Mode::None;
}

// One tick of play, with a frame before it to apply the turn and one after it.
void Autopilot::Advance(int32_t turn) {
    // Heading straight already, it skips the extra frame.
    if (turn != 0) {
        headless::QueueMouse(turn);
        headless::PushIdle(1);
    }
    headless::PushTicks(1);
    headless::PushIdle(1);
    // ticks_left_ is the budget of the current waypoint, target or wait; ticks_run is the running
    // total for the progress report.
    --ticks_left_;
    ++progress_->ticks_run;
}

// Steps call this on every tick of a fight; firing_ turns that into a single button press until
// ReleaseFire.
void Autopilot::HoldFire() {
    if (firing_) return;
    headless::PushMessage(platform::MsgLButtonDown, 1, platform::PackPoint(320, 240));
    firing_ = true;
}

void Autopilot::ReleaseFire() {
    if (!firing_) return;
    headless::PushMessage(platform::MsgLButtonUp, 0, platform::PackPoint(320, 240));
    firing_ = false;
}

bool Autopilot::WalkStep() {
    const Snapshot s = TakeSnapshot();
    // Leaving Play or losing the player ends the walk as done, not as a failure; the caller sees
    // it by the mode.
    if (s.state != Play || !s.player_exists) {
        ReleaseAll();
        return true;
    }
    // A jump no step can make is a teleport: the walk was meant for the old place.
    if (walking_ &&
        std::hypot(static_cast<double>(s.x) - last_x_, static_cast<double>(s.y) - last_y_) > kTeleportDistance) {
        // The test asks for walking_ because last_x_ and last_y_ may otherwise date from an
        // earlier walk. The walk ends as done.
        ReleaseAll();
        return true;
    }
    last_x_ = s.x;
    last_y_ = s.y;
    if (sweeping_) {
        int32_t ex = 0, ey = 0;
        if (EnemyInSight(engage_range_, &ex, &ey)) {
            // Counts ticks of one unbroken fight: the counter goes back to 0 as soon as no enemy
            // is in sight, so a sweep may fight much longer in all.
            if (++sweep_fight_ticks_ > kSweepFightTicks) return Fail("sweep: enemies still in sight");
            // The sweep stands still to shoot; the key goes down again below once the view is
            // clear.
            if (walking_) {
                headless::PushKeyUp(kWalkKey);
                walking_ = false;
            }
            HoldFire();
            Advance(TurnTowards(s.heading, static_cast<double>(ex) - s.x, static_cast<double>(ey) - s.y));
            ++ticks_left_;  // fighting does not use up the walk's ticks
            return true;
        }
        sweep_fight_ticks_ = 0;
        ReleaseFire();
    }
    // Needs at least one waypoint: the first is read without a test for an empty list.
    const auto [tx, ty] = waypoints_[waypoint_];
    const double dx = static_cast<double>(tx) - s.x;
    const double dy = static_cast<double>(ty) - s.y;
    // Arrival is tested before the budget, so reaching the point on the last tick succeeds. From
    // (108, 108) the point (100, 100) is about 11.3 away and counts as reached.
    if (std::hypot(dx, dy) <= kArrivalDistance) {
        if (++waypoint_ >= waypoints_.size()) {
            ReleaseAll();
            return true;
        }
        // Every waypoint gets the whole count: 600 ticks and three points allow up to 1800.
        // Calling itself at once means a point already reached costs no tick, and goes no deeper
        // than the number of points.
        ticks_left_ = walk_ticks_;
        return WalkStep();
    }
    if (ticks_left_ <= 0) {
        return Fail("walking to (" + std::to_string(tx) + ", " + std::to_string(ty) + "): still at (" +
                    std::to_string(s.x) + ", " + std::to_string(s.y) + ")");
    }
    if (!walking_) {
        headless::PushKeyDown(kWalkKey);
        walking_ = true;
    }
    Advance(TurnTowards(s.heading, dx, dy));
    return true;
}

// Turns towards each target in turn and holds the trigger until it is dead (attack); a
// hunt walks towards a target it cannot shoot yet: hidden, or out of range.
bool Autopilot::AttackStep() {
    const Snapshot s = TakeSnapshot();
    if (s.state != Play || !s.player_exists) {
        ReleaseAll();
        return true;
    }
    int32_t tx = 0, ty = 0;
    bool alive = false;
    bool in_sight = false;
    {
        // An Id that is not found counts as dead, so a target that has gone from the table does
        // not hold up the list.
        const int32_t t = FindActorById(targets_[target_]);
        if (t >= 0 && Actors[t].Hp > 0) {
            alive = true;
            tx = Actors[t].X;
            ty = Actors[t].Y;
            const double dx = static_cast<double>(tx) - s.x;
            const double dy = static_cast<double>(ty) - s.y;
            const double distance = std::hypot(dx, dy);
            // The shot is tested as far as the target's body: at distance 150.7 with radius 10 the
            // reach is 160. It must hit this very actor, so a wall or someone else in between
            // leaves in_sight false.
            const int32_t reach = static_cast<int32_t>(distance) + Actors[t].Radius;
            in_sight = distance <= engage_range_ && ShotTarget(WholeDegreeBearing(dx, dy), reach) == t;
        }
    }
    if (!alive) {
        if (++target_ >= targets_.size()) {
            ReleaseAll();
            return true;
        }
        // The next target starts with a fresh budget, and one already dead is passed over without
        // using a tick.
        ticks_left_ = attack_ticks_;
        return AttackStep();
    }
    if (ticks_left_ <= 0) {
        return Fail(std::string(mode_ == Mode::Hunt ? "hunt " : "attack ") + std::to_string(targets_[target_]) +
                    ": target still alive");
    }
    const int32_t turn = TurnTowards(s.heading, static_cast<double>(tx) - s.x, static_cast<double>(ty) - s.y);
    // Only a hunt looks at in_sight; an attack stands where it is and fires even when the target
    // is hidden.
    if (mode_ == Mode::Hunt && !in_sight) {
        ReleaseFire();
        if (!walking_) {
            headless::PushKeyDown(kWalkKey);
            walking_ = true;
        }
        Advance(turn);
        return true;
    }
    if (walking_) {
        headless::PushKeyUp(kWalkKey);
        walking_ = false;
    }
    HoldFire();
    Advance(turn);
    return true;
}

// Shoots the nearest hostile in sight until none is left in sight (fight), or waits for
// enemies to show up and shoots them, for a number of ticks (hold) or until an objective
// is the current one (defend).
bool Autopilot::FightStep() {
    const Snapshot s = TakeSnapshot();
    // Running out of ticks is the normal end of a hold, but a failure for fight and defend further
    // down.
    if (s.state != Play || !s.player_exists || (mode_ == Mode::Hold && ticks_left_ <= 0) ||
        (mode_ == Mode::Defend && ObjectiveReached(wait_objective_))) {
        ReleaseAll();
        return true;
    }
    int32_t tx = 0, ty = 0;
    const bool enemy = EnemyInSight(engage_range_, &tx, &ty);
    if (!enemy && mode_ == Mode::Fight) {
        ReleaseAll();
        return true;
    }
    if (ticks_left_ <= 0) {
        // A hold with no ticks left has already returned above, so only two messages are needed.
        return Fail(mode_ == Mode::Fight ? "fight: enemies still in sight"
                                         : "defend: objective " + ObjectiveName(wait_objective_) + " not reached");
    }
    if (!enemy) {
        ReleaseFire();
        // Time still has to pass for enemies to come or the objective to change.
        Advance(0);
        return true;
    }
    HoldFire();
    Advance(TurnTowards(s.heading, static_cast<double>(tx) - s.x, static_cast<double>(ty) - s.y));
    return true;
}

// The condition is tested before the budget, so a count of 0 passes if it already holds, and a
// count of 3 plays three ticks and then looks once more. Waiting presses nothing itself, so it
// ends by clearing the mode alone.
bool Autopilot::WaitStep() {
    const bool done =
        mode_ == Mode::WaitState ? TakeSnapshot().state == wait_state_ : ObjectiveReached(wait_objective_);
    if (done) {
        mode_ = Mode::None;
        return true;
    }
    if (ticks_left_ <= 0) {
        if (mode_ == Mode::WaitState) {
            return Fail("wait-state " + StateName(wait_state_) + ": still " + StateName(TakeSnapshot().state));
        }
        return Fail("wait-objective " + ObjectiveName(wait_objective_) + ": not reached");
    }
    Advance(0);
    return true;
}
