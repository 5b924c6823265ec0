#pragma once
#include <cstdint>
#include <string>

#include "engine/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawListBuilder.h"
#include "platform/gl/GlRenderer.h"

namespace platform {

// What a backend gives the frame loop: a drawable with a current OpenGL ES 3.0 (or WebGL 2)
// context, the events that reach it, and a way to show what was drawn.
class FrameHost {
public:
    virtual ~FrameHost() = default;
    // Every pending event into the queue.
    virtual void PollEvents(engine::InputQueue& queue) = 0;
    virtual bool quitRequested() const = 0;
    // Someone can see what is drawn (not minimised, not a hidden tab). A hidden offscreen
    // drawable counts as seen: its pictures are read back.
    virtual bool visible() const = 0;
    // True once after what was shown was lost (exposed, resized, back from the background).
    virtual bool TakeRedraw() = 0;
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
    virtual void Present() = 0;
    virtual void ApplyCursorState() {}
};

// One frame of the game in a host: events, input, the game's steps, a picture when something
// visible changed, presenting it. The desktop drives it from a paced loop, a browser from its
// animation-frame callback; neither owns a loop the other would need.
class FrameLoop {
public:
    enum class Drawing {
        WhenChanged,    // a frame is drawn only when what it would show differs
        EveryFrame,     // for measuring what skipped frames save
        OnlyWhenAsked,  // pictures and benches: frames run the game, the asked ones draw
    };
    explicit FrameLoop(FrameHost& host, Drawing drawing = Drawing::WhenChanged);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // The renderer and the interface font, in the host's current context.
    bool Init(std::string* error);
    void Enter(const std::string& scene);

    struct Frame {
        bool draw = false;    // draw whether or not anything changed
        bool present = true;  // show it (a picture read back is not shown)
    };
    // One frame of dt seconds. False once the run is over: the player closed the window or the
    // game quit.
    bool Step(float dt, Frame frame);
    bool Step(float dt) { return Step(dt, Frame{}); }

    bool drewLastFrame() const { return drew_; }

    // How long the host may sleep before the next frame, in seconds (infinity: until an event):
    // 0 while anything moves or is held, else until the earliest time something asked to be
    // woken for (a countdown ending). A few quiet frames come first, so that what one frame
    // set is seen by the next.
    float sleepFor() const { return quietFrames_ >= kQuietFrames ? wakeIn_ : 0.0f; }
    // After a sleep: the game's logic for the time slept, in frames of at most `frame` seconds
    // that read no new input and draw nothing, so that its clocks read as if it had not slept.
    void CatchUp(float seconds, float frame);
    engine::InputQueue& input() { return input_; }
    gl::GlRenderer& renderer() { return renderer_; }

private:
    void FitToHost();
    // Called by the world after the before-render steps.
    void DrawIfChanged();
    // Pictures of the scene before the current one that it does not draw.
    void ReleaseLeftovers();
    static constexpr int kLeftoverFrames = 30;

    FrameHost& host_;
    const Drawing drawing_;
    gl::GlRenderer renderer_;
    engine::InputQueue input_;
    bool mustDraw_ = false;
    bool drawWhole_ = false;  // this frame's picture is drawn whole (asked for, or every one is)
    bool drew_ = false;
    bool unchanged_ = false;   // the frame found nothing to draw that had changed
    bool catchingUp_ = false;  // frames of CatchUp: nothing drawn
    static constexpr int kQuietFrames = 3;
    int quietFrames_ = 0;
    float wakeIn_ = 0.0f;
    bool drewOnce_ = false;
    float sinceDraw_ = 0.0f;  // seconds of frames since the last picture
    engine::render::DrawListBuilder builder_;
    engine::render::DrawList list_;
    uint64_t lastCounter_ = ~0ull, lastView_ = 0, lastDigest_ = 0;
    std::string scene_;        // the scene the pictures in hand were counted for
    int sceneFrames_ = -1;     // frames since it began; -1 once its leftovers went
    bool sceneDrawn_ = false;  // whether it has drawn since it began
};

}  // namespace platform
