/*
 * Plays the game with seeded random input and stops at the first broken rule. RunMonkey wraps the
 * game's store in a recorder and hands it to a Monkey, whose Run changes scene at even intervals
 * and picks one action per step. The actions queue input and pass through RunFrames, which feeds a
 * frame's input to the world, steps it and runs the checks. The checks report through failure_:
 * once it holds text, no more frames run and Run returns 1. The board is looked up afresh for each
 * use, as a scene change replaces the objects.
 */
#include "app/automation/Monkey.h"

#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <vector>

#include "app/automation/DriverContext.h"
#include "board/MakeCube.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/PreferenceStore.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "menu/MenuScript.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/ads/AdsSettings.h"

namespace app {

namespace {

// Passes every call on and remembers the last value written under each key, so the file can
// be checked against it.
class RecordingStore : public engine::PreferenceStore {
public:
    explicit RecordingStore(std::shared_ptr<engine::PreferenceStore> inner) : inner_(std::move(inner)) {}
    int GetInt(const std::string& key) const override { return inner_->GetInt(key); }
    void SetInt(const std::string& key, int value) override {
        // Noted whether or not the inner store manages to save it, so a lost write shows up as a
        // difference in CheckStore. A later write to the same key replaces the earlier one, as it
        // does on disk.
        written_[key] = value;
        inner_->SetInt(key, value);
    }
    bool HasKey(const std::string& key) const override { return inner_->HasKey(key); }
    void RetryPendingWrites() override { inner_->RetryPendingWrites(); }
    const std::map<std::string, int>& written() const { return written_; }

private:
    std::shared_ptr<engine::PreferenceStore> inner_;
    std::map<std::string, int> written_;
};

// One run of random play. The random generator, the input queue and the counters last for the
// whole run, across scene changes.
class Monkey : public DriverContext {
public:
    Monkey(uint64_t seed, std::string storePath, std::ostream& out)
        : rng_(seed), storePath_(std::move(storePath)), out_(out) {}

    engine::InputQueue& input() override { return input_; }
    float dt() const override { return 1.0f / 60.0f; }
    std::ostream& out() override { return out_; }
    void RunFrames(int n) override {
        // A failure ends the loop, also in the middle of a gesture: Drag or Pinch may go on
        // queueing moves, but the game no longer sees them, so the world stays as it was when the
        // check failed.
        for (int i = 0; i < n && failure_.empty(); ++i) {
            // The snapshot has to be set before the world runs, or the game's scripts would read
            // the input of the frame before.
            engine::Input::SetSnapshot(input_.TakeFrame());
            engine::World::Current().RunFrame(dt());
            ++frames_;
            CheckBoard();
            // At 60 frames to the second this is every ten seconds of game time; opening the file
            // after each frame would slow the run down. Run checks once more at the end for what
            // was written since.
            if (frames_ % 600 == 0) CheckStore();
        }
    }

    // Returns the exit status, 0 or 1. The store is the recorder already installed for the game,
    // kept here so that CheckStore can read what was written.
    int Run(int steps, const std::shared_ptr<RecordingStore>& store) {
        store_ = store;
        const std::vector<std::string> scenes = {engine::SceneManager::FirstScene(), "Menu", "Level", "MainGame",
                                                 "Sandbox"};
        // Steps are shared out over the five entries, with at least one each so that the modulo
        // below never divides by zero. With 12 steps perScene is 2, scenes are entered at steps 0,
        // 2, 4, 6, 8 and 10, and the last of these wraps round to the first entry. With 3 steps
        // only the first three entries are reached.
        const int perScene = std::max(1, steps / static_cast<int>(scenes.size()));
        for (int step = 0; step < steps && failure_.empty(); ++step) {
            if (step % perScene == 0) EnterScene(scenes[(step / perScene) % scenes.size()]);
            step_ = step;
            Act();
            // Back on the menu quits the game; the monkey goes on with the next scene instead.
            if (engine::World::Current().quitRequested()) {
                out_ << "monkey: step " << step << " asked to quit on scene " << engine::World::Current().activeScene()
                     << "\n";
                // Cleared so that the same request is not reported again after the next step.
                engine::World::Current().ClearQuitRequest();
            }
        }
        if (failure_.empty()) CheckStore();
        if (!failure_.empty()) {
            out_ << "monkey: FAILED at step " << step_ << ", frame " << frames_ << ", scene "
                 << engine::World::Current().activeScene() << ": " << failure_ << "\n";
            return 1;
        }
        out_ << "monkey steps=" << steps << " frames=" << frames_ << " matches=" << matches_ << " ok\n";
        return 0;
    }

private:
    // Both ends are included, so an index into n items takes n - 1 as its upper end, and lo must
    // not be above hi.
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float UniformF(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    engine::Vector2 AnyPoint() {
        return {UniformF(0.0f, static_cast<float>(engine::Screen::width())),
                UniformF(0.0f, static_cast<float>(engine::Screen::height()))};
    }

    // The menu's choices are static and are set before the load, so that they are in place when
    // the new scene starts up.
    void EnterScene(const std::string& scene) {
        RandomAdsSettings();
        menu::MenuScript::SelChallenge = Uniform(0, 2);
        menu::MenuScript::SelLevel = Uniform(0, 3);
        menu::MenuScript::SelStyle = Uniform(0, 2);
        out_ << "monkey: step " << step_ << " scene " << scene << "\n";
        engine::World::Current().LoadSceneNow(scene);
    }

    // Each setting has one chance in three of being changed; the others keep what they had, so
    // combinations build up from scene to scene.
    void RandomAdsSettings() {
        static const std::vector<std::pair<std::string, std::vector<std::string>>> choices = {
            {"fill", {"true", "false"}},
            {"latency", {"0", "0.2", "1.5"}},
            {"consentRequired", {"true", "false"}},
            {"formAnswer", {"consent", "refuse", "ask"}},
            {"formError", {"none", "internal", "timeout"}},
            {"updateError", {"none", "network"}},
            {"showError", {"true", "false"}},
            {"network", {"true", "false"}},
            {"loadError", {"none", "no-fill", "network"}},
        };
        for (auto& [key, values] : choices) {
            if (Uniform(0, 2) != 0) continue;
            std::string error;
            platform::ads::ApplyAdsOption(
                key, values[static_cast<size_t>(Uniform(0, static_cast<int>(values.size()) - 1))], error);
        }
    }

    // Null in scenes without a "Scripts" object or without the board on it; callers use this to
    // tell whether a board is there.
    board::MakeCube* Board() {
        engine::GameObject* scripts = engine::GameObject::Find("Scripts");
        return scripts ? scripts->GetComponent<board::MakeCube>() : nullptr;
    }

    void Act() {
        // On the board mostly tiles, so that levels get played down and not only restarted.
        if (Board() && board::MakeCube::CardAmount > 0) {
            // While RunPathFlag is off, three steps in four just let 30 frames pass. The fourth
            // goes on to the choices below, so input also arrives during that time.
            if (!board::MakeCube::RunPathFlag && Uniform(0, 3) != 0)
                return RunFrames(30);  // mostly let the tiles fly in
            // Eight in ten board steps tap a tile. The other two fall through to the general mix,
            // which is also what scenes without a board get.
            if (Uniform(0, 9) < 8) return TapTile();
        }
        // Ten equal chances: tiles and buttons have two each, the other actions one each.
        switch (Uniform(0, 9)) {
            case 0: Tap(AnyPoint()); break;
            case 1:
            case 2: TapTile(); break;
            case 3: Drag(); break;
            case 4: Pinch(); break;
            case 5:
                input_.Wheel(UniformF(-3.0f, 3.0f));
                RunFrames(1);
                break;
            case 6: Key(); break;
            case 7:
            case 8: PressButton(); break;
            default: RunFrames(Uniform(1, 90)); break;
        }
    }

    // Whether a press on the tile's middle reaches that tile first.
    static bool Seen(board::MakeCube* board, engine::Camera* cam, int cell) {
        // The cell must be live, as its object is used without a null check; TapTile tests IsLive
        // before it calls this.
        engine::GameObject* tile = board->Cells[cell].Cobj.Get();
        engine::Vector3 p = cam->WorldToScreenPoint(tile->transform()->position());
        engine::RaycastHit hit;
        return p.z > 0 &&
               engine::Physics::Raycast(cam->ScreenPointToRay(engine::Vector3(p.x, p.y, 0.0f)), hit, 1000.0f) &&
               hit.collider && hit.collider->gameObject() == tile;
    }

    // Picks a cell, taps its middle and counts a match if the board has fewer tiles afterwards.
    void TapTile() {
        board::MakeCube* board = Board();
        engine::Camera* cam = engine::Camera::main();
        // With no cells placed the range below would be 0 to -1, which the distribution does not
        // allow, so any point is tapped instead.
        if (!board || !cam || board->CellsPlaced == 0) return Tap(AnyPoint());
        int cell = Uniform(0, board->CellsPlaced - 1);
        // Mostly a tile of the face already picked, so that matches happen and the checks see
        // tiles leave the board.
        const int picked = board->TouchLocIdx[0];
        if (board::MakeCube::SeledCount > 0 && board->IsLive(picked) && Uniform(0, 3) != 0) {
            std::vector<int> same;
            for (int c = 0; c < board->CellsPlaced; ++c) {
                // The tiles already picked have the wanted face too, but tapping one of them again
                // would not add a new tile to the pick.
                bool chosen = c == board->TouchLocIdx[0] || c == board->TouchLocIdx[1];
                if (board->IsLive(c) && !chosen && board->Cells[c].Type == board->Cells[picked].Type &&
                    Seen(board, cam, c))
                    same.push_back(c);
            }
            // If no tile of that face can be reached, the random cell chosen above stands. That
            // one is not tested with Seen, so the tap may land on a tile in front of it.
            if (!same.empty()) cell = same[static_cast<size_t>(Uniform(0, static_cast<int>(same.size()) - 1))];
        }
        // A cell whose tile has gone has nothing to aim at; one frame passes so that the step
        // still moves the game on.
        if (!board->IsLive(cell)) return RunFrames(1);
        engine::Vector3 p = cam->WorldToScreenPoint(board->Cells[cell].Cobj->transform()->position());
        const int before = board::MakeCube::CardAmount;
        input_.TouchDown(0, engine::Vector2(p.x, p.y));
        RunFrames(1);
        input_.TouchUp(0);
        RunFrames(5);  // past the pick lock-out after a release
        // Compared across the six frames of the tap, so a drop counts as one match whatever its
        // size.
        if (board::MakeCube::CardAmount < before) ++matches_;
    }

    // Wanders from a random point, one move per frame, by up to 60 pixels along each axis. The
    // point is not held inside the screen, so the game also gets touches beyond its edges.
    void Drag() {
        engine::Vector2 p = AnyPoint();
        const int id = Uniform(0, 1);
        input_.TouchDown(id, p);
        RunFrames(1);
        for (int i = Uniform(1, 20); i > 0; --i) {
            p += engine::Vector2(UniformF(-60.0f, 60.0f), UniformF(-60.0f, 60.0f));
            input_.TouchMove(id, p);
            RunFrames(1);
        }
        input_.TouchUp(id);
        RunFrames(1);
    }

    void Pinch() {
        engine::Vector2 a = AnyPoint(), b = AnyPoint();
        input_.TouchDown(0, a);
        input_.TouchDown(1, b);
        RunFrames(1);
        // One factor for the whole gesture, so the fingers steadily part (above 1) or close (below
        // 1).
        const float k = UniformF(0.8f, 1.2f);
        for (int i = Uniform(1, 15); i > 0; --i) {
            // The middle is taken before either finger moves, and so stays put. With a at x 100, b
            // at x 300 and k 1.2, the middle is 200 and the fingers go to 80 and 320: the gap
            // grows from 200 to 240.
            engine::Vector2 mid = (a + b) * 0.5f;
            a = mid + (a - mid) * k;
            b = mid + (b - mid) * k;
            input_.TouchMove(0, a);
            input_.TouchMove(1, b);
            RunFrames(1);
        }
        input_.TouchUp(0);
        input_.TouchUp(1);
        RunFrames(1);
    }

    void Key() {
        static const char* names[] = {"PageUp", "PageDown", "C", "Q", "Space", "Escape", "W", "A", "S", "D"};
        // The upper end must stay one below the number of names above.
        engine::KeyCode key = engine::KeyFromName(names[Uniform(0, 9)]);
        input_.KeyDown(key);
        RunFrames(1);
        input_.KeyUp(key);
        RunFrames(1);
    }

    void PressButton() {
        std::vector<engine::ui::Button*> shown;
        // All() also lists buttons on hidden objects, which a player could not press, so those are
        // left out.
        for (engine::ui::Button* b : engine::ui::Button::All()) {
            if (b->gameObject()->activeInHierarchy()) shown.push_back(b);
        }
        if (shown.empty()) return RunFrames(1);
        engine::ui::Button* b = shown[static_cast<size_t>(Uniform(0, static_cast<int>(shown.size()) - 1))];
        auto* rect = b->gameObject()->GetComponent<engine::ui::RectTransform>();
        if (!rect) return RunFrames(1);
        engine::Vector4 r = rect->ScreenRect();
        // The middle of the rectangle: (100, 50, 200, 40) is tapped at (200, 70). The press goes
        // through the input queue, so whatever covers the button there gets it instead.
        Tap(engine::Vector2(r.x + r.z * 0.5f, r.y + r.w * 0.5f));
    }

    // Compares the game's own count with the cells. Tiles leaving the board have to go from both
    // within the same frame, and in threes: seven live tiles of one face would be reported, six or
    // none are fine.
    void CheckBoard() {
        board::MakeCube* board = Board();
        if (!board) return;
        int live = 0;
        std::map<int, int> faces;
        for (int cell = 0; cell < board->CellsPlaced; ++cell) {
            if (!board->IsLive(cell)) continue;
            ++live;
            ++faces[board->Cells[cell].Type];
        }
        std::ostringstream why;
        if (live != board::MakeCube::CardAmount)
            why << "CardAmount is " << board::MakeCube::CardAmount << " with " << live << " live tiles";
        for (auto& [face, count] : faces) {
            if (count % 3 != 0)
                why << (why.tellp() ? "; " : "") << "face " << face << " is on " << count << " live tiles";
        }
        // Empty when all is well. This cannot wipe out an earlier failure, because RunFrames comes
        // here only while there is none.
        failure_ = why.str();
    }

    // The store on disk, read by a connection of its own, holds every value the game wrote.
    void CheckStore() {
        if (storePath_.empty() || !store_) return;
        try {
            auto fresh = platform::SqlitePreferenceStore::Open(storePath_);
            // A damaged store is moved away on opening, so the values would be read from a new
            // file; that is reported as its own failure.
            if (!fresh->SetAsidePath().empty()) {
                failure_ = "the store was set aside as damaged";
                return;
            }
            // Only keys written during this run are compared; values the file held before are not
            // looked at.
            for (auto& [key, value] : store_->written()) {
                if (fresh->GetInt(key) != value) {
                    failure_ = "the store holds " + std::to_string(fresh->GetInt(key)) + " for " + key + ", written " +
                               std::to_string(value);
                    return;
                }
            }
        } catch (const std::exception& e) {
            // An exception from opening or reading becomes a failure like any other, so the run
            // still ends with its step and frame.
            failure_ = std::string("the store cannot be read: ") + e.what();
        }
    }

    // The source of every choice above, so the same seed and steps repeat the same sequence of
    // draws as long as the game responds alike.
    std::mt19937_64 rng_;
    std::string storePath_;
    std::ostream& out_;
    engine::InputQueue input_;
    std::shared_ptr<RecordingStore> store_;
    // What broke; empty while the run is good. Loops and checks use it as their stop sign.
    std::string failure_;
    long frames_ = 0;
    int step_ = 0;
    int matches_ = 0;
};

}  // namespace

int RunMonkey(int steps, uint64_t seed, std::shared_ptr<engine::PreferenceStore> store, const std::string& storePath,
              std::ostream& out) {
    // Installed before the first scene loads, so that the writes made while scenes start up are
    // recorded as well.
    auto recording = std::make_shared<RecordingStore>(std::move(store));
    engine::PreferenceStore::Install(recording);
    Monkey monkey(seed, storePath, out);
    int status = monkey.Run(steps, recording);
    engine::World::Current().Reset();
    return status;
}

}  // namespace app
