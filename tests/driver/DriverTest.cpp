/*
 * Exercises the script driver at three levels: parsed and run in process, as command-line options,
 * and as the built program. DriverTest registers a small scene, and Run passes a script text to
 * ParseScript and the resulting steps to a ScriptRunner, keeping what they print in two streams.
 * The outcome is a number: 0 for success, 1 for a step that failed, 2 for input refused
 * beforehand. Scripts observe the scene through static counters published in SharedFields, so
 * SetUp has to zero and register these before a script is parsed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include "app/Options.h"
#include "app/automation/Driver.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/SharedFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/RunProgram.h"
#include "tests/TestWorld.h"

using engine::GameObject;

namespace {
// Counts taps that a ray from the main camera lands on its object, and clicks of its button.
class TapTarget : public engine::Behaviour {
public:
    // Static, so the addresses given to SharedFields stay valid when a scene and its objects are
    // gone. The values also survive from one test to the next, which is why SetUp zeroes them.
    inline static int Taps = 0;
    inline static int Clicks = 0;
    // Makes the method reachable by its text name, which is how the button in BuildScene is bound
    // to it. The two spellings have to agree.
    TapTarget() { on("OnButtonCount", &TapTarget::OnButtonCount); }
    void Update() override {
        if (!engine::Input::GetMouseButtonDown(0)) return;
        engine::RaycastHit hit;
        auto ray = engine::Camera::main()->ScreenPointToRay(engine::Input::mousePosition());
        // A press counts when the first thing hit is this very object. A ray into empty space or
        // onto another collider leaves Taps as it was.
        if (engine::Physics::Raycast(ray, hit) && hit.collider->gameObject() == gameObject()) ++Taps;
    }
    void OnButtonCount() { ++Clicks; }
};

// Builds the smallest scene that offers a collider to tap and a button to click. TapTarget::Update
// dereferences Camera::main() on a press, so the scene must contain a main camera.
void BuildScene() {
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform()->SetPosition(engine::Vector3(0, 0, -10));
    GameObject* target = GameObject::Create("Target");
    // Stands off the camera's own x and y, so a tap has to be aimed by projecting this point to
    // the screen. A tap at a fixed place such as the middle would not do.
    target->transform()->SetPosition(engine::Vector3(2, 1, 0));
    target->AddComponent<engine::BoxCollider>();
    target->AddComponent<TapTarget>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    GameObject* button = GameObject::Create("PbCount");
    button->transform()->SetParent(canvas->transform(), false);
    button->transform()->SetLocalPosition(engine::Vector3(0, -500, 0));
    button->AddComponent<engine::ui::RectTransform>()->size = engine::Vector2(200, 100);
    // The button carries the object name PbCount and the bound method name OnButtonCount. The
    // first test presses it by each of the two.
    button->AddComponent<engine::ui::Button>()->Bind(target, "OnButtonCount");
}

class DriverTest : public testing_support::TestWorld {
protected:
    // Runs before each test. The scene and field names must be registered by now because
    // ParseScript already refuses names it does not know.
    void SetUp() override {
        TestWorld::SetUp();
        TapTarget::Taps = TapTarget::Clicks = 0;
        engine::SceneManager::Register("DriverTest", BuildScene);
        engine::SharedFields::Add("TapTarget.Taps", &TapTarget::Taps);
        engine::SharedFields::Add("TapTarget.Clicks", &TapTarget::Clicks);
    }
    // Parses and runs one script under the name t.script, which prefixes the error messages.
    // Returns 2 for a script that does not parse, without creating a runner, and otherwise the
    // runner's own status.
    int Run(const std::string& script) {
        // Both streams are emptied first, so a test may call Run several times and compare err
        // with the text of the latest script alone.
        out.str("");
        err.str("");
        app::ScriptParse parsed = app::ParseScript(script, "t.script");
        if (!parsed.error.empty()) {
            err << parsed.error;
            return 2;
        }
        // Frames last a sixtieth of a second, which decides how many frames a step given in
        // seconds turns into.
        app::ScriptRunner runner("t.script", 1.0f / 60.0f, out, err);
        return runner.Run(parsed.steps);
    }
    std::ostringstream out, err;
};
}  // namespace

TEST_F(DriverTest, TapsAnObjectThroughTheCameraAndChecksAField) {
    // One script walks through the step kinds, and its expect lines do the checking. The tap at 5
    // 5 misses the target, so the count stays 1. The button is pressed once by method and once by
    // object name, which makes 2 clicks. Setting Taps to 41 and tapping once gives 42, which shows
    // that set writes the live field that the behaviour increments.
    EXPECT_EQ(Run("scene DriverTest\n"
                  "# a comment\n"
                  "expect TapTarget.Taps 0\n"
                  "tap-object Target   # projected collider centre\n"
                  "expect TapTarget.Taps 1\n"
                  "tap 5 5\n"
                  "expect TapTarget.Taps 1\n"
                  "button OnButtonCount\n"
                  "button PbCount\n"
                  "expect TapTarget.Clicks 2\n"
                  "expect scene DriverTest\n"
                  "set TapTarget.Taps 41\n"
                  "tap-object Target\n"
                  "expect TapTarget.Taps 42\n"),
              0)
        << err.str();
}

TEST_F(DriverTest, AFailedExpectationNamesTheLineAndBothValues) {
    EXPECT_EQ(Run("scene DriverTest\nframes 2\nexpect TapTarget.Taps 3\nframes 1\n"), 1);
    EXPECT_EQ(err.str(), "t.script:3: expected TapTarget.Taps = 3, got 0\n");
    EXPECT_EQ(Run("scene DriverTest\ntap-object Nobody\n"), 1);
    EXPECT_NE(err.str().find("t.script:2: no active object named 'Nobody'"), std::string::npos) << err.str();
    // The message for an unknown button also lists the buttons on show, so a script's author can
    // see the right name.
    EXPECT_EQ(Run("scene DriverTest\nbutton Missing\n"), 1);
    EXPECT_NE(err.str().find("shown: PbCount"), std::string::npos) << err.str();
}

TEST_F(DriverTest, BadLinesAreRejectedBeforeAnythingRuns) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"frames 1\nfly 3\n", "t.script:2: unknown step 'fly'"},
        {"frames x\n", "t.script:1: expected a whole number of frames, got 'x'"},
        {"tap 1\n", "t.script:1: expected 'tap X Y'"},
        {"tap 1 y\n", "t.script:1: expected 'tap X Y' with numbers"},
        {"set Nope.Field 1\n", "t.script:1: unknown shared field 'Nope.Field'"},
        {"expect TapTarget.Taps\n", "t.script:1: expected 'expect CLASS.FIELD VALUE or expect scene NAME'"},
        {"scene Nowhere\n", "t.script:1: unknown scene 'Nowhere'"},
        {"key Hyper\n", "t.script:1: unknown key 'Hyper'"},
        {"touch-down a 1 2\n", "t.script:1: expected 'touch-down ID X Y' with a finger number and coordinates"},
        {"tap 1e39 5\n", "t.script:1: expected 'tap X Y' with numbers"},
        {"seconds 1e300\n", "t.script:1: expected seconds, got '1e300'"},
        {"scene DriverTest open\n",
         "t.script:1: expected 'scene NAME' or 'scene NAME keep-open', got 'open' after the name"},
        {"startup later\n", "t.script:1: expected 'startup', 'startup consent' or 'startup refuse', got 'later'"},
        {"background now\n", "t.script:1: expected 'background'"},
    };
    for (const Case& c : cases) {
        // Status 2 comes from Run before it creates a runner, so even the valid scene line in
        // front of the bad one has not been carried out.
        EXPECT_EQ(Run(std::string("scene DriverTest\n") + c.script), 2) << c.script;
        // The scene line is line 1 of the real script: the case's lines follow it.
        std::string want = c.message;
        // The prefix "t.script:" is 9 characters long, so the number starts at index 9. For
        // "t.script:2: unknown step 'fly'" the next colon is at index 10, the number is 2, and the
        // wanted text becomes "t.script:3: unknown step 'fly'".
        size_t colon = want.find(':', 9);
        int line = std::stoi(want.substr(9, colon - 9)) + 1;
        want = "t.script:" + std::to_string(line) + want.substr(colon);
        // Searching backwards from position 0 can match at the start alone, so this checks that
        // err begins with the wanted text and allows more to follow.
        EXPECT_EQ(err.str().rfind(want, 0), 0u) << err.str();
    }
    EXPECT_EQ(TapTarget::Taps, 0);
}

TEST_F(DriverTest, ScriptEdgesOfTheFileAndOfTime) {
    // A byte-order mark before the first step is not part of its name.
    EXPECT_EQ(Run("\xEF\xBB\xBFscene DriverTest\nframes 1\n"), 0) << err.str();
    // More frames than one step may run stops with the line, instead of running none.
    EXPECT_EQ(Run("scene DriverTest\nseconds 2000000\n"), 1);
    EXPECT_EQ(err.str().rfind("t.script:2: 2000000 seconds at a frame time of", 0), 0u) << err.str();
    EXPECT_NE(err.str().find("more than 99999999 frames"), std::string::npos) << err.str();
}

TEST_F(DriverTest, SetRejectsValuesThatAreNotTheField) {
    // The field name is known, so the line parses. Whether the value fits the field's type is
    // found out when the step runs, hence status 1.
    EXPECT_EQ(Run("scene DriverTest\nset TapTarget.Taps many\n"), 1);
    EXPECT_NE(err.str().find("'many' is not a value of TapTarget.Taps"), std::string::npos) << err.str();
}

TEST_F(DriverTest, DumpAndTreePrintJson) {
    // The dump step prints one object holding the scene name and the shared fields. The tree step
    // prints the scene's objects with their paths and components.
    ASSERT_EQ(Run("scene DriverTest\nset TapTarget.Taps 5\ndump\ntree\n"), 0) << err.str();
    std::string text = out.str();
    EXPECT_NE(text.find("{\"scene\":\"DriverTest\",\"fields\":{"), std::string::npos) << text;
    EXPECT_NE(text.find("\"TapTarget.Taps\":5"), std::string::npos);
    EXPECT_NE(text.find("\"path\":\"Canvas/PbCount\""), std::string::npos);
    EXPECT_NE(text.find("\"components\":[\"engine::BoxCollider\""), std::string::npos) << text;
}

// Every line the dump and tree steps print must parse; a text that looks like a number (or is
// no UTF-8) stays a text, a number stays a number.
TEST_F(DriverTest, DumpAndTreeAreValidJsonWhateverTheValues) {
    // The order matters: the checks below treat indices 0 to 12 as texts that must come back
    // unchanged, while 13 holds invalid UTF-8 and 14 a valid three-byte character. A new text that
    // should survive unchanged belongs before index 13, and the numbers below then move along.
    const std::string texts[] = {"nan",
                                 "inf",
                                 "-inf",
                                 "0x10",
                                 "+5",
                                 ".5",
                                 "007",
                                 "1e5",
                                 "5",
                                 "true",
                                 "null",
                                 "say \"hi\"\\",
                                 "line\nbreak\x01",
                                 "\xC0\xAF bad",
                                 "\xE4\xB8\xAD"};
    // The registry outlives the test: the fields must too.
    static std::string fields[std::size(texts)];
    for (size_t i = 0; i < std::size(texts); ++i) {
        fields[i] = texts[i];
        engine::SharedFields::Add("Odd.Text" + std::to_string(i), &fields[i]);
    }
    static float notFinite[2] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    static float tenth = 0.1f;
    static bool flag = true;
    engine::SharedFields::AddArray("Odd.NotFinite", notFinite, 2);
    engine::SharedFields::Add("Odd.Tenth", &tenth);
    engine::SharedFields::Add("Odd.Flag", &flag);
    // Three scenes with one dump and one tree each give six documents: even indices are dumps, odd
    // ones trees. Indices 0 and 1 belong to DriverTest, 2 and 3 to Menu, 4 and 5 to MainGame.
    ASSERT_EQ(Run("scene DriverTest\nset TapTarget.Taps 5\ndump\ntree\nscene Menu\nseconds 1\ndump\ntree\n"
                  "set MenuScript.SelChallenge 1\nscene MainGame\nseconds 6\ndump\ntree\n"),
              0)
        << err.str();
    std::istringstream lines(out.str());
    std::string line;
    std::vector<nlohmann::json> docs;
    // Relies on one document per output line. A line break inside a field's text must therefore be
    // escaped, or it would split its document in two and both halves would fail to parse.
    while (std::getline(lines, line)) {
        // With exceptions switched off, a parse failure yields a discarded value, so the assertion
        // can show the offending line, cut to 400 characters.
        auto doc = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << line.substr(0, 400);
        docs.push_back(std::move(doc));
    }
    ASSERT_EQ(docs.size(), 6u);
    const nlohmann::json& dump = docs[0]["fields"];
    EXPECT_EQ(docs[0]["scene"], "DriverTest");
    EXPECT_EQ(docs[4]["scene"], "MainGame");
    for (size_t i = 0; i < std::size(texts); ++i) {
        const nlohmann::json& v = dump["Odd.Text" + std::to_string(i)];
        ASSERT_TRUE(v.is_string()) << texts[i];
        if (i < 13) {
            EXPECT_EQ(v.get<std::string>(), texts[i]);
        }
    }
    // Each of the two invalid bytes becomes one replacement character, three bytes long in UTF-8,
    // and the rest of the text is kept.
    EXPECT_EQ(dump["Odd.Text13"], "\xEF\xBF\xBD\xEF\xBF\xBD bad") << "bad bytes are replaced, not passed on";
    EXPECT_EQ(dump["Odd.Text14"], "\xE4\xB8\xAD");
    // JSON has no number for not-a-number or infinity, so such floats are written as texts in
    // their places in the array.
    EXPECT_EQ(dump["Odd.NotFinite"], nlohmann::json::parse(R"(["nan","inf"])"));
    EXPECT_EQ(dump["TapTarget.Taps"], 5);
    EXPECT_EQ(dump["Odd.Flag"], true);
    // Widening 0.1f to double gives about 0.10000000149, which would fail here. The dump has to
    // write the short decimal form instead.
    EXPECT_DOUBLE_EQ(dump["Odd.Tenth"].get<double>(), 0.1) << "a float dumps as it prints";
    EXPECT_TRUE(docs[4]["fields"]["MakeCube.CardAmount"].is_number_integer());
    EXPECT_TRUE(docs[4]["fields"]["StartScript.APPID"].is_string());
    EXPECT_TRUE(docs[5].is_array());
    // The camera is the first object BuildScene creates, and the tree lists it first.
    EXPECT_EQ(docs[1][0]["name"], "Camera");
}

TEST(CommandLine, RejectsUnknownOptionsAndBadValues) {
    // A missing value and an empty one are separate errors: "--script" at the end of the line
    // needs a value, while "--script" followed by an empty text gets its own message.
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--script"}, "option --script needs a value"},
        {{"--dt", "0"}, "--dt takes a frame time in seconds above 0 and at most 1, not '0'"},
        {{"--size", "12x"}, "--size takes WIDTHxHEIGHT in pixels (64 to 16384), not '12x'"},
        {{"--levels", "3"}, "--levels takes a mode: 0 (Easy), 1 (Challenge A) or 2 (Challenge B), not '3'"},
        {{"--seed", "-4"}, "--seed takes a whole number, not '-4'"},
        {{"--data-dir", ""}, "--data-dir takes a directory, not an empty text"},
        {{"--script", ""}, "--script takes a file name, not an empty text"},
        {{"--screenshot", ""}, "--screenshot takes a file name, not an empty text"},
        {{"--check-level", ""}, "--check-level takes a file name, not an empty text"},
        {{"--msaa", "8"}, "--msaa takes 0, 2 or 4 samples per pixel, not '8'"},
        {{"--strict"}, "--strict belongs to --bench"},
    };
    for (const Case& c : cases) EXPECT_EQ(app::ParseCommandLine(c.args).error, c.error);
    // Headless is not among these arguments, yet it is expected below: giving a script turns it
    // on.
    auto ok = app::ParseCommandLine({"--script", "a.txt", "--seed", "9", "--dt", "0.05", "--size", "1080x1920"});
    EXPECT_TRUE(ok.error.empty());
    EXPECT_TRUE(ok.options.headless);
    EXPECT_EQ(*ok.options.seed, 9u);
    EXPECT_EQ(ok.options.width, 1080);
    EXPECT_EQ(ok.options.msaa, -1) << "the renderer found decides";
    // The same --strict that is refused alone in the table above is accepted together with
    // --bench.
    auto bench = app::ParseCommandLine({"--bench", "--strict", "--msaa", "2"});
    EXPECT_TRUE(bench.error.empty());
    EXPECT_TRUE(bench.options.strict);
    EXPECT_EQ(bench.options.msaa, 2);
    EXPECT_NE(app::HelpText().find("tap-object NAME"), std::string::npos);
}

// The real binary: bad input gives a clear message and a non-zero status, nothing is lost.
TEST(Binary, ReportsBadInputClearly) {
    // The path of the program comes from the environment. Without it the test is skipped, so the
    // rest of the suite runs where the program has not been built.
    const char* bin = std::getenv("TRITILE_BINARY");
    if (!bin) GTEST_SKIP() << "TRITILE_BINARY is not set";
    // The process number keeps test runs going on at the same time out of each other's directory.
    std::string dir = testing::TempDir() + "tritile-driver-" + std::to_string(::getpid());
    // Runs the program with the given arguments, returns its exit status and replaces output with
    // what this run printed.
    auto run = [&](const std::string& args, std::string& output) {
        testing_support::ProgramRun r = testing_support::RunCommand(std::string(bin) + " " + args);
        output = r.output;
        return r.status;
    };
    std::string output;
    EXPECT_EQ(run("--help", output), 0);
    EXPECT_NE(output.find("--check-level FILE"), std::string::npos);
    // The line break and indentation are part of the search, so a key must head its own line of
    // the help. A mention inside another sentence does not count.
    for (const char* key : {"\n  bannerId ", "\n  consentRequired ", "\n  interstitial.latency "}) {
        EXPECT_NE(output.find(key), std::string::npos) << "--help lists the advertising keys: " << key;
    }
    EXPECT_EQ(run("--frobnicate", output), 2);
    EXPECT_NE(output.find("unknown option '--frobnicate'. Try 'tritile --help'."), std::string::npos) << output;
    EXPECT_EQ(run("--headless --script /nonexistent.script --data-dir " + dir, output), 2);
    EXPECT_NE(output.find("cannot read script '/nonexistent.script'"), std::string::npos) << output;
    // /dev/null is not a directory, so nothing can be created beneath it and the data directory is
    // bound to fail, whatever rights the user has.
    EXPECT_EQ(run("--headless --frames 1 --data-dir /dev/null/x", output), 2);
    EXPECT_NE(output.find("tritile: "), std::string::npos) << output;
    std::filesystem::create_directories(dir);
    std::string script = dir + "/bad.script";
    {
        // The inner block closes the file, which writes out its buffer before the program opens
        // it.
        std::ofstream f(script);
        f << "frames 1\nfrobs 2\n";
    }
    EXPECT_EQ(run("--headless --script " + script + " --data-dir " + dir, output), 2);
    EXPECT_NE(output.find(script + ":2: unknown step 'frobs'"), std::string::npos) << output;
    // Files that are no script or level: a clear refusal, not an empty run or all memory taken.
    EXPECT_EQ(run("--headless --script " + dir + " --data-dir " + dir, output), 2);
    EXPECT_NE(output.find("'" + dir + "' is a directory, not a script"), std::string::npos) << output;
    // /dev/zero never reaches an end, so a reader waiting for the end of the file would go on
    // filling memory.
    EXPECT_EQ(run("--headless --script /dev/zero --data-dir " + dir, output), 2);
    EXPECT_NE(output.find("'/dev/zero' is not a plain file, not a script"), std::string::npos) << output;
    const std::string fifo = dir + "/fifo.script";
    // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody
    // does here. The program has to look at the kind of file before it opens it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(run("--headless --script " + fifo + " --data-dir " + dir, output), 2) << "a FIFO must not hang the start";
    EXPECT_NE(output.find("is not a plain file, not a script"), std::string::npos) << output;
    EXPECT_EQ(run("--check-level /dev/zero", output), 2);
    EXPECT_NE(output.find("'/dev/zero' is not a plain file, not a level file"), std::string::npos) << output;
    std::filesystem::remove_all(dir);
}
