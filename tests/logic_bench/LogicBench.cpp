// Speed of the game's logic on the largest level, without drawing: a frame of the play scene, the
// build of the board, a tap through picking and matching, and the matchable set search.
//   build-test/tests/logic_bench/bench_logic             (or ./test --bench-logic)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/MakeCube.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "levels/LevelFormat.h"
#include "levels/LevelTables.h"
#include "menu/MenuScript.h"
#include "play/FreeLookCam.h"
#include "play/PlayScript.h"
#include "play/ProtectCameraFromWallClip.h"
#include "play/UI_Script.h"
#include "resources/GameRegistry.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kPickDistance = 200.0f;

// Sounds go nowhere: a recording output would grow with every tap of a long run.
class SilentAudio : public engine::AudioOutput {
public:
    void PlayOneShot(const engine::AudioClip&, float) override {}
};

struct Largest {
    int mode = 0;
    int level = 0;
    int tiles = 0;
};

Largest FindLargest() {
    Largest best;
    for (int mode = 0; mode < 3; ++mode) {
        const levels::LevelTableRef table = levels::LevelTableForMode(mode);
        for (int i = 0; i < table.Count; ++i) {
            const int n = levels::LevelTileCount(table.TabDef0[i]);
            if (n > best.tiles) best = {mode, i, n};
        }
    }
    return best;
}

// A clean engine with the game registered and a phone screen, as the headless game has it.
void FreshWorld() {
    engine::Log::SetStderr(false);
    engine::World::Current().Reset();
    engine::Input::Reset();
    engine::ui::EventSystem::Reset();
    engine::PreferenceStore::Install(std::make_shared<engine::MemoryPreferenceStore>());
    engine::AudioOutput::Install(std::make_shared<SilentAudio>());
    engine::Random::Seed(1);
    engine::Screen::SetSize(1080, 1920);
    resources::RegisterGame();
    play::PlayScript::ResetStatics();
    play::FreeLookCam::ResetStatics();
    play::ProtectCameraFromWallClip::ResetStatics();
    play::UI_Script::ResetStatics();
    board::MakeCube::ResetStatics();
}

void Frame(float dt = kFrame, engine::InputSnapshot input = {}) {
    engine::Input::SetSnapshot(std::move(input));
    engine::World::Current().RunFrame(dt);
}

play::PlayScript* Play() {
    engine::GameObject* o = engine::GameObject::Find("PlayManager");
    return o ? o->GetComponent<play::PlayScript>() : nullptr;
}

board::MakeCube* Board() {
    engine::GameObject* o = engine::GameObject::Find("Scripts");
    return o ? o->GetComponent<board::MakeCube>() : nullptr;
}

// The play scene on the largest level, built and flown in, the camera settled: the board waits
// for the player.
bool StartLargestLevel(const Largest& largest) {
    FreshWorld();
    menu::MenuScript::SelChallenge = largest.mode;
    menu::MenuScript::SelLevel = largest.level;
    engine::World::Current().LoadSceneNow("MainGame");
    for (int i = 0; i < 2000 && Play() && !Play()->StartRunFlag; ++i) Frame(1.0f / 30.0f);
    if (!Play() || !Play()->StartRunFlag) return false;
    for (int i = 0; i < 60; ++i) Frame();
    return true;
}

void BM_PlayFrame(benchmark::State& state) {
    const Largest largest = FindLargest();
    if (!StartLargestLevel(largest)) {
        state.SkipWithError("the level never became playable");
        return;
    }
    for (auto _ : state) Frame();
    state.counters["tiles"] = board::MakeCube::CardAmount;
    engine::World::Current().Reset();
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

// The board controller's Start0 in the play scene: the faces dealt, 183 tiles instantiated from
// their prefab, each sent along its fly-in path.
void BM_BuildLargestLevel(benchmark::State& state) {
    const Largest largest = FindLargest();
    for (auto _ : state) {
        state.PauseTiming();
        FreshWorld();
        menu::MenuScript::SelChallenge = largest.mode;
        menu::MenuScript::SelLevel = largest.level;
        engine::World::Current().LoadSceneNow("MainGame");
        engine::GameObject* scripts = engine::GameObject::Find("Scripts");
        state.ResumeTiming();
        scripts->SendMessage("Start0", largest.level);
        benchmark::DoNotOptimize(board::MakeCube::CardAmount);
    }
    state.counters["tiles"] = board::MakeCube::CardAmount;
    engine::World::Current().Reset();
}
BENCHMARK(BM_BuildLargestLevel)->Unit(benchmark::kMillisecond);

// A tile the pick ray through its middle reaches first.
struct SeenTile {
    std::string name;
    int face = 0;
    engine::Vector2 screen{0.0f};
};

std::vector<SeenTile> VisibleTiles(const board::MakeCube& board) {
    std::vector<SeenTile> seen;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return seen;
    for (auto& o : engine::World::Current().objects()) {
        if (o->name().rfind("Cell:", 0) != 0 || o->destroyPending() || !o->activeInHierarchy()) continue;
        auto* collider = o->GetComponent<engine::Collider>();
        if (!collider || !collider->Hittable()) continue;
        const engine::Vector3 sp = cam->WorldToScreenPoint(collider->WorldCenter());
        if (sp.z <= 0 || sp.x < 1 || sp.y < 1 || sp.x > engine::Screen::width() - 1 ||
            sp.y > engine::Screen::height() - 1)
            continue;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(cam->ScreenPointToRay(sp), hit, kPickDistance) || hit.collider != collider)
            continue;
        const int cell = board::MakeCube::GetTouchedIndexXY(o->name());
        seen.push_back({o->name(), board.Cells[static_cast<size_t>(cell)].Type, engine::Vector2(sp.x, sp.y)});
    }
    return seen;
}

// Three visible tiles of one face, or none.
std::vector<SeenTile> VisibleSet(const board::MakeCube& board) {
    std::map<int, std::vector<SeenTile>> byFace;
    for (SeenTile& t : VisibleTiles(board)) byFace[t.face].push_back(std::move(t));
    for (auto& [face, tiles] : byFace)
        if (tiles.size() >= 3) return {tiles.begin(), tiles.begin() + 3};
    return {};
}

// One tap on a tile, through the whole path a finger takes: the frame reads the release, the
// play scene casts its ray through the camera, the board selects the tile, and every third tap
// completes a match (scores, renames and starts removing the three). The time is that frame's;
// "above_frame" is what the tap adds to a frame without input.
void BM_TapPickAndMatch(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Largest largest = FindLargest();
    if (!StartLargestLevel(largest)) {
        state.SkipWithError("the level never became playable");
        return;
    }
    std::vector<SeenTile> set;
    size_t next = 0;
    double tapSeconds = 0, plainSeconds = 0;
    int64_t taps = 0, matches = 0, reloads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (next >= set.size()) {
            set = VisibleSet(*Board());
            next = 0;
            // No set left in this view: a fresh board.
            while (set.empty()) {
                if (!StartLargestLevel(largest)) {
                    state.SkipWithError("the level never became playable");
                    return;
                }
                ++reloads;
                set = VisibleSet(*Board());
            }
        }
        engine::InputQueue queue;
        Clock::time_point t0 = Clock::now();
        Frame();
        plainSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        queue.PointerDown(set[next].screen);
        Frame(kFrame, queue.TakeFrame());
        queue.PointerUp(set[next].screen);
        engine::InputSnapshot release = queue.TakeFrame();
        const int before = board::MakeCube::CardAmount;
        engine::Input::SetSnapshot(std::move(release));
        t0 = Clock::now();
        state.ResumeTiming();
        engine::World::Current().RunFrame(kFrame);
        state.PauseTiming();
        tapSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        ++taps;
        matches += board::MakeCube::CardAmount < before;
        ++next;
        // The board and the pick lock-out count down before the next tap is taken.
        for (int i = 0; i < 120 && (board::MakeCube::BusyTime > 0 || board::MakeCube::RepTime > 0 || i < 6); ++i)
            Frame();
        state.ResumeTiming();
    }
    if (taps > 0) state.counters["above_frame_us"] = (tapSeconds - plainSeconds) / static_cast<double>(taps) * 1e6;
    state.counters["matches"] = static_cast<double>(matches);
    state.counters["boards"] = static_cast<double>(reloads + 1);
    engine::World::Current().Reset();
}
BENCHMARK(BM_TapPickAndMatch)->Unit(benchmark::kMicrosecond);

void BM_MatchableSetSearch(benchmark::State& state) {
    const Largest largest = FindLargest();
    if (!StartLargestLevel(largest)) {
        state.SkipWithError("the level never became playable");
        return;
    }
    board::MakeCube* board = Board();
    for (auto _ : state) benchmark::DoNotOptimize(board->CheckEnPairAmount());
    state.counters["tiles"] = board::MakeCube::CardAmount;
    engine::World::Current().Reset();
}
BENCHMARK(BM_MatchableSetSearch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
