#pragma once
// The camera: a portrait canvas of 1080 x 1920 units letterboxed into the output (window or
// headless frame). Screen points are output pixels from the top-left, y down; canvas points
// have their origin at the canvas centre, y up; one world unit is 192 canvas units.

#include "engine/math.h"

namespace engine {

class Object;

// What a notch, the rounded corners or the system's bars may hide of each edge of the output,
// as fractions of its height (top, bottom) and of its width (left, right).
struct SafeInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
};

struct Viewport {
    int outputWidth = 1080, outputHeight = 1920;
    float scale = 1;  // output pixels per canvas unit
    float offsetX = 0, offsetY = 0;
    SafeInsets safe;

    // The canvas as large as the safe part of the output holds, centred on the output where
    // that keeps it inside the safe part (moved no further than it must otherwise), so that
    // every control stays clear of a notch; covering pictures still run to the output's edges.
    void setOutputSize(int w, int h);
    void setSafeInsets(SafeInsets insets);  // for the same output
    Vec2 canvasToScreen(Vec2 canvas) const;
    Vec2 screenToCanvas(Vec2 screen) const;
    // The output shows more than the canvas (a screen taller or wider than 9:16) and this
    // upright rectangle (l, b, w, h through the canvas matrix m) covers the whole canvas: a
    // background or a panel's cover, whose edges are then drawn on out to the output's edges
    // rather than leaving bars.
    bool coversCanvas(const Affine& m, float l, float b, float w, float h) const;
};

Viewport& viewport();

Vec2 screenToWorld(Vec2 screen);
Vec2 worldToScreen(Vec2 world);
// The point in the rectangle's local frame (origin at its pivot); false when the rectangle
// is squashed flat and has no inside.
bool screenToLocal(const Object& rect, Vec2 screen, Vec2& local);

}  // namespace engine
