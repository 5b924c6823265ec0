#pragma once

// Registers every scene, resource and shared field of the game with the engine. Safe to call
// more than once. Each subsystem has its own registration function below; this file lists them.
namespace engine {
class GameObject;
}

namespace resources {

void RegisterGame();

// The survivor strip that shows engine::PlayerNotice over every scene (NoticeOverlay.cpp).
engine::GameObject* AddNoticeOverlay();

// One per subsystem, each in its own file of resources/ (scenes and resources), each also
// registering its subsystem's shared fields.
void RegisterStartupResources();  // StartScenes.cpp: the first scene, "Start", StartScript's fields
void RegisterBoardResources();    // BoardResources.cpp: tile model, face materials, effects, paths
void RegisterMenuResources();     // MenuScene.cpp, LevelScene.cpp: "Menu", "Level", their pictures, the menu's fields
void RegisterPlayResources();  // MainGameScene.cpp: "MainGame", its pictures, sounds, bonus and particle prefabs, the play fields
void RegisterEffectsResources();  // SandboxScene.cpp: "Sandbox", a yard to try the visual behaviours in

}  // namespace resources
