#include "platform/FrameLoop.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>

#include "engine/AppLifecycle.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Hash.h"
#include "engine/Log.h"
#include "engine/RenderState.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Font.h"
#include "platform/gl/AtlasFont.h"

namespace platform {

namespace {

// Everything a frame shows besides what the render-state counter sees: the cameras' settings
// (a custom view or projection does not go through a transform) and the number of objects.
uint64_t ViewHash() {
    engine::Hash h;
    for (engine::Camera* c : engine::Camera::allCameras()) {
        if (!c->enabled()) continue;
        h.Add(c->worldToCameraMatrix()).Add(c->projectionMatrix()).Add(c->backgroundColor);
        h.Add(c->cullingMask).Add(c->clearColor).Add(c->depth);
    }
    h.Add(engine::World::Current().objects().size());
    return h.value();
}

}  // namespace

FrameLoop::FrameLoop(FrameHost& host, Drawing drawing) : host_(host), drawing_(drawing) {
    // The game turns the view from touches only; a desktop mouse drags as one finger would.
    input_.SetMouseIsFinger(true);
}

FrameLoop::~FrameLoop() {
    // The engine's hooks point into this loop; none may outlive it.
    engine::World::Current().SetRenderHook(nullptr);
    engine::Camera::SetRenderHandler(nullptr);
    engine::ui::Font::Install(nullptr);
}

bool FrameLoop::Init(std::string* error) {
    if (!renderer_.Init(error)) return false;
    FitToHost();
    std::string fontSource;
    if (auto font = gl::AtlasFont::LoadDefault(&fontSource)) {
        engine::ui::Font::Install(font);
        renderer_.SetFont(font);
        if (fontSource != engine::Resources::AssetFile("Fonts/ui.json"))
            engine::Log::Info("Interface font: " + fontSource);
    } else {
        engine::Log::Info("No interface font: " + fontSource);
    }
    // Cameras rendered by hand (a mirror's reflection) are drawn at the start of the next frame
    // that is drawn, before the cameras that show them.
    engine::Camera::SetRenderHandler([this](engine::Camera& c) { builder_.Request(c); });
    engine::World::Current().SetRenderHook([this] { DrawIfChanged(); });
    return true;
}

void FrameLoop::Enter(const std::string& scene) { engine::World::Current().LoadSceneNow(scene); }

bool FrameLoop::Step(float dt, Frame frame) {
    host_.PollEvents(input_);
    if (host_.quitRequested()) {
        engine::AppLifecycle::Closing();
        return false;
    }
    drawWhole_ = frame.draw || drawing_ == Drawing::EveryFrame;
    mustDraw_ = frame.draw || host_.TakeRedraw() || (!drewOnce_ && drawing_ != Drawing::OnlyWhenAsked);
    drew_ = false;
    unchanged_ = false;
    sinceDraw_ += dt;
    FitToHost();
    engine::Input::SetSnapshot(input_.TakeFrame());
    engine::World::Current().RunFrame(dt);  // draws through DrawIfChanged
    ReleaseLeftovers();
    host_.ApplyCursorState();
    if (drew_ && frame.present) host_.Present();
    drewOnce_ = drewOnce_ || drew_;
    wakeIn_ = engine::Time::TakeWake();
    const engine::InputSnapshot& in = engine::Input::snapshot();
    const bool held = !in.touches.empty() || in.buttonHeld[0] || in.buttonHeld[1] || in.buttonHeld[2] ||
                      !in.keysHeld.empty() || in.wheel != 0.0f;
    const bool quiet = drawing_ == Drawing::WhenChanged && unchanged_ && !held && host_.visible() &&
                       !engine::World::Current().startsPending();
    quietFrames_ = quiet ? quietFrames_ + 1 : 0;
    return !engine::Application::isQuitting();
}

void FrameLoop::CatchUp(float seconds, float frame) {
    catchingUp_ = true;
    for (; seconds > 0.0f; seconds -= frame) {
        engine::Input::SetSnapshot(input_.TakeFrame());
        engine::World::Current().RunFrame(std::min(seconds, frame));
        ReleaseLeftovers();
        engine::Time::TakeWake();  // asked from a time already past
    }
    catchingUp_ = false;
}

void FrameLoop::ReleaseLeftovers() {
    const std::string& scene = engine::World::Current().activeScene();
    if (scene != scene_) {
        scene_ = scene;
        renderer_.BeginScene();
        sceneFrames_ = 0;
        sceneDrawn_ = false;
    }
    sceneDrawn_ = sceneDrawn_ || drew_;
    // Half a second in, the new scene has asked for what it shows; what only the last one
    // showed goes, and the decoder's freed buffers go back to the system with it.
    if (sceneFrames_ < 0 || ++sceneFrames_ < kLeftoverFrames || !sceneDrawn_) return;
    sceneFrames_ = -1;
    renderer_.ReleaseUnusedTextures();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void FrameLoop::FitToHost() {
    if (host_.drawableWidth() != renderer_.width() || host_.drawableHeight() != renderer_.height())
        renderer_.Resize(host_.drawableWidth(), host_.drawableHeight());
}

void FrameLoop::DrawIfChanged() {
    if (catchingUp_) return;
    if (drawing_ == Drawing::OnlyWhenAsked && !mustDraw_) return;
    // Minimised: the game runs on, nobody sees a picture (it is drawn again on return).
    if (!host_.visible()) return;
    uint64_t counter = engine::RenderState::Counter();
    uint64_t view = ViewHash();
    bool changed = counter != lastCounter_ || view != lastView_;
    bool forced = mustDraw_ || drawing_ == Drawing::EveryFrame;
    if (!forced && !changed) {
        unchanged_ = true;
        return;
    }
    // A scene that asks for fewer pictures waits for its turn (half a frame early counts: frames
    // are paced, not exact). What changed stays unseen until then, so it is drawn then.
    const int cap = engine::Application::maxDrawRate;
    if (!forced && cap > 0 && sinceDraw_ + 0.5f * engine::Time::unscaledDeltaTime() < 1.0f / static_cast<float>(cap))
        return;
    lastCounter_ = counter;
    lastView_ = view;
    builder_.Build(list_, renderer_.width(), renderer_.height());
    // Something changed, but maybe nothing anyone sees (an object turning out of view, a pose
    // set and set back): the digest of what would be drawn decides.
    const uint64_t digest = list_.Digest();
    if (!forced && digest == lastDigest_) {
        unchanged_ = true;
        return;
    }
    lastDigest_ = digest;
    renderer_.Upload(list_);
    // A picture asked for (or every one, when measuring) is drawn whole, as it costs; the game's
    // own redraw what changed.
    if (drawWhole_) renderer_.Render(list_);
    else renderer_.RenderChanges(list_);
    builder_.ClearRequests();
    drew_ = true;
    sinceDraw_ = 0.0f;
}

}  // namespace platform
