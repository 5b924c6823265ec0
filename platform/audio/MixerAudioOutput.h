#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/Audio.h"

struct Mix_Chunk;

namespace platform::audio {

struct MixerLibrary;

// One-shot sounds through SDL_mixer: each clip's WAV is read on its first play and kept, and
// every play takes a free channel, so sounds overlap. Without a sound device the game plays on
// silently after one log line.
class MixerAudioOutput : public engine::AudioOutput {
public:
    MixerAudioOutput();
    ~MixerAudioOutput() override;
    MixerAudioOutput(const MixerAudioOutput&) = delete;
    MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

    void PlayOneShot(const engine::AudioClip& clip, float volume) override;
    // Pauses the sound device once no sound plays, so a silent game does no mixing; the next
    // sound resumes it.
    void FrameEnded() override;
    bool paused() const { return paused_; }

    bool open() const { return open_; }
    int loadedClips() const { return static_cast<int>(chunks_.size()); }
    // Sounds started since creation (not counting those dropped for want of a device or file).
    int playsStarted() const { return plays_; }

private:
    Mix_Chunk* ChunkFor(const std::string& file);

    void SetPaused(bool paused);

    const MixerLibrary* mix_ = nullptr;
    bool open_ = false;
    uint32_t device_ = 0;  // the device the mixer opened, 0 when it cannot be told
    bool paused_ = false;
    bool ownsAudioSubsystem_ = false;
    int channels_ = 0;
    int plays_ = 0;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> failed_;
};

}  // namespace platform::audio
