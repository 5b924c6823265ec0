#pragma once
// A world with the local advertising and consent platform installed (consent kept in memory),
// default platform settings, the start-up controller's statics reset, and a plain "Menu" scene in
// place of the real one, so that only the flags a test raises reach the step machine.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "menu/MenuScript.h"
#include "platform/ads/LocalAds.h"
#include "startup/StartScript.h"
#include "tests/TestWorld.h"

namespace startup_tests {

constexpr float kDt = 1.0f / 60.0f;

class StartupTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        engine::Screen::SetDpi(160.0f);
        platform::ads::ResetSettings();
        local = platform::ads::InstallLocalAds("");
        if (const auto* menu = engine::SceneManager::Get("Menu")) savedMenu_ = *menu;
        engine::SceneManager::Register("Menu", [] { engine::GameObject::Create("MenuStub"); });
        engine::SceneManager::Register("StartupTestScene", [] { engine::GameObject::Create("SceneStub"); });
    }
    void TearDown() override {
        if (savedMenu_) engine::SceneManager::Register("Menu", savedMenu_);
        TestWorld::TearDown();
        platform::ads::UninstallLocalAds();
        platform::ads::ResetSettings();
        startup::StartScript::ResetStatics();
    }

    void Seconds(float s) { Frames(static_cast<int>(std::ceil(s / kDt - 1e-3f)), kDt); }

    // The first scene, then frames until scene "Start" is built.
    void BootToStart() {
        engine::World::Current().LoadSceneNow(engine::SceneManager::FirstScene());
        for (int i = 0; i < 60 && scene() != "Start"; ++i) Frames(1, kDt);
        ASSERT_EQ(scene(), "Start");
    }
    // Runs frames until `done` holds, at most `limit` seconds; returns the seconds it took.
    template <class Pred>
    float Until(Pred done, float limit = 40.0f) {
        int frames = 0;
        while (!done() && frames * kDt < limit) {
            Frames(1, kDt);
            ++frames;
        }
        return static_cast<float>(frames) * kDt;
    }

    const std::string& scene() const { return engine::World::Current().activeScene(); }
    startup::StartScript* Controller() const {
        auto* o = engine::GameObject::Find("StartScript");
        return o ? o->GetComponent<startup::StartScript>() : nullptr;
    }
    engine::GameObject* Find(const std::string& path) const { return engine::GameObject::Find(path); }

    // A press and release at the centre of an interface object, through the input path.
    void Tap(const std::string& path) {
        engine::GameObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        auto* rect = o->GetComponent<engine::ui::RectTransform>();
        ASSERT_NE(rect, nullptr) << path;
        engine::Vector4 r = rect->ScreenRect();
        TapAt({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
    }
    void TapAt(engine::Vector2 p) {
        input.PointerDown(p);
        Frames(1, kDt);
        input.PointerUp(p);
        Frames(1, kDt);
    }

    int Count(const std::string& text) const {
        auto texts = log->Texts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
    bool LoggedError(const std::string& text) const {
        for (auto& l : log->Lines())
            if (l.text == text && l.level == engine::LogLevel::Error) return true;
        return false;
    }
    // The first logged line that starts with `prefix`, or "".
    std::string LineStarting(const std::string& prefix) const {
        for (auto& t : log->Texts())
            if (t.rfind(prefix, 0) == 0) return t;
        return "";
    }

    // Boots with consent not required: the gate opens and ads may be requested about 0.3 s in.
    void BootWithGateOpen() {
        platform::ads::Settings().consentRequired = false;
        BootToStart();
        Until([&] { return Controller()->AdRequectDelayTime < 0; });
        ASSERT_LT(Controller()->AdRequectDelayTime, 0.0f);
    }

    platform::ads::LocalAds local;

private:
    engine::SceneManager::Builder savedMenu_;
};

}  // namespace startup_tests
