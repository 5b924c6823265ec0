// The yes-or-no card: answers through its buttons, presses beside it taken by its shade.
#include <gtest/gtest.h>

#include "effects/ConfirmCard.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/effects/EffectsFixture.h"

namespace effects_tests {
namespace {

// Puts a card above a button that fills the screen and counts three outcomes: yes, no, and presses
// that got through to the button below.
class ConfirmCardTest : public EffectsTest {
protected:
    effects::ConfirmCard* card = nullptr;
    int yes = 0, no = 0;

    void SetUp() override {
        EffectsTest::SetUp();
        engine::World::BuildScope scope;
        // Something under the card that a press must not reach.
        engine::GameObject* under = engine::GameObject::Create("UnderCanvas");
        under->AddComponent<engine::ui::Canvas>();
        engine::GameObject* b = engine::GameObject::Create("Under");
        b->transform()->SetParent(under->transform(), false);
        // Large enough to lie under each point the tests tap, so a press that the card lets
        // through is bound to be counted.
        b->AddComponent<engine::ui::RectTransform>()->size = {2000, 4000};
        b->AddComponent<engine::ui::Button>()->listeners.push_back([this] { ++underPresses; });
        card = effects::ConfirmCard::Create("Confirm");
    }
    void Ask() {
        card->Ask(
            "Leave this level?", "Leave", "Stay", [this] { ++yes; }, [this] { ++no; });
    }
    // Press and release fall in separate frames, so the interface sees the finger go down and then
    // come up, which makes a full click.
    void Tap(engine::Vector2 p) {
        input.TouchDown(0, p);
        Step(1);
        input.TouchUp(0);
        Step(1);
    }
    void TapOn(const std::string& path) {
        engine::GameObject* o = engine::GameObject::Find(path);
        // Leaves this helper alone, not the calling test. A missing button is reported here, and
        // the test goes on to its own checks.
        ASSERT_TRUE(o) << path;
        const engine::Vector4 r = o->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        // The rectangle holds x, y, width and height, so adding half the size to the corner gives
        // the centre.
        Tap({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
    }
    std::string TextOf(const std::string& path) {
        engine::GameObject* o = engine::GameObject::Find(path);
        // A missing object yields a marker text, so the comparison fails with a readable message
        // and no null pointer is followed.
        return o ? o->GetComponent<engine::ui::Text>()->text() : "(missing)";
    }
    int underPresses = 0;
};

TEST_F(ConfirmCardTest, HiddenUntilAskedThenEachAnswerCallsItsOwnOnce) {
    Step(1);
    EXPECT_FALSE(card->shown());
    // A hidden card must not block the screen: the button found at this point is still the one
    // underneath.
    EXPECT_EQ(engine::ui::EventSystem::ButtonAt({360, 640})->gameObject()->name(), "Under");

    // The same card is asked twice and answered once each way. The final counts of 1 and 1 show
    // that an answer runs its own callback and that the first question leaves nothing behind for
    // the second.
    for (bool leave : {true, false}) {
        Ask();
        Step(1);
        EXPECT_TRUE(card->shown());
        EXPECT_EQ(TextOf("Confirm/Canvas/Card/Text"), "Leave this level?");
        EXPECT_EQ(TextOf("Confirm/Canvas/Card/PbYes/Text"), "Leave");
        EXPECT_EQ(TextOf("Confirm/Canvas/Card/PbNo/Text"), "Stay");
        TapOn(leave ? "Confirm/Canvas/Card/PbYes" : "Confirm/Canvas/Card/PbNo");
        EXPECT_FALSE(card->shown());
    }
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(underPresses, 0);

    // A hidden card answers nothing, even when told to.
    card->Yes();
    EXPECT_EQ(yes, 1);
}

TEST_F(ConfirmCardTest, APressBesideTheCardIsTakenAndAnswersNothing) {
    Ask();
    Step(1);
    Tap({20, 20});    // a corner of the screen
    Tap({360, 640});  // the middle of the card, between its answers
    EXPECT_TRUE(card->shown());
    EXPECT_EQ(yes + no + underPresses, 0);

    // Closed without an answer, the card forgets its callbacks.
    card->Close();
    card->No();
    EXPECT_EQ(no, 0);
    // The same corner that was swallowed before now reaches the button below. This shows that the
    // earlier count of 0 was the shade's doing and not a tap that missed.
    Tap({20, 20});
    EXPECT_EQ(underPresses, 1);
}

// The callback asks again while Yes is still running. Yes must therefore not hide the card or
// clear its callbacks after the call, or the second question would be lost. The first answer adds
// 1 and the second 10, so 11 means each callback ran once; running the first one twice would give
// 2.
TEST_F(ConfirmCardTest, AnAnswerMayAskTheNextQuestion) {
    card->Ask("First?", "Yes", "No", [this] {
        ++yes;
        card->Ask("Second?", "OK", "Back", [this] { yes += 10; });
    });
    Step(1);
    card->Yes();
    EXPECT_TRUE(card->shown());
    EXPECT_EQ(TextOf("Confirm/Canvas/Card/Text"), "Second?");
    card->Yes();
    EXPECT_EQ(yes, 11);
}

// The smaller line says what the answer means, between the question and the answers; a question
// asked without one stands alone.
TEST_F(ConfirmCardTest, ADetailLineStandsBetweenTheQuestionAndTheAnswersOnlyWhenGiven) {
    // A path that is not found gives -1 in each component, so a missing object does not crash the
    // lookup.
    auto rect = [](const std::string& path) {
        engine::GameObject* o = engine::GameObject::Find(path);
        return o ? o->GetComponent<engine::ui::RectTransform>()->ScreenRect() : engine::Vector4(-1.0f);
    };
    card->Ask("Leave this level?", "Your progress in this level will be lost.", "Leave", "Stay", [this] {
        ++yes;
        card->Ask("Second?", "OK", "Back", [] {});
    });
    Step(1);
    EXPECT_EQ(TextOf("Confirm/Canvas/Card/Text"), "Leave this level?");
    EXPECT_EQ(TextOf("Confirm/Canvas/Card/Detail"), "Your progress in this level will be lost.");
    // Screen rectangles: x, y (bottom), width, height.
    const engine::Vector4 question = rect("Confirm/Canvas/Card/Text"), detail = rect("Confirm/Canvas/Card/Detail");
    const engine::Vector4 answer = rect("Confirm/Canvas/Card/PbYes"), back = rect("Confirm/Canvas/Card");
    // Since y grows upwards, y plus height is the top edge. The detail may overlap the question's
    // rectangle, but by no more than the lower three quarters of its height: for a question at 700
    // with height 100, the detail's top may reach 775.
    EXPECT_LE(detail.y + detail.w, question.y + question.w * 0.75f) << "the detail runs into the question";
    EXPECT_LT(detail.y + detail.w, question.y + question.w);
    EXPECT_GT(detail.y, answer.y + answer.w) << "the detail runs into the answers";
    EXPECT_TRUE(detail.x >= back.x && detail.x + detail.z <= back.x + back.z) << "the detail is wider than the card";

    card->Yes();
    EXPECT_TRUE(card->shown());
    // The line is expected to exist but be switched off, so the lookup has to include inactive
    // objects.
    engine::GameObject* line = engine::GameObject::FindIncludingInactive("Confirm/Canvas/Card/Detail");
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->activeSelf()) << "the next question has no detail";
}

// In a language the interface font cannot draw, the detail is a picture in the line's place, and
// the next question's own detail is text again.
TEST_F(ConfirmCardTest, ADetailShownAsAPictureStandsInTheLinesPlaceForThatQuestionOnly) {
    auto find = [](const char* name) {
        return engine::GameObject::FindIncludingInactive(std::string("Confirm/Canvas/Card/") + name);
    };
    card->Ask("Leave this level?", "Your progress in this level will be lost.", "Leave", "Stay", [] {});
    // Comes after Ask, because it changes how the question now on the card shows its detail.
    card->ShowDetailAsPicture("Play/leave_note_zh");
    Step(1);
    ASSERT_TRUE(find("DetailPicture") && find("Detail"));
    EXPECT_TRUE(find("DetailPicture")->activeSelf());
    EXPECT_FALSE(find("Detail")->activeSelf());
    EXPECT_EQ(TextOf("Confirm/Canvas/Card/Text"), "Leave this level?");
    EXPECT_EQ(find("DetailPicture")->transform()->localPosition(), find("Detail")->transform()->localPosition());
    card->Close();
    // No frame passes between this question and the checks, so Ask itself has to put the picture
    // away and bring the text line back.
    card->Ask("Again?", "Still text.", "Yes", "No", [] {});
    EXPECT_FALSE(find("DetailPicture")->activeSelf());
    EXPECT_EQ(TextOf("Confirm/Canvas/Card/Detail"), "Still text.");
}

}  // namespace
}  // namespace effects_tests
