#include "platform/sdl/SdlAudioOutput.h"

#include <cstring>

#include "engine/AudioClip.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SafeFile.h"

namespace platform::sdl {

namespace {

// The game's sounds are mono: one channel, which SDL spreads over the device's own.
constexpr int kRate = 44100;
constexpr Uint16 kSamplesPerCallback = 1024;

// The WAV in `bytes` as one channel of 16-bit samples at `rate`; empty with SDL's error set when
// it cannot be read.
std::vector<int16_t> DecodeWav(const std::string& bytes, int rate) {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &spec, &data, &length))
        return {};
    std::vector<int16_t> samples;
    SDL_AudioCVT cvt{};
    const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, rate);
    if (built < 0) {
        SDL_FreeWAV(data);
        return {};
    }
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(built ? cvt.len_mult : 1));
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    size_t converted = length;
    if (built) {
        cvt.buf = buffer.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) return {};
        converted = static_cast<size_t>(cvt.len_cvt);
    }
    samples.resize(converted / sizeof(int16_t));
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(int16_t));
    if (samples.empty()) SDL_SetError("no samples");
    return samples;
}

}  // namespace

SdlAudioOutput::SdlAudioOutput() {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            engine::Log::Info(std::string("No sound: ") + SDL_GetError());
            return;
        }
        ownsAudioSubsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kSamplesPerCallback;
    want.callback = &SdlAudioOutput::Fill;
    want.userdata = this;
    // Opened paused, and exactly as asked: SDL converts for the device.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, 0);
    if (device_ == 0) {
        engine::Log::Info(std::string("No sound: ") + SDL_GetError());
        if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsAudioSubsystem_ = false;
    }
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // its thread is over before the clips go
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Fill(void* self, Uint8* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    out->mixer_.Mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / sizeof(int16_t));
}

void SdlAudioOutput::SetPaused(bool paused) {
    if (device_ == 0 || paused == paused_) return;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    paused_ = paused;
}

void SdlAudioOutput::FrameEnded() {
    if (device_ == 0 || paused_) return;
    // A finished sound's last samples were handed to the device when they were mixed.
    SDL_LockAudioDevice(device_);
    const bool silent = mixer_.playing() == 0;
    SDL_UnlockAudioDevice(device_);
    if (silent) SetPaused(true);
}

const std::vector<int16_t>* SdlAudioOutput::ClipFor(const std::string& file) {
    auto it = clips_.find(file);
    if (it != clips_.end()) return &it->second;
    if (failed_.count(file)) return nullptr;
    // Through the bounded reader: a FIFO or a device at a sound's name must not hang the game.
    const engine::FileText bytes = engine::ReadFileCapped(engine::Resources::AssetFile(file), engine::kMaxAssetBytes);
    std::vector<int16_t> samples;
    if (!bytes.ok()) SDL_SetError("%s", bytes.error.empty() ? "missing" : bytes.error.c_str());
    else samples = DecodeWav(bytes.text, spec_.freq);
    if (samples.empty()) {
        // Once per file: a missing sound must not flood the log at every play.
        failed_.insert(file);
        engine::Log::Info("Sound not loaded: " + file + " (" + SDL_GetError() + ")");
        return nullptr;
    }
    return &clips_.emplace(file, std::move(samples)).first->second;
}

void SdlAudioOutput::PlayOneShot(const engine::AudioClip& clip, float volume) {
    if (device_ == 0 || clip.file.empty()) return;
    if (!(volume > 0.0f)) return;  // also drops NaN
    const std::vector<int16_t>* samples = ClipFor(clip.file);
    if (!samples) return;
    SDL_LockAudioDevice(device_);
    const bool started = mixer_.Start(samples->data(), samples->size(), volume);
    SDL_UnlockAudioDevice(device_);
    if (!started) return;  // as many sounds at once as a player can tell apart: this one is lost in them
    SetPaused(false);
    ++plays_;
}

}  // namespace platform::sdl
