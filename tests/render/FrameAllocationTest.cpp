#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/World.h"
#include "engine/ui/Font.h"
#include "platform/gl/AtlasFont.h"
#include "tests/render/RenderFixture.h"
#include "tests/render/TowerScene.h"

// The C++ allocations of this binary, counted while `counting` is set. The driver allocates
// with malloc and is not seen; what the renderer's own code asks for is.
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* TryAllocate(std::size_t size) noexcept {
    if (counting) ++allocations;
    return std::malloc(size ? size : 1);
}
void* Allocate(std::size_t size) {
    if (void* p = TryAllocate(size)) return p;
    throw std::bad_alloc();
}
}  // namespace

// Every form that pairs with free(), so that a sanitizer sees new and delete match.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return TryAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return TryAllocate(size); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

class FrameAllocationTest : public render_test::RenderTest {};

// The painter and the batcher keep their buffers from frame to frame: once a scene's pictures
// and programs are in, drawing its frames asks for no memory.
TEST_F(FrameAllocationTest, SteadyFramesOfTilesParticlesAndInterfaceAllocateNothing) {
    std::string source;
    auto font = platform::gl::AtlasFont::LoadDefault(&source);
    ASSERT_TRUE(font) << source;
    engine::ui::Font::Install(font);
    renderer->SetFont(font);
    render_test::RegisterTowerScene();
    engine::World::Current().LoadSceneNow(render_test::kTowerScene);
    for (int i = 0; i < 3; ++i) {
        engine::World::Current().RunFrame(0.016f);
        Draw();
    }
    ASSERT_GT(renderer->stats().layeredDrawCalls, 0) << "the tiles are drawn";
    ASSERT_GT(renderer->stats().quads, 0) << "the interface is drawn";

    builder.Build(list, renderer->width(), renderer->height());
    allocations = 0;
    counting = true;
    for (int i = 0; i < 5; ++i) {
        renderer->Upload(list);
        renderer->Render(list);
    }
    counting = false;
    renderer->Finish();
    EXPECT_EQ(allocations.load(), 0);
    engine::ui::Font::Install(nullptr);
}

}  // namespace
