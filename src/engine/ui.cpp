/*
 * Draws pictures and wrapped text as tinted quads in an object's canvas frame, and turns pointer
 * events into a pressed look and fired events. Image works out its rectangle and pixel size in
 * place(), which neededPictures() and draw() share, then extends a picture that covers the canvas
 * out to the output's edges. Text keeps one rendered texture and rebuilds it when its key or the
 * renderer's texture generation changes, searching for a smaller font size if the lines do not
 * fit. Button borrows the object's scale while held and has to give it back on release or disable.
 */
#include "engine/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/catalogue.h"
#include "engine/render.h"
#include "engine/resources.h"

namespace engine {

// ---- Image

void Image::reflect(Reflect<Image>& r) {
    r.field("picture", &Image::picture)
        .field("color", &Image::color)
        .field("raycastTarget", &Image::raycastTarget)
        .field("preserveAspect", &Image::preserveAspect);
}
ENGINE_COMPONENT(Image);

// The size is assigned only when nativeSize reports success, so an empty or unreadable picture
// leaves the rectangle as it was.
void Image::setNativeSize() {
    Vec2 s;
    if (!picture.empty() && resources().nativeSize(picture.name, s)) object().size = s;
}

namespace {
// The rectangle the picture fills in the object's frame (its own proportions kept when asked),
// and its size in output pixels, the object's scale on screen included.
struct Placed {
    float l, b, w, h;
    float pixelW, pixelH;
};
Placed place(const Image& image, const Affine& m, float ppu) {
    const Object& o = image.object();
    Placed p{o.left(), o.bottom(), o.size.x, o.size.y, 0, 0};
    Vec2 n;
    if (image.preserveAspect && resources().nativeSize(image.picture.name, n) && n.x > 0 && n.y > 0) {
        // The smaller ratio lets the whole picture fit, and the spare room is split evenly. A 50 x
        // 50 picture in a 200 x 100 object gets k = min(4, 2) = 2, so it fills 100 x 100 and moves
        // 50 to the right.
        const float k = std::min(p.w / n.x, p.h / n.y);
        p.l += (p.w - n.x * k) / 2, p.b += (p.h - n.y * k) / 2, p.w = n.x * k, p.h = n.y * k;
    }
    p.pixelW = p.w * std::hypot(m.a, m.b) * ppu;
    p.pixelH = p.h * std::hypot(m.c, m.d) * ppu;
    return p;
}
}  // namespace

// Sizes come from the same place() that draw() uses, so at the same pixels per unit the request
// matches the size drawn later. An image without a picture asks for nothing.
void Image::neededPictures(std::vector<PictureRequest>& out, float pixelsPerUnit) const {
    if (picture.empty()) return;
    const Placed p = place(*this, object().canvasMatrix(), pixelsPerUnit);
    out.push_back({picture.name, p.pixelW, p.pixelH});
}

namespace {
// Beyond a picture that covers the canvas, to the output's edges: its outermost row or column
// of pixels drawn on over each band the canvas leaves (a flat picture: its colour).
void drawBeyondCanvas(Renderer& r, const Affine& m, float l, float b, float w, float h, SDL_Texture* tex, Color tint) {
    const Viewport& vp = viewport();
    const Vec2 tl = vp.canvasToScreen(m.apply({l, b + h})), br = vp.canvasToScreen(m.apply({l + w, b}));
    const float W = static_cast<float>(vp.outputWidth), H = static_cast<float>(vp.outputHeight);
    int tw = 1, th = 1;
    if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    // The texels one in from each edge: the outermost ones may be partly covered (the
    // rasteriser's smoothing).
    const float x1 = static_cast<float>(std::max(0, tw - 2)), y1 = static_cast<float>(std::max(0, th - 2));
    const float x0 = std::min(1.0f, x1), y0 = std::min(1.0f, y1);
    // Texture coordinates run from 0 to 1, so one texel is 1/tw wide. With tw = 100, x0 is 1 and
    // x1 is 98, and the right band samples 0.98 to 0.99. Without a texture tw stays 1 and both
    // indexes are 0.
    const float du = 1.0f / tw, dv = 1.0f / th;
    struct Band {
        SDL_FRect dst, uv;
    };
    const Band bands[] = {
        // Each band reaches a pixel into the picture, so that no rounding leaves a seam.
        {{tl.x, 0, br.x - tl.x, tl.y + 1}, {0, y0 * dv, 1, dv}},             // above
        {{tl.x, br.y - 1, br.x - tl.x, H - br.y + 1}, {0, y1 * dv, 1, dv}},  // below
        {{0, tl.y, tl.x + 1, br.y - tl.y}, {x0 * du, 0, du, 1}},             // left
        {{br.x - 1, tl.y, W - br.x + 1, br.y - tl.y}, {x1 * du, 0, du, 1}},  // right
        // The corners, where the canvas leaves room both ways (a screen with a notch): the
        // picture's corner texels.
        {{0, 0, tl.x + 1, tl.y + 1}, {x0 * du, y0 * dv, du, dv}},
        {{br.x - 1, 0, W - br.x + 1, tl.y + 1}, {x1 * du, y0 * dv, du, dv}},
        {{0, br.y - 1, tl.x + 1, H - br.y + 1}, {x0 * du, y1 * dv, du, dv}},
        {{br.x - 1, br.y - 1, W - br.x + 1, H - br.y + 1}, {x1 * du, y1 * dv, du, dv}},
    };
    for (const Band& band : bands)
        if (band.dst.w >= 1.5f && band.dst.h >= 1.5f) r.drawScreenRect(band.dst, tex, band.uv, tint);
}
}  // namespace

void Image::draw(Renderer& r) {
    Object& o = object();
    const Affine m = o.canvasMatrix();
    float l = o.left(), b = o.bottom(), w = o.size.x, h = o.size.y;
    SDL_Texture* tex = nullptr;
    Color tint = color;
    if (!picture.empty()) {
        const Placed p = place(*this, m, r.pixelsPerCanvasUnit());
        l = p.l, b = p.b, w = p.w, h = p.h;
        tex = resources().texture(r.sdl(), picture.name, p.pixelW, p.pixelH);
        if (!tex) return;  // a missing picture draws nothing (logged once)
        Color solid;
        // The texture was fetched first, so a missing picture has already returned. A one-colour
        // picture becomes an untextured quad whose tint is the product of both colours, channel by
        // channel.
        if (r.solidPicturesAsFills() && resources().solidColor(picture.name, solid)) {
            tex = nullptr;
            tint = {color.r * solid.r, color.g * solid.g, color.b * solid.b, color.a * solid.a};
        }
    }
    r.drawQuad(m, l, b, w, h, tex, tint);
    if (tint.a > 0 && viewport().coversCanvas(m, l, b, w, h)) drawBeyondCanvas(r, m, l, b, w, h, tex, tint);
}

// ---- Text

void Text::reflect(Reflect<Text>& r) {
    r.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("align", &Text::align)
        .field("bold", &Text::bold)
        .field("fit", &Text::fit)
        .field("translate", &Text::translate)
        .field("raycastTarget", &Text::raycastTarget);
}
ENGINE_COMPONENT(Text);

// SDL frees a renderer's textures along with it, so the texture is destroyed here only while the
// renderer reports itself attached.
Text::~Text() {
    if (texture_ && renderer().attached()) SDL_DestroyTexture(texture_);
}

namespace {
// Measures each run between spaces and newlines at the font's present size, so it has to be called
// while the font is still set to the size being tried. Returns 0 when there is no word or none can
// be measured.
int widestWord(TTF_Font* font, const std::string& text) {
    int widest = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) {
            int w = 0, h = 0;
            if (TTF_SizeUTF8(font, text.substr(start, end - start).c_str(), &w, &h) == 0) widest = std::max(widest, w);
        }
        start = end + 1;
    }
    return widest;
}
}  // namespace

std::string Text::shownText() const {
    return translate ? catalogue().translate(text) : text;
}

void Text::draw(Renderer& r) {
    if (text.empty() || color.a <= 0) return;
    Object& o = object();
    const float ppu = r.pixelsPerCanvasUnit();
    const std::string key = text + '\x1f' + std::to_string(catalogue().generation()) + '\x1f' +
                            std::to_string(fontSize) + '\x1f' + std::to_string(ppu) + (bold ? "b" : "") +
                            std::to_string(o.size.x) + "x" + std::to_string(o.size.y) + std::to_string(align);
    if (key != cachedKey_ || !texture_ || textureGeneration_ != r.textureGeneration()) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        // Storing the key before rendering does not hide a failure: texture_ stays null then, and
        // the next draw tries again.
        cachedKey_ = key;
        textureGeneration_ = r.textureGeneration();
        const std::string shown = shownText();
        const int family = r.familyFor(shown);
        // The text is drawn white and tinted, so colour changes need no new texture.
        const int wrapPx = std::max(1, static_cast<int>(o.size.x * ppu));
        const float boxH = o.size.y * ppu;
        bool fits = false;
        // Renders at one pixel size and reports through fits whether the result suits the box; the
        // caller owns the surface. When no font is found fits keeps its earlier value, so the
        // surface must be tested first.
        auto drawAt = [&](int px) -> SDL_Surface* {
            TTF_Font* font = r.font(px, bold, family);
            if (!font) return nullptr;
            TTF_SetFontWrappedAlign(font, align == Left    ? TTF_WRAPPED_ALIGN_LEFT
                                          : align == Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
            SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), SDL_Color{255, 255, 255, 255},
                                                            static_cast<Uint32>(wrapPx));
            // A word wider than the box would be broken inside it: that is no fit either.
            fits = s && s->w <= wrapPx + 1 && s->h <= boxH + 1 && widestWord(font, shown) <= wrapPx + 1;
            return s;
        };
        const int top = static_cast<int>(std::lround(fontSize * ppu));
        int px = top;
        SDL_Surface* surface = drawAt(px);
        overflowed_ = surface && !fits;
        if (surface && !fits && fit) {
            // The largest size that fits, no smaller than the floor: sizes in whole pixels.
            const int least = std::min(top, static_cast<int>(std::ceil(std::min(fontSize, kMinFontSize) * ppu)));
            SDL_Surface* best = nullptr;
            int bestPx = least, lo = least, hi = top - 1;
            // Binary search over whole pixel sizes; top has already failed. With least = 14 and
            // top = 60 the first try is (14 + 59) / 2 = 36; a fit moves lo to 37, a miss moves hi
            // to 35. Only the largest fitting surface is kept, the others are freed. If least
            // equals top the loop does not run.
            while (lo <= hi) {
                const int mid = (lo + hi) / 2;
                SDL_Surface* s = drawAt(mid);
                if (s && fits) {
                    if (best) SDL_FreeSurface(best);
                    best = s, bestPx = mid, lo = mid + 1;
                } else {
                    if (s) SDL_FreeSurface(s);
                    hi = mid - 1;
                }
            }
            // A fitting size clears overflowed_. Otherwise the text is drawn at the floor size and
            // overflowed_ stays true; if even that gives no surface, the full-size one is kept.
            if (best) {
                SDL_FreeSurface(surface);
                surface = best, px = bestPx, overflowed_ = false;
            } else if (SDL_Surface* s = drawAt(least)) {
                SDL_FreeSurface(surface);
                surface = s, px = least;
            }
        }
        const float size = px / ppu;
        if (!surface) return;
        texture_ = makeTexture(r.sdl(), surface);
        texW_ = surface->w / ppu;
        texH_ = surface->h / ppu;
        drawnFontSize_ = size;
        SDL_FreeSurface(surface);
        if (!texture_) return;
    }
    // Also runs when the cached texture is reused, which is sound because the key holds the
    // catalogue's generation. Empty or transparent text returns earlier and keeps its old value.
    drawnGeneration_ = catalogue().generation();
    float l = o.left();
    if (align == Center)
        l += (o.size.x - texW_) / 2;
    else if (align == Right)
        l += o.size.x - texW_;
    // Lines taller than the box spill evenly: 140 units in a box of 100 start 20 below its bottom
    // edge.
    const float b = o.bottom() + (o.size.y - texH_) / 2;
    r.drawQuad(o.canvasMatrix(), l, b, texW_, texH_, texture_, color);
}

// ---- Button

void Button::reflect(Reflect<Button>& r) {
    r.field("onClick", &Button::onClick)
        .field("interactable", &Button::interactable)
        .field("pressedScale", &Button::pressedScale);
}
ENGINE_COMPONENT(Button);

void Button::onPointerDown(const PointerEvent&) {
    // A second press while held must not pass, or restScale_ would record the shrunken scale and
    // the button would never return to full size.
    if (!interactable || pressed_) return;
    pressed_ = true;
    restScale_ = object().scale;
    object().scale = {restScale_.x * pressedScale, restScale_.y * pressedScale, restScale_.z};
}

// Does not look at interactable, so a button switched off while held still gets its scale back.
void Button::onPointerUp(const PointerEvent&) {
    if (!pressed_) return;
    pressed_ = false;
    object().scale = restScale_;
}

// A button disabled while held is restored here, and clearing pressed_ makes a later release do
// nothing.
void Button::onDisable() {
    if (pressed_) object().scale = restScale_;
    pressed_ = false;
}

// interactable is read again at the click, so switching it off after the press stops the event.
void Button::onPointerClick(const PointerEvent&) {
    if (interactable) onClick.fire();
}

}  // namespace engine

namespace engine {

void EventTrigger::reflect(Reflect<EventTrigger>& r) {
    // The field names drop the members' Event suffix, which keeps those members apart from the
    // handler methods of the same names.
    r.field("onPointerDown", &EventTrigger::onPointerDownEvent)
        .field("onPointerUp", &EventTrigger::onPointerUpEvent)
        .field("onClick", &EventTrigger::onClickEvent)
        .field("onBeginDrag", &EventTrigger::onBeginDragEvent)
        .field("onDrag", &EventTrigger::onDragEvent)
        .field("onEndDrag", &EventTrigger::onEndDragEvent)
        .field("clickAfterDrag", &EventTrigger::clickAfterDrag);
}
ENGINE_COMPONENT(EventTrigger);

}  // namespace engine
