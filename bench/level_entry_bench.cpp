// Entering every level as a player does: the level scene loaded at the end of a frame, its
// first frame stepped and drawn. Prepared: Next from the level before, which made this
// level's pictures in the background while it was played. WarmDisk: from nothing in memory
// (the level list, the menu's play after a restart) with the pictures on disk. Beside each,
// in the same run, the floor: one steady frame of the same level, stepped and drawn, and the
// rasters the entry had to make or read (0 when every picture was ready).
// PlayWhilePreparing: a level entered after Next and played for 150 frames paced at 60 a
// second while the level after it is prepared (from its 30th frame): the longest frame and
// the frames over 16 ms, beside the same frames played with nothing prepared and the level's
// steady frame once all is made. With threads (1) and in slices of each frame (0).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "engine/app.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game/level/level.h"
#include "game/progress/control_games.h"

namespace entrybench {

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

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
int rastersSoFar() {
    return engine::resources().counts().waited;
}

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

struct Play {
    double longest = 0, steady = 0;
    int over = 0, longestAt = 0, lastMade = 0, prepared = 0;
};

// The level entered after Next and played for 150 frames paced at 60 a second; `prepare`
// false forgets the level to come, so that nothing is made meanwhile (the floor).
Play play(int level, bool prepare) {
    engine::resources().clear();
    benchsupport::openScene("SceneGames", level - 1);
    engine::runFrames(1);
    engine::renderFrame();
    for (int i = 0; i < 40; ++i) engine::runFrames(1), engine::renderFrame();
    engine::resources().finishBackground(engine::renderer().sdl());
    enter(level);
    if (!prepare) {
        engine::Object none("None");
        engine::resources().prepareTemplate("", none);
    }
    Play p;
    const int rasters = engine::resources().counts().rasterised;
    auto next = Clock::now();
    for (int i = 1; i <= 150; ++i) {
        next += std::chrono::microseconds(16667);
        const int made = engine::resources().counts().made;
        const auto t0 = Clock::now();
        engine::runFrames(1);
        engine::renderFrame();
        const double t = secondsSince(t0);
        if (engine::resources().counts().made > made) p.lastMade = i;
        if (t > 0.016) ++p.over;
        if (t > p.longest) p.longest = t, p.longestAt = i;
        std::this_thread::sleep_until(next);
    }
    p.prepared = engine::resources().counts().rasterised - rasters;
    engine::resources().finishBackground(engine::renderer().sdl());
    std::vector<double> frames;
    for (int i = 0; i < 31; ++i) {
        const auto t0 = Clock::now();
        engine::runFrames(1);
        engine::renderFrame();
        frames.push_back(secondsSince(t0));
    }
    std::nth_element(frames.begin(), frames.begin() + 15, frames.end());
    p.steady = frames[15];
    return p;
}

void BM_PlayWhilePreparing(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    benchsupport::startRuntime();
    engine::resources().setThreads(state.range(1) != 0);
    Play worst, floor;
    double steady = 0;
    int over = 0, overFloor = 0, prepared = 0;
    for (auto _ : state) {
        const Play p = play(level, true), f = play(level, false);
        if (p.longest > worst.longest) worst = p;
        floor.longest = std::max(floor.longest, f.longest);
        over += p.over, overFloor += f.over, prepared += p.prepared;
        steady += f.steady;
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["longest_ms"] = worst.longest * 1e3;  // the worst frame of every run
    state.counters["longest_at"] = worst.longestAt;      // its frame, from the entry
    state.counters["last_made_at"] = worst.lastMade;     // the frame its run made its last texture in
    state.counters["over_16ms"] = benchmark::Counter(over, avg);
    state.counters["prepared"] = benchmark::Counter(prepared, avg);  // rasters made meanwhile
    state.counters["floor_longest_ms"] = floor.longest * 1e3;        // the same frames, nothing prepared
    state.counters["floor_over_16ms"] = benchmark::Counter(overFloor, avg);
    state.counters["steady_ms"] = benchmark::Counter(steady * 1e3, avg);  // median, all made
    engine::world().clear();
    engine::resources().setThreads(true);
}

const bool registered = [] {
    // Counted from the source's templates: the runtime's own count (game::Level::count) reads
    // the assets the runtime is given, which it is not yet as benchmarks register.
    int levels = 0;
    while (hasLevel(levels + 1)) ++levels;
    for (int n = 2; n < levels; ++n)
        if (hasLevel(n) && hasLevel(n - 1) && hasLevel(n + 1))
            for (int threads : {1, 0})
                benchmark::RegisterBenchmark("BM_PlayWhilePreparing", BM_PlayWhilePreparing)
                    ->Args({n, threads})
                    ->Iterations(2)
                    ->Unit(benchmark::kMillisecond);
    for (int n = 2; n <= levels; ++n)
        if (hasLevel(n) && hasLevel(n - 1))
            benchmark::RegisterBenchmark("BM_EnterLevelPrepared", BM_EnterLevelPrepared)
                ->Arg(n)
                ->UseManualTime()
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
    for (int n = 1; n <= levels; ++n)
        if (hasLevel(n))
            benchmark::RegisterBenchmark("BM_EnterLevelWarmDisk", BM_EnterLevelWarmDisk)
                ->Arg(n)
                ->UseManualTime()
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace entrybench
