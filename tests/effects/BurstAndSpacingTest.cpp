// The particle burst spawner and the letter spacing of interface texts.
#include <string>
#include <vector>

#include "effects/SpecialEffectsScript.h"
#include "effects/TextSpacing.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "tests/effects/EffectsFixture.h"

namespace effects_tests {
namespace {

using engine::Vector3;
using engine::ui::UIVertex;

// Registers two particle templates as factory functions. They differ so that the tests can tell
// which settings the spawner writes and which it leaves: one has a known lifetime and no sorting
// of its own, the other a sorting order of 3.
class Bursts : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        engine::Resources::RegisterPrefab("Tests/HalfSecondSparks", [] {
            engine::GameObject* o = engine::GameObject::Create("HalfSecondSparks");
            auto* ps = o->AddComponent<engine::ParticleSystem>();
            ps->startLifetime = 0.5f;
            ps->bursts = {{0.0f, 5}};
            return o;
        });
        engine::Resources::RegisterPrefab("Tests/OtherSparks", [] {
            engine::GameObject* o = engine::GameObject::Create("OtherSparks");
            o->AddComponent<engine::ParticleSystem>()->sortingOrder = 3;
            return o;
        });
    }
    // Creates a spawner with its template set before the creation step, as Place arranges. The
    // name is free, so a test can have several spawners at once.
    effects::SpecialEffectsScript* Spawner(const std::string& name) {
        return Place<effects::SpecialEffectsScript>(name, [](engine::GameObject*, effects::SpecialEffectsScript* s) {
            s->fireEffect = engine::Resources::LoadPrefab("Tests/HalfSecondSparks");
        });
    }
};

// The shared Instance follows the newest spawner, and replacing one that still exists is logged as
// an error but not prevented.
TEST_F(Bursts, TheLastInstanceTakesOverAndASecondOneIsReported) {
    effects::SpecialEffectsScript* first = Spawner("Effects");
    EXPECT_EQ(effects::SpecialEffectsScript::Instance.Get(), first);
    EXPECT_FALSE(log->Contains("Multiple instances of SpecialEffectsHelper!"));
    effects::SpecialEffectsScript* second = Spawner("MoreEffects");
    EXPECT_EQ(effects::SpecialEffectsScript::Instance.Get(), second);
    ASSERT_TRUE(log->Contains("Multiple instances of SpecialEffectsHelper!"));
    EXPECT_EQ(log->Lines().back().level, engine::LogLevel::Error);

    // Once the holder is gone a new instance takes the place quietly.
    engine::Destroy(first->gameObject());
    engine::Destroy(second->gameObject());
    // The frame lets both destructions take effect. The log is then cleared, since the earlier
    // error would otherwise still be found by the last check.
    Step(1);
    log->Clear();
    Spawner("Again");
    EXPECT_FALSE(log->Contains("Multiple instances of SpecialEffectsHelper!"));
}

TEST_F(Bursts, ACopyLivesExactlyOneStartLifetime) {
    effects::SpecialEffectsScript* fx = Spawner("Effects");
    Step(1);
    // Goes through the message name and not a direct call, so this also checks that Explosion is
    // registered under that name.
    fx->gameObject()->SendMessage("Explosion", Vector3(1.0f, 2.0f, 3.0f));
    engine::GameObject* copy = engine::GameObject::Find("HalfSecondSparks");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->transform()->position(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(copy->transform()->rotation(), engine::Quaternion(1, 0, 0, 0));
    auto* ps = copy->GetComponent<engine::ParticleSystem>();
    // The template sets neither value, so both were written by the spawner when it made the copy.
    EXPECT_EQ(ps->sortingLayerName, "Galaxy");
    EXPECT_EQ(ps->sortingOrder, -50);

    // A Ref turns false once its object is destroyed, so it can be tested after the copy is gone,
    // when the plain pointer may no longer be used.
    engine::Ref<engine::GameObject> alive(copy);
    // The lifetime of 0.5 s is 32 frames of 1/64 s. After 31 frames about 0.484 s have passed and
    // the copy must still be there; the next frame reaches 0.5 exactly, as these fractions have no
    // rounding error.
    Step(31);
    EXPECT_TRUE(alive);
    Step(1);  // 32 frames of 1/64 s
    EXPECT_FALSE(alive);
}

TEST_F(Bursts, OtherTemplatesKeepTheirSortingAndAMissingTemplateSpawnsNothing) {
    effects::SpecialEffectsScript* fx = Spawner("Effects");
    // This template is not the spawner's fireEffect, and its copy keeps order 3 and the default
    // layer where a fireEffect copy gets Galaxy and -50.
    engine::ParticleSystem* other = fx->instantiate(engine::Resources::LoadPrefab("Tests/OtherSparks"), Vector3(0.0f));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->sortingOrder, 3);
    EXPECT_EQ(other->sortingLayerName, "Default");
    EXPECT_EQ(fx->instantiate(nullptr, Vector3(0.0f)), nullptr);
    fx->fireEffect = nullptr;
    fx->Explosion(Vector3(0.0f));  // nothing to copy, nothing happens
}

class Spacing : public EffectsTest {
protected:
    // A text with the given content and, unless spacing is negative, a spacing modifier.
    engine::ui::Text* MakeText(const std::string& content, float spacing) {
        // The scope holds back the creation step until the function returns, so the text and the
        // spacing are already set when the components start.
        engine::World::BuildScope scope;
        engine::GameObject* o = engine::GameObject::Create("Title");
        auto* text = o->AddComponent<engine::ui::Text>();
        text->alignment = engine::ui::TextAnchor::MiddleCenter;
        text->SetText(content);
        if (spacing >= 0.0f) o->AddComponent<effects::TextSpacing>()->_textSpacing = spacing;
        return text;
    }
    // How far each quad of the spaced mesh moved right of the plain one.
    std::vector<float> Shifts(const std::string& content, float spacing) {
        const std::vector<UIVertex> plain = MakeText(content, -1.0f)->GenerateMesh();
        const std::vector<UIVertex> spaced = MakeText(content, spacing)->GenerateMesh();
        EXPECT_EQ(plain.size(), spaced.size());
        std::vector<float> shifts;
        // A quad is four vertices in a row, so q * 4 is its first corner. The loop is bounded by
        // both meshes because the size check above does not end the function when it fails.
        for (size_t q = 0; q * 4 < plain.size() && q * 4 < spaced.size(); ++q) {
            const float dx = spaced[q * 4].position.x - plain[q * 4].position.x;
            for (size_t k = 0; k < 4; ++k) {
                // Every corner of a character moves together; nothing moves up or down.
                EXPECT_FLOAT_EQ(spaced[q * 4 + k].position.x - plain[q * 4 + k].position.x, dx) << content << " " << q;
                EXPECT_EQ(spaced[q * 4 + k].position.y, plain[q * 4 + k].position.y);
            }
            shifts.push_back(dx);
        }
        return shifts;
    }
};

// The expected shift is the character's place in its line, counted from 0, times the spacing. In
// "A B" with spacing 2 the B has place 2 and moves by 4, though it is the second quad drawn.
TEST_F(Spacing, EveryCharacterButTheFirstOfALineMovesRightByItsPlace) {
    struct Case {
        const char* text;
        float spacing;
        std::vector<float> shifts;  // per drawn character
    };
    const Case cases[] = {
        {"ABC", 2.0f, {0, 2, 4}},
        // The line break is the first line's third place; the second line starts afresh.
        {"AB\nCD", 3.0f, {0, 3, 0, 3}},
        {"A\n\nB", 5.0f, {0, 0}},
        {"AB\nCD\nEFG", 1.5f, {0, 1.5f, 0, 1.5f, 0, 1.5f, 3}},
        // A blank takes its place in the line without a quad of its own.
        {"A B", 2.0f, {0, 4}},
        {"X", 7.0f, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<float> got = Shifts(c.text, c.spacing);
        ASSERT_EQ(got.size(), c.shifts.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], c.shifts[i]) << "character " << i;
    }
}

// Indices count six per character, the two triangles of a quad, and the end index is inclusive. In
// "AB\nCD" the first line owns A, B and the break, 18 indices from 0 to 17, and the last line owns
// C and D, 12 indices from 18 to 29.
TEST_F(Spacing, LinesInStreamIndices) {
    struct Case {
        const char* text;
        std::vector<std::pair<int, int>> lines;  // start and end stream index
    };
    // The extra character applies to a text of a single line: "ABC" counts 4 characters and ends
    // at 23, and an empty text counts 1 and ends at 5. A final break opens a last line with
    // nothing in it, whose end 17 lies before its start 18, so its vertex count is 0.
    const Case cases[] = {
        // One line counts one character more than it has.
        {"ABC", {{0, 23}}}, {"AB\nCD", {{0, 17}, {18, 29}}}, {"A\n\nB", {{0, 11}, {12, 17}, {18, 23}}},
        {"", {{0, 5}}},     {"AB\n", {{0, 17}, {18, 17}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto lines = effects::TextSpacing::SplitLines(engine::ui::DecodeUtf8(c.text));
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].startVertexIndex(), c.lines[i].first);
            EXPECT_EQ(lines[i].endVertexIndex(), c.lines[i].second);
            EXPECT_EQ(lines[i].vertexCount(), lines[i].endVertexIndex() - lines[i].startVertexIndex() + 1);
        }
    }
}

TEST_F(Spacing, InactiveEmptyOrTextlessMeshesAreLeftAlone) {
    engine::ui::Text* text = MakeText("ABC", 4.0f);
    auto* spacing = text->gameObject()->GetComponent<effects::TextSpacing>();
    const std::vector<UIVertex> spaced = text->GenerateMesh();
    spacing->SetEnabled(false);
    const std::vector<UIVertex> off = text->GenerateMesh();
    // Vertex 8 is the first corner of the third character, C. Its place is 2, so a spacing of 4
    // moves it by 8.
    EXPECT_EQ(off[8].position.x + 8.0f, spaced[8].position.x);
    spacing->SetEnabled(true);
    EXPECT_EQ(text->GenerateMesh()[8].position.x, spaced[8].position.x);

    text->SetText("");
    EXPECT_TRUE(text->GenerateMesh().empty());
    text->SetText("ABC");

    // Taken away from its text, the modifier stops and the text draws plainly.
    engine::World::Current().Destroy(spacing);
    Step(1);
    EXPECT_EQ(text->GenerateMesh()[8].position.x, off[8].position.x);

    // Where there is no text to space, every rebuild says so.
    log->Clear();
    // An object with no Text beside the modifier. Its creation already logs the error once, so the
    // log is cleared before the direct calls are counted.
    effects::TextSpacing* lonely =
        Place<effects::TextSpacing>("Lonely", [](engine::GameObject*, effects::TextSpacing*) {});
    EXPECT_TRUE(log->Contains("Missing Text component"));
    log->Clear();
    std::vector<UIVertex> mesh(4);
    // Two calls must give two log lines, so the error is not held back after the first time, and
    // the vertices must stay where they were.
    lonely->ModifyMesh(mesh);
    lonely->ModifyMesh(mesh);
    EXPECT_EQ(log->Lines().size(), 2u);
    EXPECT_EQ(log->Lines()[0].text, "Missing Text component");
    EXPECT_EQ(log->Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(mesh[0].position, engine::Vector3(0.0f));
}

TEST_F(Spacing, ChangingTheSpacingShowsOnTheNextRebuild) {
    engine::ui::Text* text = MakeText("AB", 2.0f);
    auto* spacing = text->gameObject()->GetComponent<effects::TextSpacing>();
    const float before = text->GenerateMesh()[4].position.x;
    // The field is written directly, without a setter, and a frame passes before the rebuild.
    // Vertex 4 is the first corner of B at place 1, so going from 2 to 10 moves it 8 further.
    spacing->_textSpacing = 10.0f;
    Step(1);
    EXPECT_FLOAT_EQ(text->GenerateMesh()[4].position.x, before + 8.0f);
}

}  // namespace
}  // namespace effects_tests
