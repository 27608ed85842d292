/*
 * Turns pointer drags and wheel notches into scroll positions. A drag on a bar becomes a value
 * from 0 to 1, and setValue then moves the handle and tells the listeners. A scroll view instead
 * shifts its content directly, and each such move ends in clampContent, which keeps the content in
 * range and passes the new position to the vertical bar. Values run upward, so 1 is the top of the
 * content.
 */
#include "engine/scroll.h"

#include <algorithm>

#include "engine/camera.h"

namespace engine {

void Scrollbar::reflect(Reflect<Scrollbar>& r) {
    r.field("handle", &Scrollbar::handle)
        .field("direction", &Scrollbar::direction)
        .field("size", &Scrollbar::size)
        .field("value", &Scrollbar::value_)
        .field("interactable", &Scrollbar::interactable)
        .field("onValueChanged", &Scrollbar::onValueChanged);
}
ENGINE_COMPONENT(Scrollbar);

void Scrollbar::setValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    // Stopping on an equal value also ends the recursion when a handler sets the same value again.
    if (v == value_) return;
    value_ = v;
    placeHandle();
    onValueChanged.fire(value_);
}

void Scrollbar::placeHandle() {
    Object* h = handle.get();
    if (!h) return;
    Object& bar = object();
    const bool horizontalBar = direction == LeftToRight || direction == RightToLeft;
    const float length = horizontalBar ? bar.size.x : bar.size.y;
    const float handleLength = length * std::clamp(size, 0.0f, 1.0f);
    // Positions grow rightward and upward, so the two opposite directions flip the value.
    float t = (direction == RightToLeft || direction == TopToBottom) ? 1 - value_ : value_;
    // With length 100 and size 0.2 the handle is 20 long and its centre runs from -40 to 40; t =
    // 0.25 gives -20.
    const float centre = -length / 2 + handleLength / 2 + t * (length - handleLength);
    // The handle is anchored at the bar's centre; its pivot slides along the axis.
    h->anchor = {0.5f, 0.5f};
    if (horizontalBar) {
        h->anchoredPosition = {centre, h->anchoredPosition.y};
    } else {
        h->anchoredPosition = {h->anchoredPosition.x, centre};
    }
}

// With pivot.x 0 and width 100 the centre lies at local 50, so local 70 returns 20.
float Scrollbar::axisOf(Vec2 local) const {
    const Object& bar = object();
    const bool horizontalBar = direction == LeftToRight || direction == RightToLeft;
    // Local coordinates are about the pivot; measure from the rectangle's centre.
    return horizontalBar ? local.x - (0.5f - bar.pivot.x) * bar.size.x : local.y - (0.5f - bar.pivot.y) * bar.size.y;
}

void Scrollbar::onPointerDown(const PointerEvent& e) {
    // A press outside the handle leaves this at 0, so a following drag centres the handle on the
    // pointer.
    grabOffset_ = 0;
    Object* h = handle.get();
    Vec2 inHandle;
    if (h && screenToLocal(*h, e.screen, inHandle) && h->containsLocal(inHandle)) {
        Vec2 local;
        if (screenToLocal(object(), e.screen, local)) {
            const bool horizontalBar = direction == LeftToRight || direction == RightToLeft;
            // Pressing at -15 with the handle at -20 stores 5; dragTo subtracts it so the handle
            // doesn't jump.
            grabOffset_ = axisOf(local) - (horizontalBar ? h->anchoredPosition.x : h->anchoredPosition.y);
        }
    }
}

void Scrollbar::dragTo(Vec2 screen) {
    if (!interactable) return;
    Vec2 local;
    if (!screenToLocal(object(), screen, local)) return;
    const Object& bar = object();
    const bool horizontalBar = direction == LeftToRight || direction == RightToLeft;
    const float length = horizontalBar ? bar.size.x : bar.size.y;
    const float handleLength = length * std::clamp(size, 0.0f, 1.0f);
    const float travel = length - handleLength;
    // A handle as long as the bar has no travel to divide by.
    if (travel <= 0) return;
    const float centre = axisOf(local) - grabOffset_;
    // Inverse of placeHandle: centre -20 gives (-20 + 50 - 10) / 80 = 0.25. Overshoot is clamped
    // in setValue.
    float t = (centre + length / 2 - handleLength / 2) / travel;
    if (direction == RightToLeft || direction == TopToBottom) t = 1 - t;
    setValue(t);
}

// ---- ScrollView

void ScrollView::reflect(Reflect<ScrollView>& r) {
    r.field("content", &ScrollView::content)
        .field("horizontal", &ScrollView::horizontal)
        .field("vertical", &ScrollView::vertical)
        .field("verticalScrollbar", &ScrollView::verticalScrollbar)
        .field("horizontalScrollbar", &ScrollView::horizontalScrollbar);
}
ENGINE_COMPONENT(ScrollView);

// Content 500 high at scale 2 in a 300 high view can move 700; content that fits gives 0.
Vec2 ScrollView::scrollRange() const {
    const Object* c = content.get();
    if (!c) return {0, 0};
    return {std::max(0.0f, c->size.x * c->scale.x - object().size.x),
            std::max(0.0f, c->size.y * c->scale.y - object().size.y)};
}

void ScrollView::onDrag(const PointerEvent& e) {
    Object* c = content.get();
    if (!c) return;
    // At scale 2, a drag of 10 moves the content 5; the floor prevents division by zero.
    const float k = 1.0f / std::max(0.001f, viewport().scale);
    if (horizontal) c->anchoredPosition.x += e.delta.x * k;
    if (vertical) c->anchoredPosition.y -= e.delta.y * k;  // screen y runs down
    clampContent();
}

bool ScrollView::onWheel(float notches) {
    Object* c = content.get();
    if (!c) return false;
    // Vertical wins when both axes are on. The result is true even if the content is already at
    // its end.
    if (vertical)
        c->anchoredPosition.y -= notches * kWheelStep;
    else if (horizontal)
        c->anchoredPosition.x += notches * kWheelStep;
    else
        return false;
    clampContent();
    return true;
}

// The content is anchored and pivoted at the viewport's top-left: y = 0 shows its top, and
// it moves up (y grows) to show what lies below.
void ScrollView::clampContent() {
    Object* c = content.get();
    if (!c) return;
    const Vec2 range = scrollRange();
    c->anchoredPosition.x = std::clamp(c->anchoredPosition.x, -range.x, 0.0f);
    c->anchoredPosition.y = std::clamp(c->anchoredPosition.y, 0.0f, range.y);
    // When the content fits, the bar keeps its last value. Otherwise its listeners run inside this
    // call.
    if (Scrollbar* sb = verticalScrollbar.get())
        if (range.y > 0) sb->setValue(1 - c->anchoredPosition.y / range.y);
}

float ScrollView::verticalNormalizedPosition() const {
    const Object* c = content.get();
    const Vec2 range = scrollRange();
    if (!c || range.y <= 0) return 1;
    return 1 - c->anchoredPosition.y / range.y;
}

void ScrollView::setVerticalNormalizedPosition(float v) {
    Object* c = content.get();
    if (!c) return;
    // With a range of 700, 0.25 puts y at 525.
    c->anchoredPosition.y = (1 - std::clamp(v, 0.0f, 1.0f)) * scrollRange().y;
    clampContent();
}

}  // namespace engine
