#include "engine/render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/graphic.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace engine {

const char* const kFontRegular = "fonts/Quicksand-Regular.ttf";
const char* const kFontBold = "fonts/Quicksand-Bold.ttf";

Renderer& renderer() {
    static Renderer r;
    return r;
}

namespace {
// Counts textures successfully created through the two makeTexture functions. It is not lowered
// when one is destroyed, so it tells how many were made and not how many are alive.
unsigned long madeTextures = 0;
}

// SDL copies the pixels, so the surface still belongs to the caller and must be freed there. Null
// comes back when SDL fails, and is not counted.
SDL_Texture* makeTexture(SDL_Renderer* r, SDL_Surface* surface) {
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r, surface);
    if (tex) ++madeTextures;
    return tex;
}

SDL_Texture* makeTexture(SDL_Renderer* r, Uint32 format, SDL_TextureAccess access, int w, int h) {
    SDL_Texture* tex = SDL_CreateTexture(r, format, access, w, h);
    if (tex) ++madeTextures;
    return tex;
}

unsigned long texturesMade() {
    return madeTextures;
}

Renderer::~Renderer() {
    detach();
}

// The generation number goes up on each loss, so a texture noted under an older number can be told
// from a current one.
void Renderer::texturesLost() {
    resources().dropTextures();
    ++textureGeneration_;
    invalidate();
}

// Lets go of the previous renderer first, so it can be called again to switch. A caller that
// passes its own frame surface has it used directly; otherwise the window is remembered just when
// SDL names the renderer "software", because only then does the window surface hold what is drawn.
// Both lists are emptied and the frame marked invalid, so the first render() draws in full. If the
// text library fails to start, that is logged and the rest still works.
void Renderer::attach(SDL_Renderer* r, SDL_Surface* frame) {
    detach();
    renderer_ = r;
    frame_ = frame;
    softwareWindow_ = nullptr;
    SDL_RendererInfo info;
    if (!frame && r && SDL_GetRendererInfo(r, &info) == 0 && info.name && std::string(info.name) == "software")
        softwareWindow_ = SDL_RenderGetWindow(r);
    invalid_ = true;
    list_.clear();
    drawn_.clear();
    if (!TTF_WasInit() && TTF_Init() != 0) logWarn("text cannot be drawn: %s", TTF_GetError());
}

// Does nothing without a renderer, so calling it twice is harmless. It has to run before the SDL
// renderer is destroyed, since SDL destroys a renderer's textures along with it.
void Renderer::detach() {
    if (!renderer_) return;
    resources().dropTextures();
    for (auto& [_, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
    fonts_.clear();
    renderer_ = nullptr;
    frame_ = nullptr;
    softwareWindow_ = nullptr;
    dropKeptLayers();
}

float Renderer::pixelsPerCanvasUnit() const {
    return viewport().scale;
}

namespace {
// The font files of a family: the setting `fonts` lists [regular, bold] pairs.
std::pair<std::string, std::string> familyFiles(int family) {
    const nlohmann::json& all = settings();
    auto it = all.find("fonts");
    if (it != all.end() && it->is_array() && family >= 0 && family < static_cast<int>(it->size())) {
        const nlohmann::json& f = (*it)[static_cast<size_t>(family)];
        if (f.is_array() && f.size() == 2 && f[0].is_string() && f[1].is_string())
            return {f[0].get<std::string>(), f[1].get<std::string>()};
        logOnce("setting 'fonts': entry " + std::to_string(family) + " is not [regular, bold]");
    }
    return {kFontRegular, kFontBold};
}
int familyCount() {
    auto it = settings().find("fonts");
    return it != settings().end() && it->is_array() && !it->empty() ? static_cast<int>(it->size()) : 1;
}
}  // namespace

TTF_Font* Renderer::font(int pixelSize, bool bold, int family) {
    pixelSize = std::clamp(pixelSize, 4, 400);
    auto key = std::make_tuple(pixelSize, bold, family);
    auto it = fonts_.find(key);
    const double now = world().time();
    if (it != fonts_.end()) {
        it->second.lastUsed = now;
        return it->second.font;
    }
    // Sizes no text asked for in the last seconds of play (those text shrunk to fit tried on
    // its way, those of scenes left) are closed as another opens (time that went back: a new world).
    std::erase_if(fonts_, [now](auto& e) {
        if (now - e.second.lastUsed < kFontIdleSeconds && e.second.lastUsed <= now) return false;
        if (e.second.font) TTF_CloseFont(e.second.font);
        return true;
    });
    TTF_Font* f = nullptr;
    const auto [regular, boldFile] = familyFiles(family);
    const std::string& file = bold ? boldFile : regular;
    if (SDL_RWops* rw = openAsset(file)) f = TTF_OpenFontRW(rw, 1, pixelSize);
    if (!f && bold)
        if (SDL_RWops* rw = openAsset(regular)) f = TTF_OpenFontRW(rw, 1, pixelSize);
    if (!f) logOnce("font '" + file + "' cannot be opened");
    fonts_[key] = {f, now};
    return f;
}

std::vector<Uint32> codepointsOf(const std::string& utf8) {
    std::vector<Uint32> out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        Uint32 cp = len == 1 ? c : len == 2 ? c & 0x1f : len == 3 ? c & 0x0f : c & 0x07;
        for (int k = 1; k < len && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
        i += len;
        out.push_back(cp);
    }
    return out;
}

int Renderer::familyFor(const std::string& utf8) {
    const int n = familyCount();
    if (n == 1) return 0;
    std::vector<Uint32> chars = codepointsOf(utf8);
    std::erase_if(chars, [](Uint32 c) { return c <= ' '; });
    for (int f = 0; f < n; ++f) {
        TTF_Font* font = this->font(16, false, f);
        if (font &&
            std::all_of(chars.begin(), chars.end(), [font](Uint32 cp) { return TTF_GlyphIsProvided32(font, cp) != 0; }))
            return f;
    }
    return 0;
}

namespace {
SDL_Color toSdl(Color c) {
    auto u = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {u(c.r), u(c.g), u(c.b), u(c.a)};
}
}  // namespace

bool Renderer::Command::operator==(const Command& o) const {
    return kind == o.kind && serial == o.serial && color.r == o.color.r && color.g == o.color.g &&
           color.b == o.color.b && color.a == o.color.a && x == o.x && y == o.y && w == o.w && h == o.h &&
           angle == o.angle && first == o.first && count == o.count && firstIndex == o.firstIndex &&
           indices == o.indices;
}

void Renderer::DrawList::clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
}

bool Renderer::DrawList::operator==(const DrawList& o) const {
    // SDL_Vertex has no comparison of its own, so its parts are compared one by one, exactly and
    // without tolerance.
    auto same = [](const SDL_Vertex& a, const SDL_Vertex& b) {
        return a.position.x == b.position.x && a.position.y == b.position.y && a.color.r == b.color.r &&
               a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a &&
               a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
    };
    return outputW == o.outputW && outputH == o.outputH && commands == o.commands && indices == o.indices &&
           std::equal(vertices.begin(), vertices.end(), o.vertices.begin(), o.vertices.end(), same);
}

// The serial is stored in the texture's user data, so that slot must not be used for anything else
// on textures drawn here. Zero stands for no texture.
std::uintptr_t Renderer::serialOf(SDL_Texture* tex) {
    if (!tex) return 0;
    // A texture made at the address of a freed one starts with no user data: a new serial.
    if (void* known = SDL_GetTextureUserData(tex)) return reinterpret_cast<std::uintptr_t>(known);
    const std::uintptr_t serial = nextSerial_++;
    SDL_SetTextureUserData(tex, reinterpret_cast<void*>(serial));
    return serial;
}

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
        Command cmd;
        cmd.kind = Command::Copy;
        cmd.texture = tex;
        cmd.serial = serialOf(tex);
        cmd.color = c;
        cmd.x = centre.x - pw / 2, cmd.y = centre.y - ph / 2, cmd.w = pw, cmd.h = ph;
        cmd.angle = -std::atan2(m.b, m.a) * 180.0 / 3.14159265358979;
        list_.commands.push_back(cmd);
        return;
    }
    if (!tex && std::fabs(m.b) <= 1e-6f * ux && std::fabs(m.c) <= 1e-6f * uy) {
        // An upright flat rectangle is filled: far cheaper than triangles over a whole screen.
        const Vec2 p0 = vp.canvasToScreen(m.apply({l, b + h})), p1 = vp.canvasToScreen(m.apply({l + w, b}));
        Command cmd;
        cmd.kind = Command::Fill;
        cmd.color = c;
        cmd.x = std::min(p0.x, p1.x), cmd.y = std::min(p0.y, p1.y), cmd.w = std::fabs(p1.x - p0.x),
        cmd.h = std::fabs(p1.y - p0.y);
        list_.commands.push_back(cmd);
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
    addGeometry(tex, v, 4, indices, 6);
}

// Appends to the shared arrays and notes where the new part starts. Indices stay relative to the
// command's own first vertex: a quad added after 8 vertices gets first = 8 and still uses 0, 1, 2,
// 0, 2, 3. Without indices, each three vertices in a row make a triangle.
void Renderer::addGeometry(SDL_Texture* tex, const SDL_Vertex* v, int n, const int* indices, int nIndices) {
    Command cmd;
    cmd.kind = Command::Geometry;
    cmd.texture = tex;
    cmd.serial = serialOf(tex);
    cmd.first = static_cast<std::uint32_t>(list_.vertices.size());
    cmd.count = static_cast<std::uint32_t>(n);
    cmd.firstIndex = static_cast<std::uint32_t>(list_.indices.size());
    cmd.indices = static_cast<std::uint32_t>(nIndices);
    list_.vertices.insert(list_.vertices.end(), v, v + n);
    if (indices) list_.indices.insert(list_.indices.end(), indices, indices + nIndices);
    list_.commands.push_back(cmd);
}

// Works in output pixels and skips the canvas transform. The uv rectangle is in fractions of the
// texture, which is why a textured one goes out as geometry; without a texture it is ignored.
void Renderer::drawScreenRect(const SDL_FRect& dst, SDL_Texture* tex, const SDL_FRect& uv, Color color) {
    if (!renderer_ || color.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
    const SDL_Color c = toSdl(color);
    if (!tex) {
        Command cmd;
        cmd.kind = Command::Fill;
        cmd.color = c;
        cmd.x = dst.x, cmd.y = dst.y, cmd.w = dst.w, cmd.h = dst.h;
        list_.commands.push_back(cmd);
        return;
    }
    const SDL_Vertex v[4] = {{{dst.x, dst.y}, c, {uv.x, uv.y}},
                             {{dst.x + dst.w, dst.y}, c, {uv.x + uv.w, uv.y}},
                             {{dst.x + dst.w, dst.y + dst.h}, c, {uv.x + uv.w, uv.y + uv.h}},
                             {{dst.x, dst.y + dst.h}, c, {uv.x, uv.y + uv.h}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    addGeometry(tex, v, 4, indices, 6);
}

void Renderer::drawTriangles(const std::vector<Vec2>& pts, Color color) {
    if (!renderer_ || color.a <= 0 || pts.size() < 3) return;
    const Viewport& vp = viewport();
    // Rounds down to whole triangles, so 8 points give 6 vertices and the last 2 are ignored. The
    // buffer is a member so that its memory is reused between calls.
    scratch_.resize(pts.size() / 3 * 3);
    const SDL_Color c = toSdl(color);
    for (size_t i = 0; i < scratch_.size(); ++i) {
        const Vec2 s = vp.canvasToScreen(pts[i]);
        scratch_[i] = {{s.x, s.y}, c, {0, 0}};
    }
    addGeometry(nullptr, scratch_.data(), static_cast<int>(scratch_.size()), nullptr, 0);
}

void Renderer::drawTriangles(const std::vector<Vec2>& pts, const std::vector<Color>& colors) {
    if (!renderer_ || pts.size() < 3 || colors.size() != pts.size()) return;
    const Viewport& vp = viewport();
    scratch_.resize(pts.size() / 3 * 3);
    for (size_t i = 0; i < scratch_.size(); ++i) {
        const Vec2 s = vp.canvasToScreen(pts[i]);
        scratch_[i] = {{s.x, s.y}, toSdl(colors[i]), {0, 0}};
    }
    addGeometry(nullptr, scratch_.data(), static_cast<int>(scratch_.size()), nullptr, 0);
}

void Renderer::setClip(const SDL_Rect* clip) {
    Command cmd;
    cmd.kind = Command::Clip;
    if (clip)
        cmd.x = static_cast<float>(clip->x), cmd.y = static_cast<float>(clip->y), cmd.w = static_cast<float>(clip->w),
        cmd.h = static_cast<float>(clip->h);
    else
        cmd.w = -1;
    list_.commands.push_back(cmd);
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
        const Vec2 corners[4] = {{o->left(), o->bottom()},
                                 {o->left() + o->size.x, o->bottom()},
                                 {o->left(), o->bottom() + o->size.y},
                                 {o->left() + o->size.x, o->bottom() + o->size.y}};
        for (const Vec2& p : corners) {
            const Vec2 s = vp.canvasToScreen(m.apply(p));
            x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
        }
        inner = {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                 static_cast<int>(std::ceil(x1 - x0)), static_cast<int>(std::ceil(y1 - y0))};
        if (clip) SDL_IntersectRect(&inner, clip, &inner);
        childClip = &inner;
        setClip(childClip);
    }
    for (size_t i = 0; i < o->children().size(); ++i) drawTree(o->children()[i].get(), childClip);
    if (o->clipChildren) setClip(clip);
}

// Walks the tree by the same rules as drawTree(), so pictures on hidden objects are not requested.
// The requests are gathered first and handed over in a single call, together with the scale at
// which they will be shown.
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

bool Renderer::render(const World& world, bool force) {
    if (!renderer_) return false;
    resources().beginFrame(renderer_, world);
    std::vector<Object*> ordered;
    for (auto& r : world.roots()) ordered.push_back(r.get());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](Object* a, Object* b) { return a->sortingOrder < b->sortingOrder; });
    if (preparePictures_) {
        preparePictures_ = false;
        preparePictures(ordered);
    }
    list_.clear();
    list_.outputW = viewport().outputWidth;
    list_.outputH = viewport().outputHeight;
    for (Object* r : ordered) drawTree(r, nullptr);
    if (!force && leaveStill_ && !invalid_ && list_ == drawn_) return false;
    replay(list_, invalid_ ? 0 : commonStart(list_, drawn_), force);
    std::swap(list_, drawn_);
    invalid_ = false;
    ++framesDrawn_;
    return true;
}

void Renderer::present() {
    if (!renderer_) return;
    if (lastInPart_ && softwareWindow_ && !unshown_) {
        // The rest of the window already shows what the frame holds there.
        SDL_RenderFlush(renderer_);
        if (SDL_UpdateWindowSurfaceRects(softwareWindow_, &lastDamage_, 1) == 0) return;
    }
    SDL_RenderPresent(renderer_);
    unshown_ = false;
}

size_t Renderer::commonStart(const DrawList& a, const DrawList& b) {
    if (a.outputW != b.outputW || a.outputH != b.outputH) return 0;
    auto sameVertex = [](const SDL_Vertex& x, const SDL_Vertex& y) {
        return x.position.x == y.position.x && x.position.y == y.position.y && x.color.r == y.color.r &&
               x.color.g == y.color.g && x.color.b == y.color.b && x.color.a == y.color.a &&
               x.tex_coord.x == y.tex_coord.x && x.tex_coord.y == y.tex_coord.y;
    };
    const size_t n = std::min(a.commands.size(), b.commands.size());
    size_t i = 0;
    for (; i < n; ++i) {
        const Command& c = a.commands[i];
        if (!(c == b.commands[i])) break;
        // Equal commands before this one put its vertices at the same places in both lists.
        if (c.kind == Command::Geometry &&
            (!std::equal(a.vertices.begin() + c.first, a.vertices.begin() + c.first + c.count,
                         b.vertices.begin() + c.first, sameVertex) ||
             !std::equal(a.indices.begin() + c.firstIndex, a.indices.begin() + c.firstIndex + c.indices,
                         b.indices.begin() + c.firstIndex)))
            break;
    }
    return i;
}

// Null means the pixels cannot be reached, as with a hardware renderer; callers then leave the
// work to SDL.
SDL_Surface* Renderer::softwareFrame() const {
    // SDL's software renderer draws into the window's surface; the surface is asked for again
    // each time, since a resized window has a new one.
    return frame_ ? frame_ : softwareWindow_ ? SDL_GetWindowSurface(softwareWindow_) : nullptr;
}

// A keptAt_ of 0 stands for nothing saved, so it is reset together with the surface.
void Renderer::dropKeptLayers() {
    if (kept_) SDL_FreeSurface(kept_);
    kept_ = nullptr;
    keptAt_ = 0;
}

namespace {
// The pixels of one surface into another of the same size and format (within `rect`, a part
// of both, when given).
void copyPixels(const SDL_Surface* from, SDL_Surface* to, const SDL_Rect* rect = nullptr) {
    const SDL_Rect r = rect ? *rect : SDL_Rect{0, 0, from->w, from->h};
    const size_t bpp = from->format->BytesPerPixel, row = static_cast<size_t>(r.w) * bpp;
    for (int y = r.y; y < r.y + r.h; ++y)
        std::memcpy(static_cast<Uint8*>(to->pixels) + static_cast<size_t>(y) * to->pitch + r.x * bpp,
                    static_cast<const Uint8*>(from->pixels) + static_cast<size_t>(y) * from->pitch + r.x * bpp, row);
}
}  // namespace

bool Renderer::boundsOf(const DrawList& list, const Command& c, SDL_Rect& out) {
    float x0 = c.x, y0 = c.y, x1 = c.x + c.w, y1 = c.y + c.h;
    if (c.kind == Command::Copy && c.angle != 0) {
        // A turned copy reaches as far as its turned corners.
        const double a = c.angle * 3.14159265358979 / 180;
        const float hw = static_cast<float>(std::fabs(c.w / 2 * std::cos(a)) + std::fabs(c.h / 2 * std::sin(a)));
        const float hh = static_cast<float>(std::fabs(c.w / 2 * std::sin(a)) + std::fabs(c.h / 2 * std::cos(a)));
        const float cx = c.x + c.w / 2, cy = c.y + c.h / 2;
        x0 = cx - hw, x1 = cx + hw, y0 = cy - hh, y1 = cy + hh;
    } else if (c.kind == Command::Geometry) {
        if (c.count == 0) return false;
        x0 = y0 = 1e9f, x1 = y1 = -1e9f;
        for (std::uint32_t i = c.first; i < c.first + c.count; ++i) {
            const SDL_FPoint& p = list.vertices[i].position;
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    } else if (c.kind == Command::Clip) {
        return false;
    }
    // A pixel's worth round it: the renderer's own rounding at the edges.
    const float lo = -4e6f, hi = 4e6f;
    const int ix0 = static_cast<int>(std::floor(std::clamp(x0, lo, hi))) - 1;
    const int iy0 = static_cast<int>(std::floor(std::clamp(y0, lo, hi))) - 1;
    const int ix1 = static_cast<int>(std::ceil(std::clamp(x1, lo, hi))) + 1;
    const int iy1 = static_cast<int>(std::ceil(std::clamp(y1, lo, hi))) + 1;
    out = {ix0, iy0, ix1 - ix0, iy1 - iy0};
    return out.w > 0 && out.h > 0;
}

bool Renderer::damagedRect(const DrawList& list, size_t common, SDL_Rect& out) const {
    const DrawList& last = drawn_;
    if (list.outputW != last.outputW || list.outputH != last.outputH || list.commands.size() != last.commands.size())
        return false;
    const SDL_Rect screen{0, 0, list.outputW, list.outputH};
    bool any = false;
    SDL_Rect damage{0, 0, 0, 0};
    auto add = [&](const DrawList& l, const Command& c) {
        SDL_Rect box;
        if (!boundsOf(l, c, box) || !SDL_IntersectRect(&box, &screen, &box)) return;
        if (any)
            SDL_UnionRect(&damage, &box, &damage);
        else
            damage = box;
        any = true;
    };
    for (size_t i = common; i < list.commands.size(); ++i) {
        const Command& now = list.commands[i];
        const Command& before = last.commands[i];
        const bool same =
            now == before &&
            (now.kind != Command::Geometry ||
             std::equal(list.vertices.begin() + now.first, list.vertices.begin() + now.first + now.count,
                        last.vertices.begin() + before.first,
                        [](const SDL_Vertex& a, const SDL_Vertex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }));
        if (same) continue;
        // A clip that changed, or indexed triangles, change what the commands after them draw.
        if (now.kind == Command::Clip || before.kind == Command::Clip || now.indices || before.indices) return false;
        add(list, now);
        add(last, before);
    }
    // Worth it while the rectangle is less than half the screen (no copy of the whole).
    if (!any || static_cast<double>(damage.w) * damage.h > static_cast<double>(list.outputW) * list.outputH / 2)
        return false;
    // SDL stretches a clipped picture from other texels than the same picture whole: one that
    // is stretched and reaches across the rectangle's edge would show a seam there.
    for (const Command& c : list.commands) {
        if (c.kind != Command::Copy || c.angle != 0 || !c.texture) continue;
        SDL_Rect box, inside;
        int w = 0, h = 0;
        if (!boundsOf(list, c, box) || !SDL_IntersectRect(&box, &damage, &inside)) continue;
        if (inside.w == box.w && inside.h == box.h) continue;  // wholly inside: drawn whole
        if (SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h) != 0 || w != static_cast<int>(c.w) ||
            h != static_cast<int>(c.h))
            return false;
    }
    out = damage;
    return true;
}

void Renderer::replay(const DrawList& list, size_t common, bool force) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer_, nullptr);
    auto wholeScreen = [&list](const Command& c, bool clipped) {
        return c.kind == Command::Fill && !clipped && c.x <= 0 && c.y <= 0 &&
               c.x + c.w >= static_cast<float>(list.outputW) && c.y + c.h >= static_cast<float>(list.outputH);
    };
    // Nothing below an opaque cover over the whole screen shows: drawing starts at the cover.
    size_t start = 0;
    bool clipped = false;
    for (size_t i = 0; i < list.commands.size(); ++i) {
        const Command& c = list.commands[i];
        if (c.kind == Command::Clip) clipped = c.w >= 0;
        if (screenFillsHere_ && c.color.a == 255 && wholeScreen(c, clipped)) start = i;
    }
    clipped = false;

    // Lower layers kept from earlier frames; and once more of the frame's lower layers held
    // still for two frames and cover enough of the screen, a copy of them to keep.
    if (keptAt_ > common) dropKeptLayers();
    SDL_Surface* frame = keepLayers_ && !force ? softwareFrame() : nullptr;
    if (frame && (frame->format->BytesPerPixel != 4 || SDL_MUSTLOCK(frame))) frame = nullptr;
    size_t keepAt = 0;
    const size_t keptFrom = kept_ && keptAt_ > start ? keptAt_ : start;
    if (frame && common > keptFrom && common == lastCommon_) {
        double area = 0;
        for (size_t i = keptFrom; i < common; ++i) {
            const Command& c = list.commands[i];
            if (c.kind == Command::Copy || c.kind == Command::Fill) area += static_cast<double>(c.w) * c.h;
            if (c.kind == Command::Geometry) area += static_cast<double>(list.outputW) * list.outputH / 8;
        }
        // A copy back costs about what the clear it replaces does, plus a read of the screen:
        // worth it once the layers it saves cover a quarter of the screen.
        if (area >= static_cast<double>(list.outputW) * list.outputH / 4) keepAt = common;
    }
    if (!force) lastCommon_ = common;

    // Where only a few commands changed (a turning glow behind a prize, a blinking cursor) and
    // the frame's pixels are the last frame's, only the rectangle round what they drew and
    // draw is drawn again: everything that reaches into it, clipped to it.
    SDL_Rect damage{0, 0, 0, 0};
    const bool partial = frame && !keepAt && !invalid_ && damagedRect(list, common, damage);
    if (partial) ++framesRedrawnInPart_;
    lastInPart_ = partial && softwareWindow_ && !frame_;
    lastDamage_ = damage;
    if (force) unshown_ = true;  // a screenshot's frame, drawn whole and not shown
    SDL_Rect clipNow{0, 0, 0, 0};
    bool clipEmpty = false;
    // The clip a command asks for (or none), within the damaged rectangle when drawing in part.
    auto setClipNow = [&](const SDL_Rect* clip) {
        SDL_Rect r = partial ? damage : SDL_Rect{0, 0, 0, 0};
        clipEmpty = false;
        if (partial && clip)
            clipEmpty = !SDL_IntersectRect(clip, &damage, &r);
        else if (clip)
            r = *clip;
        SDL_RenderSetClipRect(renderer_, clipEmpty ? nullptr : partial || clip ? &r : nullptr);
    };
    auto effectiveClip = [&](SDL_Rect& r) -> const SDL_Rect* {
        if (!clipped && !partial) return nullptr;
        if (clipped && partial)
            SDL_IntersectRect(&clipNow, &damage, &r);
        else
            r = clipped ? clipNow : damage;
        return &r;
    };

    size_t first = start;
    if (frame && kept_ && keptAt_ > start && kept_->w == frame->w && kept_->h == frame->h &&
        kept_->format->format == frame->format->format) {
        SDL_RenderFlush(renderer_);
        copyPixels(kept_, frame, partial ? &damage : nullptr);
        first = keptAt_;
        clipped = keptClipped_;
        clipNow = keptClip_;
        setClipNow(keptClipped_ ? &keptClip_ : nullptr);
        ++framesFromKept_;
    } else if (partial) {
        setClipNow(nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 8, 8, 14, 255);
        SDL_RenderFillRect(renderer_, &damage);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawColor(renderer_, 8, 8, 14, 255);
        SDL_RenderClear(renderer_);
    }
    for (size_t i = first; i <= list.commands.size(); ++i) {
        if (keepAt && i == keepAt) {
            SDL_RenderFlush(renderer_);
            dropKeptLayers();
            kept_ = SDL_CreateRGBSurfaceWithFormat(0, frame->w, frame->h, 32, frame->format->format);
            if (kept_) {
                copyPixels(frame, kept_);
                keptAt_ = keepAt;
                keptClipped_ = clipped;
                keptClip_ = clipNow;
            }
        }
        if (i == list.commands.size()) break;
        const Command& c = list.commands[i];
        if (partial && c.kind != Command::Clip) {
            SDL_Rect box;
            if (clipEmpty || !boundsOf(list, c, box) || !SDL_HasIntersection(&box, &damage)) continue;
        }
        switch (c.kind) {
            case Command::Copy: {
                const SDL_FRect dst{c.x, c.y, c.w, c.h};
                SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(c.texture, c.color.a);
                SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
                SDL_GetTextureBlendMode(c.texture, &mode);
                const bool blend = mode == kOpaqueMode && (c.color.a < 255 || c.angle != 0);
                if (blend) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
                SDL_RenderCopyExF(renderer_, c.texture, nullptr, &dst, c.angle, nullptr, SDL_FLIP_NONE);
                if (blend) SDL_SetTextureBlendMode(c.texture, kOpaqueMode);
                break;
            }
            case Command::Fill: {
                if (screenFillsHere_ && c.color.a < 255 && !partial && wholeScreen(c, clipped) &&
                    blendOverFrame(c.color, list.outputW, list.outputH))
                    break;
                const SDL_FRect rect{c.x, c.y, c.w, c.h};
                SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRectF(renderer_, &rect);
                break;
            }
            case Command::Geometry: {
                SDL_Rect within;
                if (!c.texture && blendTrianglesIntoFrame(list, c, effectiveClip(within))) break;
                // Triangles (turned corners, a picture's bands beyond the canvas) always blend.
                SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
                if (c.texture) SDL_GetTextureBlendMode(c.texture, &mode);
                if (c.texture && mode == kOpaqueMode) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
                SDL_RenderGeometry(renderer_, c.texture, list.vertices.data() + c.first, static_cast<int>(c.count),
                                   c.indices ? list.indices.data() + c.firstIndex : nullptr,
                                   static_cast<int>(c.indices));
                if (c.texture && mode == kOpaqueMode) SDL_SetTextureBlendMode(c.texture, kOpaqueMode);
                break;
            }
            case Command::Clip: {
                const SDL_Rect clip{static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.w),
                                    static_cast<int>(c.h)};
                clipped = c.w >= 0;
                clipNow = clip;
                setClipNow(clipped ? &clip : nullptr);
                break;
            }
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

namespace {
// SDL's blended fill, one row: every channel c becomes c * (255 - a) / 255 plus the colour's
// own share, `add` (its channels already multiplied by a / 255, the alpha channel a). Two
// channels go through each multiply, each product in 16 bits of its own, and x / 255 is
// (x + 1 + (x >> 8)) >> 8 for every x these make: the loop vectorises and matches SDL's pixels.
void blendRow(Uint32* p, int n, Uint32 inva, Uint32 add) {
    for (int i = 0; i < n; ++i) {
        const Uint32 v = p[i];
        // lo holds the first and third bytes and hi the second and fourth, each with 16 bits of
        // room. With alpha 128 the factor is 127: a channel of 200 gives 25400, then (25400 + 1 +
        // 99) >> 8 = 99, the same as 25400 / 255 rounded down.
        Uint32 lo = (v & 0x00ff00ffu) * inva, hi = ((v >> 8) & 0x00ff00ffu) * inva;
        lo = ((lo + 0x00010001u + ((lo >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
        hi = ((hi + 0x00010001u + ((hi >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
        // The sum cannot carry into the next channel: the two parts, both rounded down, are at
        // most 255 - a and a, so together at most 255.
        p[i] = (lo | hi << 8) + add;
    }
}
}  // namespace

namespace {
// One triangle whose corners' colours blend across it, blended into 32-bit pixels within
// `box`, at the pixels whose centres it covers. An edge two triangles share is drawn by one
// of them: the edges on one side of a triangle take the centres on them, the others do not.
void blendTriangle(SDL_Surface* s, const SDL_Vertex* v, const SDL_Rect& box) {
    const float ax = v[0].position.x, ay = v[0].position.y;
    const float bx = v[1].position.x - ax, by = v[1].position.y - ay;
    const float cx = v[2].position.x - ax, cy = v[2].position.y - ay;
    const float area = bx * cy - cx * by;
    if (!(std::fabs(area) > 1e-6f)) return;
    // Each channel is a plane over the screen: f = f0 + dx * (x - ax) + dy * (y - ay).
    float f0[4], dx[4], dy[4];
    auto channels = [](const SDL_Color& c, float* out) { out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a; };
    float c0[4], c1[4], c2[4];
    channels(v[0].color, c0), channels(v[1].color, c1), channels(v[2].color, c2);
    for (int k = 0; k < 4; ++k) {
        const float d1 = c1[k] - c0[k], d2 = c2[k] - c0[k];
        f0[k] = c0[k];
        dx[k] = (d1 * cy - d2 * by) / area;
        dy[k] = (d2 * bx - d1 * cx) / area;
    }
    // The edges, each as e(x, y) = ex * x + ey * y + e0, positive inside.
    const float sign = area > 0 ? 1.0f : -1.0f;
    struct Edge {
        float ex, ey, e0;
        bool takesOn;
    } edges[3];
    for (int i = 0; i < 3; ++i) {
        const SDL_FPoint& p = v[i].position;
        const SDL_FPoint& q = v[(i + 1) % 3].position;
        const float ex = -(q.y - p.y) * sign, ey = (q.x - p.x) * sign;
        edges[i] = {ex, ey, -(ex * p.x + ey * p.y), ex > 0 || (ex == 0 && ey > 0)};
    }
    const float top = std::min({v[0].position.y, v[1].position.y, v[2].position.y});
    const float bottom = std::max({v[0].position.y, v[1].position.y, v[2].position.y});
    const int y0 = std::max(box.y, static_cast<int>(std::floor(top))),
              y1 = std::min(box.y + box.h, static_cast<int>(std::ceil(bottom)) + 1);
    // Copies of the format's fields: the pixels written could alias them. The top byte is
    // alpha or unused (blendTrianglesIntoFrame sees to it), and blended as alpha.
    const int rs = s->format->Rshift, gs = s->format->Gshift, bs = s->format->Bshift;
    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        int x0 = box.x, x1 = box.x + box.w;  // the row's pixels inside: [x0, x1)
        for (const Edge& e : edges) {
            const float rowValue = e.ey * py + e.e0;
            if (e.ex == 0) {
                if (rowValue < 0 || (rowValue == 0 && !e.takesOn)) x1 = x0;
                continue;
            }
            // The centre x + 0.5 is inside where ex * (x + 0.5) + rowValue > 0 (or = 0, taken on).
            const float t = std::clamp(-rowValue / e.ex - 0.5f, static_cast<float>(box.x - 1),
                                       static_cast<float>(box.x + box.w + 1));
            if (e.ex > 0)
                x0 = std::max(x0, static_cast<int>(e.takesOn ? std::ceil(t) : std::floor(t) + 1));
            else
                x1 = std::min(x1, static_cast<int>(e.takesOn ? std::floor(t) + 1 : std::ceil(t)));
        }
        if (x0 >= x1) continue;
        // The channels in 16.16 fixed point along the row: within a byte at both its ends,
        // so everywhere between them.
        const int n = x1 - x0;
        const float ox = static_cast<float>(x0) + 0.5f - ax, oy = py - ay;
        std::int32_t ch[4], step[4];
        for (int k = 0; k < 4; ++k) {
            const float first = std::clamp(f0[k] + dx[k] * ox + dy[k] * oy, 0.0f, 255.0f);
            const float last = std::clamp(first + dx[k] * static_cast<float>(n - 1), 0.0f, 254.99f);
            ch[k] = static_cast<std::int32_t>(first * 65536.0f) + 32768;  // rounded to the nearest
            step[k] = n > 1 ? static_cast<std::int32_t>((last - first) * 65536.0f / static_cast<float>(n - 1)) : 0;
        }
        std::int32_t r = ch[0], g = ch[1], b = ch[2], a = ch[3];
        const std::int32_t dr = step[0], dg = step[1], db = step[2], da = step[3];
        Uint32* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch) + x0;
        // Two channels at a time, each in 16 bits of its own (blendRow's arithmetic): bytes 0
        // and 2, then 1 and 3.
        for (int i = 0; i < n; ++i, r += dr, g += dg, b += db, a += da) {
            const Uint32 sa = static_cast<Uint32>(a >> 16), inva = 255 - sa, p = row[i];
            const Uint32 src = static_cast<Uint32>(r >> 16) << rs | static_cast<Uint32>(g >> 16) << gs |
                               static_cast<Uint32>(b >> 16) << bs | 0xff000000u;
            Uint32 lo = (src & 0x00ff00ffu) * sa + (p & 0x00ff00ffu) * inva;
            Uint32 hi = ((src >> 8) & 0x00ff00ffu) * sa + ((p >> 8) & 0x00ff00ffu) * inva;
            lo = ((lo + 0x00010001u + ((lo >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
            hi = ((hi + 0x00010001u + ((hi >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
            row[i] = lo | hi << 8;
        }
    }
}
}  // namespace

bool Renderer::blendTrianglesIntoFrame(const DrawList& list, const Command& c, const SDL_Rect* clip) {
    SDL_Surface* s = softwareFrame();
    if (!s || s->w != list.outputW || s->h != list.outputH || s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s) ||
        c.indices)
        return false;
    const SDL_PixelFormat* f = s->format;
    if ((f->Amask != 0 && f->Amask != 0xff000000u) || ((f->Rmask | f->Gmask | f->Bmask) & 0xff000000u)) return false;
    SDL_Rect box{0, 0, s->w, s->h};
    if (clip && !SDL_IntersectRect(&box, clip, &box)) return true;
    SDL_RenderFlush(renderer_);  // what lies below is in the pixels first
    for (std::uint32_t i = 0; i + 3 <= c.count; i += 3) blendTriangle(s, list.vertices.data() + c.first + i, box);
    return true;
}

bool Renderer::blendOverFrame(SDL_Color c, int outputW, int outputH) {
    SDL_Surface* s = softwareFrame();
    if (!s || s->w != outputW || s->h != outputH || s->format->BytesPerPixel != 4) return false;
    const SDL_PixelFormat* f = s->format;
    if (f->Amask != 0 && f->Amask != 0xff000000u) return false;  // the alpha channel where the loop keeps it
    auto share = [&c](Uint8 v) { return static_cast<Uint32>(v) * c.a / 255; };
    const Uint32 add = share(c.r) << f->Rshift | share(c.g) << f->Gshift | share(c.b) << f->Bshift |
                       (f->Amask ? static_cast<Uint32>(c.a) << 24 : 0);
    SDL_RenderFlush(renderer_);  // what lies below is in the pixels first
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    for (int y = 0; y < s->h; ++y)
        blendRow(reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch), s->w,
                 255u - c.a, add);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    ++screenFills_;
    return true;
}

}  // namespace engine
