// The runtime's object life: the lifecycle, scene loads and survivors, delayed calls and
// routines in exact game time.

#include "engine/resources.h"
#include "engine/world.h"
#include "engine_support.h"

namespace {

using enginetest::EngineProbe;
using enginetest::EngineTest;
using enginetest::lifeOf;
using Lines = std::vector<std::string>;

class EngineLifecycle : public EngineTest {};

TEST_F(EngineLifecycle, RunsInOrderAndCreatesAHiddenPanelOnlyWhenFirstShown) {
    engine::Object* root = addTree(R"({"name": "Root", "components": [{"type": "EngineProbe", "label": "root"}],
        "children": [{"name": "Panel", "active": false, "children": [
            {"name": "Inner", "components": [{"type": "EngineProbe", "label": "inner"}]}]}]})");
    ASSERT_TRUE(root);
    EXPECT_EQ(lifeOf("root"), (Lines{"awake", "onEnable"}));
    EXPECT_TRUE(lifeOf("inner").empty()) << "nothing under a hidden panel is created";

    firstFrame();
    engine::runFrames(1);
    EXPECT_TRUE(lifeOf("inner").empty());
    // Frame 0 passed a dt of 0; the 1/60 comes from the frame runFrames() added, as lastDt keeps
    // the latest value.
    EXPECT_FLOAT_EQ(root->getComponent<EngineProbe>()->lastDt, 1.0f / 60);

    engine::Object* panel = root->find("Panel");
    panel->setActive(true);
    EXPECT_EQ(lifeOf("inner"), (Lines{"awake", "onEnable"})) << "created the moment the panel shows";
    engine::runFrames(1);
    panel->setActive(false);
    engine::runFrames(1);  // a hidden component is not updated
    panel->setActive(true);
    engine::runFrames(1);

    engine::world().destroy(root);
    EXPECT_FALSE(root->alive()) << "a destroyed object reads as gone at once";
    EXPECT_EQ(lifeOf("inner").back(), "update") << "it is freed at the end of the frame, not now";
    engine::runFrames(1);

    // Frames 2 and 4 update inner; frame 3, with the panel hidden, doesn't. Showing the panel
    // again repeats onEnable but not awake or start. Root updates on frames 0 to 4, five times; it
    // is destroyed before frame 5 and so gets no sixth update.
    EXPECT_EQ(lifeOf("inner"), (Lines{"awake", "onEnable", "start", "update", "onDisable", "onEnable", "update",
                                      "onDisable", "onDestroy"}));
    EXPECT_EQ(lifeOf("root"), (Lines{"awake", "onEnable", "start", "update", "update", "update", "update", "update",
                                     "onDisable", "onDestroy"}));
    EXPECT_TRUE(engine::world().roots().empty());
}

TEST_F(EngineLifecycle, SomethingMadeDuringAnUpdateStartsOnTheNextFrame) {
    writeAsset("Spawned.json", R"({"name": "Spawned", "components": [{"type": "EngineProbe", "label": "spawned"}]})");
    addTree(R"({"name": "Spawner", "components": [{"type": "EngineProbe", "label": "spawner",
                 "spawn": "Spawned", "spawnOnFrame": 1}]})");
    firstFrame();
    engine::runFrames(1);
    // The spawner instantiates in its update on frame 1: awake and onEnable have run by the end of
    // that frame, while start and the first update wait for frame 2.
    EXPECT_EQ(lifeOf("spawned"), (Lines{"awake", "onEnable"}));
    engine::runFrames(1);
    EXPECT_EQ(lifeOf("spawned"), (Lines{"awake", "onEnable", "start", "update"}));
}

TEST_F(EngineLifecycle, ADestroyedObjectStopsAtOnceWithinTheFrame) {
    // The killer comes first in tree order: the victim must not run again in that frame,
    // neither its update nor its delayed call due then.
    engine::Object* root = addTree(R"({"name": "Root", "children": [
        {"name": "Killer", "components": [{"type": "EngineProbe", "label": "killer", "victim": "Victim", "destroyOnFrame": 2}]},
        {"name": "Victim", "components": [{"type": "EngineProbe", "label": "victim", "invokeAfter": 0.0333333}]}]})");
    // Frame 2 ends at 2 / 60 s, just past the delay of 0.0333333 s, so the victim's ring would be
    // due on the very frame it is destroyed. Its two updates are those of frames 0 and 1.
    firstFrame();
    engine::runFrames(3);
    EXPECT_EQ(lifeOf("victim"), (Lines{"awake", "onEnable", "start", "update", "update", "onDisable", "onDestroy"}));
    EXPECT_EQ(root->find("Victim"), nullptr);
    EXPECT_FALSE(root->find("Killer")->getComponent<EngineProbe>()->victim) << "the handle reads as empty";
}

class EngineScene : public EngineTest {};

TEST_F(EngineScene, ALoadAtTheEndOfTheFrameKeepsOnlyTheSurvivors) {
    writeAsset("boot.json", R"({"name": "Boot", "components": [{"type": "EngineProbe", "label": "boot"}]})");
    writeAsset("Keeper.json", R"({"name": "Keeper", "components": [{"type": "EngineProbe", "label": "keeper"}]})");
    writeAsset("scenes/First.json", R"({"name": "First", "components": [
            {"type": "EngineProbe", "label": "asker", "sceneToLoad": "Second"},
            {"type": "EngineProbe", "label": "later", "invokeAfter": 0}],
        "children": [{"name": "Child", "components": [{"type": "EngineProbe", "label": "child"}]}]})");
    writeAsset("scenes/Second.json",
               R"({"name": "Second", "components": [{"type": "EngineProbe", "label": "second"}]})");

    engine::World& w = engine::world();
    w.boot("boot");
    // Asked for before frame 0, so First is made at the end of that frame and its probes get their
    // first update on frame 1.
    w.loadScene("First");
    EXPECT_EQ(w.sceneName(), "") << "a scene loads at the end of the frame";
    firstFrame();
    ASSERT_EQ(w.sceneName(), "First");
    // Marked before frame 1, at whose end the asker's load clears away the scene. Made after frame
    // 0, the keeper has had one update by then, against two for boot.
    w.dontDestroyOnLoad(w.instantiate("Keeper", nullptr));

    engine::runFrames(1);  // the asker asks in its first update
    EXPECT_EQ(w.sceneName(), "Second");
    // Everything after the asker still had its frame, and its delayed call due then.
    EXPECT_EQ(lifeOf("later"), (Lines{"awake", "onEnable", "start", "update", "ring", "onDisable", "onDestroy"}));
    EXPECT_EQ(lifeOf("child"), (Lines{"awake", "onEnable", "start", "update", "onDisable", "onDestroy"}));
    EXPECT_EQ(lifeOf("second"), (Lines{"awake", "onEnable"}));
    EXPECT_EQ(lifeOf("boot"), (Lines{"awake", "onEnable", "start", "update", "update"}));
    EXPECT_EQ(lifeOf("keeper"), (Lines{"awake", "onEnable", "start", "update"}));

    // Entering a scene again, or booting again, never makes a second set of controllers.
    w.boot("boot");
    // The scene already showing is torn down and built anew at the end of frame 2, after its one
    // start and update. The boot object, by contrast, is neither replaced nor doubled.
    w.loadScene("Second");
    engine::runFrames(1);
    Lines roots;
    for (auto& r : w.roots()) roots.push_back(r->name);
    EXPECT_EQ(roots, (Lines{"Boot", "Keeper", "Second"}));
    EXPECT_EQ(lifeOf("second"),
              (Lines{"awake", "onEnable", "start", "update", "onDisable", "onDestroy", "awake", "onEnable"}));
}

TEST_F(EngineScene, ASceneThatCannotLoadKeepsTheSceneThatIsShowing) {
    writeAsset("scenes/First.json", R"({"name": "First", "components": [{"type": "EngineProbe", "label": "first"}]})");
    // Well-formed JSON, but victim names an object the file doesn't hold, which is a load fault.
    // Nowhere fails for want of a file.
    writeAsset("scenes/Broken.json",
               R"({"name": "Broken", "components": [{"type": "EngineProbe", "label": "broken", "victim": "Gone"}]})");
    engine::world().loadScene("First");
    firstFrame();
    for (const char* scene : {"Nowhere", "Broken"}) {
        SCOPED_TRACE(scene);
        engine::world().loadScene(scene);
        engine::runFrames(1);
        EXPECT_EQ(engine::world().sceneName(), "First");
        ASSERT_EQ(engine::world().roots().size(), 1u);
        EXPECT_EQ(lifeOf("first").back(), "update") << "nothing is destroyed for a scene that cannot load";
    }
    // The fault is found before the component of the broken tree gets its awake().
    EXPECT_TRUE(lifeOf("broken").empty());
}

class EngineTime : public EngineTest {};

// Game time is exact: frame n ends at n / 60 s, the first frame (0) being zero seconds long.
TEST_F(EngineTime, ADelayedCallFiresOnTheFrameItsDelayEnds) {
    // firesOnFrame is madeOnFrame + delay * 60: made on frame 17 with 0.35 s, that is 17 + 21 =
    // 38. As a float, 0.1 is a hair above 6 / 60, and the call must still come on frame 6, not 7.
    struct Case {
        int madeOnFrame;
        float delay;
        long firesOnFrame;
    };
    for (const Case c :
         {Case{0, 1.0f, 60}, Case{0, 0.1f, 6}, Case{0, 2.5f, 150}, Case{30, 1.0f, 90}, Case{17, 0.35f, 38}}) {
        SCOPED_TRACE("made on frame " + std::to_string(c.madeOnFrame) + ", delay " + std::to_string(c.delay));
        // The cases share one runtime, so the frame count and the time have to restart here; the
        // EXPECT_NEAR below checks the time.
        engine::world().clear();
        firstFrame();
        engine::runFrames(c.madeOnFrame);
        EXPECT_NEAR(engine::world().time(), c.madeOnFrame / 60.0, 1e-9);
        engine::Object* o = addTree(R"({"name": "P", "components": [{"type": "EngineProbe", "invokeAfter": )" +
                                    std::to_string(c.delay) + "}]}");
        auto* probe = o->getComponent<EngineProbe>();
        // Stops one frame short of the due one: for 17 and 38 that is 20 frames, up to frame 37.
        // The single frame after it must ring, so a call that is early or late is caught.
        engine::runFrames(static_cast<int>(c.firesOnFrame - c.madeOnFrame) - 1);
        EXPECT_EQ(probe->ringFrame, -1) << "rang early";
        engine::runFrames(1);
        EXPECT_EQ(probe->ringFrame, c.firesOnFrame);
    }
}

TEST_F(EngineTime, ADelayedCallOfADestroyedComponentNeverRuns) {
    for (bool wholeObject : {true, false}) {
        SCOPED_TRACE(wholeObject ? "object destroyed" : "component destroyed");
        // Both rounds use the label "p", so lines left from the first would be counted in the
        // second.
        enginetest::journal().clear();
        engine::world().clear();
        engine::Object* o =
            addTree(R"({"name": "P", "components": [{"type": "EngineProbe", "label": "p", "invokeAfter": 0.5}]})");
        firstFrame();
        // Frame 10 is about 0.17 s, well before the call is due at 0.5 s on frame 30. The 60
        // frames after the destroy run past that point, to frame 70.
        engine::runFrames(10);
        if (wholeObject)
            engine::world().destroy(o);
        else
            engine::world().destroy(o->getComponent<EngineProbe>());
        engine::runFrames(60);
        const Lines life = lifeOf("p");
        EXPECT_EQ(std::count(life.begin(), life.end(), "ring"), 0);
        EXPECT_EQ(life.back(), "onDestroy");
    }
}

TEST_F(EngineTime, ARoutineWaitsInGameTimeAndDiesWithItsComponent) {
    addTree(R"({"name": "Root", "children": [
        {"name": "Killer", "components": [{"type": "EngineProbe", "label": "killer", "victim": "Ticker", "destroyOnFrame": 40}]},
        {"name": "Ticker", "components": [{"type": "EngineProbe", "label": "ticker", "routineStep": 0.25}]}]})");
    firstFrame();
    // A step of 0.25 s is 15 frames. The tick after 30 would fall on frame 45, but the ticker is
    // destroyed on frame 40; running to frame 80 gives a leaked routine time to show itself.
    engine::runFrames(80);
    Lines ticks;
    for (const std::string& l : lifeOf("ticker"))
        if (l.rfind("tick", 0) == 0 || l == "routine freed") ticks.push_back(l);
    EXPECT_EQ(ticks, (Lines{"tick 15", "tick 30", "routine freed"}))
        << "ticks at 0.25 s and 0.5 s, none after frame 40";
    EXPECT_EQ(lifeOf("ticker").back(), "onDestroy");
}

TEST_F(EngineTime, RandomRangeStaysInItsHalfOpenRangeAndFollowsTheSeed) {
    engine::World& w = engine::world();
    w.seed(7);
    std::vector<int> first;
    bool sawLow = false, sawHigh = false;
    // The possible values are 3 to 6, so 400 draws make missing either end hopelessly unlikely,
    // and the fixed seed gives the same draws on each run.
    for (int i = 0; i < 400; ++i) {
        const int v = w.randomRange(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        sawLow |= v == 3;
        sawHigh |= v == 6;
        if (i < 20) first.push_back(v);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // Seeding again must restart the sequence from its first draw, although 400 have been taken
    // since.
    w.seed(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(w.randomRange(3, 7), first[static_cast<size_t>(i)]);
    EXPECT_EQ(w.randomRange(5, 5), 5) << "an empty range gives its start, never a crash";
}

}  // namespace
