#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "platform/audio/VoiceMixer.h"

namespace platform::sdl {

// One-shot sounds on an SDL sound device, mixed here: each clip's WAV is read on its first play
// and kept at the device's rate, and every play takes a voice of its own, so sounds overlap.
// Without a sound device the game plays on silently after one log line.
class SdlAudioOutput : public engine::AudioOutput {
public:
    SdlAudioOutput();
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void PlayOneShot(const engine::AudioClip& clip, float volume) override;
    // Pauses the sound device once no sound plays, so a silent game does no mixing; the next
    // sound resumes it.
    void FrameEnded() override;
    bool paused() const { return paused_; }

    bool open() const { return device_ != 0; }
    int loadedClips() const { return static_cast<int>(clips_.size()); }
    // Sounds started since creation (not counting those dropped for want of a device, a file or
    // a free voice).
    int playsStarted() const { return plays_; }

private:
    static void Fill(void* self, Uint8* stream, int bytes);
    const std::vector<int16_t>* ClipFor(const std::string& file);
    void SetPaused(bool paused);

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    bool paused_ = true;
    bool ownsAudioSubsystem_ = false;
    int plays_ = 0;
    audio::VoiceMixer mixer_;  // used by the device's thread: under its lock
    std::map<std::string, std::vector<int16_t>> clips_;
    std::set<std::string> failed_;
};

}  // namespace platform::sdl
