#include <benchmark/benchmark.h>

#include "levels/LevelTables.h"
#include "board/MakeCube.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "menu/MenuScript.h"
#include "resources/GameRegistry.h"

namespace {

struct Largest {
    int mode = 0;
    int level = 0;
    int tiles = 0;
};

Largest FindLargest() {
    Largest best;
    for (int mode = 0; mode < 3; ++mode) {
        const LevelTableRef table = LevelTableForMode(mode);
        for (int i = 0; i < table.Count; ++i) {
            const int n = LevelTileCount(table.TabDef0[i]);
            if (n > best.tiles) best = {mode, i, n};
        }
    }
    return best;
}

MakeCube* NewBoard() {
    engine::World::Current().Reset();
    engine::Input::Reset();
    engine::World::BuildScope scope;
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>()->fieldOfView = 30.0f;
    cam->transform()->SetPosition(engine::Vector3(0, 8, -83));
    engine::GameObject::Create("MjMastObj");
    engine::GameObject::Create("PathMastObj");
    return engine::GameObject::Create("Scripts")->AddComponent<MakeCube>();
}

void Prepare() {
    engine::Log::SetStderr(false);
    engine::Random::Seed(1);
    resources::RegisterGame();
}

void BM_BuildLargestLevel(benchmark::State& state) {
    Prepare();
    const Largest largest = FindLargest();
    MenuScript::SelChallenge = largest.mode;
    for (auto _ : state) {
        state.PauseTiming();
        engine::GameObject* scripts = NewBoard()->gameObject();
        state.ResumeTiming();
        scripts->SendMessage("Start0", largest.level);
        benchmark::DoNotOptimize(MakeCube::CardAmount);
    }
    state.counters["tiles"] = largest.tiles;
    engine::World::Current().Reset();
}
BENCHMARK(BM_BuildLargestLevel)->Unit(benchmark::kMillisecond);

// One tap on a full board of the largest level: each tap starts a new selection (the two tiles
// show different faces), so it finds the tile, moves the masks and replaces the shockwave.
void BM_OneTap(benchmark::State& state) {
    Prepare();
    const Largest largest = FindLargest();
    MenuScript::SelChallenge = largest.mode;
    MakeCube* board = NewBoard();
    board->gameObject()->SendMessage("Start0", largest.level);
    int other = 1;
    while (board->Cells[other].Type == board->Cells[0].Type) ++other;
    char names[2][16];
    std::snprintf(names[0], sizeof names[0], "Cell:%04d", 0);
    std::snprintf(names[1], sizeof names[1], "Cell:%04d", other);
    engine::GameObject* scripts = board->gameObject();
    int i = 0;
    for (auto _ : state) {
        scripts->SendMessage("SeledObject", std::string(names[i++ & 1]));
        state.PauseTiming();
        engine::World::Current().RunFrame(1.0f / 60.0f);  // flushes the replaced shockwave
        state.ResumeTiming();
    }
    engine::World::Current().Reset();
}
BENCHMARK(BM_OneTap)->Unit(benchmark::kMicrosecond);

void BM_MatchableSetSearch(benchmark::State& state) {
    Prepare();
    const Largest largest = FindLargest();
    MenuScript::SelChallenge = largest.mode;
    MakeCube* board = NewBoard();
    board->gameObject()->SendMessage("Start0", largest.level);
    for (auto _ : state) benchmark::DoNotOptimize(board->CheckEnPairAmount());
    engine::World::Current().Reset();
}
BENCHMARK(BM_MatchableSetSearch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
