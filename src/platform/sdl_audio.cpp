// The SDL backend's sound output: SDL's own audio with its callback thread.
#include <SDL.h>

#include <atomic>
#include <string>

#include "platform/audio_device.h"

namespace {

SDL_AudioDeviceID device = 0;
std::atomic<platform::AudioFill> device_fill{nullptr};

void Callback(void*, Uint8* stream, int length) {
    const platform::AudioFill fill = device_fill.load(std::memory_order_acquire);
    const int32_t frames = length / static_cast<int>(2 * sizeof(int16_t));
    if (fill == nullptr) {
        SDL_memset(stream, 0, static_cast<size_t>(length));
        return;
    }
    fill(reinterpret_cast<int16_t*>(stream), frames);
}

}  // namespace

namespace platform {

bool AudioOpen(int32_t rate, AudioFill fill, std::string* why) {
    if (device != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *why = std::string("no audio: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 256;  // about 12 ms at 22050 frames per second: heard without delay
    want.callback = Callback;
    SDL_AudioSpec have{};
    device_fill.store(fill, std::memory_order_release);
    // SDL converts whatever the card wants from this format.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        *why = std::string("the audio device cannot be opened: ") + SDL_GetError();
        device_fill.store(nullptr);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void AudioClose() {
    if (device == 0) return;
    SDL_CloseAudioDevice(device);  // waits for a running callback to return
    device = 0;
    device_fill.store(nullptr);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform
