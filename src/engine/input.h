#pragma once
// Pointer input and the back event. Mouse and finger become one primary pointer; each frame
// takes at most one change (down or up), so a quick tap is never lost. Controls get press,
// release, click and drag through a raycast to the topmost raycast target under the pointer.

#include <deque>
#include <functional>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace engine {

struct PointerEvent {
    Vec2 screen;  // output pixels, y down
    Vec2 delta;   // movement since the last drag event, output pixels
};

// Components that take pointer events (buttons, triggers, scroll bars) implement this.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    virtual bool handlesDrag() const { return false; }
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}
    // The mouse wheel turned over it by `notches` (positive: towards what lies above);
    // true when taken, or it goes on to the handlers further up the tree.
    virtual bool onWheel(float notches) {
        (void)notches;
        return false;
    }
};

// Takers of the back event (Escape, the platform back key). The highest priority that
// answers true has taken it; one that none takes goes to the system (handBackToSystem).
class BackTaker {
public:
    virtual ~BackTaker() = default;
    virtual bool onBack() = 0;
};

class Input {
public:
    // How far (canvas units) a held pointer moves before its press becomes a drag: 8 dp on a
    // phone 1080 units over about 360 dp, which a finger's drift on a tap stays within.
    static constexpr float kTouchSlop = 24.0f;

    enum class Change { Down, Move, Up };

    // Fed by the platform layer or the automation script.
    void queuePointer(Change change, Vec2 screen);
    void queueBack() { backQueued_ = true; }
    void queueWheel(Vec2 screen, float notches) { wheel_.push_back({screen, notches}); }

    // Polled state for this frame.
    bool pointerDown() const { return wentDown_; }
    bool pointerHeld() const { return held_; }
    bool pointerUp() const { return wentUp_; }
    Vec2 pointerPosition() const { return position_; }
    // Where the current (or last) press went down, screen pixels.
    Vec2 pressPosition() const { return pressPosition_; }
    // What the current (or last) press landed on: the topmost raycast target, or nullptr.
    Object* pressHit() const { return pressHit_.getIfAlive(); }
    // True when the current press landed on nothing, or on something inside `subtree`.
    bool pressLandedIn(const Object* subtree) const;

    // Topmost active raycast target at a screen point (respecting clipping), or nullptr.
    Object* raycast(Vec2 screen) const;

    void addBackTaker(BackTaker* taker, Component* owner, int priority);
    void removeBackTaker(BackTaker* taker);

    // Called by the world at the start of each frame.
    void processFrame();
    void reset();

private:
    struct Wheel {
        Vec2 screen;
        float notches;
    };
    std::vector<Wheel> wheel_;
    struct QueuedChange {
        Change change;
        Vec2 screen;
    };
    struct Taker {
        BackTaker* taker;
        std::shared_ptr<Lifetime> owner;
        int priority;
        long order;
    };
    void dispatchDown();
    void dispatchMove();
    void dispatchUp();

    std::deque<QueuedChange> queue_;
    bool backQueued_ = false;
    bool wentDown_ = false, wentUp_ = false, held_ = false;
    Vec2 position_;
    Vec2 pressPosition_;
    Vec2 lastDragPosition_;
    Ref<Object> pressHit_;
    Ref<Object> pressTarget_;  // nearest object with a pointer handler at the press
    Ref<Object> dragTarget_;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    std::vector<Taker> takers_;
    long takerOrder_ = 0;
};

Input& input();

// Back-event priorities: a scene's own controller, a panel over the scene, an overlay over
// every scene.
constexpr int kBackScene = 0;
constexpr int kBackPanel = 10;
constexpr int kBackOverlay = 100;

// A component that takes the back event while it is enabled, at the priority Priority.
template <int Priority>
class BackTakingComponent : public Component, public BackTaker {
public:
    void onEnable() override { input().addBackTaker(this, this, Priority); }
    void onDisable() override { input().removeBackTaker(this); }
};

}  // namespace engine
