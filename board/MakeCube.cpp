// Creation, level build and the frame step of the board controller.
#include "board/MakeCube.h"

#include <algorithm>

#include "board/AutoCellsStatusProc.h"
#include "board/PathFollower.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "levels/LevelTables.h"
#include "state/Selection.h"

namespace board {

MakeCube::MakeCube() {
    on("Start0", &MakeCube::Start0);
    on("SeledObject", &MakeCube::SeledObject);
    on("SetHint", &MakeCube::SetHint);
    on("SetReshuffle", &MakeCube::SetReshuffle);
    on("ChangeAllcubeMaterial", &MakeCube::ChangeAllcubeMaterial);
    on("EditorSaveData", &MakeCube::EditorSaveData);
    on("EditorLoadData", &MakeCube::EditorLoadData);
    on("SkipFlyIn", &MakeCube::SkipFlyIn);
}

// Has to run before any build: SetLevel0 deals no more faces than TabDefBuf has room for, which is
// none until it is sized here. CellsDMax must be at least kMaxTiles, since CreateCubeFromString
// indexes both tables up to kMaxTiles - 1 without a check.
void MakeCube::Awake() {
    Cells.assign(CellsDMax, CCells{});
    TabDefBuf.assign(CellsDMax, 0);
    CellsPlaced = 0;
    PathScripts.assign(kMaxTiles, nullptr);
    PathRunFlag.assign(kMaxTiles, false);
    SeledName = {};
    TouchLocIdx = {-1, -1, -1};
    MaskBack = {-1, -1, -1};
    enPairHitIdx = {-1, -1, -1};
    MjMastObj = engine::GameObject::Find("MjMastObj");
    PathMastObj = engine::GameObject::Find("PathMastObj");
    // Negative means not running: Update only counts this down, and only sets FinalFlag, from a
    // value above zero.
    FinalDelayTime = -1.0f;
    SelStyle = state::Selection::SelStyle;
    RunPathFlag = false;
    SeledCount = 0;
    FinalFlag = false;
    state::LevelInPlay::BoardTiles.clear();
}

void MakeCube::Start0(int level) {
    const std::string_view shape = levels::LevelString(state::Selection::SelChallenge, level);
    // An unknown level is logged and the build still goes ahead with the empty shape.
    if (shape.empty())
        engine::Log::Info("Start0: no level " + std::to_string(level) + " in " +
                          levels::LevelTableForMode(state::Selection::SelChallenge).Name);
    const std::optional<state::SavedLevel> saved = TakeResume(level);
    BuildLevel(level, shape, saved ? &*saved : nullptr);
}

// The order matters: the old board goes first, and the faces must lie in TabDefBuf before
// CreateCubeFromString copies them into the cells.
void MakeCube::BuildLevel(int level, std::string_view shape, const state::SavedLevel* saved) {
    if (CellsPlaced > 0) ClearBoard();
    FinalFlag = false;
    ReshuffleDone = 0;
    SelLevel = state::Selection::SelLevel;
    CardDefAmount = CardAmount = std::min(levels::LevelTileCount(shape), kMaxTiles);
    if (saved) LaySavedTiles(*saved);
    else SetLevel0(CardDefAmount);
    engine::Log::Info("Start0  " + std::to_string(level));
    InitPathVal();
    const int placed = CreateCubeFromString(shape);
    if (saved) {
        // A resumed board may hold fewer tiles than the level, so CardAmount becomes the number
        // placed while CardDefAmount keeps the level's count.
        CardAmount = placed;
        // Left filled, this filter would also hold back tiles of the next build.
        placeOnly_.clear();
        engine::Log::Info("Resumed level " + std::to_string(level + 1) + " with " + std::to_string(placed) +
                          " of its " + std::to_string(CardDefAmount) + " tiles left");
    }
    RepTime = 0.01f;
    KeepTiles();
}

// Deals faces to the first tileCount cells. The faces are shuffled first because a small level
// uses only the front of the list: 18 tiles take three faces, six tiles each. Triples come out
// whole only when tileCount is a multiple of three; with 20, the fourth face gets just two tiles.
void MakeCube::SetLevel0(int tileCount) {
    const int n = std::clamp(tileCount, 0, static_cast<int>(TabDefBuf.size()));
    std::array<int32_t, kFaceCount> faces;
    std::copy_n(TabDefInit.begin(), kFaceCount, faces.begin());
    for (int i = 0; i < 200; ++i) {
        const int a = engine::Random::Range(0, kFaceCount);
        const int b = engine::Random::Range(0, kFaceCount);
        std::swap(faces[a], faces[b]);
    }
    // Two sets of three per face in turn, so every face is on a multiple of three tiles; past
    // 204 tiles the faces come round again.
    int next = 0;
    for (int f = 0; next < n; f = (f + 1) % kFaceCount) {
        for (int set = 0; set < 2 && next < n; ++set)
            for (int i = 0; i < 3; ++i, ++next)
                if (next < n) TabDefBuf[next] = faces[f];
    }
    // Swapping moves faces between cells without changing how many tiles each face has. With no
    // tiles there is no index to draw, hence the test on n.
    for (int i = 0; i < 500 && n > 0; ++i) {
        const int a = engine::Random::Range(0, n);
        const int b = engine::Random::Range(0, n);
        std::swap(TabDefBuf[a], TabDefBuf[b]);
    }
}

// Places tiles with whatever faces TabDefBuf already holds; unlike BuildLevel, it neither clears
// the board nor deals.
int MakeCube::CreateCube(int level) {
    return CreateCubeFromString(levels::LevelString(state::Selection::SelChallenge, level));
}

int MakeCube::CreateCubeFromString(std::string_view level) {
    const std::vector<std::string_view> pieces = levels::SplitString(level, '*');
    int placed = 0;
    for (size_t k = 0; k < pieces.size(); ++k) {
        if (k >= static_cast<size_t>(kMaxTiles)) {
            // A level of exactly kMaxTiles records has its closing "z" at this index, which is no
            // surplus tile and is not logged.
            if (pieces[k] != "z")
                engine::Log::Info("CreateCube: the level holds more than " + std::to_string(kMaxTiles) +
                                  " tiles; the rest are not placed");
            break;
        }
        // The cell number is the record's position in the string, so skipping a record does not
        // renumber those after it.
        const int cell = static_cast<int>(k);
        // An empty filter lets all cells through; a filled one also rejects cells beyond its end.
        if (!placeOnly_.empty() && (cell >= static_cast<int>(placeOnly_.size()) || !placeOnly_[cell])) continue;
        Cells[cell].Type = TabDefBuf[cell];
        // A failed record leaves its face in Type, but Idx stays -1, so IsLive does not count the
        // cell.
        if (!DemoLoadCardFromFile(MjMastObj.Get(), cell, pieces[k])) continue;
        // One past the highest cell filled, not a count: cells 0, 1 and 3 give 4, though only 3
        // tiles were placed.
        CellsPlaced = std::max(CellsPlaced, cell + 1);
        // The tile just placed flies as the next in line; after a skipped record its cell
        // number runs ahead of its place in the queue.
        InitPathObject(Cells[cell].Cobj.Get(), placed);
        ++placed;
    }
    return placed;
}

// Makes the tile object for one record and fills its cell. The cell is left without a tile when
// the number is out of range, the record does not read or the model is missing.
bool MakeCube::DemoLoadCardFromFile(engine::GameObject* parent, int cell, std::string_view record) {
    if (cell < 0 || cell >= static_cast<int>(Cells.size())) return false;
    const std::optional<levels::TileRecord> read = levels::ReadTileRecord(record);
    if (!read) return false;
    const engine::Vector3 p = read->Position;
    const engine::Vector3 r = read->Euler;
    const engine::Prefab* model = engine::Resources::LoadPrefab("MjCube/CubeBox0");
    engine::GameObject* tile = engine::Instantiate(model, engine::Vector3(0.0f), engine::EulerToQuaternion(r));
    if (!tile) {
        // Each tile of the level would fail the same way, so the error is logged once only.
        if (!missingModelLogged_) engine::Log::Error("DemoLoadCardFromFile: no tile model MjCube/CubeBox0");
        missingModelLogged_ = true;
        return false;
    }
    // The tile keeps the level's rotation (the editor writes it back); only its pictures turn,
    // so that a standing tile shows them top up on its four upright sides.
    if (auto* renderer = tile->GetComponent<engine::MeshRenderer>())
        renderer->meshRotation = engine::UprightCubeTurn(engine::EulerToQuaternion(r));
    CCells& c = Cells[cell];
    c.Cobj = tile;
    c.Idx = cell;
    if (parent) tile->transform()->SetParent(parent->transform(), true);
    // Set after the parent, so that the level's coordinates count from the parent and not from the
    // world's origin.
    tile->transform()->SetLocalPosition(p);
    char name[16];
    // Cell 7 becomes "Cell:0007". Sixteen bytes hold the prefix, ten digits and the terminator,
    // enough for the largest int.
    std::snprintf(name, sizeof name, "Cell:%04d", cell);
    tile->SetName(name);
    auto* status = tile->AddComponent<AutoCellsStatusProc>();
    status->Status = AutoCellsStatusProc::kIdle;
    c.StatusScipt = status;
    ChangeCubeMaterial(cell, 0);
    return true;
}

void MakeCube::ClearBoard() {
    // One build per scene is the rule; a second one replaces the first instead of leaving its
    // tiles standing, still named as cells of the new board.
    HideHint();
    for (CCells& c : Cells) {
        if (c.Cobj) engine::Destroy(c.Cobj.Get());
        c = CCells{};
    }
    for (auto& f : PathScripts)
        if (f && f->PathObj) engine::Destroy(f->PathObj.Get());
    // IsLive compares against this, so at 0 no cell number counts as live.
    CellsPlaced = 0;
    MaskBack = {-1, -1, -1};
    TouchLocIdx = {-1, -1, -1};
    SeledName = {};
    SeledCount = 0;
    FinalDelayTime = -1.0f;
}

bool MakeCube::IsLive(int cell) const {
    // A tile destroyed from outside (the editor's load clears its parent) leaves no live cell.
    return cell >= 0 && cell < CellsPlaced && cell < static_cast<int>(Cells.size()) && Cells[cell].Idx != -1 &&
           Cells[cell].Cobj;
}

// Runs the board's timers by the frame time. Where an end has an effect, the outer test for a
// positive value makes it happen once: 0.01 less a 0.016 frame is below zero, acts, and is skipped
// from the next frame on.
void MakeCube::Update() {
    const float dt = engine::Time::deltaTime();
    // Time since the last match; past RepeatTimeMax the series is lost. Counting stops at 10000
    // seconds, so an idle board does not add to it for ever.
    if (RepeatTime < 10000.0f) {
        RepeatTime += dt;
        if (RepeatTime > RepeatTimeMax) RepeatCount = 0;
    }
    if (FinalDelayTime > 0.0f) {
        FinalDelayTime -= dt;
        if (FinalDelayTime <= 0.0f) FinalFlag = true;
    }
    if (RunPathTime > 0.0f) {
        RunPathTime -= dt;
        if (RunPathTime <= 0.0f) RunPathFlag = true;
    }
    if (ShowReshuffleTime > 0.0f) ShowReshuffleTime -= dt;
    if (ShowHintTime > 0.0f) {
        ShowHintTime -= dt;
        if (ShowHintTime <= 0.0f) HideHint();
    }
    // These two count on from exactly zero as well, so they come to rest below it.
    if (BusyTime >= 0.0f) BusyTime -= dt;
    if (RepTime >= 0.0f) RepTime -= dt;
    // The countdowns whose end shows: a window asleep must wake for them.
    for (float left : {FinalDelayTime, RunPathTime, ShowReshuffleTime, ShowHintTime, BusyTime, RepTime})
        if (left > 0.0f) engine::Time::WakeAfter(left);
    // Published after the timers, so readers see a series that ran out this frame as 0 already.
    state::LevelInPlay::BoardSeries = RepeatCount;
    state::LevelInPlay::BoardSinceMatch = RepeatTime;
}

}  // namespace board
