// The process-wide fields: every one the driver can reach comes back to where the process
// started with one reset, and each group's fields are its owner's.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "board/MakeCube.h"
#include "engine/SharedFields.h"
#include "menu/MenuScript.h"
#include "resources/GameRegistry.h"
#include "state/Board.h"
#include "state/State.h"

namespace {

// The classes whose process-wide fields live in state/.
const char* const kOwners[] = {"MenuScript.",
                               "LevelScript.",
                               "PlayScript.",
                               "UI_Script.",
                               "MakeCube.",
                               "FreeLookCam.",
                               "ProtectCameraFromWallClip.",
                               "StartScript."};

// Reads the owners' fields as text. A field with a size gives one entry per element, such as
// "Name[0]", the form that Set is given later; a field that yields no value is left out. Two
// snapshots can therefore be compared as whole maps.
std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> values;
    for (const std::string& name : engine::SharedFields::Names()) {
        bool owned = false;
        // A search that may only match at position 0 is a prefix test, and the dot ending each
        // owner keeps a longer class name from matching.
        for (const char* owner : kOwners) owned = owned || name.rfind(owner, 0) == 0;
        if (!owned) continue;
        const engine::SharedFields::Field* f = engine::SharedFields::Find(name);
        if (f && f->size) {
            for (std::size_t i = 0; i < f->size(); ++i) values[name + "[" + std::to_string(i) + "]"] = f->getAt(i);
        } else if (auto v = engine::SharedFields::Get(name)) {
            values[name] = *v;
        }
    }
    return values;
}

// A value of the field's kind other than `now`.
std::string Other(engine::SharedFields::Kind kind, const std::string& now) {
    using Kind = engine::SharedFields::Kind;
    // Two candidates per kind ensure a change: an Int goes to "7", or to "8" if it is "7" already.
    // Text grows by a letter, so it differs even from empty.
    switch (kind) {
        case Kind::Int: return now == "7" ? "8" : "7";
        case Kind::Float: return now == "1.5" ? "2.5" : "1.5";
        case Kind::Bool: return now == "true" ? "false" : "true";
        case Kind::Text: return now + "x";
    }
    return now;
}

TEST(State, OneResetBringsEveryFieldBackToWhereTheProcessStarted) {
    resources::RegisterGame();
    const std::map<std::string, std::string> start = Snapshot();
    // Without a floor, an empty snapshot would pass every loop below without checking a field.
    ASSERT_GT(start.size(), 60u);
    for (const auto& [name, value] : start) {
        // Find takes the bare field name, so an element's index is cut off; a name without '['
        // stays whole.
        const std::string base = name.substr(0, name.find('['));
        const engine::SharedFields::Field* f = engine::SharedFields::Find(base);
        ASSERT_NE(f, nullptr) << name;
        std::string why;
        ASSERT_TRUE(engine::SharedFields::Set(name, Other(f->kind, value), &why)) << name << ": " << why;
    }
    // Shows that the new values took hold; otherwise the comparison after the reset would prove
    // nothing.
    EXPECT_NE(Snapshot(), start);
    state::ResetAll();
    const std::map<std::string, std::string> after = Snapshot();
    for (const auto& [name, value] : start) EXPECT_EQ(after.at(name), value) << name;
}

TEST(State, OwnersReadTheirGroupsFields) {
    resources::RegisterGame();
    state::ResetAll();
    // Set through one class and read through another, then by name as text, so all three must
    // reach the same value.
    board::MakeCube::CardAmount = 42;
    EXPECT_EQ(state::BoardSignals::CardAmount, 42);
    ASSERT_TRUE(engine::SharedFields::Set("MenuScript.ScenePage", "3"));
    EXPECT_EQ(menu::MenuScript::ScenePage, 3);
    EXPECT_EQ(engine::SharedFields::Get("MakeCube.CardAmount"), "42");
    state::ResetAll();
    EXPECT_EQ(menu::MenuScript::ScenePage, 0);
    EXPECT_EQ(board::MakeCube::CardAmount, 0);
}

}  // namespace
