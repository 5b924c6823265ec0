#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace platform::audio {

// The SDL_mixer functions the game uses. On the desktop the library is opened when the first
// sound plays, not linked: it and what it links (glib, FluidSynth, libinstpatch...) stay out of
// the memory of a game that plays none. In a browser they are linked in.
struct MixerLibrary {
    int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunkSize);
    void (*CloseAudio)();
    int (*AllocateChannels)(int channels);
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* source, int freeSource);
    void (*FreeChunk)(Mix_Chunk* chunk);
    int (*Volume)(int channel, int volume);
    int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
    int (*Playing)(int channel);
    int (*HaltChannel)(int channel);

    // The library, loaded on the first call; null when it cannot be (why in *error).
    static const MixerLibrary* Get(std::string* error);
};

}  // namespace platform::audio
