#include "shell/demo_text.h"

#include <cstring>

#include "platform/platform.h"
#include "shell/key_names.h"
#include "game/reached_levels.h"
#include "world/difficulty.h"
#include "world/level_files.h"

namespace {

// x is read unsigned and y signed: 0xFFFF0005 gives "5 -1".
std::string Point(uint32_t lparam) {
    const int32_t x = static_cast<int32_t>(lparam & 0xFFFFu);
    const int32_t y = static_cast<int16_t>(static_cast<uint16_t>(lparam >> 16));
    return std::to_string(x) + " " + std::to_string(y);
}

// The command that gives the game this message again, exactly.
std::string MessageCommand(const DemoEvent& e) {
    // A short form is used only when the fields it leaves out hold the one value it implies; any
    // other message is written as its raw numbers, so nothing is lost.
    const uint32_t k = e.MessageKind;
    if ((k == platform::MsgKeyDown || k == platform::MsgKeyUp) && e.LParam == 0) {
        return std::string(k == platform::MsgKeyDown ? "key down " : "key up ") + KeyName(e.WParam);
    }
    if (k == platform::MsgMouseMove && e.WParam == 0) return "move " + Point(e.LParam);
    if (k == platform::MsgLButtonDown && e.WParam == 1) return "button down " + Point(e.LParam);
    if (k == platform::MsgLButtonUp && e.WParam == 0) return "button up " + Point(e.LParam);
    if (k == platform::MsgMouseWheel && (e.WParam & 0xFFFFu) == 0) {
        // The high half is signed: 0xFF880000 gives -120.
        const int32_t delta = static_cast<int16_t>(static_cast<uint16_t>(e.WParam >> 16));
        return "wheel " + std::to_string(delta) + " 1 at " + Point(e.LParam);
    }
    if (k == platform::MsgClose && e.WParam == 0 && e.LParam == 0) return "close";
    return "message " + std::to_string(k) + " " + std::to_string(e.WParam) + " " + std::to_string(e.LParam);
}

bool IsPlainFrame(const DemoEvent& e) {
    return e.Kind == DemoEventKind::Pass && !e.HasMessage && e.Drew && e.MouseDx == 0;
}

}  // namespace

std::string DemoHeaderText() {
    std::string text = std::string(kDemoFirstLine) +
                       "\n# Replay it with the game folder it was recorded in: zelvar-replay --dir GAME_FOLDER FILE\n";
    // Without the same level the replay would go another way from the first tick.
    if (const char* only = OnlyLevelFile()) {
        std::string level = only;
        for (char& c : level) {
            if (c == '\n' || c == '\r') c = '?';  // the note stays one comment line
        }
        text += "# Played with --level " + level + ": add --level " + level + " to the replay\n";
    }
    // A demo at Normal has no such line, as before there were difficulties.
    if (ChosenDifficulty != Difficulty::Normal) text += std::string("difficulty ") + DifficultyName(ChosenDifficulty) + "\n";
    text += ReachedLevelsDemoLine();
    return text;
}

void DemoTextWriter::Add(const DemoEvent& e, std::string* out) {
    // Tick, plain frame, tick, plain frame becomes "ticks 2"; a tick followed by a checkpoint
    // becomes "timer 1" ahead of the checksum line.
    if (tick_held_) {
        tick_held_ = false;
        ++ticks_;
        if (IsPlainFrame(e)) {
            ++frames_;
            Unit("ticks", out);
            // The frame is already part of the unit; passing it on to AddUnheld would count it
            // twice.
            return;
        }
        Unit("timer", out);
    }
    AddUnheld(e, out);
}

void DemoTextWriter::AddUnheld(const DemoEvent& e, std::string* out) {
    switch (e.Kind) {
        case DemoEventKind::TickCount: Line("tickcount " + std::to_string(e.Value), out); break;
        case DemoEventKind::Tick: tick_held_ = true; break;
        case DemoEventKind::Note: Line(e.Text, out); break;
        case DemoEventKind::Checkpoint:
            ++checkpoints_;
            Line("checksum " + FormatStateChecksum(e.Sum), out);
            break;
        case DemoEventKind::Pass:
            if (e.Drew) ++frames_;
            if (!e.HasMessage) {
                if (e.MouseDx == 0) {
                    Unit("frames", out);
                } else {
                    Line("mouse " + std::to_string(e.MouseDx), out);
                }
                break;
            }
            if (e.Drew && e.MouseDx != 0) Line("next-mouse " + std::to_string(e.MouseDx), out);
            Line(MessageCommand(e), out);
            break;
        case DemoEventKind::End:
            // Add has settled a held tick before this point, so ticks_ includes the last one.
            Line("# " + std::to_string(ticks_) + " ticks, " + std::to_string(frames_) + " frames, " +
                     std::to_string(checkpoints_) + " checkpoints",
                 out);
            Line("end-checksum " + FormatStateChecksum(e.Sum), out);
            break;
    }
}

void DemoTextWriter::Unit(const char* verb, std::string* out) {
    if (run_verb_ != nullptr && std::strcmp(run_verb_, verb) == 0) {
        ++run_count_;
        return;
    }
    CutRun(out);
    // Only the pointer is kept, so verb must outlive the run; the callers pass string literals.
    run_verb_ = verb;
    run_count_ = 1;
}

void DemoTextWriter::Line(const std::string& line, std::string* out) {
    CutRun(out);
    *out += line;
    *out += '\n';
}

// A held tick is not in the run yet and stays held. After a cut the same verb counts from 1 again:
// 43 units cut after 40 give "ticks 40" and "ticks 3".
void DemoTextWriter::CutRun(std::string* out) {
    if (run_verb_ == nullptr) return;
    *out += run_verb_;
    *out += ' ';
    *out += std::to_string(run_count_);
    *out += '\n';
    run_verb_ = nullptr;
}
