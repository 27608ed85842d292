/*
 * Turns queued pointer, wheel and back events into handler calls once a frame. A press raycasts to
 * an object, finds the nearest handler at or above it, and stores both as weak references that
 * later moves and the release look up again, since handlers may destroy objects in between. The
 * pointer is dealt with first, then the wheel, then back.
 */
#include "engine/input.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/graphic.h"
#include "engine/platform.h"
#include "engine/world.h"

namespace engine {

namespace {

// A null object gives an empty list, so the dispatchers can pass a target that is gone or was
// never found.
std::vector<PointerHandler*> handlersOf(Object* o) {
    std::vector<PointerHandler*> out;
    if (!o) return out;
    for (auto& c : o->components())
        if (c->alive())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get())) out.push_back(h);
    return out;
}

Object* nearestWith(Object* o, bool dragOnly) {
    for (; o; o = o->parent())
        for (PointerHandler* h : handlersOf(o))
            if (!dragOnly || h->handlesDrag()) return o;
    return nullptr;
}

bool hitTree(Object* o, Vec2 canvas, Object*& best) {
    // Children are visited last-first: later siblings are on top.
    if (!o->alive() || !o->activeSelf()) return false;
    Affine inv;
    const bool invertible = o->canvasMatrix().invert(inv);
    // A matrix with no inverse, as from a zero scale, gives no local point. Both later uses check
    // `invertible` first, so the far value is never tested.
    const Vec2 local = invertible ? inv.apply(canvas) : Vec2{1e9f, 1e9f};
    if (o->clipChildren && !(invertible && o->containsLocal(local))) {
        // Nothing inside a clipping rectangle is touched outside it; the object itself may be.
    } else {
        // Children go before the object's own graphics because they lie above it, and the first
        // hit ends the search.
        for (size_t i = o->children().size(); i-- > 0;)
            if (hitTree(o->children()[i].get(), canvas, best)) return true;
    }
    if (!invertible) return false;
    for (auto& c : o->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->alive() && g->raycastTarget && g->hitTest(local)) {
            best = o;
            return true;
        }
    }
    return false;
}
}  // namespace

Input& input() {
    static Input i;
    return i;
}

void Input::queuePointer(Change change, Vec2 screen) {
    queue_.push_back({change, screen});
}

Object* Input::raycast(Vec2 screen) const {
    const Vec2 canvas = viewport().screenToCanvas(screen);
    std::vector<Object*> ordered;
    for (auto& r : world().roots()) ordered.push_back(r.get());
    // Roots are walked from the end, so the highest sortingOrder is tried first. The stable sort
    // lets the later root win a tie: with orders 0, 5, 5 the third is tried first.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](Object* a, Object* b) { return a->sortingOrder < b->sortingOrder; });
    Object* best = nullptr;
    for (size_t i = ordered.size(); i-- > 0;)
        if (hitTree(ordered[i], canvas, best)) return best;
    return nullptr;
}

bool Input::pressLandedIn(const Object* subtree) const {
    // A press that hit nothing answers true, but one whose object has since been destroyed answers
    // false.
    if (!pressHit_) return !pressHit_.expired();
    return pressHit_.getIfAlive()->isDescendantOf(subtree);
}

void Input::dispatchDown() {
    Object* hit = raycast(position_);
    pressHit_.reset(hit);
    pressPosition_ = lastDragPosition_ = position_;
    dragging_ = false;
    dragTarget_.reset();
    Object* target = nearestWith(hit, false);
    pressTarget_.reset(target);
    eligibleForClick_ = target != nullptr;
    const PointerEvent ev{position_, {0, 0}};
    for (PointerHandler* h : handlersOf(target)) h->onPointerDown(ev);
}

void Input::dispatchMove() {
    if (!held_) return;
    if (!dragging_) {
        // Pixels over scale give canvas units: at scale 0.5, 12 pixels are 24 units, just enough
        // to start a drag.
        const float moved = distance(position_, pressPosition_) / std::max(0.001f, viewport().scale);
        if (moved < kTouchSlop) return;
        dragging_ = true;
        Object* dt = nearestWith(pressHit_.getIfAlive(), true);
        dragTarget_.reset(dt);
        // A drag taken by something else (a list that scrolls) is no click of the button; a
        // drag that nothing takes is a finger's drift, and the button under it is still pressed.
        if (dt && dt != pressTarget_.getIfAlive()) eligibleForClick_ = false;
        // Moves within the slop leave lastDragPosition_ at the press, so this delta holds the
        // whole distance since then. The first onDrag below repeats it.
        const PointerEvent ev{position_, position_ - lastDragPosition_};
        for (PointerHandler* h : handlersOf(dt))
            if (h->handlesDrag()) h->onBeginDrag(ev);
    }
    const PointerEvent ev{position_, position_ - lastDragPosition_};
    lastDragPosition_ = position_;
    for (PointerHandler* h : handlersOf(dragTarget_.getIfAlive()))
        if (h->handlesDrag()) h->onDrag(ev);
}

void Input::dispatchUp() {
    const PointerEvent ev{position_, {0, 0}};
    Object* target = pressTarget_.getIfAlive();
    for (PointerHandler* h : handlersOf(target)) h->onPointerUp(ev);
    if (dragging_)
        for (PointerHandler* h : handlersOf(dragTarget_.getIfAlive()))
            if (h->handlesDrag()) h->onEndDrag(ev);
    // The reference is tested again because onPointerUp or onEndDrag may have destroyed the
    // target. A click also needs the release to resolve to the same handler object as the press.
    if (eligibleForClick_ && pressTarget_) {
        Object* now = nearestWith(raycast(position_), false);
        if (now == pressTarget_.getIfAlive())
            for (PointerHandler* h : handlersOf(now)) h->onPointerClick(ev);
    }
    // pressHit_ is kept, so pressHit() still answers for the last press after the release.
    pressTarget_.reset();
    dragTarget_.reset();
    dragging_ = false;
}

void Input::processFrame() {
    wentDown_ = wentUp_ = false;
    // Moves are taken up to the next down or up; at most one down or up a frame.
    while (!queue_.empty()) {
        QueuedChange q = queue_.front();
        if (q.change == Change::Move) {
            queue_.pop_front();
            position_ = q.screen;
            continue;
        }
        if (q.change == Change::Down && held_) {  // a second down without an up: treat as a move
            queue_.pop_front();
            position_ = q.screen;
            continue;
        }
        if (q.change == Change::Up && !held_) {
            queue_.pop_front();
            continue;
        }
        queue_.pop_front();
        position_ = q.screen;
        if (q.change == Change::Down) {
            held_ = true;
            wentDown_ = true;
            dispatchDown();
        } else {
            // The last movement is handled while held_ is still true, so a release far from the
            // press can start a drag and cancel the click.
            dispatchMove();
            held_ = false;
            wentUp_ = true;
            dispatchUp();
        }
        // Later changes stay queued: a down and up arriving together are seen in two successive
        // frames.
        break;
    }
    if (held_ && !wentDown_) dispatchMove();

    for (const Wheel& w : wheel_) {
        bool taken = false;
        for (Object* o = raycast(w.screen); o && !taken; o = o->parent())
            for (PointerHandler* h : handlersOf(o))
                if (!taken && h->onWheel(w.notches)) taken = true;
    }
    wheel_.clear();

    if (backQueued_) {
        backQueued_ = false;
        std::erase_if(takers_, [](const Taker& t) { return !t.owner->alive; });
        // A copy is walked because onBack may add or remove takers. The owner is checked again
        // before each call, as an earlier taker may have destroyed it.
        std::vector<Taker> ordered = takers_;
        std::stable_sort(ordered.begin(), ordered.end(), [](const Taker& a, const Taker& b) {
            return a.priority != b.priority ? a.priority > b.priority : a.order > b.order;
        });
        bool taken = false;
        for (const Taker& t : ordered)
            if (t.owner->alive && t.taker->onBack()) {
                taken = true;
                break;
            }
        if (!taken) handBackToSystem();
    }
}

void Input::addBackTaker(BackTaker* taker, Component* owner, int priority) {
    // Adding a taker again replaces its entry and makes it the newest, so it goes first among
    // equal priorities.
    removeBackTaker(taker);
    takers_.push_back({taker, owner->lifetime(), priority, takerOrder_++});
}

void Input::removeBackTaker(BackTaker* taker) {
    std::erase_if(takers_, [taker](const Taker& t) { return t.taker == taker; });
}

// Drops the press without sending onPointerUp or onEndDrag. Back takers stay registered.
void Input::reset() {
    queue_.clear();
    wheel_.clear();
    backQueued_ = wentDown_ = wentUp_ = held_ = dragging_ = eligibleForClick_ = false;
    pressHit_.reset();
    pressTarget_.reset();
    dragTarget_.reset();
}

}  // namespace engine
