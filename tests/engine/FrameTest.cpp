/*
 * Runs a small world frame by frame and checks when behaviours are called and when objects, scenes
 * and canvases change. The test behaviours and button listeners append lines such as "r.Update" to
 * one shared list, and most tests compare that list, order included, with what they expect. The
 * fixture empties it before each test, and tests empty it again between phases. Changes put off to
 * the end of a frame are checked both before and after a frame is run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/TestWorld.h"

using engine::GameObject;

namespace {
// Shared by every recorder and listener here, so entries from different objects stand in the true
// order of their calls.
std::vector<std::string> calls;

// Writes each step it receives to the shared list under its id. It can also create a second
// recorder in the middle of a frame and take messages by name.
class Recorder : public engine::Behaviour {
public:
    // Outside a build, Awake runs inside AddComponent, before the caller can set the id. A
    // recorder therefore copies its id from here while it is constructed, so that its Awake entry
    // already carries the right one.
    inline static std::string nextId = "r";
    std::string id = nextId;
    int setting = 0;
    // Stays at -1 until Awake runs, which tells "not run yet" from "run with setting 0".
    int settingAtAwake = -1;
    bool spawn = false;
    Recorder() {
        // Binds the names that SendMessage looks up to the member functions.
        on("Ping", &Recorder::Ping);
        on("Add", &Recorder::Add);
    }
    void Awake() override {
        // Keeps the value seen at this moment, so a test can tell whether the setting was made
        // before or after Awake.
        settingAtAwake = setting;
        calls.push_back(id + ".Awake");
    }
    void Start() override { calls.push_back(id + ".Start"); }
    void FixedUpdate() override { calls.push_back(id + ".FixedUpdate"); }
    void Update() override {
        calls.push_back(id + ".Update");
        if (spawn) {
            // Cleared first, so only one object is spawned. The id is switched to "s" just for the
            // creation and then put back for recorders made later.
            spawn = false;
            nextId = "s";
            GameObject::Create("spawned")->AddComponent<Recorder>();
            nextId = "r";
        }
    }
    void LateUpdate() override { calls.push_back(id + ".LateUpdate"); }
    void OnGUI() override { calls.push_back(id + ".OnGUI"); }
    void OnDisable() override { calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
    void Ping() { calls.push_back(id + ".Ping"); }
    void Add(int n) { calls.push_back(id + ".Add" + std::to_string(n)); }
};

class FrameTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        calls.clear();
    }
};
}  // namespace

TEST_F(FrameTest, StepsRunInTheFrameOrderAndNewBehavioursStartNextFrame) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    // Awake has already run by now; the flag is read in the first Update.
    r->spawn = true;
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake"}));  // created at once outside a build
    calls.clear();
    Frames(1, 0.03f);  // one fixed step of 0.02
    // A fixed step is due in this frame, yet no FixedUpdate is recorded: fixed steps come before
    // Start, and a behaviour that has not started gets none. The spawned recorder wakes at once,
    // but its other steps wait for the next frame. OnGUI runs twice in a frame.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"r.Start", "r.Update", "s.Awake", "r.LateUpdate", "r.OnGUI", "r.OnGUI"}));
    calls.clear();
    Frames(1, 0.01f);  // the carried 0.01 makes a second fixed step
    // For the same reason "r" gets the fixed step and "s", which starts just after it, does not.
    // Each step goes to both behaviours before the next step begins, and each of the two OnGUI
    // rounds visits both.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.FixedUpdate", "s.Start", "r.Update", "s.Update", "r.LateUpdate",
                                               "s.LateUpdate", "r.OnGUI", "s.OnGUI", "r.OnGUI", "s.OnGUI"}));
}

namespace {
// Steps reach a behaviour through whichever class of its line overrides them.
class LateOnly : public engine::Behaviour {
public:
    void LateUpdate() override { calls.push_back(name() + ".LateUpdate"); }
};
// Has its own Update and inherits LateUpdate, so it must receive both.
class FromBase : public LateOnly {
public:
    void Update() override { calls.push_back(name() + ".Update"); }
};
class WillRender : public engine::Behaviour {
public:
    void OnWillRenderObject() override { calls.push_back(name() + ".WillRender"); }
};
}  // namespace

TEST_F(FrameTest, EachStepReachesTheBehavioursWhoseClassesHaveIt) {
    GameObject::Create("late")->AddComponent<LateOnly>();
    GameObject::Create("derived")->AddComponent<FromBase>();
    // Three cases for OnWillRenderObject: an object with an enabled renderer, one with no renderer
    // and one whose renderer is switched off. Only the first is called in the first frame.
    GameObject* drawn = GameObject::Create("drawn");
    drawn->AddComponent<engine::MeshRenderer>();
    drawn->AddComponent<WillRender>();
    GameObject::Create("undrawn")->AddComponent<WillRender>();
    GameObject* hidden = GameObject::Create("hidden");
    auto* off = hidden->AddComponent<engine::MeshRenderer>();
    hidden->AddComponent<WillRender>();
    off->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"derived.Update", "late.LateUpdate", "derived.LateUpdate",
                                               "drawn.WillRender"}));
    calls.clear();
    off->SetEnabled(true);
    // Destruction waits for the end of the frame, so "late" still gets its LateUpdate in the first
    // of the two frames and is gone in the second.
    engine::Destroy(GameObject::Find("late"));
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"derived.Update", "late.LateUpdate", "derived.LateUpdate",
                                               "drawn.WillRender", "hidden.WillRender", "derived.Update",
                                               "derived.LateUpdate", "drawn.WillRender", "hidden.WillRender"}));
}

TEST_F(FrameTest, BuildsRunCreationStepsAfterTheirSettings) {
    // A prefab is registered as a function that builds the object. While it runs, Awake is held
    // back, so the recorder sees 7 and not the default 0.
    engine::Resources::RegisterPrefab("Test/Thing", [] {
        GameObject* o = GameObject::Create("thing");
        o->AddComponent<Recorder>()->setting = 7;
        return o;
    });
    GameObject* made = engine::Instantiate(engine::Resources::LoadPrefab("Test/Thing"), engine::Vector3(1, 2, 3));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetComponent<Recorder>()->settingAtAwake, 7);
    EXPECT_EQ(made->transform()->position(), engine::Vector3(1, 2, 3));
    // An unknown prefab name ends in a null result from Instantiate.
    EXPECT_EQ(engine::Instantiate(engine::Resources::LoadPrefab("Test/Missing")), nullptr);
}

TEST_F(FrameTest, DestroyTakesEffectAtTheEndOfTheFrameOrAfterADelay) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    // Set after Awake, so the creation entry still says "r" and the later ones say "c".
    child->AddComponent<Recorder>()->id = "c";
    // A Ref turns false once its object is gone. The raw pointers must not be used after that
    // frame.
    engine::Ref<GameObject> parentRef(parent), childRef(child);

    engine::Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there for the rest of the frame
    // Lookup by name stops finding the object at once, although it still exists.
    EXPECT_EQ(GameObject::Find("parent"), nullptr);
    Frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);  // children go with their parent
    // The child was never destroyed by name, but it still gets its own OnDestroy.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "c.OnDestroy"), calls.end());

    engine::Ref<GameObject> later(GameObject::Create("later"));
    engine::Destroy(later.Get(), 0.5f);
    Frames(29, 1.0f / 60.0f);  // 0.483 s
    EXPECT_TRUE(later);
    // Two more frames make 31 / 60, about 0.517 s. A single one would land on 0.5 exactly and
    // leave the result to rounding.
    Frames(2, 1.0f / 60.0f);
    EXPECT_FALSE(later);

    // Delays run on scaled time.
    engine::Ref<GameObject> frozen(GameObject::Create("frozen"));
    engine::Destroy(frozen.Get(), 0.1f);
    // At scale 0 no scaled time passes, so 30 frames bring the 0.1 s delay no closer to its end.
    engine::Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_TRUE(frozen);
    engine::Time::SetTimeScale(1.0f);
    Frames(10);
    EXPECT_FALSE(frozen);
}

TEST_F(FrameTest, SceneLoadsKeepSurvivorsAndHappenAtTheEndOfTheFrame) {
    engine::SceneManager::Register("TestA", [] { GameObject::Create("fromA")->AddComponent<Recorder>()->id = "A"; });
    engine::SceneManager::Register("TestB", [] { GameObject::Create("fromB"); });
    // Loads at once, unlike LoadScene below, which only asks for a load at the end of the frame.
    engine::World::Current().LoadSceneNow("TestA");
    GameObject* keeper = GameObject::Create("keeper");
    GameObject* keptChild = GameObject::Create("keptChild");
    keptChild->transform()->SetParent(keeper->transform());
    // Only the parent is marked; the child has to survive through it.
    engine::DontDestroyOnLoad(keeper);

    engine::SceneManager::LoadScene("TestB");
    // Until a frame has run, the old scene is still active and its objects can be found.
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "TestA");
    EXPECT_NE(GameObject::Find("fromA"), nullptr);
    Frames(1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "TestB");
    EXPECT_EQ(GameObject::Find("fromA"), nullptr);
    EXPECT_NE(GameObject::Find("fromB"), nullptr);
    EXPECT_NE(GameObject::Find("keeper/keptChild"), nullptr);

    // An unknown name is logged and leaves the active scene as it was.
    engine::World::Current().LoadSceneNow("NoSuchScene");
    EXPECT_TRUE(log->Contains("Scene not found: NoSuchScene"));
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "TestB");
}

TEST_F(FrameTest, MessagesReachEveryHandlerAndAMissingReceiverIsNoError) {
    GameObject* o = GameObject::Create("Scripts");
    o->AddComponent<Recorder>()->id = "one";
    o->AddComponent<Recorder>()->id = "two";
    // Drops the Awake entries, which were recorded before the ids were set.
    calls.clear();
    o->SendMessage("Ping");
    o->SendMessage("Add", 3);
    o->SendMessage("Add", std::string("12"));  // converted as the operation's argument asks
    o->SendMessage("NoSuchOperation", 1);
    GameObject::Create("empty")->SendMessage("Ping");
    // Each message goes to both components in the order they were added before the next is sent.
    // The unknown name and the object without components add nothing.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"one.Ping", "two.Ping", "one.Add3", "two.Add3", "one.Add12", "two.Add12"}));
}

TEST_F(FrameTest, InactiveObjectsWaitForTheirCreationStepAndStopStepping) {
    GameObject* o = GameObject::Create("hidden");
    // Switched off before the component is added, so that Awake cannot run inside AddComponent.
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    Frames(1);
    EXPECT_TRUE(calls.empty());
    o->SetActive(true);
    Frames(1);
    // Only the first entry is checked, since the other steps of the same frame follow it.
    EXPECT_EQ(calls.front(), "r.Awake");
    calls.clear();
    o->SetActive(false);
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable"}));
    // Switching the object off does not undo the start that has already happened.
    EXPECT_TRUE(r->started());
}

TEST_F(FrameTest, ButtonsOnAHigherCanvasTakeThePressFirst) {
    // Makes a canvas of the given order with one 400 by 400 button on it. Both buttons cover the
    // same place, so only the order of the canvases can decide between them.
    auto makeButton = [](const char* name, int order) {
        GameObject* canvas = GameObject::Create(std::string(name) + "Canvas");
        canvas->AddComponent<engine::ui::Canvas>()->sortingOrder = order;
        GameObject* b = GameObject::Create(name);
        b->transform()->SetParent(canvas->transform(), false);
        b->AddComponent<engine::ui::RectTransform>()->size = engine::Vector2(400, 400);
        auto* button = b->AddComponent<engine::ui::Button>();
        // The listener keeps only the pointer to the name, which lasts because the callers pass
        // string literals.
        button->listeners.push_back([name] { calls.push_back(std::string(name) + ".Click"); });
        return button;
    };
    makeButton("over", 10);
    makeButton("under", 0);  // created later, but on a lower canvas
    Frames(1);
    // The middle of the 720 by 1280 screen, where both buttons lie. Press and release fall in
    // separate frames.
    input.PointerDown(engine::Vector2(360, 640));
    Frames(1);
    input.PointerUp(engine::Vector2(360, 640));
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"over.Click"}));
}

// Canvases are fitted only when something they depend on changed: each of those must refit.
TEST_F(FrameTest, ACanvasIsRefittedAfterAResizeANewSettingOrAMove) {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<engine::ui::Canvas>();
    engine::Transform* t = canvas->transform();
    // A fitted canvas stands at the centre of the screen, scaled by the screen width over its
    // reference width.
    auto expectFitted = [&](float x, float y, float scale, const char* after) {
        EXPECT_EQ(t->position(), engine::Vector3(x, y, 0)) << after;
        EXPECT_EQ(t->localScale(), engine::Vector3(scale, scale, 1)) << after;
    };
    // No frame has run yet, so the canvas must already be fitted when it is created.
    expectFitted(360, 640, 720.0f / 1080.0f, "creation");
    engine::Screen::SetSize(1080, 1920);
    Frames(1);
    expectFitted(540, 960, 1.0f, "a resize");
    // 1080 / 540 gives a scale of 2, while the centre does not change.
    canvas->referenceWidth = 540.0f;
    Frames(1);
    expectFitted(540, 960, 2.0f, "a new reference width");
    // Values set from outside do not last: the next frame has to put the fitted ones back.
    t->SetPosition(engine::Vector3(5, 5, 5));
    t->SetLocalScale(engine::Vector3(3, 3, 3));
    Frames(1);
    expectFitted(540, 960, 2.0f, "a move");
    GameObject* parent = GameObject::Create("Parent");
    t->SetParent(parent->transform(), true);
    // The position checked is the one in the world, so the canvas must make up for the 100 its
    // parent moved.
    parent->transform()->SetPosition(engine::Vector3(100, 0, 0));
    Frames(1);
    expectFitted(540, 960, 2.0f, "its parent's move");
}
