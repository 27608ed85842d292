#include "engine/camera.h"

#include <algorithm>

#include "engine/object.h"

namespace engine {

Viewport& viewport() {
    static Viewport v;
    return v;
}

void Viewport::setOutputSize(int w, int h) {
    outputWidth = std::max(1, w);
    outputHeight = std::max(1, h);
    scale = std::min(outputWidth / kCanvasWidth, outputHeight / kCanvasHeight);
    offsetX = (outputWidth - kCanvasWidth * scale) * 0.5f;
    offsetY = (outputHeight - kCanvasHeight * scale) * 0.5f;
}

Vec2 Viewport::canvasToScreen(Vec2 c) const {
    return {offsetX + (c.x + kCanvasWidth * 0.5f) * scale, offsetY + (kCanvasHeight * 0.5f - c.y) * scale};
}

Vec2 Viewport::screenToCanvas(Vec2 s) const {
    return {(s.x - offsetX) / scale - kCanvasWidth * 0.5f, kCanvasHeight * 0.5f - (s.y - offsetY) / scale};
}

Vec2 screenToWorld(Vec2 screen) { return viewport().screenToCanvas(screen) / kCanvasUnitsPerWorldUnit; }

Vec2 worldToScreen(Vec2 world) { return viewport().canvasToScreen(world * kCanvasUnitsPerWorldUnit); }

bool screenToLocal(const Object& rect, Vec2 screen, Vec2& local) {
    Affine inv;
    if (!rect.canvasMatrix().invert(inv)) return false;
    local = inv.apply(viewport().screenToCanvas(screen));
    return true;
}

}  // namespace engine
