// The headless backend's audio output: nothing reaches a speaker.
#include <mutex>

#include "platform/audio_device.h"
#include "platform/headless_audio.h"

namespace {

// Guards the three variables below. PullAudio holds it while the fill runs, so a fill that called
// back into these functions would deadlock.
std::mutex audio_mutex;
bool accepting = false;
int32_t opens = 0;
platform::AudioFill open_fill = nullptr;

}  // namespace

namespace headless {

// Sets the answer for later AudioOpen calls and restarts their count; a fill that is already open
// stays open.
void AcceptAudio(bool accept) {
    std::lock_guard<std::mutex> lock(audio_mutex);
    accepting = accept;
    opens = 0;
}

int32_t AudioOpenCount() {
    std::lock_guard<std::mutex> lock(audio_mutex);
    return opens;
}

bool AudioIsOpen() {
    std::lock_guard<std::mutex> lock(audio_mutex);
    return open_fill != nullptr;
}

bool PullAudio(int16_t* stereo, int32_t frames) {
    std::lock_guard<std::mutex> lock(audio_mutex);
    if (open_fill == nullptr) return false;
    // Runs on the caller's thread under the lock, so AudioClose cannot return while a fill is
    // still writing.
    open_fill(stereo, frames);
    return true;
}

}  // namespace headless

namespace platform {

bool AudioOpen(int32_t, AudioFill fill, std::string* why) {
    std::lock_guard<std::mutex> lock(audio_mutex);
    if (!accepting) {
        // A refusal leaves an empty reason, not an old text.
        why->clear();
        return false;
    }
    ++opens;
    open_fill = fill;
    return true;
}

void AudioClose() {
    std::lock_guard<std::mutex> lock(audio_mutex);
    open_fill = nullptr;
}

}  // namespace platform
