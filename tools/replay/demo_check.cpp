/*
 * Judges whether a replayed demo went the way it was recorded. Checkpoint compares the live state
 * with each recorded one and counts the matches; Verdict, called once the game has ended, compares
 * the end state and uses that count in its messages.
 */
#include "demo_check.h"

#include <cstdio>
#include <string>


namespace {

const Command* EndChecksum(const Script& script) {
    for (const Command& c : script.commands) {
        if (c.verb == Verb::EndChecksum) return &c;
    }
    return nullptr;
}

}  // namespace

bool DemoCheck::Checkpoint(const StateChecksum& recorded, ReplayProgress* progress) {
    StateChecksum now{};
    {
        now = ComputeStateChecksum();
    }
    if (!(now == recorded)) {
        // The failing checkpoint is numbered from 1: after three matches it is checkpoint 4.
        progress->Fail("the game went another way than the recording: at checkpoint " + std::to_string(matched_ + 1) +
                       " the " + StateChecksumDifference(recorded, now) + " differ (recorded " +
                       FormatStateChecksum(recorded) + ", replayed " + FormatStateChecksum(now) + ")");
        // Returning before the count grows keeps matched_ at the checkpoints that really agreed.
        return false;
    }
    ++matched_;
    return true;
}

int DemoCheck::Verdict(const Script& script, const StateChecksum& end_state) const {
    const Command* end = EndChecksum(script);
    if (end == nullptr) {
        // An ordinary script without an end checksum has nothing to compare, so it passes
        // silently.
        if (!script.demo) return 0;
        std::fprintf(stderr,
                     "demo ended early: it stops after line %d without its end checksum%s (the game that recorded it "
                     "was killed or crashed); it was played to its end and its %d checkpoints matched\n",
                     script.lines - (script.cut_line ? 1 : 0), script.cut_line ? " and its last line is cut" : "",
                     matched_);
        return 1;
    }
    if (!(end_state == end->sum)) {
        std::fprintf(stderr,
                     "the game ended in another state than the recording: the %s differ (recorded %s, replayed %s); "
                     "all %d checkpoints before matched\n",
                     StateChecksumDifference(end->sum, end_state).c_str(), FormatStateChecksum(end->sum).c_str(),
                     FormatStateChecksum(end_state).c_str(), matched_);
        return 1;
    }
    std::printf("demo replayed exactly: %d checkpoints and the end state match\n", matched_);
    return 0;
}
