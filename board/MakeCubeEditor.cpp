// The level editor's file: the tiles under "EditorMastObjs" written as tile records, one quoted
// record per line followed by "+", and read back.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "board/LevelFormat.h"
#include "board/MakeCube.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace {

constexpr int kEditorFace = 23;

// A record field holds a fixed number of digits and no sign: values outside it cannot be
// written, so they are held at the nearest value the field can carry.
int FieldValue(float v, int maxValue, bool& clamped) {
    if (!(v >= 0.0f)) {  // negative, or not a number
        clamped = true;
        return 0;
    }
    if (v > static_cast<float>(maxValue)) {
        clamped = true;
        return maxValue;
    }
    return static_cast<int>(v);
}

std::string PositionFields(float x, float y, float z, bool& clamped) {
    char text[32];
    // The 0.004 lifts values a float stores just under a hundredth (0.07 as 0.0699...) back onto it.
    std::snprintf(text, sizeof text, "%05d,%05d,%05d,", FieldValue((x + 0.004f) * 100.0f, 99999, clamped),
                  FieldValue((y + 0.004f) * 100.0f, 99999, clamped), FieldValue((z + 0.004f) * 100.0f, 99999, clamped));
    return text;
}

int AngleValue(float a, bool& clamped) {
    float shifted = a + 0.01f;
    if (shifted >= 360.0f) shifted -= 360.0f;
    return FieldValue(shifted * 10.0f, 9999, clamped);
}

std::string RotateFields(float x, float y, float z, bool& clamped) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d,%04d,%04d", AngleValue(x, clamped), AngleValue(y, clamped),
                  AngleValue(z, clamped));
    return text;
}

std::string_view TrimRecordLine(std::string_view line) {
    constexpr std::string_view kTrim = "\" +\r\t'z";
    const size_t first = line.find_first_not_of(kTrim);
    if (first == std::string_view::npos) return {};
    const size_t last = line.find_last_not_of(kTrim);
    return line.substr(first, last - first + 1);
}

}  // namespace

std::string MakeCube::EditorFilePath() {
    const std::string& dir = engine::Application::persistentDataPath();
    if (dir.empty()) return kEditorFileName;
    return (std::filesystem::path(dir) / kEditorFileName).string();
}

std::string MakeCube::PositionToString(float x, float y, float z) {
    bool clamped = false;
    return PositionFields(x, y, z, clamped);
}

std::string MakeCube::RotateToString(float x, float y, float z) {
    bool clamped = false;
    return RotateFields(x, y, z, clamped);
}

void MakeCube::EditorSaveData(int) {
    engine::Log::Info("EditorSaveData");
    engine::GameObject* parent = engine::GameObject::Find("EditorMastObjs");
    if (!parent) {
        engine::Log::Info("EditorSaveData: no EditorMastObjs in this scene; " + std::string(kEditorFileName) +
                          " is left as it was");
        return;
    }
    const std::string path = EditorFilePath();
    // Written beside the old file and moved over it only when complete, so a failed save never
    // leaves a half-written file in place of a good one.
    const std::string temp = path + ".tmp";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
        engine::Log::Info("EditorSaveData: cannot write " + temp);
        return;
    }
    int record = 1;
    for (engine::Transform* child : parent->transform()->children()) {
        engine::GameObject* tile = child->gameObject();
        if (tile->destroyPending() || tile->name().empty() || tile->name()[0] != 'C') continue;
        const engine::Vector3 p = child->localPosition() + kLevelPositionOffset;
        const engine::Vector3 r = child->eulerAngles();
        bool clamped = false;
        char number[16];
        std::snprintf(number, sizeof number, "%04d,", record);
        out << "\"000," << number << PositionFields(p.x, p.y, p.z, clamped) << RotateFields(r.x, r.y, r.z, clamped)
            << "*\"+\n";
        if (clamped)
            engine::Log::Info("EditorSaveData: " + tile->name() +
                              " lies outside what a tile record can hold; saved at the nearest place it can");
        ++record;
    }
    out.close();
    if (!out) {
        engine::Log::Info("EditorSaveData: cannot write " + temp);
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return;
    }
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error) {
        engine::Log::Info("EditorSaveData: cannot replace " + path + ": " + error.message());
        std::filesystem::remove(temp, error);
    }
}

void MakeCube::EditorLoadData(int) {
    engine::Log::Info(std::string("DemoLoadDatas = ") + kEditorFileName);
    const std::string path = EditorFilePath();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return;
    engine::GameObject* parent = engine::GameObject::Find("EditorMastObjs");
    if (!parent) {
        engine::Log::Info("EditorLoadData: no EditorMastObjs in this scene; nothing loaded");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Info("EditorLoadData: cannot read " + path);
        return;
    }
    for (engine::Transform* child : parent->transform()->children()) engine::Destroy(child->gameObject());
    for (CCells& c : Cells)
        if (c.Cobj && c.Cobj->transform()->IsChildOf(parent->transform())) c = CCells{};

    int k = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '/') continue;
        const std::string_view record = TrimRecordLine(line);
        if (record.size() < 30 || SplitString(record, ',').size() < 8) continue;
        if (k >= kMaxTiles) {
            engine::Log::Info("EditorLoadData: " + std::string(kEditorFileName) + " holds more than " +
                              std::to_string(kMaxTiles) + " tiles; the rest are not loaded");
            break;
        }
        Cells[k].Type = kEditorFace;
        DemoLoadCardFromFile(parent, k, record);
        ++k;
    }
    CellsPlaced = std::max(CellsPlaced, k);
}
