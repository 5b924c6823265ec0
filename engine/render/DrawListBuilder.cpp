/*
 * Turns the world's objects into one flat draw list per frame. Build empties the list, adds a pass
 * for each requested camera, then for the enabled cameras, and puts the interface on top. A pass
 * walks the objects once: opaque meshes go straight into the list, while blended meshes, sprites,
 * texts and particles wait until they are sorted far to near. What is not a mesh becomes quads
 * through AddQuad, which joins neighbours of one texture into runs. The break flag and the
 * camera's axes are shared state that a pass must set before any quad is added.
 */
#include "engine/render/DrawListBuilder.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/ParticleSystem.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::render {

namespace {

// What the shader of `mat` reads: its own texture and colour, and for a custom shader its named
// parameters and those of the material drawn over it (`over`, or none).
MaterialBlock BlockOf(const Material& mat, const Material* over) {
    // Zeroed first, so a layer without a material keeps a null texture and zero colour and
    // parameters. Blocks are compared and hashed whole, so nothing may be left unset.
    MaterialBlock b{};
    b.textures[0] = mat.mainTexture.get();
    b.colors[0] = mat.color;
    const Shader* shader = mat.shader == ShaderKind::Custom ? mat.customShader.get() : nullptr;
    if (!shader) return b;
    b.custom = shader;
    const Material* layers[MaterialBlock::kLayers] = {&mat, over};
    for (size_t l = 0; l < MaterialBlock::kLayers; ++l) {
        if (!layers[l]) continue;
        b.textures[l] = layers[l]->mainTexture.get();
        b.colors[l] = layers[l]->color;
        // A parameter's place in the shader's list decides its component: the third name goes to
        // component 2 of the layer's vector. Names past the maximum are dropped.
        const size_t n = std::min(shader->parameters.size(), Shader::kMaxParameters);
        for (size_t k = 0; k < n; ++k) b.params[l][static_cast<int>(k)] = layers[l]->GetFloat(shader->parameters[k]);
    }
    const size_t switches = std::min(shader->switches.size(), Shader::kMaxSwitches);
    for (size_t i = 0; i < switches; ++i) {
        const std::string& parameter = shader->switches[i].parameter;
        // Either material can turn a switch on with a value above zero. With switches 0 and 2 on,
        // the mask is 1 + 4 = 5.
        if (mat.GetFloat(parameter) > 0.0f || (over && over->GetFloat(parameter) > 0.0f)) b.switches |= 1u << i;
    }
    return b;
}

const std::string kReflectionTex = "_ReflectionTex";

// The sign tells whether a transform mirrors: negative turns the winding of triangles round.
float Det3(const Matrix4& m) { return glm::determinant(glm::mat3(m)); }

// The longest of the three transformed axes. A scale of (1, 3, 2) gives 3, which a bounding radius
// must be multiplied by to still enclose the thing.
float MaxScale(const Matrix4& m) {
    return std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
}

// The part of the view (0..1 across and up) that a mesh may cover: the corners of the box around
// its vertices (lo to hi in its own space), projected; all of it when one lies behind the eye.
Vector4 AreaOf(const Matrix4& modelViewProj, const Vector3& lo, const Vector3& hi) {
    // Starts inside out (low 1, high 0), so that the first corner within the view sets both ends.
    // Corners outside are cut by the clamp at the end.
    Vector4 area(1.0f, 1.0f, 0.0f, 0.0f);
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the low or high end of each axis: i = 5 takes hi.x, lo.y, hi.z.
        const Vector3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        const Vector4 clip = modelViewProj * Vector4(corner, 1.0f);
        // Dividing by a w near zero or below would throw the corner to a wrong place, so the whole
        // view is taken instead.
        if (clip.w <= 1e-4f) return Vector4(0.0f, 0.0f, 1.0f, 1.0f);
        // From -1..1 after the division to 0..1: an x of 0.5 becomes 0.75.
        const Vector2 at = (Vector2(clip) / clip.w + 1.0f) * 0.5f;
        area = Vector4(glm::min(Vector2(area), at), glm::max(Vector2(area.z, area.w), at));
    }
    return Vector4(glm::clamp(Vector2(area), 0.0f, 1.0f), glm::clamp(Vector2(area.z, area.w), 0.0f, 1.0f));
}

Vector4 Union(const Vector4& a, const Vector4& b) {
    // An inside-out a means nothing gathered yet. b needs no such test, since AreaOf gives ordered
    // ends.
    if (a.x > a.z) return b;
    return Vector4(glm::min(Vector2(a), Vector2(b)), glm::max(Vector2(a.z, a.w), Vector2(b.z, b.w)));
}

// Generous spheres around flat things: anything that may show is kept.
float SpriteRadius(const SpriteRenderer& sr) {
    auto s = sr.sprite();
    if (!s) return 0.0f;
    float ppu = s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100.0f;
    // The full diagonal reaches each corner from a pivot anywhere in the rectangle, and half as
    // much again is margin. 200 by 100 pixels at 100 per unit give about 2.24 * 1.5 = 3.35.
    return glm::length(s->size / ppu) * 1.5f;
}

float TextRadius(const TextMesh& tm) {
    // Counts bytes, not characters, and takes each as wide as the font size, which errs on the
    // large side. Nine bytes at size 20 and character size 1 give 10 * 20 / 10 * 1.5 = 30.
    float chars = static_cast<float>(tm.text().size() + 1);
    return chars * static_cast<float>(std::max(tm.fontSize, 13)) * tm.characterSize / 10.0f * 1.5f;
}

// An object marked for removal disappears from the picture at once, though it exists until the end
// of the frame.
bool Drawable(const GameObject* o) { return o && !o->destroyPending() && o->activeInHierarchy(); }

bool InMask(const GameObject* o, unsigned mask) {
    int layer = o->layer();
    // The range is tested first because shifting a 32-bit mask by a negative count or by 32 and
    // more is undefined.
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

// Sprite rectangles count v from the bottom, as mesh coordinates do; pictures are stored top first.
void SpriteUvs(const Sprite* s, float fill, Vector2 out[4]) {
    Vector4 r = s ? s->uvRect : Vector4(0, 0, 1, 1);
    // Fill shortens the width from the right: a rectangle from u 0.25 of width 0.5 at fill 0.5
    // ends at 0.5.
    float u0 = r.x, u1 = r.x + r.z * fill;
    // A rectangle with y 0.5 and height 0.25 gives 0.5 at the bottom and 0.25 at the top. The
    // corners go bottom left, top left, top right, bottom right, and callers must list positions
    // in the same order.
    float vBottom = 1.0f - r.y, vTop = 1.0f - (r.y + r.w);
    out[0] = {u0, vBottom};
    out[1] = {u0, vTop};
    out[2] = {u1, vTop};
    out[3] = {u1, vBottom};
}

QuadTexture PictureOf(const Texture* t) {
    return t ? QuadTexture{QuadTexture::Kind::Picture, t} : QuadTexture{QuadTexture::Kind::White, nullptr};
}

// The clip-space planes of a view-projection, as rows combined (w +/- x, y, z).
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4& m) {
        Vector4 row[4];
        // Matrices are stored by columns, so a row is gathered from the four of them.
        for (int r = 0; r < 4; ++r) row[r] = Vector4(m[0][r], m[1][r], m[2][r], m[3][r]);
        // A point is in view when -w <= x <= w, and likewise for y and z. Each half of that is one
        // plane, with the inside positive.
        planes[0] = row[3] + row[0];
        planes[1] = row[3] - row[0];
        planes[2] = row[3] + row[1];
        planes[3] = row[3] - row[1];
        planes[4] = row[3] + row[2];
        planes[5] = row[3] - row[2];
        for (auto& p : planes) {
            float len = glm::length(Vector3(p));
            // With a normal of length 1 the plane equation gives a true distance, which Sees
            // compares with a radius.
            if (len > 0) p /= len;
        }
    }
    bool Sees(const Vector3& c, float radius) const {
        // Rejects a sphere when it lies wholly behind one plane. One near a corner of the view may
        // pass though nothing of it shows, which costs a draw but loses nothing.
        for (const auto& p : planes)
            if (glm::dot(Vector3(p), c) + p.w < -radius) return false;
        return true;
    }
};

}  // namespace

// A camera asked for twice still gets one entry. It is held by a Ref, and Build leaves out those
// that no longer resolve.
void DrawListBuilder::Request(Camera& camera) {
    for (auto& r : requested_)
        if (r.Get() == &camera) return;
    requested_.emplace_back(&camera);
}

void DrawListBuilder::Build(DrawList& list, int width, int height) {
    list.Clear();
    list.width = std::max(1, width);
    list.height = std::max(1, height);
    // A new number makes each mesh index cached in an earlier build stale, as the list of meshes
    // was just emptied.
    ++frame_;
    if (--sweepCountdown_ <= 0) {
        sweepCountdown_ = 120;
        // The cache holds meshes weakly, so entries of dead meshes stay until this sweep, repeated
        // every 120 builds.
        std::erase_if(bounds_, [](const auto& entry) { return entry.second.mesh.expired(); });
    }

    // Requested passes come first, so their targets are filled before other cameras show them.
    // Unlike the cameras below, these are not asked whether they are enabled or active.
    for (auto& r : requested_)
        if (Camera* c = r.Get()) AddPass(list, *c, true);
    cameras_.clear();
    for (Camera* c : Camera::allCameras())
        if (c->enabled() && Drawable(c->gameObject())) cameras_.push_back(c);
    // Cameras with a target go before those on the screen, whatever their depth: a target camera
    // of depth 5 precedes a screen camera of depth 0. Equal ones keep their order.
    std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
        bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    for (Camera* c : cameras_) AddPass(list, *c, false);

    list.firstInterfaceRun = static_cast<uint32_t>(list.runs.size());
    // Without the break, the first interface quad could extend the last run of the world and be
    // counted there.
    breakRun_ = true;
    AddInterface(list);
    list.interfaceRunCount = static_cast<uint32_t>(list.runs.size()) - list.firstInterfaceRun;
}

// Works in two phases: the walk over the objects writes opaque draws and collects blended things,
// then these are sorted and written. The pass is stored last, when its ranges are known.
void DrawListBuilder::AddPass(DrawList& list, Camera& camera, bool requested) {
    if (!camera.gameObject()) return;
    Pass pass{};
    pass.target = camera.targetTexture;
    pass.requested = requested;
    pass.clearColor = camera.clearColor;
    pass.background = camera.backgroundColor;
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix();
    // The camera's rectangle is a corner and a size, the viewport two corners. The far corner is
    // held between the near one and 1, so (0.5, 0, 0.75, 1) becomes (0.5, 0, 1, 1) and the ends
    // cannot cross.
    const Vector2 from = glm::clamp(Vector2(camera.rect), 0.0f, 1.0f);
    pass.viewport =
        Vector4(from, glm::clamp(Vector2(camera.rect) + Vector2(camera.rect.z, camera.rect.w), from, Vector2(1.0f)));
    view_ = pass.view;
    // The first two rows of the view's rotation are the camera's right and up in world space.
    // AddParticles needs them to turn its quads to this camera.
    cameraRight_ = Vector3(view_[0][0], view_[1][0], view_[2][0]);
    cameraUp_ = Vector3(view_[0][1], view_[1][1], view_[2][1]);
    const Matrix4 viewProj = pass.projection * pass.view;
    const Frustum frustum(viewProj);
    const unsigned mask = camera.cullingMask;
    // Only a target's area is read (a mirror shows its background without sampling elsewhere).
    const bool measure = pass.target != nullptr;
    Vector4 drawn(1.0f, 1.0f, 0.0f, 0.0f);
    const float viewDet = Det3(pass.view);

    // A pass names its opaque draws as one range, so no blended draw may enter the list before the
    // walk ends.
    pass.firstOpaque = static_cast<uint32_t>(list.draws.size());
    pending_.clear();
    blendedDraws_.clear();
    for (auto& owned : World::Current().objects()) {
        GameObject* o = owned.get();
        if (!Drawable(o) || !InMask(o, mask)) continue;
        for (auto& component : o->components()) {
            Component* c = component.get();
            if (!c->enabled()) continue;
            if (auto* mr = dynamic_cast<MeshRenderer*>(c)) {
                if (!mr->mesh || mr->mesh->vertices.empty()) continue;
                Bounds& b = BoundsFor(list, mr->mesh);
                const Matrix4 model = mr->ModelMatrix();
                // The sphere follows the mesh: its centre through the model matrix, its radius by
                // the largest axis scale, so uneven scaling does not cull too early.
                const Vector3 centre(model * Vector4(b.centre, 1.0f));
                const float radius = b.radius * MaxScale(model);
                if (!frustum.Sees(centre, radius)) continue;
                if (measure) drawn = Union(drawn, AreaOf(viewProj * model, b.lo, b.hi));
                // The view and the model may each mirror. Two mirrorings cancel out, so the sign
                // of the product decides.
                const bool clockwise = viewDet * Det3(model) < 0.0f;
                // The camera looks along negative z in view space, so the negated z grows with
                // distance. It is taken at the model's origin, one value for all submeshes.
                const float depth = -Vector3(pass.view * model[3]).z;
                const auto& materials = mr->sharedMaterials();
                const size_t submeshes = mr->mesh->submeshes.size();
                // Submeshes without a material of their own are not drawn. With two submeshes and
                // three materials, both are drawn and the third material becomes the one over the
                // last.
                const size_t subs = std::min(submeshes, materials.size());
                // A material past the last submesh is drawn over it, in the same pass, by a custom
                // shader (the others have no use for it).
                const Material* over = materials.size() > submeshes ? materials[submeshes].get() : nullptr;
                for (size_t s = 0; s < subs; ++s) {
                    const Material* mat = materials[s].get();
                    if (!mat || mr->mesh->submeshes[s].empty()) continue;
                    MeshDraw d{};
                    d.mesh = b.index;
                    d.submesh = static_cast<uint32_t>(s);
                    d.material = BlockOf(*mat, s + 1 == submeshes ? over : nullptr);
                    // A custom material without its shader is drawn plain.
                    d.shader =
                        mat->shader == ShaderKind::Custom && !d.material.custom ? ShaderKind::Unlit : mat->shader;
                    d.frontClockwise = clockwise;
                    // Other shaders keep the null set by the zeroed draw.
                    if (mat->shader == ShaderKind::Mirror) d.reflection = mat->GetRenderTexture(kReflectionTex).get();
                    d.model = model;
                    d.depth = depth;
                    d.sortingOrder = mr->sortingOrder;
                    const bool blended =
                        mat->transparent || mat->shader == ShaderKind::Sprite || mat->shader == ShaderKind::Particle;
                    if (!blended) {
                        list.draws.push_back(d);
                    } else {
                        // The entry remembers the draw's place in blendedDraws_, so its index must
                        // be taken before the draw is appended.
                        pending_.push_back({Pending::Kind::Mesh, c, static_cast<uint32_t>(blendedDraws_.size()), depth,
                                            d.sortingOrder});
                        blendedDraws_.push_back(d);
                    }
                }
            } else if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
                if (!sr->sprite()) continue;
                const Matrix4 model = o->transform()->localToWorldMatrix();
                // The model's origin is the sprite's pivot, from which SpriteRadius measures.
                if (!frustum.Sees(Vector3(model[3]), SpriteRadius(*sr) * MaxScale(model))) continue;
                float depth = -(pass.view * Vector4(o->transform()->position(), 1.0f)).z;
                pending_.push_back({Pending::Kind::Sprite, c, 0, depth, sr->sortingOrder});
                drawn = Vector4(0.0f, 0.0f, 1.0f, 1.0f);  // quads are not measured
            } else if (auto* tm = dynamic_cast<TextMesh*>(c)) {
                if (tm->text().empty()) continue;
                const Matrix4 model = o->transform()->localToWorldMatrix();
                if (!frustum.Sees(Vector3(model[3]), TextRadius(*tm) * MaxScale(model))) continue;
                float depth = -(pass.view * Vector4(o->transform()->position(), 1.0f)).z;
                pending_.push_back({Pending::Kind::Text, c, 0, depth, tm->sortingOrder});
                drawn = Vector4(0.0f, 0.0f, 1.0f, 1.0f);  // quads are not measured
            } else if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
                // Particle systems are not tested against the view; an empty one is skipped.
                if (ps->particleCount() == 0) continue;
                float depth = -(pass.view * Vector4(o->transform()->position(), 1.0f)).z;
                pending_.push_back({Pending::Kind::Particles, c, 0, depth, ps->sortingOrder});
                drawn = Vector4(0.0f, 0.0f, 1.0f, 1.0f);  // quads are not measured
            }
        }
    }
    // Must be counted before the loop below appends the blended draws to the same vector.
    pass.opaqueCount = static_cast<uint32_t>(list.draws.size()) - pass.firstOpaque;
    // A pass to the screen keeps the default, the whole area.
    if (measure) pass.drawnArea = drawn;

    // Blended things far to near; sorting order first, as layers of sprites expect.
    std::stable_sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
        // A thing of order -1 at depth 2 is drawn before one of order 0 at depth 50. With both
        // equal, the stable sort keeps the order of the walk.
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.depth > b.depth;
    });
    pass.firstBlended = static_cast<uint32_t>(list.blended.size());
    // Keeps this pass's first quad out of the last run of the pass before.
    breakRun_ = true;
    for (const Pending& p : pending_) {
        if (p.kind == Pending::Kind::Mesh) {
            // The index is the place the draw takes on the next line, so these two must stay in
            // this order.
            list.blended.push_back({Blended::Kind::Mesh, static_cast<uint32_t>(list.draws.size()), 1});
            list.draws.push_back(blendedDraws_[p.draw]);
            breakRun_ = true;  // quads after the mesh must not join runs drawn before it
            continue;
        }
        const uint32_t runsBefore = static_cast<uint32_t>(list.runs.size());
        // Quads are counted besides runs because a new quad may join the last run and leave the
        // number of runs as it was.
        const uint32_t quadsBefore = static_cast<uint32_t>(list.vertices.size() / 4);
        switch (p.kind) {
            case Pending::Kind::Sprite: AddSprite(list, static_cast<const SpriteRenderer&>(*p.component)); break;
            case Pending::Kind::Text: AddTextMesh(list, static_cast<const TextMesh&>(*p.component)); break;
            case Pending::Kind::Particles: AddParticles(list, static_cast<const ParticleSystem&>(*p.component)); break;
            case Pending::Kind::Mesh: break;
        }
        // A text of nothing but invisible glyphs adds no quad and must not leave an empty range
        // behind.
        if (list.vertices.size() / 4 == quadsBefore) continue;
        // Quads right after quads (no mesh between) draw as one range of runs.
        if (list.blended.size() > pass.firstBlended && list.blended.back().kind == Blended::Kind::Quads) {
            Blended& last = list.blended.back();
            // Counted anew from the range's start, which is right whether the quads joined the
            // last run or opened others. A range from run 4 with 6 runs now in the list has 2.
            last.count = static_cast<uint32_t>(list.runs.size()) - last.first;
        } else {
            // The break set at the pass's start or after a mesh makes these quads open a run of
            // their own, so the range begins exactly at runsBefore.
            list.blended.push_back(
                {Blended::Kind::Quads, runsBefore, static_cast<uint32_t>(list.runs.size()) - runsBefore});
        }
    }
    pass.blendedCount = static_cast<uint32_t>(list.blended.size()) - pass.firstBlended;
    list.passes.push_back(std::move(pass));
}

DrawListBuilder::Bounds& DrawListBuilder::BoundsFor(DrawList& list, const std::shared_ptr<Mesh>& mesh) {
    Bounds& b = bounds_[mesh.get()];
    // The key is an address, which a new mesh may take over from a dead one; comparing the locked
    // pointer catches that. A changed vertex count also has the box measured again.
    if (b.mesh.lock() != mesh || b.vertexCount != mesh->vertices.size()) {
        Vector3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
        b.mesh = mesh;
        b.vertexCount = mesh->vertices.size();
        b.lo = lo;
        b.hi = hi;
        b.centre = (lo + hi) * 0.5f;
        // Half the box's diagonal: sides of 2, 2 and 1 have a diagonal of 3 and give 1.5.
        b.radius = glm::length(hi - lo) * 0.5f;
        // Build numbers its frames upward before any call, so 0 makes the test below add the mesh
        // to the list.
        b.frame = 0;
    }
    // The first use in a build puts the mesh into the list; later uses and later passes share that
    // index.
    if (b.frame != frame_) {
        b.frame = frame_;
        b.index = static_cast<uint32_t>(list.meshes.size());
        list.meshes.push_back(mesh);
    }
    return b;
}

void DrawListBuilder::AddQuad(DrawList& list, const Vector3 corners[4], const Vector2 uvs[4], const Vector4& color,
                              QuadTexture texture, bool additive) {
    for (int k = 0; k < 4; ++k) list.vertices.push_back({corners[k], uvs[k], color});
    // Each quad adds exactly four vertices, so their number gives its index: with 8 vertices in
    // the list this is quad 1.
    const uint32_t quad = static_cast<uint32_t>(list.vertices.size() / 4 - 1);
    // Joins the last run when texture and blending match and the quad follows directly. A run of
    // first quad 0 and count 1 takes in quad 1.
    if (!breakRun_ && !list.runs.empty() && list.runs.back().texture == texture &&
        list.runs.back().additive == additive && list.runs.back().firstQuad + list.runs.back().quadCount == quad)
        ++list.runs.back().quadCount;
    else list.runs.push_back({quad, 1, texture, additive});
    // A break holds for one quad; those after it may join again.
    breakRun_ = false;
}

void DrawListBuilder::AddSprite(DrawList& list, const SpriteRenderer& sr) {
    auto sprite = sr.sprite();
    if (!sprite) return;
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f;
    Vector2 size = sprite->size / ppu;
    // The pivot is a fraction of the size and lies at the object's origin. Size 2 by 1 with pivot
    // (0.5, 0) starts at (-1, 0).
    float x0 = -sprite->pivot.x * size.x, y0 = -sprite->pivot.y * size.y;
    const Matrix4 m = sr.transform()->localToWorldMatrix();
    // Same corner order as SpriteUvs gives, or the picture would be turned or flipped.
    Vector3 corners[4] = {Vector3(m * Vector4(x0, y0, 0, 1)), Vector3(m * Vector4(x0, y0 + size.y, 0, 1)),
                          Vector3(m * Vector4(x0 + size.x, y0 + size.y, 0, 1)),
                          Vector3(m * Vector4(x0 + size.x, y0, 0, 1))};
    Vector2 uvs[4];
    SpriteUvs(sprite.get(), 1.0f, uvs);
    AddQuad(list, corners, uvs, sr.color(), PictureOf(sprite->texture.get()), false);
}

void DrawListBuilder::AddTextMesh(DrawList& list, const TextMesh& tm) {
    const ui::Font& font = ui::Font::Current();
    // The layout runs in font pixels: px scales the font's own measures to the wanted size. The
    // factor unit below turns them into the object's units, and is applied at the corners.
    const float px = static_cast<float>(tm.fontSize > 0 ? tm.fontSize : 13) / font.baseSize();
    const float unit = tm.characterSize / 10.0f;
    const std::u32string text = ui::DecodeUtf8(tm.text());
    int lines = 1;
    for (char32_t c : text)
        if (c == U'\n') ++lines;
    const float lineH = font.lineHeight() * px;
    const float totalH = lineH * static_cast<float>(lines);
    const int a = static_cast<int>(tm.anchor);
    // The anchor counts row by row from the top left: 5 is column 2, row 1, so right-aligned and
    // centred in height. Reordering that enumeration would break this.
    const int col = a % 3, row = a / 3;
    // Height of the text's upper edge over the origin: at the top anchors the text hangs below it,
    // at the bottom ones it stands on it.
    const float top = row == 0 ? 0.0f : (row == 1 ? totalH * 0.5f : totalH);
    const Matrix4 m = tm.transform()->localToWorldMatrix();
    const Vector4 color = tm.color();
    const QuadTexture glyphs{QuadTexture::Kind::Glyphs, nullptr};
    size_t lineStart = 0;
    float baseline = top - font.ascent() * px;
    // The equal sign lets a closing line break make an empty last line, which agrees with the
    // lines counted above.
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find(U'\n', lineStart);
        if (lineEnd == std::u32string::npos) lineEnd = text.size();
        float lineW = 0;
        // The width is needed before the first glyph is placed, as centred and right-aligned lines
        // start to the left of the origin.
        for (size_t k = lineStart; k < lineEnd; ++k) lineW += font.GetGlyph(text[k], tm.bold).advance * px;
        float x = col == 0 ? 0.0f : (col == 1 ? -lineW * 0.5f : -lineW);
        for (size_t k = lineStart; k < lineEnd; ++k) {
            ui::Glyph g = font.GetGlyph(text[k], tm.bold);
            if (g.visible) {
                float gx0 = x + g.bearing.x * px, gy0 = baseline + g.bearing.y * px;
                float gx1 = gx0 + g.size.x * px, gy1 = gy0 + g.size.y * px;
                Vector3 corners[4] = {Vector3(m * Vector4(gx0 * unit, gy0 * unit, 0, 1)),
                                      Vector3(m * Vector4(gx0 * unit, gy1 * unit, 0, 1)),
                                      Vector3(m * Vector4(gx1 * unit, gy1 * unit, 0, 1)),
                                      Vector3(m * Vector4(gx1 * unit, gy0 * unit, 0, 1))};
                const Vector4& r = g.uvRect;
                // The glyph's rectangle counts v from the top, so its bottom edge is r.y + r.w.
                // The order matches the corners above.
                Vector2 uvs[4] = {{r.x, r.y + r.w}, {r.x, r.y}, {r.x + r.z, r.y}, {r.x + r.z, r.y + r.w}};
                AddQuad(list, corners, uvs, color, glyphs, false);
            }
            // Invisible glyphs such as spaces still move the pen on.
            x += g.advance * px;
        }
        baseline -= lineH;
        lineStart = lineEnd + 1;
    }
}

void DrawListBuilder::AddParticles(DrawList& list, const ParticleSystem& ps) {
    // Without a texture of its own a system is drawn with dots. All its quads share texture and
    // blending, so they join into one run.
    const QuadTexture texture = ps.texture ? QuadTexture{QuadTexture::Kind::Picture, ps.texture.get()}
                                           : QuadTexture{QuadTexture::Kind::Dot, nullptr};
    const Vector2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (const auto& p : ps.particles()) {
        float half = ps.SizeOf(p) * 0.5f;
        // Built from the axes that AddPass stored for the current camera, so each particle faces
        // it.
        Vector3 r = cameraRight_ * half, u = cameraUp_ * half;
        Vector3 corners[4] = {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u};
        // Particles go in as the system stores them; sorting by depth is between systems, not
        // within one.
        AddQuad(list, corners, uvs, ps.ColorOf(p), texture, ps.additive);
    }
}

void DrawListBuilder::AddInterface(DrawList& list) {
    canvases_.clear();
    for (auto& owned : World::Current().objects()) {
        GameObject* o = owned.get();
        if (!Drawable(o)) continue;
        auto* canvas = o->GetComponent<ui::Canvas>();
        if (!canvas || !canvas->enabled()) continue;
        // A canvas inside another one is drawn as part of it.
        Transform* p = o->transform()->parent();
        bool nested = false;
        // Climbs until an ancestor with a canvas is found. That canvas is not asked whether it is
        // enabled.
        for (; p && !nested; p = p->parent()) nested = p->gameObject()->GetComponent<ui::Canvas>() != nullptr;
        if (!nested) canvases_.push_back(canvas);
    }
    // A lower order is drawn first and so lies underneath; equal ones keep the order of the
    // world's objects.
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const ui::Canvas* a, const ui::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (ui::Canvas* c : canvases_) AddCanvasTree(list, c->transform());
}

// Draws a node before its children, and these in their order, so later ones cover earlier ones.
void DrawListBuilder::AddCanvasTree(DrawList& list, Transform* node) {
    GameObject* o = node->gameObject();
    // The object's own flag is enough: AddInterface checked the root's whole hierarchy, and an
    // inactive node ends its branch here.
    if (!o->activeSelf() || o->destroyPending()) return;
    auto* rect = o->GetComponent<ui::RectTransform>();
    const Matrix4 m = node->localToWorldMatrix();
    // A node without a rectangle still passes on to its children and can show text, but its images
    // are skipped below.
    Vector2 size = rect ? rect->size : Vector2(0.0f);
    Vector2 pivot = rect ? rect->pivot : Vector2(0.5f);
    for (auto& component : o->components()) {
        Component* c = component.get();
        if (!c->enabled()) continue;
        if (auto* image = dynamic_cast<ui::Image*>(c)) {
            Vector4 color = image->color();
            // An enabled button held down darkens the images on its own object to 72 percent;
            // alpha stays, so it does not turn see-through.
            if (auto* button = o->GetComponent<ui::Button>(); button && button->pressed() && button->enabled())
                color = Vector4(Vector3(color) * 0.72f, color.a);
            if (color.a <= 0.0f || !rect) continue;
            float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
            if (fill <= 0.0f) continue;
            float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
            // Fill cuts from the right: width 200, pivot 0.5 and fill 0.25 give -100 to -50.
            // SpriteUvs gets the same fill, so the picture is cut and not squeezed.
            float x1 = x0 + size.x * fill, y1 = y0 + size.y;
            Vector3 corners[4] = {Vector3(m * Vector4(x0, y0, 0, 1)), Vector3(m * Vector4(x0, y1, 0, 1)),
                                  Vector3(m * Vector4(x1, y1, 0, 1)), Vector3(m * Vector4(x1, y0, 0, 1))};
            auto sprite = image->sprite();
            Vector2 uvs[4];
            SpriteUvs(sprite.get(), fill, uvs);
            // An image without a sprite or texture becomes a plain white quad tinted by its
            // colour.
            AddQuad(list, corners, uvs, color, PictureOf(sprite ? sprite->texture.get() : nullptr), false);
        } else if (auto* text = dynamic_cast<ui::Text*>(c)) {
            if (text->text().empty()) continue;
            text->GenerateMesh(textVertices_);
            // Four vertices make a quad; the bound keeps an incomplete group at the end from being
            // read.
            for (size_t k = 0; k + 3 < textVertices_.size(); k += 4) {
                Vector3 corners[4];
                Vector2 uvs[4];
                for (int v = 0; v < 4; ++v) {
                    corners[v] = Vector3(m * Vector4(textVertices_[k + static_cast<size_t>(v)].position, 1.0f));
                    uvs[v] = textVertices_[k + static_cast<size_t>(v)].uv;
                }
                // AddQuad takes one colour per quad, so the first vertex speaks for all four.
                AddQuad(list, corners, uvs, textVertices_[k].color, QuadTexture{QuadTexture::Kind::Glyphs, nullptr},
                        false);
            }
        }
    }
    // A canvas nested below is reached here too and drawn at its place in the tree, whatever its
    // sorting order.
    for (Transform* child : node->children()) AddCanvasTree(list, child);
}

}  // namespace engine::render
