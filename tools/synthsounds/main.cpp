// synthsounds: writes the game's sound clips as WAV files, the same bytes on every run.
#include <fstream>
#include <stdexcept>

#include "Synth.h"
#include "kit/Manifest.h"

namespace {

int run(int argc, char** argv) {
    bake::Args args(argc, argv);
    const std::string out = args.get("out");
    bake::Fragment fragment;
    for (const synth::Clip& c : synth::clips()) {
        // Every clip gets the same peak, so a louder recipe doesn't make a louder file.
        std::vector<int16_t> pcm = synth::normalise(c.make(), -3.0f);
        std::vector<uint8_t> bytes = synth::wavBytes(pcm);
        const std::string file = std::string("Sounds/") + c.file + ".wav";
        // ofstream creates no directories, so the clip's folder must exist before the open.
        bake::makeParentDirs(out + "/" + file);
        std::ofstream f(out + "/" + file, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // This also catches a failed open, since writing to an unopened stream sets its fail
        // state.
        if (!f) throw std::runtime_error("cannot write " + out + "/" + file);
        fragment.add(std::string("Sounds/") + c.file, file, bake::kSound,
                     {{"soundId", c.soundId},
                      {"slot", c.slot},
                      {"sampleRate", synth::kRate},
                      {"durationMs", int(pcm.size() * 1000 / synth::kRate)}});
    }
    // Comes after the loop, so a clip that fails to write throws before any fragment is written.
    fragment.write(args.get("fragment"));
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return bake::runTool("synthsounds", run, argc, argv); }
