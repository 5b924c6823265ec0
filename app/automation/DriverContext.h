#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"

namespace app {

// What a script step can do: queue input, run frames, print. Steps only reach the game through
// input and frames, as a player would.
class DriverContext {
public:
    virtual ~DriverContext() = default;
    virtual engine::InputQueue& input() = 0;
    // Runs n frames at the driver's fixed frame time, each fed the queued input.
    virtual void RunFrames(int n) = 0;
    virtual float dt() const = 0;
    virtual std::ostream& out() = 0;
    // A press in one frame and the release in the next.
    void Tap(engine::Vector2 p) {
        input().PointerDown(p);
        RunFrames(1);
        input().PointerUp(p);
        RunFrames(1);
    }
};

// A step added by a subsystem (autoplay). It gets the words after the step name; on failure it
// returns false and says why.
using StepHandler = std::function<bool(DriverContext&, const std::vector<std::string>& args, std::string& error)>;

struct ExtraStep {
    StepHandler run;
    std::string usage;  // "autoplay [all MODE]"
    // Checks the words when the script is read; empty: any words.
    std::function<bool(const std::vector<std::string>& args, std::string& error)> check;
};

void RegisterDriverStep(const std::string& name, ExtraStep step);
const ExtraStep* FindDriverStep(const std::string& name);

}  // namespace app
