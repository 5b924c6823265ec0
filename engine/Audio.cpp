/*
 * Routes what each AudioSource plays to one shared AudioOutput. A recording output fills the slot
 * at first and again when null is installed, so Current has an object to return.
 */
#include "engine/Audio.h"

#include "engine/AudioClip.h"

namespace engine {

namespace {
std::shared_ptr<AudioOutput>& Slot() {
    static std::shared_ptr<AudioOutput> output = std::make_shared<RecordingAudioOutput>();
    return output;
}
}  // namespace

AudioOutput& AudioOutput::Current() { return *Slot(); }

void AudioOutput::Install(std::shared_ptr<AudioOutput> output) {
    Slot() = output ? std::move(output) : std::make_shared<RecordingAudioOutput>();
}

void RecordingAudioOutput::PlayOneShot(const AudioClip& clip, float volume) { played.push_back({clip.name, volume}); }

void AudioSource::Play() { PlayOneShot(clip, 1.0f); }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    if (!c || mute || !enabled()) return;
    // The two volumes multiply: 0.5 with a scale of 0.5 plays at 0.25.
    AudioOutput::Current().PlayOneShot(*c, volume * volumeScale);
}

}  // namespace engine
