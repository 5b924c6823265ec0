/*
 * Tests the preference store through the text slots beneath it. The usual pattern is to write with
 * one store, then open a second on the same slots and see what it finds. Other tests plant damaged
 * text or make the slots refuse writes, and count the logged errors with a LogCapture created
 * before the step that should log. The round trip runs on in-memory slots and, under Emscripten,
 * on the browser's as well.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/KeyValuePreferenceStore.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/Browser.h"
#endif

using platform::KeyValuePreferenceStore;
using platform::MemoryTextSlots;

namespace {

int ErrorLines(const engine::LogCapture& capture) {
    int n = 0;
    for (auto& line : capture.Lines()) n += line.level == engine::LogLevel::Error;
    return n;
}

// The first store is destroyed before the second opens, so the answers must come from the slots.
// They must hold no damaged "prefs" beforehand, since nothing may be set aside here.
void ExpectRoundTrip(const std::shared_ptr<platform::TextSlots>& slots) {
    // The odd key contains the format's own tab, line break and percent sign, so it survives only
    // if escaped.
    const std::vector<std::pair<std::string, int>> values = {
        {"SelStyle", 2}, {"RecordScore0_0_12", INT_MAX}, {"low", INT_MIN}, {"odd%key\twith\nbreaks\r", -7}, {"", 5}};
    {
        KeyValuePreferenceStore store(slots, "prefs");
        for (auto& [k, v] : values) store.SetInt(k, v);
        store.SetInt("SelStyle", 1);  // the last write wins
    }
    KeyValuePreferenceStore again(slots, "prefs");
    EXPECT_TRUE(again.SetAsideSlot().empty());
    EXPECT_EQ(again.GetInt("SelStyle"), 1);
    // Starts at 1 because "SelStyle" was overwritten: the table still says 2, the store 1.
    for (size_t i = 1; i < values.size(); ++i) {
        EXPECT_TRUE(again.HasKey(values[i].first)) << values[i].first;
        EXPECT_EQ(again.GetInt(values[i].first), values[i].second) << values[i].first;
    }
    EXPECT_FALSE(again.HasKey("never"));
    EXPECT_EQ(again.GetInt("never"), 0);
}

}  // namespace

TEST(KeyValueStore, EveryWriteIsInTheSlotBeforeItReturns) {
    auto slots = std::make_shared<MemoryTextSlots>();
    ExpectRoundTrip(slots);
    KeyValuePreferenceStore store(slots, "prefs");
    // Checked while the store is still alive, so a write made by its destructor would not pass.
    store.SetInt("SelSound", 1);
    // Nothing waits for a later flush: a tab closed now keeps the value.
    EXPECT_NE(slots->slots.at("prefs").find("SelSound\t1\n"), std::string::npos);
}

TEST(KeyValueStore, ADamagedSlotIsSetAsideWithOneLineAndTheStoreStartsFresh) {
    // From the third case on the header is valid, leaving the entry line as the only fault.
    const std::string header = std::string(KeyValuePreferenceStore::kHeader) + "\n";
    const std::vector<std::string> damaged = {
        "",                                  // empty
        "SQLite format 3\n",                 // some other store
        header + "SelStyle\t2",              // cut off inside a line
        header + "SelStyle 2\n",             // no tab
        header + "SelStyle\ttwo\n",          // no number
        header + "SelStyle\t2x\n",           // trailing bytes
        header + "SelStyle\t99999999999\n",  // beyond an int
        header + "Sel%4Style\t2\n",          // a broken escape
        header + "Sel%zzStyle\t2\n",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(testing::PrintToString(text));
        auto slots = std::make_shared<MemoryTextSlots>();
        slots->slots["prefs"] = text;
        engine::LogCapture capture;
        KeyValuePreferenceStore store(slots, "prefs");
        EXPECT_EQ(ErrorLines(capture), 1);
        // rfind with position 0 tests for a prefix. ASSERT stops here because at() below throws
        // for an unknown slot name.
        ASSERT_EQ(store.SetAsideSlot().rfind("prefs.corrupt-", 0), 0u) << store.SetAsideSlot();
        EXPECT_EQ(slots->slots.at(store.SetAsideSlot()), text);  // kept as found, for a look later
        EXPECT_EQ(slots->slots.count("prefs"), 0u);
        EXPECT_EQ(store.GetInt("SelStyle"), 0);
        store.SetInt("SelStyle", 1);
        EXPECT_EQ(KeyValuePreferenceStore(slots, "prefs").GetInt("SelStyle"), 1);
    }
    // A second damaged slot in the same second does not overwrite the first one set aside.
    auto slots = std::make_shared<MemoryTextSlots>();
    slots->slots["prefs"] = "one";
    std::string first = KeyValuePreferenceStore(slots, "prefs").SetAsideSlot();
    slots->slots["prefs"] = "two";
    std::string second = KeyValuePreferenceStore(slots, "prefs").SetAsideSlot();
    EXPECT_NE(first, second);
    EXPECT_EQ(slots->slots.at(first), "one");
    EXPECT_EQ(slots->slots.at(second), "two");
}

TEST(KeyValueStore, AWriteThatFailsIsKeptAndSavedWithTheNextOne) {
    auto slots = std::make_shared<MemoryTextSlots>();
    KeyValuePreferenceStore store(slots, "prefs");
    store.SetInt("a", 1);
    slots->refuseWrites = true;
    engine::LogCapture capture;
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    EXPECT_EQ(ErrorLines(capture), 1);  // when failing starts, not at every write
    EXPECT_EQ(store.GetInt("b"), 2);    // still answered
    slots->refuseWrites = false;
    // This write must carry b and c along: 1 + 2 + 3 + 4 = 10, whereas losing them would give 5,
    // as missing keys read as 0.
    store.SetInt("d", 4);
    KeyValuePreferenceStore again(slots, "prefs");
    EXPECT_EQ(again.GetInt("a") + again.GetInt("b") + again.GetInt("c") + again.GetInt("d"), 10);
}

#ifdef __EMSCRIPTEN__
// The page's storage through the browser glue (under node, its stand-in for localStorage).
TEST(BrowserStore, KeepsValuesAndSetsDamageAside) {
    auto slots = std::make_shared<platform::web::BrowserSlots>();
    // Clears what an earlier run may have left, which the round trip could otherwise read.
    slots->Remove("prefs");
    ExpectRoundTrip(slots);
    ASSERT_TRUE(slots->Write("prefs", "not a store"));
    engine::LogCapture capture;
    KeyValuePreferenceStore store(slots, "prefs");
    EXPECT_EQ(ErrorLines(capture), 1);
    EXPECT_EQ(slots->Read(store.SetAsideSlot()).value_or(""), "not a store");
    EXPECT_FALSE(slots->Read("prefs").has_value());
}
#endif
