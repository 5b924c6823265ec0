#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

class AudioClip;

// Where sounds go: the window's mixer, or nowhere. The default output only remembers what was
// played, which is what headless runs and tests need.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
    // Once a frame, after its steps: an output may rest while nothing plays.
    virtual void FrameEnded() {}

    static AudioOutput& Current();
    static void Install(std::shared_ptr<AudioOutput> output);
};

class RecordingAudioOutput : public AudioOutput {
public:
    struct Played {
        std::string clip;
        float volume;
    };
    void PlayOneShot(const AudioClip& clip, float volume) override;
    std::vector<Played> played;
};

// A component that plays clips on its object, one over another.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool mute = false;
    void Play();
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
};

}  // namespace engine
