/*
 * Keeps the object tree and its geometry, and forwards whatever needs time or a running scene to
 * the world. Each parent owns its children through unique pointers, while the child's link back is
 * a plain pointer that addChild and detachChild keep in step. Matrices are computed from the
 * rectangle fields on every call, so a changed field needs no refresh.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {

Object::Object(std::string n) : name(std::move(n)) {
    lifetime_->what = "object";
}

// Runs before the members are destroyed, so anyone sharing a lifetime record sees the object and
// its components as dead while they are torn down.
Object::~Object() {
    lifetime_->alive = false;
    for (auto& c : components_) c->lifetime_->alive = false;
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_ || !o->alive()) return false;
    return true;
}

void Object::setActive(bool active) {
    if (active_ == active) return;
    // Only a tree in the world lives: one still being built (a template that shows an
    // instance its own file hid) comes to life when it is added, not while it is read.
    const bool live = alive() && root()->inWorld_ && (!parent_ || parent_->activeInHierarchy());
    if (!active) {
        // The world is called while active_ is true in both directions: before the flag is cleared
        // here, after it is set below. The object therefore still counts as active in the
        // hierarchy when the call begins.
        if (live) world().deactivateTree(this);
        active_ = false;
    } else {
        active_ = true;
        if (live) world().activateTree(this);
    }
}

Object* Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

std::string Object::path() const {
    std::string p = name;
    for (const Object* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
    return p;
}

bool Object::isDescendantOf(const Object* other) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == other) return true;
    return false;
}

// Walks one part at a time: "Panel/../Btn" goes down to Panel, back up, then to Btn. Empty parts
// and "." stay put, a missing name or ".." above the root gives null, and the first living child
// wins among equal names, active or not.
Object* Object::find(const std::string& relPath) {
    Object* o = this;
    size_t start = 0;
    while (o && start < relPath.size()) {
        size_t slash = relPath.find('/', start);
        const std::string part = relPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? relPath.size() : slash + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            o = o->parent_;
            continue;
        }
        Object* next = nullptr;
        for (auto& ch : o->children_)
            if (ch->name == part && ch->alive()) {
                next = ch.get();
                break;
            }
        o = next;
    }
    return o;
}

int Object::siblingIndex() const {
    if (!parent_) return 0;
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Object::setAsLastSibling() {
    if (!parent_) return;
    auto& v = parent_->children_;
    auto it = std::find_if(v.begin(), v.end(), [this](auto& p) { return p.get() == this; });
    // Moves this entry to the end and keeps the others in order: A, B, C becomes B, C, A when A is
    // moved.
    if (it != v.end()) std::rotate(it, it + 1, v.end());
}

void Object::setParent(Object* newParent) {
    if (newParent == parent_ || !parent_ || !newParent) return;
    // Ownership passes through self, so the object survives between the two lists; it arrives as
    // the last child.
    auto self = parent_->detachChild(this);
    newParent->addChild(std::move(self));
}

Affine Object::localMatrix() const {
    Vec2 parentSize{kCanvasWidth, kCanvasHeight};
    Vec2 parentPivot{0.5f, 0.5f};
    if (parent_) {
        parentSize = parent_->size;
        parentPivot = parent_->pivot;
    }
    // With a 1080 by 1920 parent and a centred pivot, anchor (1, 0) gives (540, -960). A root is
    // measured against the canvas itself.
    const Vec2 anchorPoint{(anchor.x - parentPivot.x) * parentSize.x, (anchor.y - parentPivot.y) * parentSize.y};
    return Affine::trs(anchorPoint + anchoredPosition, rotation, {scale.x, scale.y});
}

Affine Object::canvasMatrix() const {
    Affine m = localMatrix();
    for (const Object* o = parent_; o; o = o->parent_) m = o->localMatrix() * m;
    return m;
}

Vec2 Object::worldPosition() const {
    return canvasMatrix().apply({0, 0}) / kCanvasUnitsPerWorldUnit;
}

void Object::setWorldPosition(Vec2 worldPos) {
    const Vec2 canvas = worldPos * kCanvasUnitsPerWorldUnit;
    Affine parentToCanvas = parent_ ? parent_->canvasMatrix() : Affine{};
    Affine canvasToParent;
    // A parent squashed flat has no inverse, so the position is left as it was.
    if (!parentToCanvas.invert(canvasToParent)) return;
    const Vec2 inParent = canvasToParent.apply(canvas);
    // anchoredPosition is the pivot relative to the anchor point in the parent frame.
    const Vec2 current = localMatrix().apply({0, 0});
    anchoredPosition += inParent - current;
}

void Object::attach(std::unique_ptr<Component> c, const std::string& typeName) {
    c->object_ = this;
    c->typeName_ = typeName;
    c->lifetime_->what = typeName + " on '" + name + "'";
    components_.push_back(std::move(c));
    Component* raw = components_.back().get();
    if (root()->inWorld_ && activeInHierarchy()) {
        // Added at run time to a live object: it starts its life at once.
        raw->awoken_ = true;
        raw->awake();
        // awake() may have ended the component's life, in which case it is never enabled.
        if (raw->alive()) {
            raw->enabled_ = true;
            raw->onEnable();
        }
    }
}

Component* Object::componentByType(const std::string& typeName) const {
    for (auto& c : components_)
        if (c->alive() && c->typeName_ == typeName) return c.get();
    return nullptr;
}

Object* Object::addChild(std::unique_ptr<Object> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return children_.back().get();
}

std::unique_ptr<Object> Object::detachChild(Object* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == child) {
            // Taken out before the erase, which then removes only an empty pointer and destroys
            // nothing.
            auto owned = std::move(*it);
            children_.erase(it);
            owned->parent_ = nullptr;
            return owned;
        }
    return nullptr;
}

void seconds::await_suspend(Routine::Handle h) const noexcept {
    // An absolute game time: a 0.4 s wait begun at 10 is due at 10.4.
    h.promise().resumeAt = world().time() + duration;
}

void Component::invoke(std::function<void()> call, float delay) {
    world().schedule(this, std::move(call), delay);
}

void Component::cancelInvokes() {
    world().cancel(this);
}

void Component::startRoutine(Routine routine) {
    // release() empties the routine, so its destructor leaves the coroutine frame alone.
    world().addRoutine(this, routine.release());
}

}  // namespace engine
