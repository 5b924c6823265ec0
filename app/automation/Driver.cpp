/*
 * Turns a driver script into steps, checks them, and plays them against the running game.
 * ParseScript splits the text into lines and passes each step through CheckStep, so a mistake on
 * the last line is reported before the first step has run. ScriptRunner::Run then takes the steps
 * in order, and RunStep carries each one out by queuing input, running frames, or reading and
 * writing shared fields. Input reaches the game only through RunFrames, which hands one snapshot
 * to the engine before each world frame. Steps added with RegisterDriverStep live in one shared
 * table that both checking and running consult, so they must be registered before a script that
 * uses them is parsed.
 */
#include "app/automation/Driver.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/AppLifecycle.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SharedFields.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "platform/ads/LocalAds.h"
#include "startup/StartScript.h"

namespace app {

namespace {
// The table is a function-local static, built on first use, so a registration made during static
// initialisation in another source file still finds it ready.
std::map<std::string, ExtraStep>& ExtraSteps() {
    static std::map<std::string, ExtraStep> steps;
    return steps;
}

// The argument limits count the words after the step's name, so "tap X Y" has 2 and 2.
struct StepRule {
    const char* usage;
    int minArgs;
    int maxArgs;  // -1: the rest of the line is one argument
};

// A step listed here also needs its branch in RunStep; CheckStep holds the checks that go beyond
// the number of words. Being an ordered map, it gives the names in alphabetical order when
// Expected lists them.
const std::map<std::string, StepRule>& Rules() {
    static const std::map<std::string, StepRule> rules = {
        {"scene", {"scene NAME [keep-open]", 1, 2}},
        {"startup", {"startup [consent|refuse]", 0, 1}},
        {"background", {"background", 0, 0}},
        {"foreground", {"foreground", 0, 0}},
        {"set", {"set CLASS.FIELD VALUE", 2, 2}},
        {"expect", {"expect CLASS.FIELD VALUE or expect scene NAME", 2, 2}},
        {"frames", {"frames N", 1, 1}},
        {"seconds", {"seconds S", 1, 1}},
        {"tap", {"tap X Y", 2, 2}},
        {"tap-object", {"tap-object NAME", 1, -1}},
        {"down", {"down X Y", 2, 2}},
        {"move", {"move X Y", 2, 2}},
        {"up", {"up", 0, 0}},
        {"touch-down", {"touch-down ID X Y", 3, 3}},
        {"touch-move", {"touch-move ID X Y", 3, 3}},
        {"touch-up", {"touch-up ID", 1, 1}},
        {"wheel", {"wheel D", 1, 1}},
        {"key", {"key NAME[+NAME...] [FRAMES]", 1, 2}},
        {"button", {"button NAME", 1, -1}},
        {"dump", {"dump", 0, 0}},
        {"tree", {"tree", 0, 0}},
    };
    return rules;
}

// "Shift+Tab": the keys of a chord by their names; a name may hold a + of its own ("Keypad +",
// "+"). Empty when a part is no key.
std::vector<engine::KeyCode> KeyChord(const std::string& name) {
    // The whole name is tried as one key first, so a key whose own name holds a + is not split.
    if (engine::KeyCode k = engine::KeyFromName(name); k != engine::KeyCode::None) return {k};
    // The search starts at index 1 because a + in first place can't separate two keys, and it
    // stops when nothing follows the +. For "Shift+Tab" the split is at index 5: "Shift" becomes
    // the first key and "Tab" goes through the recursion.
    for (size_t plus = name.find('+', 1); plus != std::string::npos && plus + 1 < name.size();
         plus = name.find('+', plus + 1)) {
        const engine::KeyCode first = engine::KeyFromName(name.substr(0, plus));
        // A left part that is no key may just have been cut too early, at a + belonging to its
        // name, so the next + is tried before giving up.
        if (first == engine::KeyCode::None) continue;
        std::vector<engine::KeyCode> rest = KeyChord(name.substr(plus + 1));
        if (rest.empty()) continue;
        // The left key goes in front, so the chord keeps the order in which it was written. The
        // "key" step relies on that order for pressing and releasing.
        rest.insert(rest.begin(), first);
        return rest;
    }
    return {};
}

// The steps hand every number on as a float: a value past a float's range has no meaning there.
bool IsNumber(const std::string& s, double& v) {
    // An empty text has to be refused here: strtod would stop at its end at once and the test
    // below would take it for 0.
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    // The whole text must have been used, so "12px" fails, and the finite test turns away "inf"
    // and "nan", which strtod does accept.
    return *end == '\0' && std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

// The most frames one step may run: what the eight digits of 'frames N' can say.
constexpr double kMaxStepFrames = 99999999;

// Takes plain digits only, so a sign, a point or a space is refused. With at most eight digits the
// value is 99999999 or less, which fits an int, and RunStep can read the same text again with
// atoi.
bool IsCount(const std::string& s, long& v) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 8) return false;
    v = std::strtol(s.c_str(), nullptr, 10);
    return true;
}

// Splits on whitespace, which also drops the carriage return at the end of a line written with
// Windows line endings.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// Lists the built-in steps and then the registered ones, for the message about an unknown step.
// The second loop can put its comma first because the built-in table is not empty.
std::string Expected() {
    std::string list;
    for (auto& [name, rule] : Rules()) list += (list.empty() ? "" : ", ") + name;
    for (auto& [name, step] : ExtraSteps()) list += ", " + name;
    return list;
}

// Checks one step's words; empty when good.
std::string CheckStep(const ScriptStep& s) {
    // Built-in rules are looked up first, here and in RunStep, so a registered step with the name
    // of a built-in one is not reached.
    auto rule = Rules().find(s.name);
    if (rule == Rules().end()) {
        if (auto* extra = FindDriverStep(s.name)) {
            std::string why;
            // The check is optional, and one that fails without giving a reason gets the step's
            // usage as its message.
            if (extra->check && !extra->check(s.args, why)) return why.empty() ? "expected " + extra->usage : why;
            return {};
        }
        return "unknown step '" + s.name + "'; expected one of: " + Expected();
    }
    const StepRule& r = rule->second;
    int n = static_cast<int>(s.args.size());
    // This test must stay ahead of the ones below, which index the arguments without looking at
    // their number again.
    if (n < r.minArgs || (r.maxArgs >= 0 && n > r.maxArgs)) return std::string("expected '") + r.usage + "'";
    double d;
    long c;
    // RunStep converts these words without checking them again, so a new numeric argument needs
    // its test here.
    if (s.name == "frames" && !IsCount(s.args[0], c))
        return "expected a whole number of frames, got '" + s.args[0] + "'";
    if (s.name == "seconds" && (!IsNumber(s.args[0], d) || d < 0)) return "expected seconds, got '" + s.args[0] + "'";
    if (s.name == "wheel" && !IsNumber(s.args[0], d)) return "expected a wheel amount, got '" + s.args[0] + "'";
    if (s.name == "tap" || s.name == "down" || s.name == "move") {
        if (!IsNumber(s.args[0], d) || !IsNumber(s.args[1], d))
            return std::string("expected '") + r.usage + "' with numbers";
    }
    if (s.name == "touch-down" || s.name == "touch-move") {
        if (!IsCount(s.args[0], c) || !IsNumber(s.args[1], d) || !IsNumber(s.args[2], d))
            return std::string("expected '") + r.usage + "' with a finger number and coordinates";
    }
    if (s.name == "touch-up" && !IsCount(s.args[0], c)) return "expected a finger number, got '" + s.args[0] + "'";
    if (s.name == "key" && KeyChord(s.args[0]).empty())
        return "unknown key '" + s.args[0] +
               "'; expected SDL's name of a key such as Return, Tab, Right, PageUp, Escape, F11, C, or keys joined "
               "by + (Shift+Tab)";
    if (s.name == "key" && n == 2 && (!IsCount(s.args[1], c) || c < 1))
        return "expected a number of frames to hold the keys, got '" + s.args[1] + "'";
    // Scene names are resolved while parsing, so a scene has to be registered with the
    // SceneManager before the script is read.
    if (s.name == "scene" && !engine::SceneManager::Exists(s.args[0])) return "unknown scene '" + s.args[0] + "'";
    if (s.name == "scene" && n == 2 && s.args[1] != "keep-open")
        return "expected 'scene NAME' or 'scene NAME keep-open', got '" + s.args[1] + "' after the name";
    if (s.name == "startup" && n == 1 && s.args[0] != "consent" && s.args[0] != "refuse")
        return "expected 'startup', 'startup consent' or 'startup refuse', got '" + s.args[0] + "'";
    // The word "scene" in place of a field makes "expect" compare the active scene's name, so it
    // must be handled before the field lookup, which would reject it.
    if (s.name == "expect" && s.args[0] == "scene") {
        if (!engine::SceneManager::Exists(s.args[1])) return "unknown scene '" + s.args[1] + "'";
    } else if ((s.name == "set" || s.name == "expect") && !engine::SharedFields::Exists(s.args[0])) {
        return "unknown shared field '" + s.args[0] + "' (fields are CLASS.FIELD, an element as CLASS.FIELD[i])";
    }
    return {};
}

// A shared field's value as its JSON type. The text is the field's own formatting, so a float
// reads as it prints ("0.1", not 0.10000000149); one that is not finite stays a text.
nlohmann::ordered_json FieldJson(engine::SharedFields::Kind kind, const std::string& text) {
    using Kind = engine::SharedFields::Kind;
    if (kind == Kind::Bool) return text == "true";
    if (kind == Kind::Int) {
        char* end = nullptr;
        long long v = std::strtoll(text.c_str(), &end, 10);
        // A text that does not parse completely falls through to the end and is written as a
        // string, so the dump still shows what the field said.
        if (!text.empty() && *end == '\0') return v;
    } else if (kind == Kind::Float) {
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        if (!text.empty() && *end == '\0' && std::isfinite(v)) return v;
    }
    return text;
}

// A field without a plain getter is an array: its elements are read one at a time through size and
// getAt, and become a JSON array under the field's name.
nlohmann::ordered_json FieldsJson() {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const std::string& name : engine::SharedFields::Names()) {
        const engine::SharedFields::Field* f = engine::SharedFields::Find(name);
        if (f->get) {
            fields[name] = FieldJson(f->kind, f->get());
            continue;
        }
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (size_t i = 0, n = f->size(); i < n; ++i) items.push_back(FieldJson(f->kind, f->getAt(i)));
        fields[name] = std::move(items);
    }
    return fields;
}

// Names and texts come from scenes and scripts: bytes that are not UTF-8 become U+FFFD rather
// than an invalid document.
std::string JsonText(const nlohmann::ordered_json& doc) {
    // An indent of -1 puts the whole document on one line, so each "dump" or "tree" step prints a
    // single line.
    return doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Gives the component's dynamic type, since typeid is applied to a reference to a polymorphic
// object.
std::string TypeName(const engine::Component& c) {
    int status = 0;
    const char* mangled = typeid(c).name();
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    // The demangler allocates its result with malloc, so it is released with free after the copy
    // into a std::string. On failure the pointer is null, which free accepts, and the mangled name
    // is used instead.
    std::free(readable);
    return name;
}

// Builds the node for one object and calls itself for the children, passing its own path down, so
// a child "B" under the root "A" gets the path "A/B".
nlohmann::ordered_json TreeNode(engine::GameObject* o, const std::string& parentPath) {
    std::string path = parentPath.empty() ? o->name() : parentPath + "/" + o->name();
    engine::Vector3 p = o->transform()->position();
    using Kind = engine::SharedFields::Kind;
    // Coordinates take the same route as float fields, through their printed form, so they read
    // alike in both documents and a value that is not finite becomes a string.
    auto coordinate = [](float v) { return FieldJson(Kind::Float, engine::SharedFields::FormatFloat(v)); };
    nlohmann::ordered_json node = {{"name", o->name()},
                                   {"path", path},
                                   {"active", o->activeInHierarchy()},
                                   {"position", {coordinate(p.x), coordinate(p.y), coordinate(p.z)}}};
    nlohmann::ordered_json components = nlohmann::ordered_json::array();
    for (auto& c : o->components()) components.push_back(TypeName(*c));
    node["components"] = std::move(components);
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (engine::Transform* child : o->transform()->children()) children.push_back(TreeNode(child->gameObject(), path));
    node["children"] = std::move(children);
    return node;
}

// Two numbers are equal within 0.0001, or within that fraction of the wanted value once it exceeds
// 1: wanting 1000 accepts 1000.05 but not 1000.2. If either side is not a number the texts must
// match exactly, as for scene names and "true".
bool SameValue(const std::string& actual, const std::string& wanted) {
    double a, b;
    if (IsNumber(actual, a) && IsNumber(wanted, b)) return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(b));
    return actual == wanted;
}
}  // namespace

// Registering a name a second time replaces the earlier step.
void RegisterDriverStep(const std::string& name, ExtraStep step) { ExtraSteps()[name] = std::move(step); }

// The pointer leads into the map itself. It stays valid when other steps are added, but
// registering the same name again changes what it points to.
const ExtraStep* FindDriverStep(const std::string& name) {
    auto it = ExtraSteps().find(name);
    return it == ExtraSteps().end() ? nullptr : &it->second;
}

// Returns either the complete list of steps or an error with no steps. It stops at the first bad
// line and reports it as "file:line: reason".
ScriptParse ParseScript(const std::string& text, const std::string& fileName) {
    ScriptParse result;
    // Editors on some systems start a UTF-8 file with an invisible byte-order mark.
    const bool bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    std::istringstream in(bom ? text.substr(3) : text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++number;
        // A # starts a comment wherever it stands, so an argument can't contain one.
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        auto words = Words(line);
        if (words.empty()) continue;
        ScriptStep step{number, words[0], {words.begin() + 1, words.end()}};
        auto rule = Rules().find(step.name);
        // Names may hold spaces: the rest of the line is one argument.
        if (rule != Rules().end() && rule->second.maxArgs < 0 && step.args.size() > 1) {
            std::string rest;
            // The words are joined by single spaces, so a run of several spaces inside a name does
            // not survive.
            for (auto& w : step.args) rest += (rest.empty() ? "" : " ") + w;
            step.args = {rest};
        }
        std::string why = CheckStep(step);
        if (!why.empty()) {
            result.error = fileName + ":" + std::to_string(number) + ": " + why;
            // The steps read so far are dropped so that a caller can't run the first half of a
            // faulty script.
            result.steps.clear();
            return result;
        }
        result.steps.push_back(std::move(step));
    }
    return result;
}

std::string TreeJson() {
    nlohmann::ordered_json roots = nlohmann::ordered_json::array();
    for (engine::GameObject* root : engine::World::Current().RootObjects()) roots.push_back(TreeNode(root, ""));
    return JsonText(roots);
}

std::string DumpJson() {
    return JsonText({{"scene", engine::World::Current().activeScene()}, {"fields", FieldsJson()}});
}

// The streams are held by reference and must outlive the runner. The frame time is used as a
// divisor for "seconds" and in Startup, so it has to be above zero.
ScriptRunner::ScriptRunner(std::string fileName, float dt, std::ostream& out, std::ostream& err)
    : fileName_(std::move(fileName)), dt_(dt), out_(out), err_(err) {}

// The snapshot is set before the world's frame, so input queued by a step is what the game reads
// in the next frame run. Each frame advances by the same fixed time, whatever the real clock says.
void ScriptRunner::RunFrames(int n) {
    for (int i = 0; i < n; ++i) {
        engine::Input::SetSnapshot(input_.TakeFrame());
        engine::World::Current().RunFrame(dt_);
    }
}

// Returns 0 when the script ran through or the game asked to quit, and 1 at the first failing
// step, whose line and reason go to the error stream.
int ScriptRunner::Run(const std::vector<ScriptStep>& steps) {
    auto& world = engine::World::Current();
    // A script that does not open with "scene" gets the first registered scene, but only when no
    // scene is active yet; one that is already running is kept.
    if ((steps.empty() || steps[0].name != "scene") && world.activeScene().empty() &&
        !engine::SceneManager::FirstScene().empty())
        world.LoadSceneNow(engine::SceneManager::FirstScene());
    for (const ScriptStep& step : steps) {
        std::string error;
        if (!RunStep(step, error)) {
            err_ << fileName_ << ":" << step.line << ": " << error << "\n";
            return 1;
        }
        // A quit ends the script as a success, and the steps after it are not run.
        if (world.quitRequested()) break;
    }
    return 0;
}

// Carries out one step that has passed CheckStep. The "scene", "set" and "expect" branches run no
// frame, so several "set" steps in a row take effect together before the game's next frame, while
// the input steps run at least one.
bool ScriptRunner::RunStep(const ScriptStep& s, std::string& error) {
    auto num = [](const std::string& t) { return static_cast<float>(std::strtod(t.c_str(), nullptr)); };
    auto point = [&](size_t i) { return engine::Vector2(num(s.args[i]), num(s.args[i + 1])); };
    const std::string& n = s.name;
    if (n == "scene") {
        // Whatever the advertising platform shows over the game would take the taps meant for
        // the new scene; a script that means to keep it says keep-open.
        if (s.args.size() < 2) {
            std::vector<std::string> closed = platform::ads::CloseOverlays();
            std::string names;
            for (auto& c : closed) names += (names.empty() ? "" : ", ") + c;
            if (!closed.empty()) engine::Log::Info("The script's 'scene " + s.args[0] + "' closed " + names + " first");
        }
        engine::World::Current().LoadSceneNow(s.args[0]);
    } else if (n == "startup") {
        return Startup(s.args.empty() ? "" : s.args[0], error);
    } else if (n == "background" || n == "foreground") {
        // What the window does on the system's background and foreground events.
        engine::AppLifecycle::SetBackground(n == "background");
        // The game's own state is changed before the ads are told, and the frame that follows lets
        // the scene react before the next step.
        platform::ads::NotifyAppState(n == "foreground");
        RunFrames(1);
    } else if (n == "set") {
        if (!engine::SharedFields::Set(s.args[0], s.args[1], &error)) return false;
    } else if (n == "expect") {
        std::string actual;
        if (s.args[0] == "scene") {
            actual = engine::World::Current().activeScene();
        } else {
            auto v = engine::SharedFields::Get(s.args[0]);
            if (!v) {
                error = "no such field " + s.args[0];
                return false;
            }
            actual = *v;
        }
        if (!SameValue(actual, s.args[1])) {
            error = "expected " + s.args[0] + " = " + s.args[1] + ", got " + actual;
            return false;
        }
    } else if (n == "frames") {
        RunFrames(std::atoi(s.args[0].c_str()));
    } else if (n == "seconds") {
        // Part frames are rounded up: 0.25 s at a frame time of 0.1 s gives 3 frames. The small
        // amount taken off first absorbs rounding in the division, so a quotient of 60.000004
        // stays at 60 frames instead of becoming 61; 0 seconds gives 0 frames.
        const double frames = std::ceil(num(s.args[0]) / dt_ - 1e-4);
        // Tested before the cast below, because converting a double beyond an int's range is
        // undefined.
        if (frames > kMaxStepFrames) {
            error = s.args[0] + " seconds at a frame time of " + std::to_string(dt_) + " s are more than " +
                    std::to_string(static_cast<long>(kMaxStepFrames)) + " frames";
            return false;
        }
        RunFrames(static_cast<int>(frames));
    } else if (n == "tap") {
        Tap(point(0));
    } else if (n == "tap-object") {
        return TapObject(s.args[0], error);
    } else if (n == "down") {
        input_.PointerDown(point(0));
        RunFrames(1);
    } else if (n == "move") {
        input_.PointerMove(point(0));
        RunFrames(1);
    } else if (n == "up") {
        // Released where the pointer last was, as "up" takes no coordinates.
        input_.PointerUp(input_.pointer());
        RunFrames(1);
    } else if (n == "touch-down") {
        input_.TouchDown(std::atoi(s.args[0].c_str()), point(1));
        RunFrames(1);
    } else if (n == "touch-move") {
        input_.TouchMove(std::atoi(s.args[0].c_str()), point(1));
        RunFrames(1);
    } else if (n == "touch-up") {
        input_.TouchUp(std::atoi(s.args[0].c_str()));
        RunFrames(1);
    } else if (n == "wheel") {
        input_.Wheel(num(s.args[0]));
        RunFrames(1);
    } else if (n == "key") {
        // Down in order, held, up the other way round, as fingers play a chord.
        const std::vector<engine::KeyCode> keys = KeyChord(s.args[0]);
        for (engine::KeyCode k : keys) input_.KeyDown(k);
        // The keys stay down for one frame unless a number is given, and the release takes a frame
        // of its own, so "key Shift+Tab 3" runs 4 frames.
        RunFrames(s.args.size() == 2 ? std::atoi(s.args[1].c_str()) : 1);
        for (auto k = keys.rbegin(); k != keys.rend(); ++k) input_.KeyUp(*k);
        RunFrames(1);
    } else if (n == "button") {
        return PressButton(s.args[0], error);
    } else if (n == "dump") {
        out_ << DumpJson() << std::endl;
    } else if (n == "tree") {
        out_ << TreeJson() << std::endl;
    } else if (const ExtraStep* extra = FindDriverStep(n)) {
        // The step gets the runner itself, so it can drive frames and input as the built-in steps
        // do.
        return extra->run(*this, s.args, error);
    }
    return true;
}

// Brings the game through its start-up to the scene Menu, tapping the consent form's button if the
// form appears and an answer was given. It returns at once when the start-up is already over.
bool ScriptRunner::Startup(const std::string& answer, std::string& error) {
    auto& world = engine::World::Current();
    // Looked up afresh at each use instead of keeping the pointer, since the object may come or go
    // as scenes load.
    auto controller = [] {
        engine::GameObject* o = engine::GameObject::Find("StartScript");
        return o ? o->GetComponent<startup::StartScript>() : nullptr;
    };
    if (controller() && startup::StartScript::StartTime <= 0.0f) return true;  // started before
    if (!controller()) world.LoadSceneNow(engine::SceneManager::FirstScene());
    namespace pads = platform::ads;
    const std::string form = std::string(pads::Overlay::kCanvasName) + "/" + pads::LocalConsent::kFormName + "/Card/";
    // With no answer given this names the accept button, which then serves only to tell whether
    // the form is showing.
    const std::string button =
        form + (answer == "refuse" ? pads::LocalConsent::kDeclineName : pads::LocalConsent::kAcceptName);
    constexpr float kLimitSeconds = 60.0f;
    // The limit is measured in game time, turned into passes of the loop: at a frame time of 0.02
    // s it is 3000.
    const long limit = static_cast<long>(std::ceil(kLimitSeconds / dt_));
    for (long i = 0; i < limit && !world.quitRequested(); ++i) {
        // All three conditions are needed: the controller exists, its countdown has run out, and
        // Menu is the active scene.
        if (controller() && startup::StartScript::StartTime <= 0.0f && world.activeScene() == "Menu") return true;
        if (engine::GameObject* b = engine::GameObject::Find(button)) {
            if (!answer.empty()) {
                engine::Vector4 r = b->GetComponent<engine::ui::RectTransform>()->ScreenRect();
                // ScreenRect gives the corner in x and y and the size in z and w, so a rectangle
                // at x 100 with width 40 is tapped at x 120.
                Tap(engine::Vector2(r.x + r.z * 0.5f, r.y + r.w * 0.5f));
                continue;
            }
            // Only the Ask setting makes the missing answer an error. With another setting the
            // loop runs on and waits for the form to go.
            if (pads::Settings().formAnswer == pads::FormAnswer::Ask) {
                error =
                    "the consent form asks for an answer: write 'startup consent' or 'startup refuse' "
                    "(or run with --ads formAnswer=consent)";
                return false;
            }
        }
        RunFrames(1);
    }
    error = "the start-up did not reach scene Menu within " + std::to_string(static_cast<int>(kLimitSeconds)) +
            " s (scene " + world.activeScene() + ")";
    return false;
}

// Taps the screen where the object is, not the object itself, so whatever lies on top at that
// point may take the tap.
bool ScriptRunner::TapObject(const std::string& name, std::string& error) {
    engine::GameObject* o = engine::GameObject::Find(name);
    if (!o) {
        error = "no active object named '" + name + "'";
        return false;
    }
    engine::Vector2 p;
    if (auto* rect = o->GetComponent<engine::ui::RectTransform>()) {
        engine::Vector4 r = rect->ScreenRect();
        p = engine::Vector2(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    } else {
        engine::Camera* cam = engine::Camera::main();
        if (!cam) {
            error = "no main camera to project '" + name + "' through";
            return false;
        }
        auto* collider = o->GetComponent<engine::Collider>();
        // The collider's centre is preferred because an object's origin may lie away from the
        // shape that a tap has to hit.
        engine::Vector3 world = collider ? collider->WorldCenter() : o->transform()->position();
        engine::Vector3 sp = cam->WorldToScreenPoint(world);
        // z is the depth in front of the camera. A point behind it would still project to some x
        // and y, and the tap would land in an unrelated place.
        if (sp.z <= 0) {
            error = "'" + name + "' is behind the main camera";
            return false;
        }
        p = engine::Vector2(sp.x, sp.y);
    }
    Tap(p);
    return true;
}

// Finds a button by its object's name or by an operation bound to its click, and taps its centre
// through the input queue instead of calling the operation directly.
bool ScriptRunner::PressButton(const std::string& name, std::string& error) {
    engine::ui::Button* found = nullptr;
    std::string available;
    for (engine::ui::Button* b : engine::ui::Button::All()) {
        if (!b->gameObject()->activeInHierarchy()) continue;
        available += (available.empty() ? "" : ", ") + b->gameObject()->name();
        bool match = b->gameObject()->name() == name;
        for (auto& binding : b->onClick) match = match || binding.operation == name;
        // The first match wins when several active buttons fit. The loop still goes on, collecting
        // the names of the shown buttons for the error message.
        if (match && !found) found = b;
    }
    if (!found) {
        error = "no active button named or bound to '" + name + "'" +
                (available.empty() ? std::string(" (no buttons are shown)") : " (shown: " + available + ")");
        return false;
    }
    auto* rect = found->gameObject()->GetComponent<engine::ui::RectTransform>();
    if (!rect) {
        error = "button '" + name + "' has no rectangle to tap";
        return false;
    }
    engine::Vector4 r = rect->ScreenRect();
    Tap(engine::Vector2(r.x + r.z * 0.5f, r.y + r.w * 0.5f));
    return true;
}

}  // namespace app
