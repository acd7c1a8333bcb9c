// Export and import of the decision state of every slot.
#include "tovik/tovik_state.h"

#include <cstring>

#include "tovik/bot_decision.h"

namespace {

constexpr uint32_t kStateTag = 0x314B5654u;  // "TVK1": changes whenever the block's layout does

// All fields are 32-bit, so there is no padding: 4 + 440 + 440 + 12 = 896 bytes with 110 slots.
struct StateBlock {
    uint32_t Tag;
    int32_t State[tovik::kBotSlots];
    int32_t Target[tovik::kBotSlots];
    int32_t CurrentBot;
    int32_t BestDistance;
    int32_t BestIndex;
};

// CurrentBot must be in range because DecideForBot indexes the tables with it when an Id matches
// nobody. Targets go unchecked: they are Ids looked up by search, and one that matches no actor
// just drops the target. BestIndex is reset by each search before it is read.
bool Acceptable(const StateBlock& block) {
    if (block.Tag != kStateTag) return false;
    if (block.CurrentBot < 0 || block.CurrentBot >= tovik::kBotSlots) return false;
    for (const int32_t s : block.State) {
        if (s != tovik::kBotIdle && s != tovik::kSearching && s != tovik::kEngaging) return false;
    }
    return true;
}

}  // namespace

extern "C" {

int32_t tovik_state_size(void) { return static_cast<int32_t>(sizeof(StateBlock)); }

int32_t tovik_state_export(void* buffer, int32_t size) {
    // A larger buffer is accepted and its tail left untouched, whereas import wants the exact
    // size.
    if (buffer == nullptr || size < tovik_state_size()) return -1;
    StateBlock block{};
    block.Tag = kStateTag;
    std::memcpy(block.State, tovik::BotState, sizeof block.State);
    std::memcpy(block.Target, tovik::BotTarget, sizeof block.Target);
    block.CurrentBot = tovik::CurrentBot;
    block.BestDistance = tovik::BestDistance;
    block.BestIndex = tovik::BestIndex;
    std::memcpy(buffer, &block, sizeof block);
    return tovik_state_size();
}

int32_t tovik_state_import(const void* buffer, int32_t size) {
    if (buffer == nullptr || size != tovik_state_size()) return 1;
    StateBlock block;
    // Copying first lets buffer have any alignment and lets the whole block be checked before a
    // global changes.
    std::memcpy(&block, buffer, sizeof block);
    if (!Acceptable(block)) return 1;
    std::memcpy(tovik::BotState, block.State, sizeof block.State);
    std::memcpy(tovik::BotTarget, block.Target, sizeof block.Target);
    tovik::CurrentBot = block.CurrentBot;
    tovik::BestDistance = block.BestDistance;
    tovik::BestIndex = block.BestIndex;
    return 0;
}

}  // extern "C"
