/*
 * Fills a table of SDL_mixer function pointers and hands the same table to every caller of Get. In
 * a browser the table holds small wrappers around linked functions; elsewhere the library is
 * opened with dlopen and each pointer is looked up by name. The table is handed out only once
 * every lookup has succeeded, so a caller that gets one needs no null checks on its members.
 */
#include "platform/audio/MixerLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace platform::audio {

namespace {

#ifdef __EMSCRIPTEN__
// The browser's mixer is JavaScript, some of it under other names and arities (a timed play is
// the plain one): each is called as its header says, from a function of the type asked for.
const MixerLibrary* Load(std::string*) {
    // The wrappers are matched to the struct's members by position, so both must keep the same
    // order.
    static const MixerLibrary linked{
        [](int frequency, Uint16 format, int channels, int chunkSize) {
            return Mix_OpenAudio(frequency, format, channels, chunkSize);
        },
        [] { Mix_CloseAudio(); },
        [](int channels) { return Mix_AllocateChannels(channels); },
        [](SDL_RWops* source, int freeSource) { return Mix_LoadWAV_RW(source, freeSource); },
        [](Mix_Chunk* chunk) { Mix_FreeChunk(chunk); },
        [](int channel, int volume) { return Mix_Volume(channel, volume); },
        [](int channel, Mix_Chunk* chunk, int loops, int) { return Mix_PlayChannel(channel, chunk, loops); },
        [](int channel) { return Mix_Playing(channel); },
        [](int channel) { return Mix_HaltChannel(channel); },
    };
    return &linked;
}
#else
constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

template <class Fn>
bool Find(void* handle, const char* name, Fn& fn, std::string* error) {
    // dlsym returns an untyped address; the member passed as fn supplies the signature it is cast
    // to.
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
    if (!fn) *error = std::string(kSoname) + " has no " + name;
    return fn != nullptr;
}

const MixerLibrary* Load(std::string* error) {
    // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a call.
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        *error = why ? why : kSoname;
        return nullptr;
    }
    static MixerLibrary lib;
    // The && chain stops at the first missing function, so the error names that one.
    if (Find(handle, "Mix_OpenAudio", lib.OpenAudio, error) && Find(handle, "Mix_CloseAudio", lib.CloseAudio, error) &&
        Find(handle, "Mix_AllocateChannels", lib.AllocateChannels, error) &&
        Find(handle, "Mix_LoadWAV_RW", lib.LoadWAV_RW, error) && Find(handle, "Mix_FreeChunk", lib.FreeChunk, error) &&
        Find(handle, "Mix_Volume", lib.Volume, error) &&
        Find(handle, "Mix_PlayChannelTimed", lib.PlayChannelTimed, error) &&
        Find(handle, "Mix_Playing", lib.Playing, error) && Find(handle, "Mix_HaltChannel", lib.HaltChannel, error))
        return &lib;
    dlclose(handle);
    return nullptr;
}
#endif

}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string* error) {
    static std::string why;
    // Runs once: a failed load is not retried, and later callers get the reason kept in why.
    static const MixerLibrary* lib = Load(&why);
    if (!lib && error) *error = why;
    return lib;
}

}  // namespace platform::audio
