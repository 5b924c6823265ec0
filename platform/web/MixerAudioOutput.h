#pragma once
#include <map>
#include <set>
#include <string>

#include "engine/Audio.h"

struct Mix_Chunk;

namespace platform::web {

// One-shot sounds through the browser's SDL_mixer (Web Audio underneath): each clip is read on
// its first play and kept, and every play takes a free channel, so sounds overlap. Without
// sound the game plays on silently after one log line.
class MixerAudioOutput : public engine::AudioOutput {
public:
    MixerAudioOutput();
    ~MixerAudioOutput() override;
    MixerAudioOutput(const MixerAudioOutput&) = delete;
    MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

    void PlayOneShot(const engine::AudioClip& clip, float volume) override;

private:
    Mix_Chunk* ChunkFor(const std::string& file);

    bool open_ = false;
    bool ownsAudioSubsystem_ = false;
    int channels_ = 0;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> failed_;
};

}  // namespace platform::web
