#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/PlayerNotice.h"
#include "platform/KeyValuePreferenceStore.h"
#include "platform/SqlitePreferenceStore.h"
#include "state/StoredRanges.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/Browser.h"
#endif

using platform::KeyValuePreferenceStore;
using platform::MemoryTextSlots;
using platform::SlotWrite;
using platform::SqlitePreferenceStore;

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

TEST(KeyValueStore, AFailedSaveIsToldKeptInMemoryAndWrittenOnceThereIsRoom) {
    for (SlotWrite failure : {SlotWrite::Full, SlotWrite::Refused}) {
        SCOPED_TRACE(failure == SlotWrite::Full ? "full" : "refused");
        engine::PlayerNotice::ClearAll();
        auto slots = std::make_shared<MemoryTextSlots>();
        KeyValuePreferenceStore store(slots, "prefs");
        store.SetInt("a", 1);
        slots->answer = failure;
        engine::LogCapture capture;
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        EXPECT_EQ(ErrorLines(capture), 1);  // when failing starts, not at every write
        EXPECT_EQ(store.GetInt("b"), 2);    // still answered
        EXPECT_EQ(store.PendingWrites(), 2u);
        EXPECT_EQ(engine::PlayerNotice::Text(), failure == SlotWrite::Full ? SqlitePreferenceStore::kDiskFullNotice
                                                                           : SqlitePreferenceStore::kCannotSaveNotice);
        store.RetryPendingWrites();  // still no room: still said
        EXPECT_NE(engine::PlayerNotice::Text(), "");
        // Room is made; the page is hidden, or the notice's own retry comes: no new value needed.
        slots->answer = SlotWrite::Kept;
        store.RetryPendingWrites();
        EXPECT_EQ(engine::PlayerNotice::Text(), "");
        EXPECT_EQ(store.PendingWrites(), 0u);
        KeyValuePreferenceStore again(slots, "prefs");
        EXPECT_EQ(again.GetInt("a") + again.GetInt("b") + again.GetInt("c"), 6);
    }
}

// Two tabs on one storage: each one's writes keep the other's values. Records take the larger
// value; a setting takes the latest change.
TEST(KeyValueStore, TwoWritersKeepEachOthersValues) {
    auto slots = std::make_shared<MemoryTextSlots>();
    KeyValuePreferenceStore a(slots, "prefs", state::LargerWins);
    KeyValuePreferenceStore b(slots, "prefs", state::LargerWins);  // opened before a's writes
    a.SetInt("RecordCountC0_0", 1);
    a.SetInt("RecordRunMaxC0", 1);
    a.SetInt("RecordScoreC0_0", 70);
    a.SetInt("SelStyle", 1);
    b.SetInt("SelStyle", 2);          // later than a's change: it holds
    b.SetInt("RecordScoreC0_0", 50);  // lower than a's record: a's holds
    b.SetInt("RecordScoreD0_3", 40);
    KeyValuePreferenceStore fresh(slots, "prefs", state::LargerWins);
    EXPECT_EQ(fresh.GetInt("RecordCountC0_0"), 1);
    EXPECT_EQ(fresh.GetInt("RecordRunMaxC0"), 1);
    EXPECT_EQ(fresh.GetInt("RecordScoreC0_0"), 70);
    EXPECT_EQ(fresh.GetInt("RecordScoreD0_3"), 40);
    EXPECT_EQ(fresh.GetInt("SelStyle"), 2);
    EXPECT_EQ(b.GetInt("RecordScoreC0_0"), 70);  // b's own copy took a's record as it wrote
    // a hears of b's writes (the browser's storage event) and takes them in.
    EXPECT_TRUE(a.Reload());
    EXPECT_EQ(a.GetInt("SelStyle"), 2);
    EXPECT_EQ(a.GetInt("RecordScoreD0_3"), 40);
    EXPECT_FALSE(a.Reload());  // nothing new
    // A change of a's own that could not be stored yet is not undone by b's older value.
    slots->answer = SlotWrite::Full;
    a.SetInt("SelStyle", 0);
    slots->answer = SlotWrite::Kept;
    b.SetInt("RecordCountC0_1", 1);
    a.Reload();
    EXPECT_EQ(a.GetInt("SelStyle"), 0);
    EXPECT_EQ(KeyValuePreferenceStore(slots, "prefs").GetInt("SelStyle"), 0);
    EXPECT_EQ(KeyValuePreferenceStore(slots, "prefs").GetInt("RecordCountC0_1"), 1);
    // Counts from both add up, though neither heard of the other's last win.
    a.IncrementInt("RunAllCountC", 10000);
    b.IncrementInt("RunAllCountC", 10000);
    EXPECT_EQ(b.RaiseInt("RecordScoreC0_0", 60), 70);
    EXPECT_EQ(KeyValuePreferenceStore(slots, "prefs").GetInt("RunAllCountC"), 2);
}

#ifdef __EMSCRIPTEN__
// The page's storage through the browser glue. Under node there is no localStorage: the
// stand-in keeps values for the page's life, and every write says it does not last.
TEST(BrowserStore, KeepsValuesForThePageAndSaysTheyDoNotLast) {
    engine::PlayerNotice::ClearAll();
    auto slots = std::make_shared<platform::web::BrowserSlots>();
    slots->Remove("prefs");
    ExpectRoundTrip(slots);
    EXPECT_EQ(engine::PlayerNotice::Text(), SqlitePreferenceStore::kCannotSaveNotice);
    EXPECT_EQ(slots->Write("tritile/file/b", "1"), SlotWrite::Refused);
    slots->Write("tritile/file/a", "2");
    slots->Write("tritile/other", "3");
    EXPECT_EQ(slots->Names("tritile/file/"), (std::vector<std::string>{"tritile/file/a", "tritile/file/b"}));
    EXPECT_EQ(slots->Read("tritile/file/a").value_or(""), "2");
}
#endif
