/*
 * Checks how stored text slots become files on disk, through name checks, the text encoding and
 * the restore at start. The first two tests call CheckName, Encode and Decode directly. The last
 * fills slots in memory, restores them into a temporary folder, and compares files, counts, log
 * lines and remaining slots. It then restores the same slots into a second folder, so that run
 * depends on what the first left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/StoredFiles.h"

namespace sf = platform::stored_files;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct TempDir {
    // The object's own address is part of the name, so two folders alive in one test never share a
    // path.
    fs::path path = fs::temp_directory_path() /
                    ("tritile-stored-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                     std::to_string(reinterpret_cast<uintptr_t>(this)));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

}  // namespace

TEST(StoredFiles, NamesThatCannotBeFilesAreTold) {
    for (const char* good : {"ads-consent.json", "a/b/c.txt", "..hidden", "a.", "x y"})
        EXPECT_EQ(sf::CheckName(good), "") << good;
    for (const char* bad : {"", ".", "..", "x/", "/abs", "a//b", "a/./b", "a/../b", "../up", "tab\there", "a/"})
        EXPECT_NE(sf::CheckName(bad), "") << bad;
    EXPECT_NE(sf::CheckName(std::string(256, 'n')), "");
    EXPECT_EQ(sf::CheckName(std::string(255, 'n')), "");
    // The explicit length keeps the zero byte in the string; without it the literal would end at
    // "a", a good name.
    EXPECT_NE(sf::CheckName(std::string("a\0b", 3)), "");
}

TEST(StoredFiles, BytesRoundTripAndBrokenTextsAreRefused) {
    // Lengths 0 to 3 meet each base64 ending: one byte over needs two '=', two bytes need one,
    // three need none.
    for (std::string bytes : {std::string(), std::string("a"), std::string("ab"), std::string("abc"),
                              std::string("\0\xff\x10\x80", 4), std::string(1000, '\x7f')}) {
        std::string why;
        auto back = sf::Decode(sf::Encode(bytes), &why);
        ASSERT_TRUE(back) << why;
        EXPECT_EQ(*back, bytes);
    }
    EXPECT_EQ(sf::Encode("{}"), "b64:e30=");  // what the browser's btoa writes
    // In order: no prefix, foreign characters, missing padding, padding before a digit, padding
    // first, text after the padding, a lone digit.
    for (const char* bad :
         {"e30=", "b64:%%% not base64", "b64:e30", "b64:e3=0", "b64:=e30", "b64:e30=e30=", "b64:a==="}) {
        std::string why;
        EXPECT_FALSE(sf::Decode(bad, &why)) << bad;
        EXPECT_NE(why, "") << bad;
    }
}

// Whatever the stored names, the start goes on: each bad one is moved aside with one line and
// every good one is written.
TEST(StoredFiles, RestoreWritesGoodFilesAndMovesEachBadOneAsideWithOneLine) {
    TempDir dir;
    platform::MemoryTextSlots slots;
    const std::string ok = sf::Encode("{\"answer\":1}");
    // Seven names go in, so restored and dropped must add up to seven.
    for (const char* name : {"x/", ".", "a", "a/b", "sub/kept.txt", "ads-consent.json", "broken"})
        slots.slots[std::string(sf::kFilePrefix) + name] = ok;
    // The name stays good and only the text is spoiled, so this one fails in decoding.
    slots.slots[std::string(sf::kFilePrefix) + "broken"] = "b64:%%%";
    slots.slots["tritile/prefs"] = "not a file";
    engine::LogCapture capture;
    sf::Restored r = sf::Restore(slots, dir.path.string());
    EXPECT_EQ(r.files, 3);    // a, sub/kept.txt, ads-consent.json
    EXPECT_EQ(r.dropped, 4);  // x/, ., a/b (its folder a is a file), broken
    int errors = 0;
    for (auto& line : capture.Lines()) errors += line.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 4);
    // Holds only if "a" is written before "a/b", which would otherwise make "a" a folder.
    EXPECT_EQ(ReadFile(dir.path / "a"), "{\"answer\":1}");
    EXPECT_EQ(ReadFile(dir.path / "sub" / "kept.txt"), "{\"answer\":1}");
    EXPECT_TRUE(fs::is_regular_file(dir.path / "ads-consent.json"));
    EXPECT_EQ(slots.Names(sf::kFilePrefix).size(), 3u);  // the bad ones are gone from their place
    std::vector<std::string> aside = slots.Names(sf::kDamagedPrefix);
    ASSERT_EQ(aside.size(), 4u);
    EXPECT_EQ(slots.slots.at(aside[0]).substr(0, 4), "b64:");  // kept as found
    EXPECT_EQ(slots.slots.at("tritile/prefs"), "not a file");  // not a file slot: untouched
    // The next start finds only good names.
    TempDir again;
    engine::LogCapture quiet;
    EXPECT_EQ(sf::Restore(slots, again.path.string()).dropped, 0);
}
