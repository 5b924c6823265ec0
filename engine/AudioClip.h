#pragma once
#include <string>

#include "engine/Asset.h"

namespace engine {

// A short sound, loaded by the audio output on first play.
class AudioClip : public Asset {
public:
    AudioClip(std::string name, std::string file) : Asset(std::move(name)), file(std::move(file)) {}
    std::string file;  // a WAV file, absolute or relative to the asset folder
};

}  // namespace engine
