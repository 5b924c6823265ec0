#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/CCells.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "levels/EditorFile.h"
#include "state/Board.h"
#include "state/FaceStyles.h"
#include "state/SavedLevel.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace board {

class PathFollower;

// The board controller: owns the tiles of the level being played. It lives on the scene object
// "Scripts" of the play scene, which drives it only by named messages ("Start0", "SeledObject",
// "SetHint", "SetReshuffle", "ChangeAllcubeMaterial", "EditorSaveData", "EditorLoadData",
// "SkipFlyIn") and by reading its static fields.
//
// The work is split by concern: MakeCube.cpp (creation, level build, frame step), MakeCubeFaces.cpp
// (faces, styles, masked look), MakeCubeSelect.cpp (taps and matching), MakeCubeHint.cpp
// (matchable set search, hint), MakeCubeReshuffle.cpp (the reshuffle), MakeCubePaths.cpp
// (fly-in), MakeCubeEditor.cpp (the level editor's file).
class MakeCube : public engine::Behaviour, public state::BoardSignals {
public:
    // Its process-wide fields are inherited from state::BoardSignals.

    static constexpr int CellsDMax = 1000;  // cells every scan of the board visits
    static constexpr int kMaxTiles = 800;   // most tiles one level may hold (fly-in tables)
    static constexpr int kFaceCount = state::kFaceCount;
    static constexpr float MasterStepZ = 0.8f;  // the shockwave sits this far in front of a tapped tile
    static constexpr const char* kEditorFileName = levels::kEditorFileName;

    // Face ids: four groups of 16 x group + number; a trailing 0 that is never dealt.
    static constexpr std::array<int32_t, 35> TabDefInit = {1,  2,  3,  4,  5,  6,  7,  8,  9,  17, 18, 19,
                                                           20, 21, 22, 23, 24, 25, 33, 34, 35, 36, 37, 38,
                                                           39, 40, 41, 49, 50, 51, 52, 53, 54, 55, 0};

    MakeCube();

    // Cell store and deal.
    std::vector<CCells> Cells;
    std::vector<int32_t> TabDefBuf;  // face dealt to each record of the level
    int CellsPlaced = 0;             // cells 0.. below this hold tiles of the current board
    engine::Ref<engine::GameObject> MjMastObj;
    engine::Ref<engine::GameObject> PathMastObj;
    int32_t SelStyle = 0;
    int32_t SelLevel = 0;  // the board's own copy of the level it was asked to build

    // Quick-match combo.
    float RepeatTime = 0.0f;
    float RepeatTimeMax = 3.5f;
    int32_t RepeatCount = 0;
    float FinalDelayTime = -1.0f;

    // Fly-in.
    float RunPathTime = 0.0f;
    float PathDivStepTime = 0.0f;
    std::vector<engine::Ref<PathFollower>> PathScripts;
    std::vector<bool> PathRunFlag;

    // Hint and reshuffle.
    static constexpr int kReshuffleDeals = 16;  // deals tried before the faces stay as they are
    float ShowHintTime = 0.0f;
    float ShowReshuffleTime = 0.0f;
    int ReshuffleDone = 0;  // reshuffles of this board, part of each deal's seed
    std::array<int32_t, 3> enPairHitIdx{-1, -1, -1};
    std::array<engine::Ref<engine::GameObject>, 3> childCubeHint;

    // Selection.
    std::array<std::string, 3> SeledName;
    std::array<int32_t, 3> TouchLocIdx{-1, -1, -1};
    int32_t TouchLocXR = -1;
    engine::Ref<engine::GameObject> SeledExp;
    std::array<int32_t, 3> MaskBack{-1, -1, -1};

    void Awake() override;
    void Update() override;

    // Level build.
    void Start0(int level);
    // Start0's work on a given shape string: the level tables feed it, tests and tools may too.
    // With a saved level the faces and the tiles left come from it instead of a deal.
    void BuildLevel(int level, std::string_view shape, const state::SavedLevel* saved = nullptr);
    void SetLevel0(int tileCount);
    int CreateCube(int level);
    int CreateCubeFromString(std::string_view level);
    bool DemoLoadCardFromFile(engine::GameObject* parent, int cell, std::string_view record);
    bool IsLive(int cell) const;

    // Faces and styles.
    static int FaceIndex(int32_t faceId);
    static std::string FacePicturePath(int look, int style, int faceIndex);
    static std::string BodyPath(int look);
    void ChangeCubeMaterial(int cell, int look);
    void ChangeMaskCubeMaterial(int cell, int look);
    void ShowMaskCube(int slot, int cell);
    void HideMaskCube();
    void ChangeAllcubeMaterial(int unused);

    // Selection and matching.
    void SeledObject(std::string name);
    static int GetTouchedIndexXY(std::string_view name);
    void CreateExp(const engine::Vector3& position);
    void PairParticle(const engine::Vector3& position);

    // Matchable set search, hint and reshuffle.
    int CheckEnPairAmount();
    void SetHint(int unused);
    void HideHint();
    void SetReshuffle(int unused);
    // The faces dealt again among the same tiles, by a seed: each face keeps its count.
    static std::vector<int32_t> ReshuffleDeal(const std::vector<int32_t>& faces, uint64_t seed);

    // Fly-in.
    void InitPathVal();
    void InitPathObject(engine::GameObject* tile, int n);
    // Message "SkipFlyIn": every tile still on its way lands in its place at once.
    void SkipFlyIn(int unused);

    // Level editor.
    void EditorSaveData(int unused);
    void EditorLoadData(int unused);
    static std::string EditorFilePath();
    static std::string PositionToString(float x, float y, float z);
    static std::string RotateToString(float x, float y, float z);

private:
    void ClearBoard();
    // The saved level the menu's Continue handed over for this level, taken once (MakeCubeResume.cpp).
    std::optional<state::SavedLevel> TakeResume(int level) const;
    // Faces from a saved level in place of a deal; only its tiles are placed.
    void LaySavedTiles(const state::SavedLevel& saved);
    // The live tiles as they stand, for the play scene to save.
    void KeepTiles() const;
    void DressTile(engine::GameObject* tile, int32_t faceId, int look);
    void StartSelection(const std::string& name, const engine::Vector3& position);
    void Match(const std::string& name, const engine::Vector3& position);
    // Tells a screen reader the face of the tile just picked.
    void SayPicked(int cell) const;
    // Deals the live tiles' faces anew, proved finishable, and turns the tiles to show them;
    // false when the faces stay (one face left, or no deal proved within kReshuffleDeals).
    bool DealReshuffle();

    bool missingModelLogged_ = false;
    std::vector<bool> placeOnly_;  // cells a resumed build places; empty: every cell
};

}  // namespace board
