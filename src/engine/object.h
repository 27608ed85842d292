#pragma once
// Objects with rectangles, and the components that give them behaviour.

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/coroutine.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class Object;
class World;

// The name a component class is registered under (its C++ name when unregistered).
std::string registeredName(const std::type_info& type);

// A wait-then-continue routine: a coroutine that suspends on `co_await seconds(s)` and is
// resumed by the runtime in game time. It dies with the component that started it.
class Routine {
public:
    struct promise_type {
        double resumeAt = 0;
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    Handle handle_;
};

// `co_await seconds(0.4f)` inside a Routine: continue 0.4 s of game time later.
struct seconds {
    float duration;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

class Component {
public:
    virtual ~Component() = default;

    Object& object() const { return *object_; }
    const std::string& typeName() const { return typeName_; }
    bool alive() const { return lifetime_->alive; }
    const std::shared_ptr<Lifetime>& lifetime() const { return lifetime_; }

    // Lifecycle, in the order the runtime calls it.
    virtual void awake() {}                      // created: the object is active for the first time
    virtual void onEnable() {}                   // every time it becomes active
    virtual void start() {}                      // before its first update
    virtual void update(float dt) { (void)dt; }  // every frame while active
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Whether the handlers bound to controls (an Event's bindings) reach this component: one
    // that answers false is passed over, as if the control called nothing.
    virtual bool takesCalls() const { return true; }

    // Delayed call of one of this component's methods, in game time; dies with the component.
    template <class T>
    void invoke(void (T::*method)(), float delay) {
        T* self = static_cast<T*>(this);
        invoke([self, method] { (self->*method)(); }, delay);
    }
    void invoke(std::function<void()> call, float delay);
    void cancelInvokes();
    // Runs the routine at once up to its first wait.
    void startRoutine(Routine routine);

private:
    friend class Object;
    friend class World;
    friend class Registry;
    Object* object_ = nullptr;
    std::string typeName_;
    std::shared_ptr<Lifetime> lifetime_ = std::make_shared<Lifetime>();
    bool awoken_ = false;
    bool started_ = false;
    bool enabled_ = false;
    long awokenInUpdateOf_ = -1;  // frame whose update phase created it: it first updates next frame
};

class Object {
public:
    explicit Object(std::string name = "Object");
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    std::string tag;

    // The rectangle. Anchor: a point of the parent's rectangle (0..1, centre by default);
    // pivot: a point of this rectangle (0..1); anchoredPosition: pivot relative to the anchor,
    // canvas units, y up; rotation: degrees, counter-clockwise.
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 size{100, 100};
    Vec3 scale{1, 1, 1};
    float rotation = 0;
    // Children are drawn (and take touches) only inside this rectangle.
    bool clipChildren = false;
    // Roots draw in this order (stable); overlays above every scene use a high value.
    int sortingOrder = 0;
    // Set on the root of a template instance: the resource path it was made from ("p/GS7").
    std::string templatePath;

    const std::shared_ptr<Lifetime>& lifetime() const { return lifetime_; }
    bool alive() const { return lifetime_->alive; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    Object* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    Object* root();
    // Path from the root of the whole tree ("Canvas/Panel/Btn").
    std::string path() const;
    bool isDescendantOf(const Object* other) const;  // true for itself too
    // A child by relative path "A/B"; "" is this object.
    Object* find(const std::string& relPath);
    int siblingIndex() const;
    void setAsLastSibling();

    // Reparents, keeping the local rectangle values.
    void setParent(Object* newParent);

    // Transform: local to parent frame (canvas units, origin at the pivot).
    Affine localMatrix() const;
    // Local to canvas (canvas units, origin at the canvas centre, y up).
    Affine canvasMatrix() const;
    // The rectangle in local coordinates (origin at the pivot).
    float left() const { return -pivot.x * size.x; }
    float bottom() const { return -pivot.y * size.y; }
    bool containsLocal(Vec2 p) const {
        return p.x >= left() && p.x <= left() + size.x && p.y >= bottom() && p.y <= bottom() + size.y;
    }
    // Position of the pivot in world units (1 world unit = 192 canvas units, origin at the centre).
    Vec2 worldPosition() const;
    void setWorldPosition(Vec2 world);

    // Components.
    template <class T>
    T* addComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        attach(std::move(c), registeredName(typeid(T)));
        return raw;
    }
    void attach(std::unique_ptr<Component> c, const std::string& typeName);
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (ch->alive())
                if (auto* t = ch->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    Component* componentByType(const std::string& typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Adds a child (takes ownership); used by the template loader and by instantiate.
    Object* addChild(std::unique_ptr<Object> child);
    std::unique_ptr<Object> detachChild(Object* child);

private:
    friend class World;
    std::shared_ptr<Lifetime> lifetime_ = std::make_shared<Lifetime>();
    bool active_ = true;
    bool persistent_ = false;  // a root that survives scene loads
    bool inWorld_ = false;     // a root the world holds (not a tree being built)
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

constexpr float kCanvasWidth = 1080.0f;
constexpr float kCanvasHeight = 1920.0f;
constexpr float kCanvasUnitsPerWorldUnit = 192.0f;

}  // namespace engine
