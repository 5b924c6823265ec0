/*
 * Times the board on the level with the most tiles: building it, one selection, the search for
 * matchable sets, a frame step of the play scene, and a tap sent through the camera. FindLargest
 * scans the tables, and its choice reaches the game through MenuScript's static fields, so these
 * are set before Start0 or the scene load. The first three benchmarks work on a bare board from
 * NewBoard; the last two run the whole play scene by frames. World and input are global state, so
 * both ways of starting reset them first.
 */
#include <benchmark/benchmark.h>

#include "levels/LevelTables.h"
#include "board/MakeCube.h"
#include "engine/Collider.h"
#include "engine/Physics.h"
#include "engine/Screen.h"
#include "play/PlayScript.h"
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
            // A strict comparison keeps the first of equally large levels, so the choice is the
            // same in each run; tables without tiles leave mode 0, level 0.
            if (n > best.tiles) best = {mode, i, n};
        }
    }
    return best;
}

// Makes the little scene a board is built in and hands back the board, which the world owns. The
// reset at the top ends the previous scene, so a board from an earlier call must not be used after
// it.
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
        // A fresh board for each pass, since Start0 would otherwise run on one already built. The
        // clearing of the last board falls inside the pause too.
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
    // Tile 0 is the first name, so the search starts at 1; the level must hold a second face for
    // it to end.
    int other = 1;
    while (board->Cells[other].Type == board->Cells[0].Type) ++other;
    char names[2][16];
    std::snprintf(names[0], sizeof names[0], "Cell:%04d", 0);
    std::snprintf(names[1], sizeof names[1], "Cell:%04d", other);
    engine::GameObject* scripts = board->gameObject();
    int i = 0;
    for (auto _ : state) {
        // The lowest bit of i switches between the two names, so a tap does not land on the tile
        // already selected, which would be ignored.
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
    // The board stays full and no frame runs between calls, so the search alone is timed.
    for (auto _ : state) benchmark::DoNotOptimize(board->CheckEnPairAmount());
    engine::World::Current().Reset();
}
BENCHMARK(BM_MatchableSetSearch)->Unit(benchmark::kMicrosecond);

// The play scene on the largest level, headless and settled: one frame step of the game's logic
// with nothing drawn, as the window runs it between pictures.
PlayScript* StartLargestPlayScene() {
    Prepare();
    engine::World::Current().Reset();
    engine::Input::Reset();
    engine::Screen::SetSize(1080, 1920);
    const Largest largest = FindLargest();
    MenuScript::SelChallenge = largest.mode;
    MenuScript::SelLevel = largest.level;
    engine::World::Current().LoadSceneNow("MainGame");
    engine::GameObject* manager = engine::GameObject::Find("PlayManager");
    PlayScript* play = manager ? manager->GetComponent<PlayScript>() : nullptr;
    // Runs untouched frames until play opens, for at most 2000 frames or about 33 s of game time;
    // giving up returns null, and the benchmark reports an error rather than timing a scene that
    // is not ready.
    for (int i = 0; i < 2000 && play && !play->StartRunFlag; ++i) {
        engine::Input::SetSnapshot({});
        engine::World::Current().RunFrame(1.0f / 60.0f);
    }
    return play && play->StartRunFlag ? play : nullptr;
}

void BM_PlaySceneFrameStep(benchmark::State& state) {
    if (!StartLargestPlayScene()) {
        state.SkipWithError("the play scene did not become playable");
        return;
    }
    for (auto _ : state) {
        engine::Input::SetSnapshot({});
        engine::World::Current().RunFrame(1.0f / 60.0f);
    }
    engine::World::Current().Reset();
}
BENCHMARK(BM_PlaySceneFrameStep)->Unit(benchmark::kMicrosecond);

// One tap as a finger gives it: press and release over a tile's collider, through the camera's
// pick, the selection and the match check. Two tiles of different faces take turns, so every
// tap starts a new selection and the board stays whole.
void BM_TapThroughPicking(benchmark::State& state) {
    if (!StartLargestPlayScene()) {
        state.SkipWithError("the play scene did not become playable");
        return;
    }
    engine::Camera* cam = engine::Camera::main();
    std::vector<engine::Vector2> points;
    for (auto& o : engine::World::Current().objects()) {
        if (o->name().rfind("Cell:", 0) != 0 || !o->activeInHierarchy()) continue;
        auto* collider = o->GetComponent<engine::Collider>();
        if (!collider || !cam) continue;
        engine::Vector3 s = cam->WorldToScreenPoint(collider->WorldCenter());
        if (s.z <= 0) continue;
        engine::RaycastHit hit;
        // The ray must strike this very tile: its centre may lie behind another tile, and a tap
        // there would select the one in front.
        if (!engine::Physics::Raycast(cam->ScreenPointToRay(engine::Vector3(s.x, s.y, 0)), hit) ||
            hit.collider->gameObject() != o.get())
            continue;
        points.emplace_back(s.x, s.y);
        if (points.size() == 2) break;
    }
    if (points.size() < 2) {
        state.SkipWithError("no two tiles in plain view");
        return;
    }
    engine::InputQueue queue;
    size_t i = 0;
    for (auto _ : state) {
        // Down and up go into separate snapshots, so one pass is two frame steps as well as the
        // tap itself.
        queue.TouchDown(0, points[i++ & 1]);
        engine::Input::SetSnapshot(queue.TakeFrame());
        engine::World::Current().RunFrame(1.0f / 60.0f);
        queue.TouchUp(0);
        engine::Input::SetSnapshot(queue.TakeFrame());
        engine::World::Current().RunFrame(1.0f / 60.0f);
    }
    engine::World::Current().Reset();
}
BENCHMARK(BM_TapThroughPicking)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
