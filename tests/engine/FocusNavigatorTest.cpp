#include "engine/ui/FocusNavigator.h"

#include <string>
#include <vector>

#include "engine/Announcer.h"
#include "engine/ControlNames.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/RectTransform.h"
#include "tests/TestWorld.h"

namespace {

using engine::KeyCode;
using engine::Vector2;
using engine::Vector4;
using engine::ui::FocusNavigator;

// Rectangles by their middles, 100 x 60 each.
Vector4 At(float x, float y) { return Vector4(x - 50.0f, y - 30.0f, 100.0f, 60.0f); }

TEST(FocusNavigator, ArrowsGoToTheNearestStraightAheadBeforeOneOffToTheSide) {
    // A row of three with one below the middle, and one far off to the upper right.
    const std::vector<Vector4> rects = {At(100, 500), At(300, 500), At(500, 500), At(300, 300), At(900, 900)};
    struct Case {
        int from;
        Vector2 dir;
        int want;
    } cases[] = {
        {0, {1, 0}, 1},   {1, {1, 0}, 2},   {2, {-1, 0}, 1}, {1, {0, -1}, 3}, {3, {0, 1}, 1},
        {0, {-1, 0}, -1}, {3, {0, -1}, -1}, {2, {1, 0}, 4},  {0, {0, 1}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FocusNavigator::Nearest(rects, rects[static_cast<size_t>(c.from)], c.dir), c.want)
            << "from " << c.from << " towards " << c.dir.x << "," << c.dir.y;
}

TEST(FocusNavigator, ReadingOrderIsRowsFromTheTopThenLeftToRight) {
    // Out of order, and a row whose middles differ by less than half a height.
    const std::vector<Vector4> rects = {At(500, 100), At(300, 520), At(100, 500), At(300, 100), At(700, 510)};
    const std::vector<size_t> want = {2, 1, 4, 3, 0};
    EXPECT_EQ(FocusNavigator::ReadingOrder(rects), want);
}

class FocusWorld : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>()->referenceWidth = 720.0f;
    }

    // A button whose press counts into `presses[name]`, its middle at (x, y) in screen pixels.
    engine::ui::Button* Add(const std::string& name, float x, float y, bool likely = false) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->transform()->SetParent(canvas->transform(), false);
        o->transform()->SetLocalPosition(engine::Vector3(x - 360.0f, y - 640.0f, 0.0f));
        o->AddComponent<engine::ui::RectTransform>()->size = Vector2(160.0f, 90.0f);
        auto* b = o->AddComponent<engine::ui::Button>();
        b->defaultFocus = likely;
        b->listeners.push_back([this, name] { pressed.push_back(name); });
        return b;
    }
    void Key(KeyCode k, bool shift = false) {
        if (shift) input.KeyDown(KeyCode::LeftShift);
        input.KeyDown(k);
        Frames(1);
        input.KeyUp(k);
        if (shift) input.KeyUp(KeyCode::LeftShift);
        Frames(1);
    }
    std::string Focused() const {
        engine::Component* c = FocusNavigator::focused();
        return c ? c->gameObject()->name() : std::string();
    }
    bool RingShown() const {
        engine::GameObject* ring = engine::GameObject::Find(engine::ui::FocusRing::kName);
        return ring && ring->activeSelf();
    }

    engine::GameObject* canvas = nullptr;
    std::vector<std::string> pressed;
};

TEST_F(FocusWorld, TabGoesRoundInReadingOrderAndReturnOrSpacePressesTheFocusedButton) {
    Add("Bottom", 360, 300);
    Add("TopRight", 500, 1000);
    Add("TopLeft", 200, 1000);
    Frames(1);
    EXPECT_EQ(Focused(), "TopLeft");  // nothing marked as likely: the first in reading order
    EXPECT_FALSE(RingShown());
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "TopRight");
    EXPECT_TRUE(RingShown());
    Key(KeyCode::Tab);
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "TopLeft");
    Key(KeyCode::Tab, true);
    EXPECT_EQ(Focused(), "Bottom");
    Key(KeyCode::Return);
    Key(KeyCode::UpArrow);
    Key(KeyCode::Space);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Bottom", "TopRight"}));
    // The keys it acted on are not the scene's any more.
    input.KeyDown(KeyCode::Tab);
    engine::Input::SetSnapshot(input.TakeFrame());
    engine::ui::EventSystem::Process();
    EXPECT_FALSE(engine::Input::GetKeyDown(KeyCode::Tab));
}

TEST_F(FocusWorld, FocusStartsOnTheLikelyChoiceAndMovesOnWhenItsButtonGoes) {
    Add("Top", 360, 1000);
    engine::ui::Button* likely = Add("Likely", 360, 600, true);
    Add("Low", 360, 200);
    Frames(1);
    EXPECT_EQ(Focused(), "Likely");
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "Low");
    // Moved by the player, the focus stays where it was put.
    Frames(3);
    EXPECT_EQ(Focused(), "Low");
    // A disabled button is no stop; nor is one that does nothing.
    Key(KeyCode::UpArrow);
    likely->interactable = false;
    Add("Inert", 600, 600)->listeners.clear();
    Frames(1);
    EXPECT_EQ(Focused(), "Top");
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "Low");
}

TEST_F(FocusWorld, APointerPressHidesTheRing) {
    Add("Home", 100, 1200);
    Key(KeyCode::Tab);
    EXPECT_TRUE(RingShown());
    input.PointerDown(Vector2(700, 50));
    Frames(1);
    input.PointerUp(Vector2(700, 50));
    Frames(1);
    EXPECT_FALSE(RingShown());
    EXPECT_EQ(Focused(), "Home");
}

// The scene's frames, one Process each, offering the world before it as a scene's Update does.
TEST_F(FocusWorld, TheWorldStopComesFirstAndLeavesTheKeysToTheScene) {
    Add("Home", 100, 1200);
    // Offered by the scene, the world is the first stop and the arrows and Return stay the scene's.
    FocusNavigator::OfferWorldStop();
    input.KeyDown(KeyCode::LeftArrow);
    input.KeyDown(KeyCode::Return);
    engine::Input::SetSnapshot(input.TakeFrame());
    engine::ui::EventSystem::Process();
    EXPECT_TRUE(FocusNavigator::onWorldStop());
    EXPECT_TRUE(engine::Input::GetKeyDown(KeyCode::LeftArrow));
    EXPECT_TRUE(engine::Input::GetKeyDown(KeyCode::Return));
    EXPECT_TRUE(pressed.empty());

    // With a place in the world, Return taps its middle, and Tab goes on to the buttons.
    const Vector4 tile(300, 500, 40, 40);
    FocusNavigator::OfferWorldStop(&tile);
    input.KeyUp(KeyCode::LeftArrow);
    input.KeyUp(KeyCode::Return);
    input.KeyDown(KeyCode::Return);
    engine::Input::SetSnapshot(input.TakeFrame());
    engine::ui::EventSystem::Process();
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    EXPECT_EQ(engine::Input::mousePosition().x, 320.0f);
    EXPECT_EQ(engine::Input::mousePosition().y, 520.0f);
    FocusNavigator::OfferWorldStop(&tile);
    input.KeyUp(KeyCode::Return);
    engine::Input::SetSnapshot(input.TakeFrame());
    engine::ui::EventSystem::Process();
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
    FocusNavigator::OfferWorldStop(&tile);
    input.KeyDown(KeyCode::Tab);
    engine::Input::SetSnapshot(input.TakeFrame());
    engine::ui::EventSystem::Process();
    EXPECT_EQ(Focused(), "Home");
}

}  // namespace

// A screen reader hears the control each key moves the focus to, by the game's name for it; the
// focus landing by itself says nothing over the scene's own announcement.
TEST_F(FocusWorld, TheControlTheKeysMoveToIsSaid) {
    engine::Announcer::Reset();
    engine::ControlNames::SetTable([](const std::string& o) { return o == "Pb_Easy" ? "Easy" : ""; });
    Add("Pb_Easy", 360, 1000, true);
    Add("Pb_Help", 360, 300);
    Frames(2);
    EXPECT_EQ(Focused(), "Pb_Easy");
    EXPECT_EQ(engine::Announcer::Last(), "");
    Key(KeyCode::DownArrow);
    EXPECT_EQ(engine::Announcer::Last(), "Pb_Help") << "a control the table does not name: its object's name";
    Key(KeyCode::Tab);
    EXPECT_EQ(engine::Announcer::Last(), "Easy");
    engine::ControlNames::SetTable(nullptr);
    engine::Announcer::Reset();
}
