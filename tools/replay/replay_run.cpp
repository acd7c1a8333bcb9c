#include "replay_run.h"

#include <algorithm>
#include <cstdio>

#include "checks.h"
#include "platform/platform.h"
#include "saved_games.h"
#include "platform/platform_headless.h"
#include "shell/demo_recorder.h"
#include "shell/frame_driver.h"
#include "game/reached_levels.h"
#include "world/difficulty.h"
#include "world_view.h"

namespace {

// Units of a count given to the game at a time: the backend's queue stays this short.
constexpr int32_t kRepeatChunk = 64;

}  // namespace

// The script is held by reference and pointers into its commands are kept, so it must outlive this
// object and stay unchanged. The autopilot gets the address of progress_.
ReplayRun::ReplayRun(const Script& script, std::filesystem::path start_directory)
    : script_(script), start_directory_(std::move(start_directory)), autopilot_(&progress_) {}

// The backend is given this object's address, so the object must stay in place while input may
// still be asked for.
void ReplayRun::Attach() { headless::SetScriptRefill(RefillThunk, this); }

bool ReplayRun::RefillThunk(void* self) { return static_cast<ReplayRun*>(self)->Refill(); }

const Command* ReplayRun::Unplayed() const {
    // next_ is already past the last command taken, so the search starts at the first one never
    // run. Silent commands are passed over, since leaving them unplayed withholds no input.
    for (std::size_t i = next_; i < script_.commands.size(); ++i) {
        if (!IsSilent(script_.commands[i].verb)) return &script_.commands[i];
    }
    return nullptr;
}

// Returns false so that a caller can end the script and answer the backend in one statement.
bool ReplayRun::Stop() {
    done_ = true;
    return false;
}

// Gives the game its next input; false when the script is over.
bool ReplayRun::Refill() {
    // Once the script is over or has failed, each later request gets the same answer.
    if (done_ || progress_.failed) return false;
    // A running mode chooses all input until it ends; the next command waits for it.
    if (autopilot_.Busy()) return autopilot_.Step() || Stop();
    if (repeat_left_ > 0) {
        RepeatStep();
        return true;
    }
    // The check belongs to the frame queued by the previous command, so it must come before new
    // input can change the picture.
    if (frame_check_ != FrameCheck::None && !FrameStep()) return Stop();
    if (autopilot_.ReleaseStaleWalkKey()) return true;
    while (next_ < script_.commands.size()) {
        // next_ moves on before the command runs, so a command that fails does not count as
        // unplayed.
        const Command& c = script_.commands[next_++];
        progress_.line = c.line;
        if (!Run(c)) return Stop();
        // A line that gives the game nothing lets no frame pass: a demo's frames must
        // come exactly as recorded.
        if (!autopilot_.Busy() && repeat_left_ == 0 && frame_check_ == FrameCheck::None && IsSilent(c.verb)) continue;
        return true;
    }
    return Stop();
}

void ReplayRun::RepeatStep() {
    // A count of 150 goes out as 64, 64 and 22 over three calls.
    const int32_t n = std::min(repeat_left_, kRepeatChunk);
    for (int32_t i = 0; i < n; ++i) {
        if (repeat_->verb == Verb::Ticks) {
            // Each tick is followed by its own frame, unlike "timer", which queues ticks alone.
            headless::PushTicks(1);
            headless::PushIdle(1);
            ++progress_.ticks_run;
        } else {
            // The wheel delta sits in the upper 16 bits of wparam. The cast comes first so that a
            // negative delta shifts as plain bits: -120 becomes 0xFF880000.
            headless::PushMessage(platform::MsgMouseWheel, static_cast<uint32_t>(repeat_->value) << 16,
                                  repeat_->at ? platform::PackPoint(repeat_->x, repeat_->y) : 0u);
        }
    }
    repeat_left_ -= n;
}

bool ReplayRun::FrameStep() {
    const FrameCheck check = frame_check_;
    // Cleared before looking, so that the check happens once, for one frame.
    frame_check_ = FrameCheck::None;
    const Command& c = *frame_command_;
    if (check == FrameCheck::Shot) {
        // A relative name is put under the start directory; an absolute one replaces it, as the
        // path operator / does.
        const std::string path = (start_directory_ / c.text).string();
        if (!WriteShot(path)) progress_.Fail("cannot write " + path);
    } else {
        const std::string mismatch = TextMismatch(c.x, c.y, c.text);
        if (!mismatch.empty()) {
            progress_.Fail("expected text at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + "): " + mismatch);
        }
    }
    return !progress_.failed;
}

bool ReplayRun::Run(const Command& c) {
    switch (c.verb) {
        case Verb::Key:
            if (c.key_action == KeyAction::Press) headless::PushKey(c.code);
            if (c.key_action == KeyAction::Down) headless::PushKeyDown(c.code);
            if (c.key_action == KeyAction::Up) headless::PushKeyUp(c.code);
            break;
        case Verb::Mouse:
            headless::QueueMouse(c.x);
            headless::PushIdle(1);
            break;
        case Verb::NextMouse: headless::QueueMouse(c.x); break;
        case Verb::Move: headless::PushMouseMove(c.x, c.y); break;
        case Verb::Click: headless::PushClick(c.x, c.y); break;
        case Verb::Button:
            headless::PushMessage(c.down ? platform::MsgLButtonDown : platform::MsgLButtonUp, c.down ? 1u : 0u,
                                  platform::PackPoint(c.x, c.y));
            break;
        case Verb::Close: headless::PushMessage(platform::MsgClose, 0, 0); break;
        case Verb::Message: headless::PushMessage(c.code, c.wparam, c.lparam); break;
        case Verb::Timer:
            headless::PushTicks(c.count);
            progress_.ticks_run += c.count;
            break;
        case Verb::Frames: headless::PushIdle(c.count); break;
        case Verb::Ticks:
        case Verb::Wheel:
            repeat_ = &c;
            repeat_left_ = c.count;
            if (repeat_left_ > 0) RepeatStep();
            break;
        case Verb::TickCount:
        case Verb::EndChecksum: break;  // read before the game starts, checked after it ended
        case Verb::Checksum: return demo_.Checkpoint(c.sum, &progress_);
        case Verb::Shot:
        case Verb::Expect:
            if (c.verb == Verb::Expect && c.expect != ExpectWhat::Text) {
                CheckNow(c, &progress_);
                return !progress_.failed;
            }
            headless::PushIdle(1);  // a fresh frame first
            frame_check_ = c.verb == Verb::Shot ? FrameCheck::Shot : FrameCheck::Text;
            frame_command_ = &c;
            break;
        case Verb::WalkTo:
        case Verb::Path:
        case Verb::Sweep:
        case Verb::Attack:
        case Verb::Hunt:
        case Verb::Fight:
        case Verb::Hold:
        case Verb::Defend:
        case Verb::WaitState:
        case Verb::WaitObjective: return autopilot_.Start(c);
        case Verb::Engage: autopilot_.SetEngageRange(c.count); break;
        case Verb::Dump: PrintWorld(progress_.ticks_run); break;
        case Verb::Echo: std::printf("%s\n", c.text.c_str()); break;
        case Verb::Difficulty: ChosenDifficulty = static_cast<Difficulty>(c.state); break;
        case Verb::LevelsReached:
            SetReachedLevels(c.ids);
            // A demo recorded from this run offers the same levels from here on.
            if (const std::string line = ReachedLevelsDemoLine(); !line.empty()) DemoNoteLine(line.substr(0, line.size() - 1));
            break;
        case Verb::Alpha:
            // Play frames between the last two ticks: at a fixed alpha, or by the clock.
            if (c.clock_alpha) {
                BlendFramesByClock();
            } else {
                BlendFramesFixed(c.alpha);
            }
            break;
        case Verb::SaveGame:
        case Verb::LoadGame: SaveOrLoadGame(c, &progress_); break;
        case Verb::SaveLoaded: CheckLoadedSave(c.text, &progress_); break;
        case Verb::Clock:
            // The clock that stamps ticks and that frames read: set, or moved on.
            headless::SetTickCount(c.code + (c.ahead ? platform::TickCount() : 0u));
            break;
    }
    return true;
}
