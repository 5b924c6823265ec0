#pragma once
#include <functional>
#include <memory>

#include "engine/Audio.h"

namespace platform::audio {

// An output made when the first sound plays. Opening the sound device loads its libraries,
// starts its thread and, on a machine without one, probes for a while before it fails: a
// start that plays no sound (the start-up scenes) never pays for that.
class DeferredAudioOutput : public engine::AudioOutput {
public:
    using Factory = std::function<std::shared_ptr<engine::AudioOutput>()>;
    explicit DeferredAudioOutput(Factory make) : make_(std::move(make)) {}

    void PlayOneShot(const engine::AudioClip& clip, float volume) override;
    void FrameEnded() override;
    bool made() const { return output_ != nullptr; }

private:
    Factory make_;
    std::shared_ptr<engine::AudioOutput> output_;
};

}  // namespace platform::audio
