// The announcer and the controls' spoken names: the game's table first, then the label's text,
// then the object's name; an installed announcer hears each text at once, none is not needed.
#include <vector>

#include "engine/Announcer.h"
#include "engine/ControlNames.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "tests/TestWorld.h"

namespace {

// Keeps the spoken texts in order, so a test can tell a repeat from a single announcement, which
// the last text alone cannot show.
struct Heard : engine::Announcer {
    std::vector<std::string> texts;
    void Say(const std::string& text) override { texts.push_back(text); }
};

class AnnouncerTest : public testing_support::TestWorld {
protected:
    // The table and the announcer are set through static calls and outlive a test, so both are
    // cleared here; otherwise one test's names or listener would reach the next.
    void TearDown() override {
        engine::ControlNames::SetTable(nullptr);
        engine::Announcer::Reset();
        TestWorld::TearDown();
    }
};

TEST_F(AnnouncerTest, ControlsAreNamedByTheTableThenTheirLabelThenTheirObject) {
    // An empty answer means the table has no name for the object, so "ConsentButton" goes on to
    // its child label's text and "Pb_Mystery", which has no label, to its own name.
    engine::ControlNames::SetTable([](const std::string& object) { return object == "Pb_Easy" ? "Easy" : ""; });
    engine::GameObject* easy = engine::GameObject::Create("Pb_Easy");
    engine::GameObject* labelled = engine::GameObject::Create("ConsentButton");
    engine::GameObject* label = engine::GameObject::Create("Label");
    label->transform()->SetParent(labelled->transform(), false);
    label->AddComponent<engine::ui::Text>()->SetText("Consent");
    engine::GameObject* bare = engine::GameObject::Create("Pb_Mystery");
    EXPECT_EQ(engine::ControlNames::Of(*easy), "Easy");
    EXPECT_EQ(engine::ControlNames::Of(*labelled), "Consent");
    EXPECT_EQ(engine::ControlNames::Of(*bare), "Pb_Mystery");
}

TEST_F(AnnouncerTest, TheInstalledAnnouncerHearsEachTextAtOnce) {
    engine::Announcer::Announce("Menu");
    EXPECT_EQ(engine::Announcer::Last(), "Menu") << "kept with no announcer installed";
    auto heard = std::make_shared<Heard>();
    engine::Announcer::Install(heard);
    engine::Announcer::Announce("pear");
    engine::Announcer::Announce("");  // nothing to say
    engine::Announcer::Announce("pear");
    // Three calls since the install leave two entries: the empty text is dropped, and "Menu",
    // announced before the install, is not passed on afterwards.
    EXPECT_EQ(heard->texts, (std::vector<std::string>{"pear", "pear"})) << "a repeat is said again";
    engine::ControlNames::AnnounceFocus(*engine::GameObject::Create("Pb_Help"));
    EXPECT_EQ(heard->texts.back(), "Pb_Help");
}

}  // namespace
