/*
 * Plays generated tones through the SDL output and checks how many sounds start, when the device
 * runs and what reaches the log. ToneWav writes the files these tests load, and the fixture picks
 * the drivers before a test opens its output. The deferred output gets a factory that counts its
 * calls, which shows when the device is made. The mixer tests at the end need neither device nor
 * file: they start voices on sample arrays and compare what Mix writes.
 */
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "platform/audio/DeferredAudioOutput.h"
#include "platform/audio/VoiceMixer.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "tests/render/RenderFixture.h"

namespace {

// A mono 16-bit WAV of a quiet tone lasting the given seconds.
std::string ToneWav(const std::string& name, float seconds) {
    auto dir = std::filesystem::temp_directory_path() / "tritile_render_test";
    std::filesystem::create_directories(dir);
    std::string path = (dir / (name + ".wav")).string();
    // The fraction is cut off: 0.05 s at 22050 a second is 1102 samples.
    const uint32_t rate = 22050, samples = static_cast<uint32_t>(seconds * static_cast<float>(rate));
    std::ofstream out(path, std::ios::binary);
    // WAV fields are little-endian, and these helpers write the bytes as they lie in memory, so
    // the two agree on a little-endian machine.
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 bytes of headers plus two for each sample,
    // 2240 for 1102 samples.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        // A step of 0.06 radians a sample gives about 210 Hz, and the peak of 3000 is under a
        // tenth of the 16-bit range.
        auto v = static_cast<int16_t>(3000.0 * std::sin(static_cast<double>(i) * 0.06));
        out.write(reinterpret_cast<const char*>(&v), 2);
    }
    // The stream's destructor flushes and closes the file on the way out, so the caller can load
    // it at once.
    return path;
}

class AudioTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        render_test::UseOffscreenDrivers();
    }
};

TEST_F(AudioTest, ClipsLoadOnceAndOverlapOnFreeChannels) {
    platform::sdl::SdlAudioOutput out;
    ASSERT_TRUE(out.open());
    // Two seconds is long enough for the first tone to be still sounding when the twentieth
    // starts, so the plays really do overlap.
    engine::AudioClip tone("tone", ToneWav("tone", 2.0f));
    // More at once than the first channels hold: none is dropped.
    for (int i = 0; i < 20; ++i) out.PlayOneShot(tone, 0.5f);
    EXPECT_EQ(out.playsStarted(), 20);
    EXPECT_EQ(out.loadedClips(), 1);
    out.PlayOneShot(tone, 0.0f);  // silent: nothing to start
    EXPECT_EQ(out.playsStarted(), 20);
}

// The devices the process has playing (not paused, not closed).
int PlayingDevices() {
    int n = 0;
    // SDL reports an id with no open device as stopped, so gaps in the ids add 0 to the count.
    for (SDL_AudioDeviceID id = 1; id < 64; ++id) n += SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING;
    return n;
}

TEST_F(AudioTest, TheDeviceRestsWhileNothingPlaysAndWakesForTheNextSound) {
    platform::sdl::SdlAudioOutput out;
    ASSERT_TRUE(out.open());
    EXPECT_TRUE(out.paused()) << "nothing has played yet";
    EXPECT_EQ(PlayingDevices(), 0);
    engine::AudioClip tone("tone", ToneWav("tone_short", 0.05f));
    for (int round = 0; round < 2; ++round) {
        out.PlayOneShot(tone, 1.0f);
        EXPECT_FALSE(out.paused());
        EXPECT_EQ(PlayingDevices(), 1);
        out.FrameEnded();
        EXPECT_FALSE(out.paused()) << "the sound is still playing";
        // The pause is looked for after each FrameEnded. The 200 waits of 10 ms allow at least two
        // seconds for a 0.05 s tone, and the bound keeps a device that never rests from hanging
        // the test.
        for (int i = 0; i < 200 && !out.paused(); ++i) {
            SDL_Delay(10);
            out.FrameEnded();
        }
        EXPECT_TRUE(out.paused()) << "round " << round;
        EXPECT_EQ(PlayingDevices(), 0);
    }
    EXPECT_EQ(out.playsStarted(), 2);
}

// The window's sound: no device until a sound plays, then the same device for every sound;
// no sound library beside SDL is ever mapped.
bool Mapped(const std::string& library) {
    // Linux lists here each file mapped into the process. If the list cannot be opened, no line is
    // read and the answer is false.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(library) != std::string::npos) return true;
    return false;
}

TEST_F(AudioTest, TheDeviceOpensWithTheFirstSoundAndServesTheRest) {
    // Each test runs in a process of its own under ctest; run together, an earlier test may
    // have started the sound already.
    const bool startedBefore = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    int made = 0;
    std::shared_ptr<platform::sdl::SdlAudioOutput> device;
    platform::audio::DeferredAudioOutput out([&] {
        ++made;
        // The factory also keeps a share of the output in `device`, so the test can question it
        // after the deferred output has taken its own.
        return device = std::make_shared<platform::sdl::SdlAudioOutput>();
    });
    out.FrameEnded();
    EXPECT_EQ(made, 0) << "frames without sound";
    if (!startedBefore) {
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the sound device is opened before any sound plays";
    }
    engine::AudioClip clip("deferred", ToneWav("deferred", 0.05f));
    for (int i = 0; i < 3; ++i) out.PlayOneShot(clip, 1.0f);
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(device && device->open());
    EXPECT_EQ(device->playsStarted(), 3);
    EXPECT_FALSE(Mapped("libSDL2_mixer"));
}

TEST_F(AudioTest, MissingFileIsOneLogLineAndTheGameGoesOn) {
    platform::sdl::SdlAudioOutput out;
    ASSERT_TRUE(out.open());
    engine::AudioClip missing("missing", "/nonexistent/Sounds/nothing.wav");
    out.PlayOneShot(missing, 1.0f);
    // The second play must stay quiet in the log: the count below covers both plays and still has
    // to be 1.
    out.PlayOneShot(missing, 1.0f);
    EXPECT_EQ(out.playsStarted(), 0);
    int lines = 0;
    for (auto& t : log->Texts()) lines += t.find("nothing.wav") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(AudioTest, NoSoundDeviceIsOneLogLineAndSilence) {
    // SDL reads the driver name when its audio starts, so audio left running by an earlier test
    // has to stop before the name is changed.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Copied into a string because the setenv below may invalidate the pointer that getenv
    // returned.
    std::string before = getenv("SDL_AUDIODRIVER") ? getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        platform::sdl::SdlAudioOutput out;
        EXPECT_FALSE(out.open());
        engine::AudioClip tone("tone", ToneWav("tone_nodevice", 0.1f));
        out.PlayOneShot(tone, 1.0f);
        EXPECT_EQ(out.playsStarted(), 0);
    }
    // An unset or empty name goes back as "dummy", which leaves later tests in the same process a
    // driver that exists.
    setenv("SDL_AUDIODRIVER", before.empty() ? "dummy" : before.c_str(), 1);
    int lines = 0;
    for (auto& t : log->Texts()) lines += t.rfind("No sound", 0) == 0;
    EXPECT_EQ(lines, 1);
}

}  // namespace

namespace {

// The mixer alone: what a device's thread would be handed.
TEST(VoiceMixerTest, SoundsOverlapAtTheirVolumesAndClipAtSixteenBits) {
    platform::audio::VoiceMixer mixer;
    const std::vector<int16_t> loud(600, 30000), quiet = {1000, -1000, 1000, -1000};
    ASSERT_TRUE(mixer.Start(quiet.data(), quiet.size(), 0.5f));
    ASSERT_TRUE(mixer.Start(quiet.data(), quiet.size(), 1.0f));
    // Filled with sevens so that the two zeros at the end prove Mix writes silence past the
    // sounds. The first sample is 1000 x 0.5 + 1000 x 1.0 = 1500.
    std::vector<int16_t> out(6, 7);
    mixer.Mix(out.data(), out.size());
    EXPECT_EQ(out, (std::vector<int16_t>{1500, -1500, 1500, -1500, 0, 0})) << "summed, then silence";
    EXPECT_EQ(mixer.playing(), 0) << "both ended";

    // Two loud sounds clip rather than wrap; across blocks of the mix each keeps its place.
    ASSERT_TRUE(mixer.Start(loud.data(), loud.size(), 1.0f));
    ASSERT_TRUE(mixer.Start(loud.data(), loud.size(), 1.0f));
    // The sum of 60000 must stop at 32767; wrapped to 16 bits it would be -5536. Blocks of 400
    // split the 600 samples, so the second block has 200 left: index 199 is the last loud one.
    out.assign(400, 0);
    mixer.Mix(out.data(), out.size());
    EXPECT_EQ(out.front(), 32767);
    EXPECT_EQ(out.back(), 32767);
    EXPECT_EQ(mixer.playing(), 2);
    mixer.Mix(out.data(), out.size());
    EXPECT_EQ(out[199], 32767);
    EXPECT_EQ(out[200], 0) << "600 samples each, 800 mixed";
    EXPECT_EQ(mixer.playing(), 0);
}

TEST(VoiceMixerTest, VolumesOutsideZeroToOneAreClampedAndVoicesAreBounded) {
    const std::vector<int16_t> one = {10000};
    struct Case {
        float volume;
        int16_t heard;
    } cases[] = {{2.0f, 10000}, {-1.0f, 0}, {std::nanf(""), 0}, {0.25f, 2500}};
    for (const Case& c : cases) {
        platform::audio::VoiceMixer mixer;
        // Start accepts a voice even when its volume clamps to 0, while PlayOneShot at 0 starts
        // nothing.
        ASSERT_TRUE(mixer.Start(one.data(), one.size(), c.volume));
        int16_t out = 1;
        mixer.Mix(&out, 1);
        EXPECT_EQ(out, c.heard) << "volume " << c.volume;
    }
    platform::audio::VoiceMixer mixer;
    for (int i = 0; i < platform::audio::VoiceMixer::kMaxVoices; ++i)
        ASSERT_TRUE(mixer.Start(one.data(), one.size(), 0.01f));
    EXPECT_FALSE(mixer.Start(one.data(), one.size(), 1.0f)) << "every voice is busy";
    EXPECT_FALSE(mixer.Start(one.data(), 0, 1.0f)) << "nothing to play";
    int16_t out = 0;
    // Each voice holds a single sample, so mixing one sample ends them all at once.
    mixer.Mix(&out, 1);
    EXPECT_TRUE(mixer.Start(one.data(), one.size(), 1.0f)) << "the ended voices are free again";
}

}  // namespace
