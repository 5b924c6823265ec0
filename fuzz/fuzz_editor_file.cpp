// The level editor's file: any text loads as tiles under "EditorMastObjs", and saving them
// writes one readable record per tile.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "board/MakeCube.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PreferenceStore.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "fuzz/FuzzSupport.h"
#include "levels/EditorFile.h"
#include "play/PlayScript.h"
#include "resources/GameRegistry.h"

// Writes the input as the editor's file, loads it, runs one frame and saves over the same path,
// then compares the saved records with the tiles in the world; a mismatch traps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    // Runs once per process: later inputs share this directory and overwrite the file in it.
    static std::string dir = [] {
        // The last argument, 0, keeps a value already set in the environment.
        setenv("TRITILE_ASSETS", "/nonexistent", 0);
        resources::RegisterGame();
        std::string tmpl = (std::filesystem::temp_directory_path() / "tritile-fuzz-editor-XXXXXX").string();
        // mkdtemp replaces the trailing X's in place, so tmpl holds the directory's real name
        // afterwards.
        if (!mkdtemp(tmpl.data())) abort();
        engine::Application::SetPersistentDataPath(tmpl);
        return tmpl;
    }();
    const std::string path = board::MakeCube::EditorFilePath();
    // The temporary stream closes at the end of this statement, so the file is written out before
    // the board loads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << fuzz::Text(data, size);

    engine::World::Current().Reset();
    board::MakeCube::ResetStatics();
    play::PlayScript::ResetStatics();
    engine::PreferenceStore::Install(std::make_shared<engine::MemoryPreferenceStore>());
    engine::GameObject* scripts = engine::GameObject::Create("Scripts");
    engine::GameObject::Create("EditorMastObjs");
    board::MakeCube* board = scripts->AddComponent<board::MakeCube>();
    board->EditorLoadData(0);
    engine::World::Current().RunFrame(1.0f / 60.0f);
    board->EditorSaveData(0);

    // Every tile loaded is saved again: as many records as tiles under the parent.
    std::string text;
    if (levels::ReadLevelFile(path, text) != levels::LevelFileError::None) __builtin_trap();
    size_t tiles = 0;
    for (engine::Transform* child : engine::GameObject::Find("EditorMastObjs")->transform()->children()) {
        // Children whose name does not start with 'C' are not counted as tiles.
        tiles += !child->gameObject()->name().empty() && child->gameObject()->name()[0] == 'C' ? 1 : 0;
    }
    if (levels::EditorRecordLines(text).size() != tiles) __builtin_trap();
    engine::World::Current().Reset();
    return 0;
}
