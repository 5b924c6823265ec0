#include "platform/audio/MixerAudioOutput.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/AudioClip.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SafeFile.h"
#include "platform/audio/MixerLibrary.h"

namespace platform::audio {

namespace {
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 64;
}  // namespace

MixerAudioOutput::MixerAudioOutput() {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            engine::Log::Info(std::string("No sound: ") + SDL_GetError());
            return;
        }
        ownsAudioSubsystem_ = true;
    }
    std::string why;
    mix_ = MixerLibrary::Get(&why);
    if (!mix_) {
        engine::Log::Info("No sound: " + why);
        if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsAudioSubsystem_ = false;
        return;
    }
    if (mix_->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        engine::Log::Info(std::string("No sound: ") + Mix_GetError());
        if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsAudioSubsystem_ = false;
        return;
    }
    channels_ = mix_->AllocateChannels(kInitialChannels);
    open_ = true;
#ifndef __EMSCRIPTEN__
    // SDL_mixer does not name the device it opened: it is the one open output device (ids of
    // opened devices start at 2; 1 is the legacy device). In a browser each sound is a Web Audio
    // source of its own: there is no device streaming silence to pause.
    for (SDL_AudioDeviceID id = 2; id < 64 && device_ == 0; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) device_ = id;
#endif
    SetPaused(true);
}

void MixerAudioOutput::SetPaused(bool paused) {
    if (device_ == 0 || paused == paused_) return;
#ifndef __EMSCRIPTEN__
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
#endif
    paused_ = paused;
}

void MixerAudioOutput::FrameEnded() {
    // A finished sound's last samples were handed to the device when they were mixed.
    if (open_ && !paused_ && mix_->Playing(-1) == 0) SetPaused(true);
}

MixerAudioOutput::~MixerAudioOutput() {
    if (!open_) return;
    mix_->HaltChannel(-1);
    for (auto& [file, chunk] : chunks_) mix_->FreeChunk(chunk);
    mix_->CloseAudio();
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioOutput::ChunkFor(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    if (failed_.count(file)) return nullptr;
    std::string path = engine::Resources::AssetFile(file);
#ifdef __EMSCRIPTEN__
    // The page carries its sounds compressed, as MP3 beside the name the game knows.
    if (size_t dot = path.rfind('.'); dot != std::string::npos && !std::filesystem::exists(path))
        path = path.substr(0, dot) + ".mp3";
#endif
#ifdef __EMSCRIPTEN__
    Mix_Chunk* chunk = mix_->LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
#else
    // Through the bounded reader: a FIFO or a device at a sound's name must not hang the game.
    engine::FileText bytes = engine::ReadFileCapped(path, engine::kMaxAssetBytes);
    Mix_Chunk* chunk = nullptr;
    if (!bytes.ok()) {
        SDL_SetError("%s", bytes.error.empty() ? "missing" : bytes.error.c_str());
    } else {
        chunk = mix_->LoadWAV_RW(SDL_RWFromConstMem(bytes.text.data(), static_cast<int>(bytes.text.size())), 1);
    }
#endif
    if (!chunk) {
        // Once per file: a missing sound must not flood the log at every play.
        failed_.insert(file);
        engine::Log::Info("Sound not loaded: " + file + " (" + Mix_GetError() + ")");
        return nullptr;
    }
    chunks_.emplace(file, chunk);
    return chunk;
}

void MixerAudioOutput::PlayOneShot(const engine::AudioClip& clip, float volume) {
    if (!open_ || clip.file.empty()) return;
    if (!(volume > 0.0f)) return;  // also drops NaN
    Mix_Chunk* chunk = ChunkFor(clip.file);
    if (!chunk) return;
    // A free channel first, so its volume is set before the sound starts.
    int channel = -1;
    for (int c = 0; c < channels_ && channel < 0; ++c)
        if (!mix_->Playing(c)) channel = c;
    if (channel < 0 && channels_ < kMaxChannels) {
        // All busy: add channels rather than drop the sound.
        int before = channels_;
        channels_ = mix_->AllocateChannels(std::min(kMaxChannels, channels_ * 2));
        if (channels_ > before) channel = before;
    }
    if (channel < 0) return;
    mix_->Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    SetPaused(false);
    if (mix_->PlayChannelTimed(channel, chunk, 0, -1) < 0) return;
    ++plays_;
}

}  // namespace platform::audio
