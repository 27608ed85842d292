// Entering every level as a player does: the level scene loaded at the end of a frame, its
// first frame stepped and drawn. Prepared: Next from the level before, which made this
// level's pictures in the background while it was played. WarmDisk: from nothing in memory
// (the level list, the menu's play after a restart) with the pictures on disk. Beside each,
// in the same run, the floor: one steady frame of the same level, stepped and drawn, and the
// rasters the entry had to make or read (0 when every picture was ready).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench_support.h"
#include "engine/app.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game/progress/control_games.h"

namespace entrybench {

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

bool hasLevel(int n) {
    return std::filesystem::exists(std::string(TESSARINE_SOURCE_ASSETS) + "/p/GS" + std::to_string(n) + ".json");
}

struct Entry {
    double total = 0, build = 0, draw = 0;  // seconds
};

// Enters the level: the scene loaded at the end of a frame and stepped, then drawn.
Entry enter(int level) {
    game::ControlGames::mLevel = level;
    const auto t0 = Clock::now();
    engine::world().loadScene("SceneGames");
    engine::runFrames(1);
    const auto t1 = Clock::now();
    engine::renderFrame();
    Entry e;
    e.build = std::chrono::duration<double>(t1 - t0).count();
    e.total = secondsSince(t0);
    e.draw = e.total - e.build;
    return e;
}

// The floor: the frame after the first, stepped and drawn (the cover still fading in front).
// Steady: a frame once the cover has gone.
std::pair<double, double> laterFrames() {
    auto frame = [] {
        const auto t0 = Clock::now();
        engine::runFrames(1);
        engine::renderFrame();
        return secondsSince(t0);
    };
    const double floor = frame();
    for (int i = 0; i < 70; ++i) engine::runFrames(1);
    engine::renderFrame();
    return {floor, frame()};
}

// Rasters the drawing thread made or waited for.
int rastersSoFar() { return engine::resources().counts().waited; }

struct Sums {
    Entry entry;
    double floor = 0, steady = 0;
    int rasters = 0;
    void later() {
        const auto [f, s] = laterFrames();
        floor += f, steady += s;
    }
    void add(const Entry& e) { entry.build += e.build, entry.draw += e.draw; }
};

void report(benchmark::State& state, const Sums& s) {
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["build_ms"] = benchmark::Counter(s.entry.build * 1e3, avg);
    state.counters["draw_ms"] = benchmark::Counter(s.entry.draw * 1e3, avg);
    state.counters["floor_ms"] = benchmark::Counter(s.floor * 1e3, avg);
    state.counters["steady_ms"] = benchmark::Counter(s.steady * 1e3, avg);
    state.counters["rasters"] = benchmark::Counter(s.rasters, avg);
}

void BM_EnterLevelPrepared(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    benchsupport::startRuntime();
    Sums sums;
    for (auto _ : state) {
        engine::resources().clear();
        benchsupport::openScene("SceneGames", level - 1);
        engine::runFrames(1);
        engine::renderFrame();  // the level before is drawn; the background starts on this one
        for (int i = 0; i < 40; ++i) engine::runFrames(1), engine::renderFrame();
        engine::resources().finishBackground(engine::renderer().sdl());
        const int before = rastersSoFar();
        const Entry e = enter(level);
        state.SetIterationTime(e.total);
        sums.add(e);
        sums.rasters += rastersSoFar() - before;
        sums.later();
    }
    report(state, sums);
    engine::world().clear();
}

void BM_EnterLevelWarmDisk(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const auto folder = std::filesystem::temp_directory_path() / ("tessarine-entry-" + std::to_string(getpid()));
    benchsupport::startRuntime();
    engine::resources().setCacheFolder(folder.string(), 1ull << 30);
    engine::resources().clear();  // what a benchmark before left in memory is written to the disk too
    benchsupport::openScene("SceneGames", level);
    engine::runFrames(1);
    engine::renderFrame();  // the disk cache now holds this level's pictures
    Sums sums;
    for (auto _ : state) {
        engine::resources().clear();
        const Entry e = enter(level);
        state.SetIterationTime(e.total);
        sums.add(e);
        sums.rasters += engine::resources().counts().rasterised;  // drawn, not read from the disk
        sums.later();
    }
    report(state, sums);
    engine::world().clear();
    engine::resources().clear();
    engine::resources().setCacheFolder("", 0);
    std::filesystem::remove_all(folder);
}

const bool registered = [] {
    for (int n = 2; n <= game::ControlGames::LEVEL_AMOUNT; ++n)
        if (hasLevel(n) && hasLevel(n - 1))
            benchmark::RegisterBenchmark("BM_EnterLevelPrepared", BM_EnterLevelPrepared)
                ->Arg(n)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    for (int n = 1; n <= game::ControlGames::LEVEL_AMOUNT; ++n)
        if (hasLevel(n))
            benchmark::RegisterBenchmark("BM_EnterLevelWarmDisk", BM_EnterLevelWarmDisk)
                ->Arg(n)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace entrybench
