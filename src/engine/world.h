#pragma once
// The world: every live object, the frame loop, game time, delayed calls and routines,
// scene loads and template instances.

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/object.h"

namespace engine {

// A scene is a file of the scenes folder, named without a folder of its own ("SceneMenu";
// not "../panels/GameEnd", "sub/Scene" or ".hidden").
bool isSceneName(const std::string& name);

class World {
public:
    World();
    ~World();

    // ---- objects
    // Adds a root object and activates it (its components are created now if it is active).
    Object* addRoot(std::unique_ptr<Object> root);
    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    // Stops the object's calls at once; frees it at the end of the frame.
    void destroy(Object* object);
    void destroy(Component* component);
    // Marks the root that holds this object as one that survives scene loads.
    void dontDestroyOnLoad(Object* object);
    bool isPersistent(const Object* object) const;
    // The first active object with this tag, in tree order; nullptr when none.
    Object* findWithTag(const std::string& tag) const;
    // Every object (active first, then inactive) whose path ends with `suffix` at a name
    // boundary: "Panel/Btn" matches "Canvas/Panel/Btn" but not "Canvas/MyPanel/Btn".
    std::vector<Object*> findByPathSuffix(const std::string& suffix, bool activeOnly) const;
    // Calls fn for every object in tree order (roots in drawing order).
    void forEach(const std::function<void(Object&)>& fn) const;

    // Activation of a subtree whose chain has just become active / inactive.
    void activateTree(Object* object);
    void deactivateTree(Object* object);

    // ---- templates and scenes
    // An instance of the template at resource path `path` ("p/GS7"), under `parent` (or at
    // the root), its pivot placed at `worldPos` (world units), with no rotation.
    Object* instantiate(const std::string& path, Object* parent, Vec2 worldPos);
    // The same, keeping the template's own authored rectangle.
    Object* instantiate(const std::string& path, Object* parent);
    // Loads the scene from assets/scenes/NAME.json at the end of this frame.
    void loadScene(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    bool sceneLoadPending() const { return !pendingScene_.empty(); }
    // Creates the persistent objects of the boot template, once per world.
    void boot(const std::string& path);

    // ---- time
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    // The frame running or last run; frame n ends at game time n / 60 s when headless.
    long frame() const { return frame_; }
    float timeScale = 1.0f;
    // Runs one frame of `dt` seconds (already clamped by the caller): input, updates, due
    // delayed calls and routines, frees, pending scene load. Rendering is the caller's.
    void step(double dt);

    // ---- delayed calls and routines (used by Component)
    void schedule(Component* owner, std::function<void()> call, float delay);
    void cancel(Component* owner);
    void addRoutine(Component* owner, Routine::Handle handle);

    // ---- random integers in [a, b) from one seeded generator
    void seed(unsigned s) { rng_.seed(s); }
    int randomRange(int a, int b);
    std::mt19937& rng() { return rng_; }

    // Removes every object (tests, shutdown).
    void clear();

    // Called after each scene load (automation, tests).
    std::function<void(const std::string&)> onSceneLoaded;

private:
    struct Call {
        std::shared_ptr<Lifetime> owner;
        double due;
        long order;
        std::function<void()> call;
    };
    struct RoutineEntry {
        std::shared_ptr<Lifetime> owner;
        Routine::Handle handle;
    };
    void activateSubtree(Object* object);
    Object* spawn(const std::string& path, Object* parent, const std::function<void(Object&)>& place);
    void updateTree(Object* object, float dt);
    void runDueCalls();
    void runDueRoutines();
    void freeDestroyed();
    void freeTree(Object* object);  // onDisable/onDestroy for a subtree about to be freed
    void markDead(Object* object);
    void performSceneLoad();

    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<Call> calls_;
    std::vector<RoutineEntry> routines_;
    long callOrder_ = 0;
    bool destroyedAny_ = false;
    bool inUpdate_ = false;
    double time_ = 0;
    float deltaTime_ = 0;
    long frame_ = -1;  // the first frame is frame 0: it ends at game time 0
    std::string sceneName_;
    std::string pendingScene_;
    bool booted_ = false;
    std::mt19937 rng_{1};
};

// The one world of the process.
World& world();

}  // namespace engine
