// The level editor's file: the tiles under "EditorMastObjs" written as tile records, one quoted
// record per line followed by "+", and read back.
#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "board/MakeCube.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "levels/EditorFile.h"
#include "levels/LevelFormat.h"

namespace board {

namespace {

// EditorLoadData gives every tile it loads this one face. It is an id from TabDefInit (FaceIndex
// finds it at 15), so it must stay one of those ids to have a picture.
constexpr int kEditorFace = 23;

// The fields of a record with these values in place of the position and angles:
// "000,0000,XXXXX,YYYYY,ZZZZZ,AAAA,BBBB,CCCC".
std::string EditorRecordOf(const engine::Vector3& position, const engine::Vector3& euler) {
    // Required by EditorStoredTile but not passed on: a value too large for its field is cut here
    // without a word, while EditorSaveData logs it.
    bool clamped = false;
    return levels::TileRecordText(levels::EditorStoredTile(0, position, euler, clamped));
}

// Counted from the fixed field widths: 3 + 1 + 4 + 1 = 9, then three fields of five characters
// with a comma each, 9 + 18 = 27. A change of width in the record format must be repeated here.
constexpr size_t kPositionFieldsAt = 9;   // after "000,0000,"
constexpr size_t kRotationFieldsAt = 27;  // after the three position fields and their commas

}  // namespace

// With no persistent data folder the bare file name is returned, which resolves against the
// working directory.
std::string MakeCube::EditorFilePath() {
    const std::string& dir = engine::Application::persistentDataPath();
    if (dir.empty()) return levels::kEditorFileName;
    return (std::filesystem::path(dir) / levels::kEditorFileName).string();
}

// Builds a whole record with zero angles and cuts 18 characters out of it, so the result ends in a
// comma and the text of RotateToString can follow it directly.
std::string MakeCube::PositionToString(float x, float y, float z) {
    return EditorRecordOf({x, y, z}, {0, 0, 0}).substr(kPositionFieldsAt, kRotationFieldsAt - kPositionFieldsAt);
}

std::string MakeCube::RotateToString(float x, float y, float z) {
    return EditorRecordOf({0, 0, 0}, {x, y, z}).substr(kRotationFieldsAt);
}

void MakeCube::EditorSaveData(int) {
    engine::Log::Info("EditorSaveData");
    engine::GameObject* parent = engine::GameObject::Find("EditorMastObjs");
    if (!parent) {
        engine::Log::Info("EditorSaveData: no EditorMastObjs in this scene; " + std::string(levels::kEditorFileName) +
                          " is left as it was");
        return;
    }
    // A file of more tiles than a load takes was never loaded whole: writing the scene's tiles
    // over it would lose the rest.
    std::string old;
    // Only a file that reads without error is counted, so a first save, with no file yet, goes
    // straight on. 800 records may be overwritten, 801 stop the save.
    if (levels::ReadLevelFile(EditorFilePath(), old) == levels::LevelFileError::None) {
        if (size_t held = levels::EditorRecordLines(old).size(); held > static_cast<size_t>(kMaxTiles)) {
            engine::Log::Info("EditorSaveData: " + std::string(levels::kEditorFileName) + " holds " +
                              std::to_string(held) + " tiles, more than the " + std::to_string(kMaxTiles) +
                              " the editor loads; not saved, so that none of them is lost (move the file away to "
                              "save these tiles)");
            return;
        }
    }
    std::vector<levels::StoredTile> tiles;
    for (engine::Transform* child : parent->transform()->children()) {
        engine::GameObject* tile = child->gameObject();
        // A tile waiting to be destroyed can still be listed among the children, and must not be
        // written. The leading 'C' is the same mark SeledObject asks of a tile's name.
        if (tile->destroyPending() || tile->name().empty() || tile->name()[0] != 'C') continue;
        bool clamped = false;
        // Numbers come from the tiles kept so far, so they start at 1 and skipped children leave
        // no gap. The record holds the local position shifted by kLevelPositionOffset.
        tiles.push_back(levels::EditorStoredTile(static_cast<int>(tiles.size()) + 1,
                                                 child->localPosition() + levels::kLevelPositionOffset,
                                                 child->eulerAngles(), clamped));
        if (clamped)
            engine::Log::Info("EditorSaveData: " + tile->name() +
                              " lies outside what a tile record can hold; saved at the nearest place it can");
    }
    std::string error;
    if (!levels::WriteEditorFile(EditorFilePath(), tiles, error)) engine::Log::Info("EditorSaveData: " + error);
}

// The file, the parent and the text are all checked before anything is destroyed, so a load that
// fails on one of them leaves the scene's tiles as they were.
void MakeCube::EditorLoadData(int) {
    engine::Log::Info(std::string("DemoLoadDatas = ") + levels::kEditorFileName);
    const std::string path = EditorFilePath();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return;
    engine::GameObject* parent = engine::GameObject::Find("EditorMastObjs");
    if (!parent) {
        engine::Log::Info("EditorLoadData: no EditorMastObjs in this scene; nothing loaded");
        return;
    }
    std::string text;
    if (levels::ReadLevelFile(path, text) != levels::LevelFileError::None) {
        engine::Log::Info("EditorLoadData: cannot read " + path);
        return;
    }
    for (engine::Transform* child : parent->transform()->children()) engine::Destroy(child->gameObject());
    // Cells whose tile hung under the editor's parent are emptied along with it; a cell without an
    // object is passed over before its transform is asked for.
    for (CCells& c : Cells)
        if (c.Cobj && c.Cobj->transform()->IsChildOf(parent->transform())) c = CCells{};

    int k = 0;
    for (std::string_view record : levels::EditorRecordLines(text)) {
        // Tested before the cell is written, so k stays within 0 to 799 and the 801st record ends
        // the loop.
        if (k >= kMaxTiles) {
            engine::Log::Info("EditorLoadData: " + std::string(levels::kEditorFileName) + " holds more than " +
                              std::to_string(kMaxTiles) +
                              " tiles; the rest are not loaded, and saving over it is refused");
            break;
        }
        Cells[k].Type = kEditorFace;
        DemoLoadCardFromFile(parent, k, record);
        // Moves on whatever DemoLoadCardFromFile returned, so a record that gives no tile still
        // uses up its cell number.
        ++k;
    }
    // Never lowered here: with 90 cells placed and a file of 12 records it stays 90, since scans
    // that stop at CellsPlaced must still reach the higher cells.
    CellsPlaced = std::max(CellsPlaced, k);
}

}  // namespace board
