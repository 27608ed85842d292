#include "engine/render.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/graphic.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace engine {

const char* const kFontRegular = "fonts/Quicksand-Regular.ttf";
const char* const kFontBold = "fonts/Quicksand-Bold.ttf";

Renderer& renderer() {
    static Renderer r;
    return r;
}

Renderer::~Renderer() { detach(); }

void Renderer::attach(SDL_Renderer* r) {
    detach();
    renderer_ = r;
    if (!TTF_WasInit() && TTF_Init() != 0) logWarn("text cannot be drawn: %s", TTF_GetError());
}

void Renderer::detach() {
    if (!renderer_) return;
    resources().dropTextures();
    for (auto& [_, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
    renderer_ = nullptr;
}

float Renderer::pixelsPerCanvasUnit() const { return viewport().scale; }

TTF_Font* Renderer::font(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 4, 400);
    auto key = std::make_pair(pixelSize, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    const char* file = bold ? kFontBold : kFontRegular;
    if (SDL_RWops* rw = openAsset(file)) f = TTF_OpenFontRW(rw, 1, pixelSize);
    if (!f && bold)
        if (SDL_RWops* rw = openAsset(kFontRegular)) f = TTF_OpenFontRW(rw, 1, pixelSize);
    if (!f) logOnce(std::string("font '") + file + "' cannot be opened");
    fonts_[key] = f;
    return f;
}

namespace {
SDL_Color toSdl(Color c) {
    auto u = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {u(c.r), u(c.g), u(c.b), u(c.a)};
}
}  // namespace

void Renderer::drawQuad(const Affine& m, float l, float b, float w, float h, SDL_Texture* tex, Color color) {
    if (!renderer_ || color.a <= 0) return;
    const Viewport& vp = viewport();
    const SDL_Color c = toSdl(color);
    const float ux = std::hypot(m.a, m.b), uy = std::hypot(m.c, m.d);
    const bool squashed = ux < 1e-6f || uy < 1e-6f;
    if (squashed) return;
    const bool noSkew = std::fabs(m.a * m.c + m.b * m.d) <= 1e-4f * ux * uy;
    const bool mirrored = m.a * m.d - m.b * m.c < 0;
    if (tex && noSkew && !mirrored) {
        // Rotated and scaled pictures go through the renderer's own copy: the software
        // renderer smears large rotated textures drawn as triangles.
        const Vec2 centre = vp.canvasToScreen(m.apply({l + w / 2, b + h / 2}));
        const float pw = w * ux * vp.scale, ph = h * uy * vp.scale;
        const SDL_FRect dst{centre.x - pw / 2, centre.y - ph / 2, pw, ph};
        const double angle = -std::atan2(m.b, m.a) * 180.0 / 3.14159265358979;
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
        return;
    }
    if (!tex && std::fabs(m.b) <= 1e-6f * ux && std::fabs(m.c) <= 1e-6f * uy) {
        // An upright flat rectangle is filled: far cheaper than triangles over a whole screen.
        const Vec2 p0 = vp.canvasToScreen(m.apply({l, b + h})), p1 = vp.canvasToScreen(m.apply({l + w, b}));
        const SDL_FRect rect{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &rect);
        return;
    }
    const Vec2 corners[4] = {{l, b + h}, {l + w, b + h}, {l + w, b}, {l, b}};  // TL TR BR BL
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 s = vp.canvasToScreen(m.apply(corners[i]));
        v[i].position = {s.x, s.y};
        v[i].color = c;
        v[i].tex_coord = uv[i];
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, tex, v, 4, indices, 6);
}

void Renderer::drawTriangles(const std::vector<Vec2>& pts, Color color) {
    if (!renderer_ || color.a <= 0 || pts.size() < 3) return;
    const Viewport& vp = viewport();
    scratch_.resize(pts.size());
    const SDL_Color c = toSdl(color);
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2 s = vp.canvasToScreen(pts[i]);
        scratch_[i] = {{s.x, s.y}, c, {0, 0}};
    }
    SDL_RenderGeometry(renderer_, nullptr, scratch_.data(), static_cast<int>(scratch_.size() / 3 * 3), nullptr, 0);
}

void Renderer::drawTree(Object* o, const SDL_Rect* clip) {
    if (!o->alive() || !o->activeSelf()) return;
    for (auto& c : o->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->alive()) g->draw(*this);
    }
    if (o->children().empty()) return;
    SDL_Rect inner;
    const SDL_Rect* childClip = clip;
    if (o->clipChildren) {
        // The clip is the rectangle's bounding box on screen (clipping rectangles never rotate).
        const Affine m = o->canvasMatrix();
        const Viewport& vp = viewport();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        const Vec2 corners[4] = {{o->left(), o->bottom()}, {o->left() + o->size.x, o->bottom()},
                                 {o->left(), o->bottom() + o->size.y}, {o->left() + o->size.x, o->bottom() + o->size.y}};
        for (const Vec2& p : corners) {
            const Vec2 s = vp.canvasToScreen(m.apply(p));
            x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
        }
        inner = {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                 static_cast<int>(std::ceil(x1 - x0)), static_cast<int>(std::ceil(y1 - y0))};
        if (clip) SDL_IntersectRect(&inner, clip, &inner);
        childClip = &inner;
        SDL_RenderSetClipRect(renderer_, childClip);
    }
    for (size_t i = 0; i < o->children().size(); ++i) drawTree(o->children()[i].get(), childClip);
    if (o->clipChildren) SDL_RenderSetClipRect(renderer_, clip);
}

void Renderer::preparePictures(const std::vector<Object*>& roots) {
    std::vector<PictureRequest> requests;
    const float ppu = pixelsPerCanvasUnit();
    std::function<void(const Object&)> visit = [&](const Object& o) {
        if (!o.alive() || !o.activeSelf()) return;
        for (auto& c : o.components())
            if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->alive()) g->neededPictures(requests, ppu);
        for (auto& ch : o.children()) visit(*ch);
    };
    for (const Object* r : roots) visit(*r);
    resources().prepare(renderer_, requests);
}

void Renderer::render(const World& world) {
    if (!renderer_) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 8, 8, 14, 255);
    SDL_RenderClear(renderer_);
    std::vector<Object*> ordered;
    for (auto& r : world.roots()) ordered.push_back(r.get());
    std::stable_sort(ordered.begin(), ordered.end(), [](Object* a, Object* b) { return a->sortingOrder < b->sortingOrder; });
    if (preparePictures_) {
        preparePictures_ = false;
        preparePictures(ordered);
    }
    for (Object* r : ordered) drawTree(r, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace engine
