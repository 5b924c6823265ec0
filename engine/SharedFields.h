#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// Process-wide fields of the game's classes by "Class.Field", for the automation driver and
// tests: `set MakeCube.BusyTime 0`, `expect PlayScript.CurrentScore 10`, "MenuScript.RecordScore[3]".
// Each class registers its own fields.
class SharedFields {
public:
    // What the text of a value stands for, so a dump can write it as its JSON type.
    enum class Kind { Text, Int, Float, Bool };
    struct Field {
        Kind kind = Kind::Text;
        std::function<std::string()> get;
        std::function<bool(const std::string&)> set;  // false when the text is not a value of the field
        std::function<size_t()> size;                 // arrays: element count; scalars: none
        std::function<std::string(size_t)> getAt;
        std::function<bool(size_t, const std::string&)> setAt;
    };

    static void Register(const std::string& name, Field field);
    static void Add(const std::string& name, int* p);
    static void Add(const std::string& name, float* p);
    static void Add(const std::string& name, bool* p);
    static void Add(const std::string& name, std::string* p);
    static void AddArray(const std::string& name, int* p, size_t n);
    static void AddArray(const std::string& name, float* p, size_t n);
    static void AddArray(const std::string& name, bool* p, size_t n);
    template <class T>
    static void AddVector(const std::string& name, std::vector<T>* v);

    static bool Exists(const std::string& name);
    // Value as text; "name[i]" reads an element. Empty optional for an unknown name or index.
    static std::optional<std::string> Get(const std::string& name);
    // Sets from text; false with a reason for an unknown name, a bad index or a bad value.
    static bool Set(const std::string& name, const std::string& value, std::string* error = nullptr);
    static std::vector<std::string> Names();
    // The field of a name without an index; null when there is none.
    static const Field* Find(const std::string& name);

    static std::string FormatFloat(float v);
    static bool ParseInt(const std::string& s, int& out);
    static bool ParseFloat(const std::string& s, float& out);
    static bool ParseBool(const std::string& s, bool& out);
};

template <class T>
void SharedFields::AddVector(const std::string& name, std::vector<T>* v) {
    Field f;
    f.kind = std::is_same_v<T, float> ? Kind::Float : std::is_same_v<T, bool> ? Kind::Bool : Kind::Int;
    f.size = [v] { return v->size(); };
    f.getAt = [v](size_t i) {
        if constexpr (std::is_same_v<T, float>) return FormatFloat((*v)[i]);
        else if constexpr (std::is_same_v<T, bool>) return std::string((*v)[i] ? "true" : "false");
        else return std::to_string((*v)[i]);
    };
    f.setAt = [v](size_t i, const std::string& s) {
        if constexpr (std::is_same_v<T, float>) {
            float x;
            if (!ParseFloat(s, x)) return false;
            (*v)[i] = x;
        } else if constexpr (std::is_same_v<T, bool>) {
            bool x;
            if (!ParseBool(s, x)) return false;
            (*v)[i] = x;
        } else {
            int x;
            if (!ParseInt(s, x)) return false;
            (*v)[i] = x;
        }
        return true;
    };
    Register(name, std::move(f));
}

// `s` as a JSON string literal, quotes included, for the driver's JSON answers.
std::string JsonString(const std::string& s);

}  // namespace engine
