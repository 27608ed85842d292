/*
 * Converts points between output pixels, the canvas and the world through one shared Viewport.
 * setOutputSize() derives the scale and offsets that the conversions read, so it has to run after
 * a change of the output's size; setSafeInsets() runs it again itself. World points pass through
 * canvas units in both directions.
 */
#include "engine/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"

namespace engine {

Viewport& viewport() {
    static Viewport v;
    return v;
}

namespace {
// The start of a span of `size` centred in `whole`, moved into [from, to - size] if it must be.
float centredWithin(float whole, float size, float from, float to) {
    // The inner max keeps the upper bound from falling below `from`, which std::clamp does not
    // allow; a span larger than its room then starts at `from`.
    return std::clamp((whole - size) * 0.5f, from, std::max(from, to - size));
}
}  // namespace

void Viewport::setOutputSize(int w, int h) {
    outputWidth = std::max(1, w);
    outputHeight = std::max(1, h);
    const float W = static_cast<float>(outputWidth), H = static_cast<float>(outputHeight);
    const float left = W * std::clamp(safe.left, 0.0f, 0.5f), right = W * (1 - std::clamp(safe.right, 0.0f, 0.5f));
    const float top = H * std::clamp(safe.top, 0.0f, 0.5f), bottom = H * (1 - std::clamp(safe.bottom, 0.0f, 0.5f));
    // With 1080 x 2400 pixels and a top inset of 0.15 the safe height is 2040, the scale min(1,
    // 1.0625) = 1, and the centred offset of 240 moves down to 360. The floor of 1e-3 keeps
    // screenToCanvas() from dividing by zero.
    scale = std::max(1e-3f, std::min((right - left) / kCanvasWidth, (bottom - top) / kCanvasHeight));
    offsetX = centredWithin(W, kCanvasWidth * scale, left, right);
    offsetY = centredWithin(H, kCanvasHeight * scale, top, bottom);
}

void Viewport::setSafeInsets(SafeInsets insets) {
    safe = insets;
    setOutputSize(outputWidth, outputHeight);
}

Vec2 Viewport::canvasToScreen(Vec2 c) const {
    return {offsetX + (c.x + kCanvasWidth * 0.5f) * scale, offsetY + (kCanvasHeight * 0.5f - c.y) * scale};
}

Vec2 Viewport::screenToCanvas(Vec2 s) const {
    return {(s.x - offsetX) / scale - kCanvasWidth * 0.5f, kCanvasHeight * 0.5f - (s.y - offsetY) / scale};
}

bool Viewport::coversCanvas(const Affine& m, float l, float b, float w, float h) const {
    const bool moreThanCanvas = offsetX >= 0.5f || offsetY >= 0.5f ||
                                offsetX + kCanvasWidth * scale <= outputWidth - 0.5f ||
                                offsetY + kCanvasHeight * scale <= outputHeight - 0.5f;
    // Turned, skewed, mirrored or flat matrices are refused: the two corners compared below
    // describe an upright rectangle only.
    if (!moreThanCanvas || std::fabs(m.b) > 1e-4f || std::fabs(m.c) > 1e-4f || m.a <= 0 || m.d <= 0) return false;
    const Vec2 p0 = m.apply({l, b}), p1 = m.apply({l + w, b + h});
    const float slack = 0.5f;  // canvas units
    return p0.x <= -kCanvasWidth / 2 + slack && p1.x >= kCanvasWidth / 2 - slack &&
           p0.y <= -kCanvasHeight / 2 + slack && p1.y >= kCanvasHeight / 2 - slack;
}

Vec2 screenToWorld(Vec2 screen) {
    return viewport().screenToCanvas(screen) / kCanvasUnitsPerWorldUnit;
}

Vec2 worldToScreen(Vec2 world) {
    return viewport().canvasToScreen(world * kCanvasUnitsPerWorldUnit);
}

bool screenToLocal(const Object& rect, Vec2 screen, Vec2& local) {
    Affine inv;
    if (!rect.canvasMatrix().invert(inv)) return false;
    local = inv.apply(viewport().screenToCanvas(screen));
    return true;
}

}  // namespace engine
