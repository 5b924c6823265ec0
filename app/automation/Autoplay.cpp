#include "app/automation/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <vector>

#include "board/MakeCube.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "levels/LevelTables.h"
#include "menu/MenuScript.h"
#include "play/FreeLookCam.h"
#include "play/PlayScript.h"
#include "play/TappableTiles.h"
#include "play/TileCursor.h"

namespace app {

namespace {

constexpr int kTapFinger = 0;
constexpr int kDragFinger = 1;
constexpr float kPickDistance = 200.0f;  // the play scene's pick ray length
constexpr float kEdgeMargin = 12.0f;     // pixels kept clear of the screen's edge
constexpr float kDragStep = 40.0f;       // pixels a frame: a turn, below the fastest one
constexpr int kYawFrames = 4;            // 50 to 70 degrees of turn with the release and the flick
constexpr int kTiltFrames = 3;
constexpr int kKeyYawFrames = 24;  // about 50 degrees at the held keys' rate
constexpr int kKeyTiltFrames = 10;
constexpr float kSettleLimit = 2.0f;  // seconds to wait at most for the view to stop turning
// Views tried without any set in sight before the player starts collecting a set across views.
constexpr int kViewsBeforeCollecting = 10;
// Views tried for the rest of a collected set before the player gives up on it for now.
constexpr int kGiveUpViews = 16;

play::PlayScript* FindPlayScript() {
    for (auto& o : engine::World::Current().objects())
        if (!o->destroyPending())
            if (auto* p = o->GetComponent<play::PlayScript>()) return p;
    return nullptr;
}

bool FinalPanelShown() { return engine::GameObject::Find("FinalPanel") || engine::GameObject::Find("Final1Panel"); }

bool OnScreen(const engine::Vector3& sp) {
    return sp.z > 0 && sp.x >= kEdgeMargin && sp.y >= kEdgeMargin &&
           sp.x <= static_cast<float>(engine::Screen::width()) - kEdgeMargin &&
           sp.y <= static_cast<float>(engine::Screen::height()) - kEdgeMargin;
}

// A tile as the player sees it: its face, and where on the screen its middle is. Whether the tap
// there reaches it first is asked only when it matters: each answer is a ray through the scene.
struct SeenTile {
    engine::Ref<engine::GameObject> object;
    std::string name;
    std::string face;
    engine::Vector2 screen{0.0f};
    bool onScreen = false;
    int visible = -1;  // -1 not asked yet
};

}  // namespace

std::string TileFace(const engine::GameObject* tile) {
    auto* renderer = tile->GetComponent<engine::MeshRenderer>();
    if (!renderer) return {};
    auto materials = renderer->materials();
    if (materials.size() < 2 || !materials[1]) return {};
    std::string name = materials[1]->mainTexture ? materials[1]->mainTexture->file : materials[1]->name;
    if (size_t slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
    if (size_t dot = name.find_last_of('.'); dot != std::string::npos) name.erase(dot);
    return name;
}

struct Autoplayer::Impl {
    Impl(DriverContext& context, long frameBudget, int stopAfter, const PlayerKeys* playerKeys)
        : ctx(context), budget(frameBudget), stopAfter(stopAfter), keys(playerKeys) {}

    DriverContext& ctx;
    long budget;
    int stopAfter;
    const PlayerKeys* keys;
    long frames = 0;
    int views = 0;         // camera turns since the last match
    int stalledViews = 0;  // camera turns since the selection last grew
    int tiltPhase = 0;
    engine::Ref<board::MakeCube> board;
    // The tiles the board shows as selected, and their face; a face given up on is not chased
    // again until the next match.
    std::vector<std::string> selected;
    std::string selectedFace;
    std::set<std::string> givenUp;

    void Run(int n) {
        ctx.RunFrames(n);
        frames += n;
    }
    int FramesFor(float seconds) const {
        return std::max(1, static_cast<int>(std::ceil(seconds / std::max(ctx.dt(), 1e-4f))));
    }

    std::vector<SeenTile> Look() const {
        std::vector<SeenTile> seen;
        engine::Camera* cam = engine::Camera::main();
        for (auto& o : engine::World::Current().objects()) {
            if (!play::IsTileName(o->name()) || o->destroyPending() || !o->activeInHierarchy()) continue;
            auto* collider = o->GetComponent<engine::Collider>();
            auto* renderer = o->GetComponent<engine::MeshRenderer>();
            if (!collider || !collider->Hittable() || !renderer || !renderer->enabled()) continue;
            SeenTile t;
            t.object = o.get();
            t.name = o->name();
            t.face = TileFace(o.get());
            if (cam && !t.face.empty()) {
                engine::Vector3 sp = cam->WorldToScreenPoint(collider->WorldCenter());
                t.screen = engine::Vector2(sp.x, sp.y);
                t.onScreen = OnScreen(sp) && !engine::ui::EventSystem::ButtonAt(t.screen);
            }
            seen.push_back(std::move(t));
        }
        return seen;
    }

    // Whether a press at the tile's middle picks that tile.
    static bool Visible(SeenTile& t) {
        if (t.visible < 0) {
            t.visible = 0;
            engine::Camera* cam = engine::Camera::main();
            engine::RaycastHit hit;
            if (t.onScreen && t.object && cam &&
                engine::Physics::Raycast(cam->ScreenPointToRay(engine::Vector3(t.screen, 0.0f)), hit, kPickDistance) &&
                hit.collider && hit.collider->gameObject() == t.object.Get())
                t.visible = 1;
        }
        return t.visible == 1;
    }

    // Up to `want` visible tiles of one face that are not selected yet.
    std::vector<SeenTile*> VisibleOf(std::vector<SeenTile*>& tiles, size_t want) const {
        std::vector<SeenTile*> out;
        for (SeenTile* t : tiles) {
            if (out.size() >= want) break;
            if (std::find(selected.begin(), selected.end(), t->name) != selected.end()) continue;
            if (Visible(*t)) out.push_back(t);
        }
        return out;
    }

    void WaitUntilIdle() {
        while ((board::MakeCube::BusyTime > 0 || board::MakeCube::RepTime > 0) && frames < budget) Run(1);
    }

    // Taps the tiles in turn while each one carries the selection forward.
    void TapAll(const std::vector<SeenTile*>& tiles) {
        for (SeenTile* t : tiles) {
            WaitUntilIdle();
            if (!t->object || t->object->name() != t->name) return;
            const int before = board::MakeCube::SeledCount;
            const int tilesBefore = board::MakeCube::CardAmount;
            Tap(*t);
            if (board::MakeCube::CardAmount < tilesBefore) return;
            if (board::MakeCube::SeledCount != before + 1) return;
        }
    }

    void Press(engine::KeyCode k) {
        keys->press(ctx, k);
        frames += 2;
    }
    void Hold(engine::KeyCode k, int n) {
        keys->hold(ctx, k, n);
        frames += n + 1;
    }

    // Brings the tile cursor to the tile with the arrows; the first arrow shows the cursor.
    bool WalkCursorTo(const SeenTile& tile) {
        play::PlayScript* p = FindPlayScript();
        if (!p || !p->_camPlayer) return false;
        if (!p->Cursor.tile()) Press(engine::KeyCode::UpArrow);
        p = FindPlayScript();
        if (!p || !p->Cursor.tile()) return false;
        if (p->Cursor.tile() == tile.object.Get()) return true;
        const std::vector<engine::KeyCode> path =
            play::TileCursor::ArrowPath(*p->_camPlayer, kPickDistance, p->Cursor.tile(), tile.object.Get());
        for (engine::KeyCode k : path) Press(k);
        p = FindPlayScript();
        return p && p->Cursor.tile() == tile.object.Get();
    }

    void Tap(const SeenTile& tile) {
        const int before = board::MakeCube::SeledCount;
        const int tilesBefore = board::MakeCube::CardAmount;
        if (keys) {
            if (!WalkCursorTo(tile)) return;
            Press(engine::KeyCode::Return);
        } else {
            ctx.input().TouchDown(kTapFinger, tile.screen);
            Run(1);
            ctx.input().TouchUp(kTapFinger);
            Run(1);
        }
        // The pick lock-out after a release.
        Run(FramesFor(0.05f) + 1);
        if (board::MakeCube::CardAmount < tilesBefore) {
            views = 0;
            givenUp.clear();
        }
        if (board::MakeCube::CardAmount < tilesBefore || board::MakeCube::SeledCount > before) stalledViews = 0;
        ReadSelection(nullptr);
    }

    // The selection as the board shows it (the highlighted tiles).
    void ReadSelection(const std::vector<SeenTile>* seen) {
        selected.clear();
        selectedFace.clear();
        if (!board) return;
        for (int i = 0; i < board::MakeCube::SeledCount && i < 3; ++i) selected.push_back(board->SeledName[i]);
        if (selected.empty() || !seen) return;
        for (const SeenTile& t : *seen)
            if (t.name == selected.front()) selectedFace = t.face;
    }

    // One-finger drag: hold until the touch counts as a drag, move, lift, and wait for the flick
    // to run out. A press that moves picks nothing, so it may start anywhere off the buttons.
    void Drag(engine::Vector2 delta, int steps) {
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        engine::Vector2 p(w * 0.5f, h * 0.5f);
        // Keep the whole stroke on the screen.
        if (p.x + delta.x * steps > w || p.x + delta.x * steps < 0) delta.x = -delta.x;
        if (p.y + delta.y * steps > h || p.y + delta.y * steps < 0) delta.y = -delta.y;
        ctx.input().TouchDown(kDragFinger, p);
        Run(1);
        Run(static_cast<int>(std::floor(0.15f / std::max(ctx.dt(), 1e-4f))) + 1);
        for (int i = 0; i < steps; ++i) {
            p += delta;
            ctx.input().TouchMove(kDragFinger, p);
            Run(1);
        }
        ctx.input().TouchUp(kDragFinger);
        Run(1);
        // The pick lock-out after the release, then the view coming to rest.
        Run(FramesFor(0.05f) + 1);
        for (int i = FramesFor(kSettleLimit);
             i > 0 && (play::FreeLookCam::RotXVal != 0 || play::FreeLookCam::RotYVal != 0); --i)
            Run(1);
    }

    void TurnCamera() {
        ++views;
        ++stalledViews;
        if (keys) {
            static constexpr engine::KeyCode kTilts[] = {engine::KeyCode::S, engine::KeyCode::W, engine::KeyCode::W,
                                                         engine::KeyCode::S};
            if (views % 6 == 0) Hold(kTilts[tiltPhase++ % 4], kKeyTiltFrames);
            else Hold(engine::KeyCode::D, kKeyYawFrames);
            return;
        }
        if (views % 6 == 0) {
            // Look from higher or lower now and then: tops and undersides hide tiles too.
            static constexpr float kTilts[] = {-1.0f, 1.0f, 1.0f, -1.0f};
            float dir = kTilts[tiltPhase++ % 4];
            Drag(engine::Vector2(0.0f, kDragStep * dir), kTiltFrames);
        } else {
            Drag(engine::Vector2(kDragStep, 0.0f), kYawFrames);
        }
    }

    AutoplayResult Play() {
        AutoplayResult r;
        r.mode = menu::MenuScript::SelChallenge;
        play::PlayScript* found = FindPlayScript();
        if (!found) {
            r.error = "autoplay needs the play scene (scene MainGame); the active scene is '" +
                      engine::World::Current().activeScene() + "'";
            return r;
        }
        engine::Ref<play::PlayScript> play(found);
        r.level = play->SelLevel;
        if (engine::GameObject* scripts = engine::GameObject::Find("Scripts"))
            board = scripts->GetComponent<board::MakeCube>();
        if (!board) {
            r.error = "the play scene has no board (object \"Scripts\" with its controller)";
            return r;
        }

        while (play && !play->StartRunFlag && !FinalPanelShown() && frames < budget) Run(1);
        if (!play) {
            r.error = "the play scene ended before the level could be played";
            return r;
        }
        r.tiles = board::MakeCube::CardDefAmount;
        const int cardsAtStart = board::MakeCube::CardAmount;

        while (frames < budget) {
            if (!play) {
                r.error = "the play scene ended while the level was being played";
                break;
            }
            if (FinalPanelShown()) {
                r.finished = true;
                break;
            }
            if (stopAfter > 0 && cardsAtStart - board::MakeCube::CardAmount >= 3 * stopAfter &&
                board::MakeCube::BusyTime <= 0) {
                r.stopped = true;
                break;
            }
            if (board::MakeCube::CardAmount <= 0 || !play->StartRunFlag || board::MakeCube::BusyTime > 0 ||
                board::MakeCube::RepTime > 0) {
                Run(1);
                continue;
            }
            std::vector<SeenTile> seen = Look();
            if (seen.empty()) {
                Run(1);
                continue;
            }
            std::map<std::string, std::vector<SeenTile*>> byFace;
            for (SeenTile& t : seen) byFace[t.face].push_back(&t);
            ReadSelection(&seen);
            if (!selectedFace.empty() && stalledViews >= kGiveUpViews) {
                // The set's last tile stays out of sight (others hide it): match other sets first.
                givenUp.insert(selectedFace);
                stalledViews = 0;
            }
            if (givenUp.count(selectedFace)) selectedFace.clear();

            if (!selectedFace.empty()) {
                auto it = byFace.find(selectedFace);
                std::vector<SeenTile*> next;
                if (it != byFace.end()) next = VisibleOf(it->second, 3 - selected.size());
                if (!next.empty()) TapAll(next);
                else TurnCamera();
                continue;
            }

            std::vector<SeenTile*> set;
            for (auto& [face, tiles] : byFace) {
                if (tiles.size() < 3) continue;
                set = VisibleOf(tiles, 3);
                if (set.size() == 3) break;
                set.clear();
            }
            if (set.empty() && views >= kViewsBeforeCollecting) {
                // No whole set in sight from anywhere tried: collect one across views, starting
                // with the face that shows most (every face has been asked about by now).
                for (auto& [face, tiles] : byFace) {
                    if (tiles.size() < 3 || givenUp.count(face)) continue;
                    std::vector<SeenTile*> shown = VisibleOf(tiles, 3);
                    if (shown.size() > set.size()) set = shown;
                }
            }
            if (!set.empty()) TapAll(set);
            else TurnCamera();
        }

        r.frames = frames;
        r.score = play::PlayScript::CurrentScore;
        r.matches = (r.tiles - std::max(board::MakeCube::CardAmount, 0)) / 3;
        if (!r.finished && !r.stopped && r.error.empty())
            r.error = "the level did not end within " + std::to_string(budget) + " frames (" +
                      std::to_string(board::MakeCube::CardAmount) + " tiles left)";
        return r;
    }
};

Autoplayer::Autoplayer(DriverContext& context, long frameBudget, int stopAfter, const PlayerKeys* keys)
    : context_(context), frameBudget_(frameBudget), stopAfter_(stopAfter), keys_(keys) {}

AutoplayResult Autoplayer::PlayLevel() {
    Impl impl(context_, frameBudget_, stopAfter_, keys_);
    return impl.Play();
}

std::string AutoplayLine(const AutoplayResult& r) {
    std::ostringstream line;
    line << "mode=" << r.mode << " level=" << r.level << " tiles=" << r.tiles << " matches=" << r.matches
         << " score=" << r.score << " frames=" << r.frames;
    return line.str();
}

namespace {

bool ParseWhole(const std::string& s, int& v) {
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    v = std::stoi(s);
    return true;
}

bool CheckArgs(const std::vector<std::string>& args, std::string& error) {
    if (args.empty()) return true;
    int v = 0;
    if (args[0] == "matches" && args.size() == 2) {
        if (ParseWhole(args[1], v) && v > 0) return true;
        error = "expected a number of matches above 0, got '" + args[1] + "'";
        return false;
    }
    if (args[0] != "all" || args.size() < 2 || args.size() > 3) {
        error = "expected no words, 'matches N' or 'all MODE [FROM]'";
        return false;
    }
    if (!ParseWhole(args[1], v) || v > 2) {
        error = "expected a mode 0, 1 or 2, got '" + args[1] + "'";
        return false;
    }
    if (args.size() == 3 && !ParseWhole(args[2], v)) {
        error = "expected a level index to start from, got '" + args[2] + "'";
        return false;
    }
    return true;
}

// Presses an interface button as a finger would: down and up on its middle.
bool TapButton(DriverContext& ctx, const std::string& path) {
    engine::GameObject* o = engine::GameObject::Find(path);
    auto* rect = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) return false;
    engine::Vector4 r = rect->ScreenRect();
    engine::Vector2 p(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    ctx.input().TouchDown(kTapFinger, p);
    ctx.RunFrames(1);
    ctx.input().TouchUp(kTapFinger);
    ctx.RunFrames(1);
    return true;
}

// Presses the final panel's Next button: a tap on it, or Return where the keys' focus starts.
bool PressNext(DriverContext& ctx, const PlayerKeys* keys, std::string& error) {
    const std::string panel = engine::GameObject::Find("FinalPanel") ? "FinalPanel" : "Final1Panel";
    if (!keys) {
        if (TapButton(ctx, panel + "/Canvas/PbNext")) return true;
        error = "no Next button on the final panel";
        return false;
    }
    // The focus settles in the frame after the panel shows.
    ctx.RunFrames(1);
    engine::Component* focused = engine::ui::FocusNavigator::focused();
    if (!focused || focused->gameObject()->name() != "PbNext") {
        error = "the keys' focus is not on the final panel's Next button but on '" +
                (focused ? focused->gameObject()->name() : std::string("nothing")) + "'";
        return false;
    }
    keys->press(ctx, engine::KeyCode::Return);
    return true;
}

bool RunAll(DriverContext& ctx, int mode, int from, const PlayerKeys* keys, std::string& error) {
    const int count = levels::LevelCount(mode);
    if (from >= count) {
        error = "mode " + std::to_string(mode) + " has " + std::to_string(count) + " levels; no level " +
                std::to_string(from);
        return false;
    }
    menu::MenuScript::SelChallenge = mode;
    menu::MenuScript::SelLevel = from;
    engine::World::Current().LoadSceneNow("MainGame");
    long total = 0;
    int played = 0;
    for (;;) {
        AutoplayResult r = Autoplayer(ctx, 60000, 0, keys).PlayLevel();
        total += r.frames;
        if (!r.finished) {
            error = "level " + std::to_string(r.level) + " of mode " + std::to_string(mode) + ": " + r.error;
            return false;
        }
        ctx.out() << "autoplay " << AutoplayLine(r) << std::endl;
        ++played;
        engine::Ref<play::PlayScript> before(FindPlayScript());
        if (!PressNext(ctx, keys, error)) return false;
        // The scene change happens at the end of the frame of the click.
        for (int i = 0; i < 10 && before; ++i) ctx.RunFrames(1);
        if (engine::World::Current().activeScene() != "MainGame") break;
        if (before) {
            error = "the Next button did not start the next level";
            return false;
        }
    }
    ctx.out() << "autoplay all mode=" << mode << " levels=" << played << " frames=" << total << std::endl;
    return true;
}

ExtraStep AutoplayStep(const std::string& name, std::shared_ptr<const PlayerKeys> keys) {
    ExtraStep step;
    step.usage = name + " [matches N | all MODE [FROM]]";
    step.check = CheckArgs;
    step.run = [keys](DriverContext& ctx, const std::vector<std::string>& args, std::string& error) {
        if (!CheckArgs(args, error)) return false;
        if (!args.empty() && args[0] == "matches") {
            int matches = 0;
            ParseWhole(args[1], matches);
            AutoplayResult r = Autoplayer(ctx, 60000, matches, keys.get()).PlayLevel();
            if (!r.stopped && !r.finished) {
                error = r.error;
                return false;
            }
            ctx.out() << "autoplay " << AutoplayLine(r) << std::endl;
            return true;
        }
        if (!args.empty()) {
            int mode = 0, from = 0;
            ParseWhole(args[1], mode);
            if (args.size() == 3) ParseWhole(args[2], from);
            return RunAll(ctx, mode, from, keys.get(), error);
        }
        AutoplayResult r = Autoplayer(ctx, 60000, 0, keys.get()).PlayLevel();
        if (!r.finished) {
            error = r.error;
            return false;
        }
        ctx.out() << "autoplay " << AutoplayLine(r) << std::endl;
        return true;
    };
    return step;
}

}  // namespace

PlayerKeys KeyboardKeys() {
    PlayerKeys keys;
    keys.press = [](DriverContext& ctx, engine::KeyCode k) {
        ctx.input().KeyDown(k);
        ctx.RunFrames(1);
        ctx.input().KeyUp(k);
        ctx.RunFrames(1);
    };
    keys.hold = [](DriverContext& ctx, engine::KeyCode k, int frames) {
        ctx.input().KeyDown(k);
        ctx.RunFrames(frames);
        ctx.input().KeyUp(k);
        ctx.RunFrames(1);
    };
    return keys;
}

void RegisterAutoplayStep() {
    RegisterDriverStep("autoplay", AutoplayStep("autoplay", nullptr));
    RegisterKeyAutoplayStep("autoplay-keys", KeyboardKeys());
}

void RegisterKeyAutoplayStep(const std::string& name, PlayerKeys keys) {
    RegisterDriverStep(name, AutoplayStep(name, std::make_shared<const PlayerKeys>(std::move(keys))));
}

}  // namespace app
