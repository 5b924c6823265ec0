// Continue on the menu's main page: the level the player was in when the game was closed,
// killed or sent away, brought back as it was.
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "levels/LevelFormat.h"
#include "levels/LevelTables.h"
#include "menu/MenuScript.h"
#include "state/Startup.h"

namespace menu {

void MenuScript::InitContinue() {
    SavedPlay = state::LevelInPlay::Load([](const state::SavedLevel& l) -> std::string {
        if (l.level >= levels::LevelCount(l.mode))
            return "mode " + std::to_string(l.mode) + " has no level " + std::to_string(l.level + 1);
        const std::string_view shape = levels::LevelString(l.mode, l.level);
        std::string why;
        return state::FitsShape(l, shape, levels::LevelTileCount(shape), why) ? std::string() : why;
    });
    PbContinue = engine::GameObject::Find("TarMenuObjects/MenuObjects/Pb_Continue");
    if (PbContinue) PbContinue->SetActive(SavedPlay.has_value());
}

void MenuScript::ContinueLevel() {
    if (!SavedPlay) return;
    engine::Log::Info("Continue level " + std::to_string(SavedPlay->level + 1) + " of mode " +
                      std::to_string(SavedPlay->mode));
    SelChallenge = SavedPlay->mode;
    SelDiff = 0;
    SelLevel = SavedPlay->level;
    // The frontier the level's end is measured against: the mode's own, or none in Easy, as
    // the level browser has it.
    if (SelChallenge == 0) RecordRunMax = 500;
    else ReadRecord();
    state::LevelInPlay::Resume = SavedPlay;
    state::StartupFlags::InterstitialShowFlag = true;
    engine::SceneManager::LoadScene("MainGame");
}

}  // namespace menu
