#include "host/AdCardLayout.h"

#include "host/NativeAdView.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <limits>
#include <utility>

using platform::Rect;

namespace {

constexpr std::size_t kMax = AdCardLayout::kMaxControls;
constexpr std::size_t kPlaceMax = 3 * kMax; // controls, texts and pictures together
// A card clear of the dialog's pictures too is taken while it is at least this share of the
// size it could have over them.
constexpr float kClearShare = 0.8f;
// A pointer target larger than this share of the screen is a backdrop, not a control.
constexpr float kBackdropShare = 0.5f;
// A shown picture catching touches over this share of the screen is a dialog's dimmer.
constexpr float kDimmerShare = 0.9f;
// Kept between the card and each control, and from the screen's edges: this share of the
// screen's short side.
constexpr float kMarginShare = 0.02f;
// The card's close icon stands this far out of its corner (card units).
constexpr float kCloseOverhang = 10.0f;

bool isControl(const platform::Entity& e) {
    constexpr unsigned kTouches = platform::kPointerDown | platform::kPointerUp |
                                  platform::kPointerClick | platform::kPointerDrag;
    for (std::size_t i = 0; i < e.componentCount(); ++i) {
        const platform::Component* c = e.component(i);
        const auto* h = dynamic_cast<const platform::PointerHandler*>(c);
        if (h && c->isActiveAndEnabled() && (h->pointerEvents() & kTouches) != 0) return true;
    }
    return false;
}

bool isText(const platform::Entity& e) {
    const auto* label = e.getComponent<platform::TextLabel>();
    return label && label->enabled() && !label->text().empty() && label->drawColor().w > 0.0f;
}

bool isPicture(const platform::Entity& e) {
    const auto* image = e.getComponent<platform::Image>();
    return image && image->enabled() && image->drawColor().w > 0.0f;
}

bool isDimmer(const platform::Entity& e, const Rect& r, float dimmerArea) {
    for (std::size_t i = 0; i < e.componentCount(); ++i) {
        const auto* g = dynamic_cast<const platform::Graphic*>(e.component(i));
        if (g && g->enabled() && g->raycastTarget() && g->drawColor().w > 0.0f &&
            r.width() * r.height() >= dimmerArea)
            return true;
    }
    return false;
}

struct List {
    std::array<Rect, kMax>& out;
    std::size_t n = 0;
    bool full = false;
    void add(const Rect& r) {
        if (n < kMax)
            out[n++] = r;
        else
            full = true;
    }
};

struct Walk {
    List controls;
    List texts;
    List pictures;
    float backdropArea;
    float dimmerArea;

    void visit(const platform::Entity& e, bool blocks) {
        if (e.isDestroying() || !e.activeInHierarchy()) return;
        for (std::size_t i = 0; i < e.componentCount(); ++i) {
            const auto* g = dynamic_cast<const platform::AlphaGroup*>(e.component(i));
            if (!g || !g->enabled()) continue;
            blocks = g->ignoreParentGroups() ? g->blocksRaycasts() : blocks && g->blocksRaycasts();
        }
        // A panel on its way out lets touches through: nothing of it is a control any more.
        if (!blocks) return;
        if (const auto* rt = e.getComponent<platform::RectTransform>()) {
            const Rect r = AdCardLayout::RestingRect(*rt);
            const float area = r.width() * r.height();
            // What a dimmer darkens cannot be touched while its dialog is up.
            if (isDimmer(e, r, dimmerArea)) controls.n = texts.n = pictures.n = 0;
            if (area > 0.0f && area <= backdropArea) {
                if (isControl(e))
                    controls.add(r);
                else if (isText(e))
                    texts.add(r);
                else if (isPicture(e))
                    pictures.add(r);
            }
        }
        for (const platform::Entity* child : e.children()) visit(*child, blocks);
    }
};

} // namespace

AdCardLayout::Placement AdCardLayout::Place(std::span<const Rect> controls, const Rect& screen,
                                            glm::vec2 card, float margin, glm::vec2 preferred,
                                            float maxScale) {
    Placement best;
    if (card.x <= 0.0f || card.y <= 0.0f) return best;
    const float left = screen.min.x + margin, right = screen.max.x - margin;
    const float bottom = screen.min.y + margin, top = screen.max.y - margin;
    if (right <= left || top <= bottom) return best;

    // Controls grown by the margin; the free rectangles lie between their edges.
    std::array<Rect, kPlaceMax> grown;
    std::array<float, 2 * kPlaceMax + 2> ys;
    std::size_t n = 0, ny = 0;
    ys[ny++] = bottom;
    ys[ny++] = top;
    for (const Rect& c : controls.first(std::min(controls.size(), kPlaceMax))) {
        const Rect g{c.min - margin, c.max + margin};
        if (g.max.x <= left || g.min.x >= right || g.max.y <= bottom || g.min.y >= top) continue;
        grown[n++] = g;
        ys[ny++] = std::clamp(g.min.y, bottom, top);
        ys[ny++] = std::clamp(g.max.y, bottom, top);
    }
    std::sort(ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(ny));
    ny = static_cast<std::size_t>(
        std::unique(ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(ny)) - ys.begin());

    float bestDistance = std::numeric_limits<float>::max();
    std::array<std::pair<float, float>, kPlaceMax> spans; // x extents of the controls in a band
    for (std::size_t i = 0; i < ny; ++i)
        for (std::size_t j = i + 1; j < ny; ++j) {
            const float y0 = ys[i], y1 = ys[j];
            if (y1 - y0 < card.y * kMinScale) continue;
            std::size_t m = 0;
            for (std::size_t k = 0; k < n; ++k)
                if (grown[k].min.y < y1 && grown[k].max.y > y0)
                    spans[m++] = {grown[k].min.x, grown[k].max.x};
            std::sort(spans.begin(), spans.begin() + static_cast<std::ptrdiff_t>(m));
            auto consider = [&](float x0, float x1) {
                const float s = std::min({(x1 - x0) / card.x, (y1 - y0) / card.y, maxScale});
                if (s < kMinScale) return;
                const glm::vec2 half = card * s * 0.5f;
                const glm::vec2 c =
                    glm::clamp(preferred, glm::vec2(x0, y0) + half, glm::vec2(x1, y1) - half);
                const float d = glm::distance(c, preferred);
                // The biggest card first; between equal ones the nearest to the preferred point.
                if (s > best.scale + 1e-4f || (s > best.scale - 1e-4f && d < bestDistance)) {
                    best = {true, c, s};
                    bestDistance = d;
                }
            };
            float x = left;
            for (std::size_t k = 0; k < m; ++k) {
                if (spans[k].first > x) consider(x, std::min(spans[k].first, right));
                x = std::max(x, spans[k].second);
                if (x >= right) break;
            }
            if (x < right) consider(x, right);
        }
    return best;
}

Rect AdCardLayout::RestingRect(const platform::RectTransform& rect) {
    const platform::Canvas* canvas = platform::Canvas::rootCanvasOf(rect.entity());
    const platform::Entity* root = canvas ? &canvas->entity() : nullptr;
    glm::vec2 offset(0.0f);
    const platform::Entity* e = &rect.entity();
    for (; e && e != root; e = e->parent()) offset += glm::vec2(e->transform().localPosition());
    const Rect local = rect.rect();
    const glm::mat4 m =
        root ? root->transform().localToWorld() : rect.entity().transform().localToWorld();
    const glm::vec2 a(m * glm::vec4(local.min + offset, 0.0f, 1.0f));
    const glm::vec2 b(m * glm::vec4(local.max + offset, 0.0f, 1.0f));
    return {glm::min(a, b), glm::max(a, b)};
}

AdCardLayout::Found AdCardLayout::Collect(const platform::Entity& skip,
                                          std::array<Rect, kMax>& controls,
                                          std::array<Rect, kMax>& texts,
                                          std::array<Rect, kMax>& pictures) {
    platform::UiSystem& ui = skip.world().service<platform::UiSystem>();
    const glm::vec2 screen = ui.screenSize();
    const float area = screen.x * screen.y;
    Walk walk{{controls}, {texts}, {pictures}, area * kBackdropShare, area * kDimmerShare};
    for (const platform::Canvas* canvas : ui.canvases()) {
        const platform::Entity& root = canvas->entity();
        // The ad canvases: neither card makes room for the other.
        if (&root == &skip || root.getComponent<NativeAdView>()) continue;
        walk.visit(root, true);
    }
    if (walk.controls.full || walk.texts.full)
        platform::Log::warn("AdCardLayout: more than {} controls or texts on screen; the card "
                            "makes room for the first {}",
                            kMax, kMax);
    return {walk.controls.n, walk.texts.n, walk.pictures.n};
}

bool AdCardLayout::Apply(platform::RectTransform& card, glm::vec2 naturalSize) {
    platform::Entity& e = card.entity();
    const platform::Canvas* canvas = platform::Canvas::rootCanvasOf(e);
    const auto* root = canvas ? canvas->getComponent<platform::RectTransform>() : nullptr;
    if (!root || root->size().x <= 0.0f) return false;
    // One card is laid out at a time, on the engine's one thread.
    static std::array<Rect, kMax> controls, texts, pictures;
    static std::array<Rect, kPlaceMax> all; // controls, then texts, then pictures
    const Found found = Collect(canvas->entity(), controls, texts, pictures);
    std::copy_n(controls.begin(), found.controls, all.begin());
    std::copy_n(texts.begin(), found.texts, all.begin() + std::ptrdiff_t(found.controls));
    std::copy_n(pictures.begin(), found.pictures,
                all.begin() + std::ptrdiff_t(found.controls + found.texts));
    const Rect screen = root->screenRect();
    const float pixelsPerUnit = screen.width() / root->size().x;
    const float margin = kMarginShare * std::min(screen.width(), screen.height());
    const glm::vec2 preferred(screen.center().x, screen.min.y);
    const glm::vec2 size = (naturalSize + 2.0f * kCloseOverhang) * pixelsPerUnit;
    Placement p = Place(std::span<const Rect>(all.data(), found.controls + found.texts), screen,
                        size, margin, preferred);
    // Beside the dialog rather than over its frame and icons, unless that costs much size.
    const Placement clear =
        Place(std::span<const Rect>(all.data(), found.controls + found.texts + found.pictures),
              screen, size, margin, preferred);
    if (clear.fits && (!p.fits || clear.scale >= kClearShare * p.scale)) p = clear;
    // With no room clear of the texts the card hides as little of them as it can.
    if (!p.fits)
        p = Place(std::span<const Rect>(controls.data(), found.controls), screen, size, margin,
                  preferred, kMinScale);
    if (!p.fits) {
        e.setActive(false);
        return false;
    }
    if (!e.activeSelf()) e.setActive(true);
    card.setAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    card.setPivot(glm::vec2(0.5f));
    card.setSizeDelta(naturalSize);
    // The anchor point is the parent's centre, in the parent's space.
    const platform::Entity* parent = e.parent();
    const auto* parentRect = parent ? parent->getComponent<platform::RectTransform>() : nullptr;
    if (!parentRect) parentRect = root;
    const glm::mat4 toParent = glm::inverse(parentRect->transform().localToWorld());
    const glm::vec2 local(toParent * glm::vec4(p.center, 0.0f, 1.0f));
    card.setAnchoredPosition(local - parentRect->rect().center());
    e.transform().setLocalScale({p.scale, p.scale, 1.0f});
    return true;
}
