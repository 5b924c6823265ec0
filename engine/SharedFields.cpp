/*
 * Lets text commands read and write live variables by name. Registration wraps a pointer in a
 * Field of small functions that convert to and from text; Get and Set split an optional index off
 * the name, find the Field and call the matching function. A Field with get and set is a scalar,
 * while one with size, getAt and setAt is an array, and the lookups tell them apart by which
 * functions are present. The registry keeps pointers, not values, so a registered variable must
 * outlive its use here.
 */
#include "engine/SharedFields.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace engine {

namespace {
std::map<std::string, SharedFields::Field>& Fields() {
    // Created on first use, so classes can register fields during static initialisation whatever
    // order their files start in.
    static std::map<std::string, SharedFields::Field> fields;
    return fields;
}

// "Name[12]" -> ("Name", 12); no index -> ("Name", none). Bad brackets give an empty name.
std::pair<std::string, std::optional<size_t>> SplitIndex(const std::string& name) {
    size_t open = name.find('[');
    if (open == std::string::npos) return {name, std::nullopt};
    // At least one character must stand between the brackets: "A[]" has open 1 and size 3, and 3 >
    // 2 refuses it, while "A[5]" gives 3 > 3 and passes.
    if (name.back() != ']' || open + 2 > name.size() - 1) return {"", std::nullopt};
    std::string digits = name.substr(open + 1, name.size() - open - 2);
    // Nine digits at most keep the number within what stoul can hold, so it cannot throw. Signs,
    // spaces and a second pair of brackets fail the digit test.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
        return {"", std::nullopt};
    return {name.substr(0, open), static_cast<size_t>(std::stoul(digits))};
}

template <class T>
SharedFields::Field Scalar(T* p) {
    SharedFields::Field f;
    using Kind = SharedFields::Kind;
    f.kind = std::is_same_v<T, int>     ? Kind::Int
             : std::is_same_v<T, float> ? Kind::Float
             : std::is_same_v<T, bool>  ? Kind::Bool
                                        : Kind::Text;
    // The branches are chosen at compile time because each one compiles only for its own type.
    if constexpr (std::is_same_v<T, int>) {
        f.get = [p] { return std::to_string(*p); };
        // The parser writes through p only when the whole text is accepted, so a bad value leaves
        // the variable as it was.
        f.set = [p](const std::string& s) { return SharedFields::ParseInt(s, *p); };
    } else if constexpr (std::is_same_v<T, float>) {
        f.get = [p] { return SharedFields::FormatFloat(*p); };
        f.set = [p](const std::string& s) { return SharedFields::ParseFloat(s, *p); };
    } else if constexpr (std::is_same_v<T, bool>) {
        f.get = [p] { return std::string(*p ? "true" : "false"); };
        f.set = [p](const std::string& s) { return SharedFields::ParseBool(s, *p); };
    } else {
        f.get = [p] { return *p; };
        f.set = [p](const std::string& s) {
            *p = s;
            return true;
        };
    }
    return f;
}

template <class T>
SharedFields::Field Array(T* p, size_t n) {
    SharedFields::Field f;
    // Only the kind is taken from this Scalar. get and set stay empty, which marks the field as an
    // array.
    f.kind = Scalar(p).kind;
    f.size = [n] { return n; };
    // Each call wraps the one element as a scalar. The index is not checked here; Get and Set
    // compare it with size first.
    f.getAt = [p](size_t i) { return Scalar(p + i).get(); };
    f.setAt = [p](size_t i, const std::string& s) { return Scalar(p + i).set(s); };
    return f;
}

// An element as it reads in an array's text: a text quoted, anything else as it is.
std::string ElementText(SharedFields::Kind kind, const std::string& text) {
    return kind == SharedFields::Kind::Text ? JsonString(text) : text;
}
}  // namespace

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// A name registered twice keeps the later field.
void SharedFields::Register(const std::string& name, Field field) { Fields()[name] = std::move(field); }
void SharedFields::Add(const std::string& name, int* p) { Register(name, Scalar(p)); }
void SharedFields::Add(const std::string& name, float* p) { Register(name, Scalar(p)); }
void SharedFields::Add(const std::string& name, bool* p) { Register(name, Scalar(p)); }
void SharedFields::Add(const std::string& name, std::string* p) { Register(name, Scalar(p)); }
void SharedFields::AddArray(const std::string& name, int* p, size_t n) { Register(name, Array(p, n)); }
void SharedFields::AddArray(const std::string& name, float* p, size_t n) { Register(name, Array(p, n)); }
void SharedFields::AddArray(const std::string& name, bool* p, size_t n) { Register(name, Array(p, n)); }

// This reads the value to find out, so an index past the end of an array counts as not existing.
bool SharedFields::Exists(const std::string& name) { return Get(name).has_value(); }

std::optional<std::string> SharedFields::Get(const std::string& name) {
    auto [base, index] = SplitIndex(name);
    auto it = Fields().find(base);
    if (it == Fields().end()) return std::nullopt;
    const Field& f = it->second;
    if (index) {
        // A scalar has no size function, so indexing one gives nothing, just as an index out of
        // range does.
        if (!f.size || *index >= f.size()) return std::nullopt;
        return f.getAt(*index);
    }
    if (f.get) return f.get();
    // An array named without an index reads as one JSON-style list: the ints 3, 0 and 7 give
    // "[3,0,7]".
    std::string out = "[";
    for (size_t i = 0, n = f.size(); i < n; ++i) out += (i ? "," : "") + ElementText(f.kind, f.getAt(i));
    return out + "]";
}

bool SharedFields::Set(const std::string& name, const std::string& value, std::string* error) {
    auto fail = [&](const std::string& why) {
        // The reason is optional for the caller, and is left untouched on success.
        if (error) *error = why;
        return false;
    };
    auto [base, index] = SplitIndex(name);
    auto it = Fields().find(base);
    // Bad brackets arrive as an empty base and are reported as an unknown field under the name as
    // it was given.
    if (base.empty() || it == Fields().end()) return fail("unknown field " + name);
    const Field& f = it->second;
    if (index) {
        if (!f.size) return fail(base + " is not an array");
        if (*index >= f.size())
            return fail("index out of range in " + name + " (size " + std::to_string(f.size()) + ")");
        if (!f.setAt(*index, value)) return fail("'" + value + "' is not a value of " + name);
        return true;
    }
    // A whole array can be read but not written, so the message shows how to name an element.
    if (!f.set) return fail(name + " is an array: name an element, as " + name + "[0]");
    if (!f.set(value)) return fail("'" + value + "' is not a value of " + name);
    return true;
}

std::vector<std::string> SharedFields::Names() {
    std::vector<std::string> names;
    for (auto& [name, f] : Fields()) names.push_back(name);
    return names;
}

const SharedFields::Field* SharedFields::Find(const std::string& name) {
    // The name is looked up as it stands, so "Name[0]" finds nothing here even where Get would
    // read it.
    auto it = Fields().find(name);
    return it == Fields().end() ? nullptr : &it->second;
}

std::string SharedFields::FormatFloat(float v) {
    std::ostringstream s;
    // Default stream formatting keeps six significant digits: 0.1f reads "0.1", but 1234567 reads
    // "1.23457e+06", so the text may not give back the exact value.
    s << v;
    return s.str();
}

bool SharedFields::ParseInt(const std::string& s, int& out) {
    // strtol would take an empty text as 0 with nothing left over, so it is refused first.
    if (s.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error must be
    // wiped.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // The text must be used up to its end, which refuses "12x". The int limits are needed where
    // long is wider: 3000000000 fits 64 bits but not an int.
    if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool SharedFields::ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // Besides "inf" and "nan", this refuses numbers too large for a float, since strtof turns
    // "1e40" into infinity.
    if (*end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool SharedFields::ParseBool(const std::string& s, bool& out) {
    // Only these exact spellings count; "True" is refused and out keeps its value.
    if (s == "true" || s == "1") out = true;
    else if (s == "false" || s == "0") out = false;
    else return false;
    return true;
}

}  // namespace engine
