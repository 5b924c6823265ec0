/*
 * Turns the slots of a key-value text store back into files under a directory, and holds the
 * base64 form their text is written in. Restore takes the slots in the order Names gives and runs
 * each through CheckName, Decode and Write. Each reports a failure as a reason in words, and the
 * first reason found skips the steps after it. Drop then sets that slot aside, and the loop goes
 * on with the next.
 */
#include "platform/StoredFiles.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "engine/Log.h"
#include "platform/UtcStamp.h"

namespace platform::stored_files {

namespace {

constexpr size_t kMaxPart = 255;   // bytes in one folder or file name
constexpr size_t kMaxName = 1024;  // bytes in the whole path under the directory
constexpr const char* kForm = "b64:";
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// The name as one printable line for the log.
std::string Shown(const std::string& name) {
    std::string out = name.substr(0, 200);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out.size() < name.size() ? out + "..." : out;
}

// Copies the text before removing the slot, so a copy that was kept exists by the time the
// original goes. The slot is removed in either case, so the next Restore does not meet it again.
void Drop(TextSlots& slots, const std::string& name, const std::optional<std::string>& text, const std::string& why) {
    std::string aside = std::string(kDamagedPrefix) + name + "." + UtcStamp() + "Z";
    if (!text || slots.Write(aside, *text) != SlotWrite::Kept) aside = "nowhere (no room)";
    slots.Remove(kFilePrefix + name);
    engine::Log::Error("Stored file " + Shown(name) + " is damaged (" + why + "); moved it to " + Shown(aside) +
                       " and started without it");
}

// Writes the file, making its folders; the reason when it cannot be.
std::string Write(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return "cannot make its folder: " + ec.message();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one test covers both;
    // flushing here also brings out errors that the destructor would swallow.
    if (!out.flush()) return "cannot write it";
    return {};
}

}  // namespace

std::string CheckName(const std::string& name) {
    if (name.empty()) return "no name";
    if (name.size() > kMaxName) return "a name longer than " + std::to_string(kMaxName) + " bytes";
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return "a control character in its name";
    size_t start = 0;
    for (;;) {
        size_t end = name.find('/', start);
        std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty()) return start == 0 ? "a name that starts at the root" : "an empty folder in its name";
        if (part == "." || part == "..") return "\"" + part + "\" in its name";
        if (part.size() > kMaxPart) return "a part of its name longer than " + std::to_string(kMaxPart) + " bytes";
        if (end == std::string::npos) return {};
        start = end + 1;
        // For "x/" the next start is 2, the size; without this test the next round would report an
        // empty folder instead.
        if (start == name.size()) return "a name that ends with \"/\"";
    }
}

std::string Encode(const std::string& bytes) {
    std::string out = kForm;
    // Three bytes make four characters, and a short last group is filled up with '='. "Hi" gives n
    // = 0x486900, which splits into 18, 6 and 36, so the text is "b64:SGk=".
    for (size_t i = 0; i < bytes.size(); i += 3) {
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

std::optional<std::string> Decode(const std::string& text, std::string* why) {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (text.rfind(kForm, 0) != 0) return fail("unknown form");
    // The length of kForm; the two must change together.
    const size_t start = 4;
    const size_t length = text.size() - start;
    if (length % 4 != 0) return fail("base64 of a wrong length");
    std::string out;
    out.reserve(length / 4 * 3);
    for (size_t i = start; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        // Only the last group may be padded: elsewhere '=' reaches Sextet, which answers -1. For
        // "SGk=" pad is 1, the values are 18, 6, 36 and 0, and two bytes come out.
        if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
        unsigned n = 0;
        for (int j = 0; j < 4; ++j) {
            int v = j >= 4 - pad ? 0 : Sextet(text[i + j]);
            if (v < 0) return fail("not base64");
            n = n << 6 | static_cast<unsigned>(v);
        }
        out += static_cast<char>(n >> 16);
        if (pad < 2) out += static_cast<char>((n >> 8) & 255);
        if (pad < 1) out += static_cast<char>(n & 255);
    }
    return out;
}

Restored Restore(TextSlots& slots, const std::string& dir) {
    Restored result;
    const std::string prefix = kFilePrefix;
    std::set<std::string> kept;
    for (const std::string& slot : slots.Names(prefix)) {
        const std::string name = slot.substr(prefix.size());
        // Read before the name is judged, so Drop has the text to keep even when the name is
        // refused.
        std::optional<std::string> text = slots.Read(slot);
        std::string why = CheckName(name);
        // Tests each folder above the file: for "a/b/c" first "a", then "a/b". This relies on
        // Names giving "a" before "a/b".
        for (size_t at = name.find('/'); why.empty() && at != std::string::npos; at = name.find('/', at + 1))
            if (kept.count(name.substr(0, at))) why = "its folder \"" + Shown(name.substr(0, at)) + "\" is a file";
        std::optional<std::string> bytes;
        if (why.empty() && !text) why = "it cannot be read";
        if (why.empty()) bytes = Decode(*text, &why);
        if (why.empty()) why = Write(std::filesystem::path(dir) / name, *bytes);
        if (!why.empty()) {
            Drop(slots, name, text, why);
            ++result.dropped;
            continue;
        }
        // Only files that were written count, so a dropped "a" does not bar "a/b".
        kept.insert(name);
        ++result.files;
    }
    return result;
}

}  // namespace platform::stored_files
