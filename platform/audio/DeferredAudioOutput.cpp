#include "platform/audio/DeferredAudioOutput.h"

namespace platform::audio {

void DeferredAudioOutput::PlayOneShot(const engine::AudioClip& clip, float volume) {
    if (!output_ && make_) {
        output_ = make_();
        make_ = nullptr;  // made once, even when it could not open a device
    }
    if (output_) output_->PlayOneShot(clip, volume);
}

void DeferredAudioOutput::FrameEnded() {
    if (output_) output_->FrameEnded();
}

}  // namespace platform::audio
