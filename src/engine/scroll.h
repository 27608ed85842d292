#pragma once
// Scroll bars and scroll views.

#include "engine/input.h"
#include "engine/registry.h"

namespace engine {

// A handle that slides along the bar's own rectangle; value 0..1.
class Scrollbar : public Component, public PointerHandler {
public:
    enum Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    Ref<Object> handle;
    int direction = LeftToRight;
    float size = 0.2f;  // the handle's share of the bar
    bool interactable = true;
    // Told of every change of the value, also one made by code: a handler that sets the
    // value is called again inside itself.
    Event onValueChanged;

    static void reflect(Reflect<Scrollbar>& r);
    float value() const { return value_; }
    void setValue(float v);
    void awake() override { placeHandle(); }

    void onPointerDown(const PointerEvent& e) override;
    bool handlesDrag() const override { return true; }
    void onBeginDrag(const PointerEvent& e) override { dragTo(e.screen); }
    void onDrag(const PointerEvent& e) override { dragTo(e.screen); }

private:
    friend struct ScrollbarAccess;
    void placeHandle();
    void dragTo(Vec2 screen);
    float axisOf(Vec2 local) const;
    float value_ = 0;
    float grabOffset_ = 0;
};

// Drag-scrolls a content rectangle inside its own rectangle (the viewport).
class ScrollView : public Component, public PointerHandler {
public:
    Ref<Object> content;
    bool horizontal = false;
    bool vertical = true;
    Ref<Scrollbar> verticalScrollbar;
    Ref<Scrollbar> horizontalScrollbar;

    static void reflect(Reflect<ScrollView>& r);
    bool handlesDrag() const override { return true; }
    void onDrag(const PointerEvent& e) override;
    // A notch of the wheel moves the content this many canvas units.
    static constexpr float kWheelStep = 160;
    bool onWheel(float notches) override;

    // 1 shows the top of the content (where it starts), 0 its bottom end.
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float v);
    void clampContent();

private:
    Vec2 scrollRange() const;  // how far the content can move in each direction
};

}  // namespace engine
