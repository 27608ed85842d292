/*
 * Owns the trees of live objects and drives them one frame at a time. step() moves the clock,
 * updates the components, runs the calls and routines that are due, frees what was destroyed and
 * last swaps the scene. Destruction has two stages: destroy() clears lifetime flags shared with
 * pending calls and routines, and freeDestroyed() later runs the callbacks and releases the
 * memory. Templates are built asleep and woken through activateTree(). Callbacks may add objects
 * or components in mid-walk, so the activation and update walks go by index.
 */
#include "engine/world.h"

#include <algorithm>
#include <cstdint>

#include "engine/input.h"
#include "engine/loader.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/resources.h"

namespace engine {

namespace {
// Slack in seconds for due times, since the clock is a sum of frame times. A delay of 0.1f is
// really 0.1000000015, yet it must be due after six frames of 1/60 s.
constexpr double kTimeEpsilon = 1e-7;
}

World& world() {
    static World w;
    return w;
}

World::World() = default;
// Clearing here lets components get onDisable and onDestroy while the world's members still exist.
World::~World() {
    clear();
}

Object* World::addRoot(std::unique_ptr<Object> root) {
    root->inWorld_ = true;
    roots_.push_back(std::move(root));
    Object* raw = roots_.back().get();
    if (raw->active_) activateTree(raw);
    return raw;
}

// The recursion is in activateSubtree, so the renderer is told once for the whole tree and not
// once per object.
void World::activateTree(Object* object) {
    activateSubtree(object);
    renderer().picturesMayBeNew();
}

void World::activateSubtree(Object* object) {
    if (!object->alive() || !object->active_) return;
    auto& comps = object->components_;
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->alive()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            // Marks a component born during the update pass. updateTree skips it while frame_ is
            // the same, so its start() and first update() wait for the next frame.
            if (inUpdate_) c->awokenInUpdateOf_ = frame_;
            c->awake();
        }
        if (!object->activeInHierarchy()) return;  // awake() hid its own object
        // awake() may have destroyed the component. The flag goes up before onEnable() so that a
        // nested activation does not call it twice.
        if (c->alive() && !c->enabled_) {
            c->enabled_ = true;
            c->onEnable();
        }
        if (!object->activeInHierarchy()) return;
    }
    for (size_t i = 0; i < object->children_.size(); ++i) activateSubtree(object->children_[i].get());
}

// Does nothing when active_ is already false, so the object's own flag must still be set when this
// is called. Children hidden on their own account are passed over in the same way.
void World::deactivateTree(Object* object) {
    if (!object->active_) return;
    for (auto& c : object->components_)
        if (c->enabled_) {
            c->enabled_ = false;
            if (c->alive()) c->onDisable();
        }
    for (size_t i = 0; i < object->children_.size(); ++i) deactivateTree(object->children_[i].get());
}

// Frees nothing: it lowers the flags of the whole subtree, and calls and routines holding those
// lifetimes see the death at once.
void World::markDead(Object* object) {
    object->lifetime_->alive = false;
    for (auto& c : object->components_) c->lifetime_->alive = false;
    for (auto& ch : object->children_) markDead(ch.get());
}

void World::destroy(Object* object) {
    if (!object || !object->alive()) return;
    markDead(object);
    destroyedAny_ = true;
}

void World::destroy(Component* component) {
    if (!component || !component->alive()) return;
    component->lifetime_->alive = false;
    destroyedAny_ = true;
}

// Children go before their parent, and onDisable before onDestroy. A component that never awoke
// gets no onDestroy. The caller releases the memory by erasing the owning pointer.
void World::freeTree(Object* object) {
    for (auto& ch : object->children_) freeTree(ch.get());
    for (auto& c : object->components_) {
        if (c->enabled_) {
            c->enabled_ = false;
            c->onDisable();
        }
        if (c->awoken_) c->onDestroy();
        c->awoken_ = false;
    }
}

void World::freeDestroyed() {
    if (!destroyedAny_) return;
    // Lowered before the sweep, so a destroy() made from onDisable or onDestroy raises it again
    // for the next call.
    destroyedAny_ = false;
    // Dead components on live objects, then dead objects, depth first.
    std::function<void(Object*)> sweep = [&](Object* o) {
        auto& comps = o->components_;
        for (auto it = comps.begin(); it != comps.end();) {
            if (!(*it)->alive()) {
                Component* c = it->get();
                if (c->enabled_) {
                    c->enabled_ = false;
                    c->onDisable();
                }
                if (c->awoken_) c->onDestroy();
                it = comps.erase(it);
            } else {
                ++it;
            }
        }
        auto& kids = o->children_;
        for (size_t i = 0; i < kids.size();) {
            if (!kids[i]->alive()) {
                freeTree(kids[i].get());
                // The index stays put, as the next child has slid into this slot.
                kids.erase(kids.begin() + static_cast<long>(i));
            } else {
                sweep(kids[i].get());
                ++i;
            }
        }
    };
    for (size_t i = 0; i < roots_.size();) {
        if (!roots_[i]->alive()) {
            freeTree(roots_[i].get());
            roots_.erase(roots_.begin() + static_cast<long>(i));
        } else {
            sweep(roots_[i].get());
            ++i;
        }
    }
    // Calls and routines of what died go with it.
    std::erase_if(calls_, [](const Call& c) { return !c.owner->alive; });
    for (auto& r : routines_)
        if (!r.owner->alive && r.handle) {
            // Erasing the entry would drop only the handle; the coroutine's frame has to be
            // destroyed explicitly.
            r.handle.destroy();
            r.handle = nullptr;
        }
    std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

// The mark goes on the root because a scene load keeps or drops whole roots.
void World::dontDestroyOnLoad(Object* object) {
    if (object) object->root()->persistent_ = true;
}

bool World::isPersistent(const Object* object) const {
    const Object* o = object;
    while (o->parent()) o = o->parent();
    return o->persistent_;
}

namespace {
void preorder(Object* o, const std::function<void(Object&)>& fn) {
    if (!o->alive()) return;
    fn(*o);
    for (size_t i = 0; i < o->children().size(); ++i) preorder(o->children()[i].get(), fn);
}
}  // namespace

void World::forEach(const std::function<void(Object&)>& fn) const {
    std::vector<Object*> ordered;
    for (auto& r : roots_) ordered.push_back(r.get());
    // Sorts a copy, so roots_ keeps the order that updates follow. The sort is stable: roots with
    // orders 5, 0, 5 are visited second, first, third.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](Object* a, Object* b) { return a->sortingOrder < b->sortingOrder; });
    for (Object* r : ordered) preorder(r, fn);
}

Object* World::findWithTag(const std::string& tag) const {
    Object* found = nullptr;
    forEach([&](Object& o) {
        if (!found && o.tag == tag && o.activeInHierarchy()) found = &o;
    });
    return found;
}

std::vector<Object*> World::findByPathSuffix(const std::string& suffix, bool activeOnly) const {
    std::vector<Object*> active, inactive;
    forEach([&](Object& o) {
        const std::string p = o.path();
        // The length test also keeps the index of the boundary character from going below zero.
        // For "Canvas/Panel/Btn" (16) and "Panel/Btn" (9) it is 16 - 9 - 1 = 6, the slash.
        const bool match = p == suffix || (p.size() > suffix.size() &&
                                           p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                                           p[p.size() - suffix.size() - 1] == '/');
        if (!match) return;
        (o.activeInHierarchy() ? active : inactive).push_back(&o);
    });
    if (!activeOnly) active.insert(active.end(), inactive.begin(), inactive.end());
    return active;
}

// Builds a template's tree (logging its faults), adds it under `parent` or at the root,
// lets `place` set it up while it is still asleep, then brings it to life.
Object* World::spawn(const std::string& path, Object* parent, const std::function<void(Object&)>& place) {
    // A template spawned inside a copy of itself (a level that holds the level scene, whose
    // level anchor spawns the level again) would nest until memory runs out.
    for (const Object* a = parent; a; a = a->parent())
        if (a->templatePath == path) {
            logOnce("template '" + path + "' is instantiated inside itself (under '" + a->path() +
                    "'); not instantiated again");
            return nullptr;
        }
    const nlohmann::json* doc = resources().templateJson(path);
    if (!doc) {
        logOnce("template '" + path + "' not found");
        return nullptr;
    }
    std::vector<std::string> errors;
    std::unique_ptr<Object> tree = Loader::build(*doc, path + ".json", errors);
    if (!tree) {
        for (auto& e : errors) logWarn("%s", e.c_str());
        return nullptr;
    }
    tree->templatePath = path;
    Object* raw;
    if (parent) {
        raw = parent->addChild(std::move(tree));
    } else {
        // Not done through addRoot(), which would wake the tree before `place` has run.
        tree->inWorld_ = true;
        roots_.push_back(std::move(tree));
        raw = roots_.back().get();
    }
    if (place) place(*raw);
    // Under a hidden parent, or one outside the world, the instance stays asleep.
    if (raw->activeInHierarchy() && raw->root()->inWorld_) activateTree(raw);
    return raw;
}

Object* World::instantiate(const std::string& path, Object* parent) {
    return spawn(path, parent, nullptr);
}

Object* World::instantiate(const std::string& path, Object* parent, Vec2 worldPos) {
    return spawn(path, parent, [worldPos](Object& o) {
        o.rotation = 0;
        o.setWorldPosition(worldPos);
    });
}

bool isSceneName(const std::string& name) {
    return !name.empty() && name[0] != '.' && name.find_first_of("/\\") == std::string::npos;
}

// Only notes the name. A second request in the same frame replaces the first.
void World::loadScene(const std::string& name) {
    if (!isSceneName(name)) {
        logOnce("no scene '" + name + "': a scene is named without a folder");
        return;
    }
    pendingScene_ = name;
}

void World::performSceneLoad() {
    const std::string name = pendingScene_;
    // Emptied first, so a failed load is not tried again each frame, and a scene asked for while
    // this one wakes is kept for the end of the next step.
    pendingScene_.clear();
    const std::string path = "scenes/" + name;
    // The new scene is built before the old one goes: a scene that cannot be had must not
    // cost the player the one on screen.
    const nlohmann::json* doc = resources().templateJson(path);
    std::vector<std::string> errors;
    std::unique_ptr<Object> tree = doc ? Loader::build(*doc, path + ".json", errors) : nullptr;
    if (!tree) {
        for (auto& e : errors) logWarn("%s", e.c_str());
        logWarn("scene '%s' cannot be loaded; staying in '%s'", name.c_str(), sceneName_.c_str());
        return;
    }
    for (auto& r : roots_)
        if (!r->persistent_) markDead(r.get());
    destroyedAny_ = true;
    freeDestroyed();
    // Set before addRoot(), so awake() in the new scene already reads the new name.
    sceneName_ = name;
    tree->templatePath = path;
    addRoot(std::move(tree));
    if (onSceneLoaded) onSceneLoaded(name);
}

void World::boot(const std::string& path) {
    if (booted_) return;
    booted_ = true;
    // A missing boot template is passed over quietly, where instantiate() would log it.
    if (!resources().templateJson(path)) return;
    if (Object* o = instantiate(path, nullptr)) o->persistent_ = true;
}

void World::updateTree(Object* object, float dt) {
    if (!object->alive() || !object->active_) return;
    auto& comps = object->components_;
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->alive() || !c->enabled_ || c->awokenInUpdateOf_ == frame_) continue;
        if (!c->started_) {
            c->started_ = true;
            c->start();
        }
        // start() may have destroyed or disabled the component or hidden the object, so all three
        // are checked again.
        if (c->alive() && c->enabled_ && object->active_) c->update(dt);
        if (!object->alive() || !object->active_) return;
    }
    for (size_t i = 0; i < object->children_.size(); ++i) updateTree(object->children_[i].get(), dt);
}

void World::schedule(Component* owner, std::function<void()> call, float delay) {
    calls_.push_back({owner->lifetime(), time_ + delay, callOrder_++, std::move(call)});
}

void World::cancel(Component* owner) {
    std::erase_if(calls_, [owner](const Call& c) { return c.owner == owner->lifetime(); });
}

// Picks the earliest call afresh each turn, because a call may add or cancel others. Ties go to
// the one scheduled first: dues 2.0, 1.5, 2.0 run second, first, third. A repeating call needs a
// real delay, as one of 0 is due again in this same pass.
void World::runDueCalls() {
    for (;;) {
        size_t best = calls_.size();
        for (size_t i = 0; i < calls_.size(); ++i) {
            const Call& c = calls_[i];
            if (c.due > time_ + kTimeEpsilon) continue;
            if (best == calls_.size() || c.due < calls_[best].due ||
                (c.due == calls_[best].due && c.order < calls_[best].order))
                best = i;
        }
        if (best == calls_.size()) return;
        // Taken out before it runs, since the call may itself change calls_.
        Call call = std::move(calls_[best]);
        calls_.erase(calls_.begin() + static_cast<long>(best));
        if (call.owner->alive) call.call();
    }
}

// Takes over the handle and runs the routine at once to its first suspension. It is looked up
// again by handle afterwards, because its body may have added routines and moved the entries.
void World::addRoutine(Component* owner, Routine::Handle handle) {
    if (!handle) return;
    routines_.push_back({owner->lifetime(), handle});
    handle.resume();
    if (handle.done()) {
        handle.destroy();
        std::erase_if(routines_, [handle](const RoutineEntry& r) { return r.handle == handle; });
    }
}

void World::runDueRoutines() {
    for (size_t i = 0; i < routines_.size(); ++i) {
        Routine::Handle h = routines_[i].handle;
        if (!h || !routines_[i].owner->alive || h.done()) continue;
        if (h.promise().resumeAt > time_ + kTimeEpsilon) continue;
        h.resume();
    }
    // Finished routines are removed after the pass, so the indices above hold while routines run.
    for (auto& r : routines_)
        if (r.handle && (r.handle.done() || !r.owner->alive)) {
            r.handle.destroy();
            r.handle = nullptr;
        }
    std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

int World::randomRange(int a, int b) {
    // An empty or reversed range gives a and uses up no draw.
    if (b <= a) return a;
    // Drawn alike by every standard library (their distributions are their own, and a seeded
    // start must be the same level everywhere): the draw times the range, its top 32 bits,
    // redrawn in the few cases that would favour some numbers. GCC's distribution does the same.
    const auto range = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // With a = 5 and b = 8 the range is 3: a draw of 2^31 gives 3 * 2^31, whose top half is 1, so
    // the result is 6.
    std::uint64_t product = std::uint64_t{static_cast<std::uint32_t>(rng_())} * range;
    if (static_cast<std::uint32_t>(product) < range) {
        // Unsigned -range is 2^32 - range, so this is 2^32 mod range. For a range of 3 it is 1,
        // and only a low half of 0 is redrawn.
        const std::uint32_t threshold = static_cast<std::uint32_t>(-range) % range;
        while (static_cast<std::uint32_t>(product) < threshold)
            product = std::uint64_t{static_cast<std::uint32_t>(rng_())} * range;
    }
    return static_cast<int>(a + static_cast<std::int64_t>(product >> 32));
}

void World::step(double dt) {
    ++frame_;
    // With a timeScale of 0 the clock stands still, but updates still run, with a dt of 0.
    const double scaled = dt * timeScale;
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
    input().processFrame();
    inUpdate_ = true;
    for (size_t i = 0; i < roots_.size(); ++i) updateTree(roots_[i].get(), deltaTime_);
    inUpdate_ = false;
    runDueCalls();
    runDueRoutines();
    // Freed after updates, calls and routines, so pointers to objects destroyed in them stay valid
    // until here.
    freeDestroyed();
    if (!pendingScene_.empty()) performSceneLoad();
}

void World::clear() {
    for (auto& r : roots_) markDead(r.get());
    destroyedAny_ = true;
    freeDestroyed();
    // Emptied after the frees, whose callbacks may still have scheduled something. The random
    // generator is not reset: a repeatable run has to seed it again.
    calls_.clear();
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    pendingScene_.clear();
    sceneName_.clear();
    booted_ = false;
    time_ = 0;
    frame_ = -1;
    deltaTime_ = 0;
    timeScale = 1.0f;
}

}  // namespace engine
