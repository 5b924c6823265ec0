/*
 * Runs one table of byte strings through both UTF-8 decoders, so that the lenient and the strict
 * one cannot disagree on what is well formed. Good input must give the same text from both; for
 * bad input the table holds the lenient one's replacements and the strict one's error offset.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Utf8.h"

namespace {

struct Utf8Case {
    const char* what;
    // May hold a nul, so that row passes its length; a bare literal would end there.
    std::string bytes;
    std::u32string lenient;  // DecodeUtf8: U+FFFD for each maximal ill-formed part
    size_t badAt;            // DecodeUtf8Strict: first bad offset, npos when well formed
};

const size_t kGood = std::string::npos;

// E0 80 AF gives three replacements because 80 cannot follow E0, so no two bytes belong together;
// E4 B8 at the end gives one, being a valid start cut short.
TEST(Utf8, OneDecoderForEveryForm) {
    const Utf8Case cases[] = {
        {"ascii", "Tile 3", U"Tile 3", kGood},
        {"two bytes", "\xC3\xA9", U"\u00E9", kGood},
        {"three bytes", "\xE4\xB8\xAD", U"\u4E2D", kGood},
        {"four bytes", "\xF0\x9F\x80\x84", U"\U0001F004", kGood},
        {"lowest and highest of each length",
         "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         U"\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF", kGood},
        {"around the surrogates", "\xED\x9F\xBF\xEE\x80\x80", U"\uD7FF\uE000", kGood},
        {"overlong slash, two bytes", "a\xC0\xAF", U"a\uFFFD\uFFFD", 1},
        {"overlong C1", "\xC1\xBF", U"\uFFFD\uFFFD", 0},
        {"overlong, three bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD", 0},
        {"overlong, four bytes", "\xF0\x80\x80\xAF", U"\uFFFD\uFFFD\uFFFD\uFFFD", 0},
        {"high surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", 0},
        {"low surrogate", "x\xED\xBF\xBF", U"x\uFFFD\uFFFD\uFFFD", 1},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", 0},
        {"F5 lead", "\xF5\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", 0},
        {"FF byte", "\xFF", U"\uFFFD", 0},
        {"lone continuation", "\x80z", U"\uFFFDz", 0},
        {"truncated at the end", "ok\xE4\xB8", U"ok\uFFFD", 2},
        {"truncated before ascii", "\xF0\x9F\x80z", U"\uFFFDz", 0},
        {"empty", "", U"", kGood},
        {"nul is a character", std::string("a\0b", 3), std::u32string(U"a\0b", 3), kGood},
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(engine::DecodeUtf8(c.bytes), c.lenient) << c.what;
        std::u32string strict;
        size_t bad = kGood;
        const bool ok = engine::DecodeUtf8Strict(c.bytes, strict, &bad);
        EXPECT_EQ(ok, c.badAt == kGood) << c.what;
        // The output counts only on success and the offset only on failure, so just one of them is
        // compared.
        if (ok) EXPECT_EQ(strict, c.lenient) << c.what;
        else EXPECT_EQ(bad, c.badAt) << c.what;
    }
}

}  // namespace
