#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/automation/DriverContext.h"

namespace app {

// One line of a script, checked when the script is read.
struct ScriptStep {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
};

struct ScriptParse {
    std::vector<ScriptStep> steps;
    std::string error;  // "FILE:LINE: what was expected"
};

// Reads a script; names of fields and scenes are checked against what the game registered.
ScriptParse ParseScript(const std::string& text, const std::string& fileName);

// Runs a parsed script headless. Returns the exit status: 0 all good, 1 an expectation failed or
// a step could not act (the reason on err).
class ScriptRunner : public DriverContext {
public:
    ScriptRunner(std::string fileName, float dt, std::ostream& out, std::ostream& err);
    int Run(const std::vector<ScriptStep>& steps);

    engine::InputQueue& input() override { return input_; }
    void RunFrames(int n) override;
    float dt() const override { return dt_; }
    std::ostream& out() override { return out_; }

private:
    bool RunStep(const ScriptStep& step, std::string& error);
    bool TapObject(const std::string& name, std::string& error);
    // The game's start-up with its controller, to the menu after the start-up wait.
    bool Startup(const std::string& answer, std::string& error);
    bool PressButton(const std::string& name, std::string& error);

    std::string fileName_;
    float dt_;
    std::ostream& out_;
    std::ostream& err_;
    engine::InputQueue input_;
};

// The object tree as JSON.
std::string TreeJson();
// The scene's name and every shared field as one JSON object, each value as its type.
std::string DumpJson();

}  // namespace app
