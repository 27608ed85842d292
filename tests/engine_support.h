#pragma once
// What the runtime's own tests share: a probe component that writes its life into a
// journal, and a fresh headless runtime with a throw-away assets folder for fixture files.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/scroll.h"

namespace enginetest {

// Every probe writes "label:event" lines here, in the order the runtime calls it.
std::vector<std::string>& journal();
void note(const std::string& line);
// The journal lines of one probe, without the label ("awake", "update", ...).
std::vector<std::string> lifeOf(const std::string& label);

class EngineProbe : public engine::Component, public engine::BackTaker {
public:
    std::string label = "probe";
    float invokeAfter = -1;   // awake(): ring() this many seconds later
    float routineStep = -1;   // awake(): a routine that ticks every this many seconds
    std::string sceneToLoad;  // its first update asks for this scene
    engine::Ref<engine::Object> victim;
    int destroyOnFrame = -1;  // its update on this frame destroys the victim
    std::string spawn;        // its update on spawnOnFrame instantiates this template at the root
    int spawnOnFrame = -1;
    engine::Ref<engine::Scrollbar> bar;
    float clampAbove = 2;   // a value above this sets the bar back to it, from inside the handler
    int backPriority = -1;  // takes the back event at this priority while enabled

    float lastDt = 0;
    long ringFrame = -1;

    static void reflect(engine::Reflect<EngineProbe>& r);
    void awake() override;
    void onEnable() override;
    void start() override;
    void update(float dt) override;
    void onDisable() override;
    void onDestroy() override;
    bool onBack() override;

    void ring();
    void hit();
    void hitInt(int n);
    void hitFloat(float v);

private:
    engine::Routine ticking();
    bool askedForScene_ = false;
};

// The debug log's lines while one lives (each test thread's and the helpers' alike); SDL's
// own output is given back after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines() const;
    // Whether a line holds every one of `parts`.
    bool has(const std::vector<std::string>& parts) const;
    std::string all() const;

private:
    SDL_LogOutputFunction previous_ = nullptr;
    void* previousData_ = nullptr;
};

// The pixels the renderer's output holds now, ARGB, row by row: by default the runtime's
// own renderer, whatever it drew last.
std::vector<Uint32> readPixels(SDL_Renderer* r = nullptr);

// A fresh headless runtime whose assets are a new empty folder; write fixture files into it
// with writeAsset, or switch to the game's real assets with useRealAssets.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void writeAsset(const std::string& relPath, const std::string& text);
    void useRealAssets();
    // Builds a tree from JSON text as the loader does for a file named "fixture.json", and
    // puts it in the world; fails the test on any load fault.
    engine::Object* addTree(const std::string& jsonText);
    // The faults of loading JSON text as "fixture.json" (nothing may be built when any).
    std::vector<std::string> faultsOf(const std::string& jsonText);
    // The first frame, as the game runs it: zero seconds long, ending at game time 0.
    static void firstFrame();
    // Runs automation lines with no game hooks; "" or the first error ("script line N: ...").
    std::string script(const std::string& lines);
    engine::Object* find(const std::string& suffix);

    std::filesystem::path assets_;
    std::string output_;
};

// A picture of the game's own assets (its name without ".svg") drawn at `w` x `h` pixels by the
// rasteriser the game draws with; nullptr when it is missing or draws nothing. The caller frees it.
SDL_Surface* drawAssetPicture(const std::string& name, int w, int h);

}  // namespace enginetest
