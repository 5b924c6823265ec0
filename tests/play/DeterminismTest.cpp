// A seed fixes the whole game: the faces dealt, every random choice in play and so the
// autoplayer's run through a level. Replays, bug reports and the browser build rely on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "levels/LevelTables.h"
#include "tests/play/PlayFixture.h"

namespace play_test {
namespace {

class DeterminismTest : public PlayFixture {
protected:
    // FNV-1a over the faces dealt to each record and what the autoplayed level came to.
    std::uint64_t PlayAndDigest(int mode, int level) {
        std::uint64_t h = 1469598103934665603ull;
        auto add = [&h](std::int64_t v) {
            for (int i = 0; i < 8; ++i) {
                h ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xffu;
                h *= 1099511628211ull;
            }
        };
        if (!StartLevel(mode, level)) return 0;
        UntilPlayable();
        engine::GameObject* scripts = engine::GameObject::Find("Scripts");
        auto* board = scripts ? scripts->GetComponent<board::MakeCube>() : nullptr;
        if (!board) return 0;
        for (std::int32_t face : board->TabDefBuf) add(face);
        const app::AutoplayResult r = Autoplay();
        EXPECT_TRUE(r.finished) << app::AutoplayLine(r) << ": " << r.error;
        for (std::int64_t v : {std::int64_t{r.matches}, std::int64_t{r.score}, std::int64_t{r.frames},
                               std::int64_t{play::PlayScript::CurrentScore}})
            add(v);
        return h;
    }

    void Restart() {
        TearDown();
        SetUp();
    }
};

TEST_F(DeterminismTest, OneSeedPlaysOneGame) {
    // Seed 1 (the fixture's) on the first level of Easy and of Challenge B. When random draws,
    // the deal or the play change on purpose, the failure prints the new digest: put it here.
    const struct {
        int mode;
        std::uint64_t digest;
    } kRuns[] = {{levels::kModeEasy, 0xbbd5e88ae9ab15f8ull}, {levels::kModeChallengeB, 0x24cf6a937dc46830ull}};
    for (const auto& run : kRuns) {
        const std::uint64_t first = PlayAndDigest(run.mode, 0);
        Restart();
        const std::uint64_t again = PlayAndDigest(run.mode, 0);
        Restart();
        EXPECT_EQ(first, again) << "mode " << run.mode << ": the same seed played two different games";
        char now[32];
        std::snprintf(now, sizeof now, "0x%016llxull", static_cast<unsigned long long>(first));
        EXPECT_EQ(first, run.digest) << "mode " << run.mode << " with seed 1 now plays differently; if that is meant, "
                                     << "set its digest in tests/play/DeterminismTest.cpp to " << now;
    }
}

}  // namespace
}  // namespace play_test
