/*
 * Checks which pixels need redrawing between two frames, found by comparing their draw lists. Each
 * case makes one kind of change to a fresh copy of a small frame and compares the resulting
 * rectangle with the expected one. No change gives an empty rectangle, changed interface quads
 * give a padded rectangle around them, and other changes or unusable quads give the whole screen.
 * The cases reach into the vertices by index, so they depend on the order in which the frame adds
 * its quads.
 */
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "engine/render/ChangedArea.h"

namespace {

using engine::Vector3;
using engine::render::ChangedArea;
using engine::render::DrawList;
using engine::render::PixelRect;
using engine::render::QuadRun;
using engine::render::QuadTexture;

// An axis-aligned quad from (x0, y0) to (x1, y1).
void AddQuad(DrawList& list, float x0, float y0, float x1, float y1) {
    // Four vertices a quad, in order round its edge, so quad n starts at vertex 4n: vertices 13
    // and 14 are the right-hand corners of quad 3.
    for (Vector3 p : {Vector3(x0, y0, 0), Vector3(x1, y0, 0), Vector3(x1, y1, 0), Vector3(x0, y1, 0)})
        list.vertices.push_back({p, {0, 0}, {1, 1, 1, 1}});
}

// A frame of 100x200 pixels: one world quad in a screen pass, then the interface: a picture
// (quad 1) and a run of two plain quads (2 and 3), a bar and its back.
DrawList Frame() {
    DrawList list;
    list.width = 100;
    list.height = 200;
    list.passes.push_back({});
    list.passes[0].blendedCount = 1;
    list.blended.push_back({engine::render::Blended::Kind::Quads, 0, 1});
    AddQuad(list, -1, -1, 1, 1);
    AddQuad(list, 10, 150, 90, 190);
    AddQuad(list, 10, 20, 90, 30);
    AddQuad(list, 10, 20, 40, 30);
    list.runs = {{0, 1, {QuadTexture::Kind::White, nullptr}, false},
                 {1, 1, {QuadTexture::Kind::Dot, nullptr}, false},
                 {2, 2, {QuadTexture::Kind::White, nullptr}, false}};
    // Run 0 holds the world quad, so the interface is runs 1 and 2.
    list.firstInterfaceRun = 1;
    list.interfaceRunCount = 2;
    return list;
}

TEST(ChangedAreaTest, OnlyInterfaceQuadsThatDifferAreRedrawn) {
    const PixelRect whole{0, 0, 100, 200};
    struct Case {
        const char* what;
        std::function<void(DrawList&)> change;
        PixelRect expected;
    };
    const Case cases[] = {
        {"nothing", [](DrawList&) {}, {}},
        // Old and new places, a pixel more around them.
        {"the bar grows",
         [](DrawList& l) { l.vertices[13].position.x = l.vertices[14].position.x = 60.5f; },
         {9, 19, 62, 31}},
        {"the picture's colour", [](DrawList& l) { l.vertices[4].color.a = 0.5f; }, {9, 149, 91, 191}},
        {"two quads change: both in one rectangle",
         [](DrawList& l) {
             // Quad 1 covers 10 to 90 by 150 to 190 and quad 3 covers 10 to 40 by 20 to 30; one
             // rectangle round both, a pixel wider, runs from 9,19 to 91,191.
             l.vertices[4].color.a = 0.5f;
             l.vertices[12].color.r = 0.0f;
         },
         {9, 19, 91, 191}},
        {"a quad moves off the edge", [](DrawList& l) { l.vertices[4].position.x = -30.0f; }, {0, 149, 91, 191}},
        {"a run gains a quad: its old and new quads",
         [](DrawList& l) {
             // The new quad is number 4, right after the run's quads 2 and 3, so raising the count
             // is enough to take it in.
             AddQuad(l, 50, 50, 60, 60);
             l.runs[2].quadCount = 3;
         },
         {9, 19, 91, 61}},
        {"a world quad", [](DrawList& l) { l.vertices[0].position.x = -0.5f; }, whole},
        {"a pass", [](DrawList& l) { l.passes[0].background.r = 1.0f; }, whole},
        {"a mesh draw", [](DrawList& l) { l.draws.push_back({}); }, whole},
        {"another size", [](DrawList& l) { l.width = 101; }, {0, 0, 101, 200}},
        {"a run's texture", [](DrawList& l) { l.runs[1].texture.kind = QuadTexture::Kind::White; }, whole},
        {"one run more", [](DrawList& l) { l.runs.push_back(l.runs[2]); }, whole},
        {"a quad that is not a number",
         [](DrawList& l) { l.vertices[12].position.x = std::numeric_limits<float>::quiet_NaN(); }, whole},
        {"a run past the quads", [](DrawList& l) { l.runs[2].quadCount = 9; }, whole},
    };
    for (const Case& c : cases) {
        DrawList after = Frame();
        c.change(after);
        EXPECT_EQ(ChangedArea(Frame(), after), c.expected) << c.what;
    }
}

}  // namespace
