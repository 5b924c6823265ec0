// The sound clips: valid WAV files of the agreed format, audible, never clipping, and the
// same bytes on every bake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <unistd.h>

#include "AssetSupport.h"

using namespace assets;

namespace {

// Reads the nine baked clips by name and checks their header, length, loudness and bytes. The
// tests share this one list, built on first use and handed out by reference, so a name added here
// is covered by all of them. The last test runs the synthesiser again into a temporary folder and
// compares its output with the baked files.
const std::vector<std::string>& clipNames() {
    static const std::vector<std::string> n = {"start", "paired", "final", "hint", "reshuffle",
                                               "click", "error",  "ohoh",  "good"};
    return n;
}

// Level relative to 32768: an amplitude of 16384 gives about -6 dB. The 1e-9 floor keeps log10
// away from zero, so silence gives a very low finite number.
double dbfs(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-9) / 32768.0); }

}  // namespace

TEST(SoundClips, EveryClipIsMono16BitPcmAt44100AndShort) {
    for (const std::string& n : clipNames()) {
        SCOPED_TRACE(n);
        Wav w;
        ASSERT_NO_THROW(w = parseWav(readBytes(path("Sounds/" + n + ".wav"))));
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.bits, 16);
        EXPECT_EQ(w.rate, 44100u);
        double seconds = double(w.samples.size()) / 44100.0;
        // At 44100 samples a second the two limits are 4410 and 66150 samples.
        EXPECT_GE(seconds, 0.1);
        EXPECT_LE(seconds, 1.5);
    }
}

TEST(SoundClips, LevelsAreAudiblePeakNearMinusThreeAndNothingClips) {
    for (const std::string& n : clipNames()) {
        SCOPED_TRACE(n);
        Wav w = parseWav(readBytes(path("Sounds/" + n + ".wav")));
        ASSERT_FALSE(w.samples.empty());
        int peak = 0, atFullScale = 0;
        double sumSquares = 0;
        for (int16_t s : w.samples) {
            // Widened to int, where the absolute value of -32768 fits; int16_t stops at 32767.
            int a = std::abs(int(s));
            peak = std::max(peak, a);
            atFullScale += (s == 32767 || s == -32768) ? 1 : 0;
            sumSquares += double(s) * double(s);
        }
        double rms = std::sqrt(sumSquares / double(w.samples.size()));
        EXPECT_EQ(atFullScale, 0) << "samples at full scale: clipped";
        // Half a decibel either way allows a peak sample between about 21,900 and 24,570.
        EXPECT_NEAR(dbfs(peak), -3.0, 0.5);
        // -30 dB is a root mean square of about 1036.
        EXPECT_GT(dbfs(rms), -30.0) << "too quiet to hear";
        // Starts and ends near silence, so playing it never clicks.
        EXPECT_LT(std::abs(int(w.samples.front())), 330);
        EXPECT_LT(std::abs(int(w.samples.back())), 330);
    }
}

TEST(SoundClips, ClipsAreDistinct) {
    std::set<std::vector<uint8_t>> seen;
    for (const std::string& n : clipNames())
        EXPECT_TRUE(seen.insert(readBytes(path("Sounds/" + n + ".wav"))).second) << n;
}

TEST(SoundClips, BakingAgainGivesTheSameBytes) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("tritile_sounds_" + std::to_string(::getpid()));
    // The folder is cleared and not made again, so the tool has to create it.
    fs::remove_all(dir);
    std::string cmd = std::string("\"") + TRITILE_SYNTHSOUNDS + "\" --out \"" + dir.string() + "\" --fragment \"" +
                      (dir / "list.json").string() + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    for (const std::string& n : clipNames())
        EXPECT_EQ(readBytes(dir / "Sounds" / (n + ".wav")), readBytes(path("Sounds/" + n + ".wav"))) << n;
    fs::remove_all(dir);
}
