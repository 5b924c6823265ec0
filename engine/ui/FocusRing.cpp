/*
 * Draws a rectangular frame out of eight plain image bars, built at the first placement that has a
 * rectangle and reused after that. Children 0 to 3 are the dark edge and 4 to 7 the bright band;
 * the layout finds them by that order alone. Each placement fits the canvas to the screen, clips
 * the rectangle, then lays the band along the middle of the wider edge, which leaves dark on
 * either side.
 */
#include "engine/ui/FocusRing.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
const Vector4 kBand{1.0f, 0.78f, 0.05f, 1.0f};
const Vector4 kEdge{0.05f, 0.05f, 0.08f, 1.0f};

Ref<GameObject>& Root() {
    static Ref<GameObject> root;
    return root;
}

// Four bars, laid around the focused rectangle by Lay.
void Frame(GameObject* parent, const char* name, const Vector4& color) {
    for (int i = 0; i < 4; ++i) {
        GameObject* bar = GameObject::Create(std::string(name) + std::to_string(i));
        bar->transform()->SetParent(parent->transform(), false);
        bar->AddComponent<RectTransform>();
        bar->AddComponent<Image>()->SetColor(color);
    }
}

GameObject* Made() {
    if (Root()) return Root().Get();
    GameObject* root = GameObject::Create(FocusRing::kName);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = FocusRing::kSortingOrder;
    DontDestroyOnLoad(root);
    Frame(root, "Edge", kEdge);
    Frame(root, "Band", kBand);
    Root() = root;
    return root;
}

// The bars from `first` on: a frame `out` pixels outside `r` and `width` wide.
void Lay(Transform* bars, int first, Vector4 r, float out, float width) {
    // In the canvas's units, which are pixels here, from the screen's middle.
    const float x0 = r.x - out - width, y0 = r.y - out - width;
    const float x1 = r.x + r.z + out + width, y1 = r.y + r.w + out + width;
    // Top, bottom, left, right. The bars overlap at the corners, which does not show because each
    // frame has one opaque colour.
    const Vector4 pieces[4] = {{x0, y1 - width, x1 - x0, width},
                               {x0, y0, x1 - x0, width},
                               {x0, y0, width, y1 - y0},
                               {x1 - width, y0, width, y1 - y0}};
    const Vector2 middle(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f);
    for (int i = 0; i < 4; ++i) {
        Transform* t = bars->children()[static_cast<size_t>(first + i)];
        auto* rect = t->gameObject()->GetComponent<RectTransform>();
        // With the pivot at the bottom-left corner, the local position is that corner: on a screen
        // 720 pixels wide, x = 100 becomes 100 - 360 = -260.
        rect->pivot = Vector2(0.0f);
        rect->SetSize(Vector2(pieces[i].z, pieces[i].w));
        t->SetLocalPosition(Vector3(pieces[i].x - middle.x, pieces[i].y - middle.y, 0.0f));
    }
}
}  // namespace

void FocusRing::Place(const Vector4* rect) {
    if (!rect) {
        // Hiding keeps the bars for the next time, and builds nothing when there is no ring yet.
        if (Root() && Root()->activeSelf()) Root()->SetActive(false);
        return;
    }
    GameObject* root = Made();
    if (!root->activeSelf()) root->SetActive(true);
    auto* canvas = root->GetComponent<Canvas>();
    // A reference width equal to the screen's makes one canvas unit one pixel, which Lay counts
    // on. It is set before Fit, and on each call because the screen can change size.
    canvas->referenceWidth = static_cast<float>(std::max(1, Screen::width()));
    canvas->Fit();
    // On 720 x 1280 the band is 720 / 120 = 6, the edge 2 and the inset 12; the ring reaches 10
    // outwards, so 2 pixels stay free at the border.
    const float band = std::max(3.0f, static_cast<float>(std::min(Screen::width(), Screen::height())) / 120.0f);
    const float edge = std::max(1.0f, band / 3.0f);
    // Kept on the screen, so a large target (the level browser's shape) still shows all of it.
    const float inset = band + edge * 3.0f;
    const float x0 = std::max(rect->x, inset), y0 = std::max(rect->y, inset);
    const float x1 = std::min(rect->x + rect->z, static_cast<float>(Screen::width()) - inset);
    const float y1 = std::min(rect->y + rect->w, static_cast<float>(Screen::height()) - inset);
    // A rectangle wholly off the screen would give a negative size here; it collapses to zero
    // instead.
    const Vector4 r(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    Lay(root->transform(), 0, r, 0.0f, band + edge * 2.0f);
    Lay(root->transform(), 4, r, edge, band);
}

}  // namespace engine::ui
