#include "platform/web/MixerAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/AudioClip.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace platform::web {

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
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        engine::Log::Info(std::string("No sound: ") + Mix_GetError());
        if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsAudioSubsystem_ = false;
        return;
    }
    channels_ = Mix_AllocateChannels(kInitialChannels);
    open_ = true;
}

MixerAudioOutput::~MixerAudioOutput() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioOutput::ChunkFor(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    if (failed_.count(file)) return nullptr;
    std::string path = engine::Resources::AssetFile(file);
    // The page carries its sounds compressed, as MP3 beside the name the game knows.
    if (size_t dot = path.rfind('.'); dot != std::string::npos && !std::filesystem::exists(path))
        path = path.substr(0, dot) + ".mp3";
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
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
        if (!Mix_Playing(c)) channel = c;
    if (channel < 0 && channels_ < kMaxChannels) {
        // All busy: add channels rather than drop the sound.
        int before = channels_;
        channels_ = Mix_AllocateChannels(std::min(kMaxChannels, channels_ * 2));
        if (channels_ > before) channel = before;
    }
    if (channel < 0) return;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    Mix_PlayChannel(channel, chunk, 0);
}

}  // namespace platform::web
