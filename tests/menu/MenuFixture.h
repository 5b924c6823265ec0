#pragma once
// Shared set-up of the menu tests: clean shared fields, scene helpers and taps on 3D objects
// through the real input path.
#include <string>

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/World.h"
#include "menu/LevelScript.h"
#include "menu/MenuScript.h"
#include "play/FreeLookCam.h"
#include "play/PlayScript.h"
#include "play/ProtectCameraFromWallClip.h"
#include "startup/StartScript.h"
#include "tests/TestWorld.h"

namespace menu_tests {

class MenuFixture : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Leaving for a level needs a scene of that name; the real one is the play scene's.
        if (!engine::SceneManager::Exists("MainGame")) engine::SceneManager::Register("MainGame", [] {});
    }

    // Loads a scene and runs its first frame (start steps included).
    void Enter(const std::string& scene) {
        engine::World::Current().LoadSceneNow(scene);
        Frames(1);
    }

    menu::MenuScript* EnterMenu() {
        Enter("Menu");
        return Menu();
    }
    // The main page comes into view after half a second; the camera then glides to it.
    menu::MenuScript* EnterMenuAndSettle() {
        menu::MenuScript* m = EnterMenu();
        Frames(90);
        return m;
    }
    static menu::MenuScript* Menu() {
        auto* o = engine::GameObject::Find("MenuScript");
        return o ? o->GetComponent<menu::MenuScript>() : nullptr;
    }
    static menu::LevelScript* Browser() {
        auto* o = engine::GameObject::Find("LevelScript");
        return o ? o->GetComponent<menu::LevelScript>() : nullptr;
    }
    static const std::string& Scene() { return engine::World::Current().activeScene(); }

    // A press and release on the screen point where the object's collider centre is seen.
    void TapObject(const std::string& path) {
        engine::GameObject* o = engine::GameObject::Find(path);
        ASSERT_NE(o, nullptr) << path;
        auto* collider = o->GetComponent<engine::Collider>();
        ASSERT_NE(collider, nullptr) << path;
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const engine::Vector3 p = camera->WorldToScreenPoint(collider->WorldCenter());
        TapScreen(engine::Vector2(p.x, p.y));
    }
    void TapScreen(engine::Vector2 at) {
        input.PointerDown(at);
        Frames(1);
        input.PointerUp(at);
        Frames(1);
    }
    void Key(engine::KeyCode key) {
        input.KeyDown(key);
        Frames(1);
        input.KeyUp(key);
        Frames(1);
    }

    static std::string SpriteName(const std::string& path) {
        auto* o = engine::GameObject::FindIncludingInactive(path);
        if (!o) return "<no object>";
        auto* r = o->GetComponent<engine::SpriteRenderer>();
        if (!r || !r->sprite()) return "<no sprite>";
        return r->sprite()->name;
    }
    static std::string CellText(int cell, const std::string& child) {
        auto* o = engine::GameObject::FindIncludingInactive("TarMenuObjects/LevelObjects/CellsList/Cell" +
                                                            std::to_string(cell) + "/" + child);
        if (!o) return "<no object>";
        auto* t = o->GetComponent<engine::TextMesh>();
        return t ? t->text() : "<no text>";
    }
    static bool CellPartShown(int cell, const std::string& child) {
        auto* o = engine::GameObject::FindIncludingInactive("TarMenuObjects/LevelObjects/CellsList/Cell" +
                                                            std::to_string(cell) + "/" + child);
        return o && o->activeSelf();
    }
    bool Stored(const std::string& key) const { return store->HasKey(key); }
    int StoredValue(const std::string& key) const { return store->GetInt(key); }
};

}  // namespace menu_tests
