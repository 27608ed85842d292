// Loading costs: a template's instance (cached, and from nothing with its pictures drawn the
// first time), the start of the game to its first frame, and the memory it holds.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/app.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Cached: the file is parsed and its pictures rasterised already, as for every instance
// after the first. Cold: from nothing, through its first frame drawn, pictures included.
void instances(benchmark::State& state, const char* path, bool cold) {
    benchsupport::startRuntime();
    benchsupport::openScene("SceneDemo");
    engine::world().clear();  // the controllers stay out of the measure
    if (!cold) engine::world().destroy(engine::world().instantiate(path, nullptr, {0, 0}));
    engine::world().step(0);
    for (auto _ : state) {
        if (cold) engine::resources().clear();
        const auto t0 = Clock::now();
        engine::Object* o = engine::world().instantiate(path, nullptr, {0, 0});
        if (cold) engine::renderFrame();
        state.SetIterationTime(secondsSince(t0));
        if (!o) {
            state.SkipWithError("the template did not load");
            break;
        }
        engine::world().destroy(o);
        engine::world().step(0);
    }
}

void BM_InstantiateLevelTemplate(benchmark::State& state) {
    instances(state, "p/GS1", false);
}
void BM_InstantiateLevelTemplateCold(benchmark::State& state) {
    instances(state, "p/GS1", true);
}
void BM_InstantiateDemoScene(benchmark::State& state) {
    instances(state, "scenes/SceneDemo", false);
}
void BM_InstantiateDemoSceneCold(benchmark::State& state) {
    instances(state, "scenes/SceneDemo", true);
}
BENCHMARK(BM_InstantiateLevelTemplate)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstantiateLevelTemplateCold)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstantiateDemoScene)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstantiateDemoSceneCold)->UseManualTime()->Unit(benchmark::kMillisecond);

// Entering a level as the game does: the level scene, which makes its level's template,
// loaded at the end of a frame and drawn, from cold caches.
void BM_EnterLevelCold(benchmark::State& state) {
    benchsupport::startRuntime();
    benchsupport::openScene("SceneGames");
    for (auto _ : state) {
        engine::resources().clear();
        const auto t0 = Clock::now();
        engine::world().loadScene("SceneGames");
        engine::runFrames(1);
        engine::renderFrame();
        state.SetIterationTime(secondsSince(t0));
    }
    engine::world().clear();
}
BENCHMARK(BM_EnterLevelCold)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- the game binary in a process of its own

using benchsupport::drawFrameLine;
using benchsupport::GameProcess;
using benchsupport::spawnGame;

int finish(GameProcess& c) {
    close(c.in);
    close(c.out);
    int status = 0;
    waitpid(c.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void send(const GameProcess& c, const std::string& lines) {
    if (write(c.in, lines.data(), lines.size()) != static_cast<ssize_t>(lines.size())) return;
}

// Waits for one line of the child's output: the script has run up to its `state`.
void awaitLine(const GameProcess& c) {
    char ch;
    while (read(c.out, &ch, 1) == 1 && ch != '\n') {
    }
}

std::string freshDataDir() {
    const auto dir = std::filesystem::temp_directory_path() / ("tessarine-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Process start to the first frame: the game starts, boots its controllers, loads the level
// scene (which makes level 1) and runs its first frame; `quit` ends it. With `screenshot`
// the frame is also drawn (its pictures made) and written out as it is (an upper bound).
void starts(benchmark::State& state, const std::string& line) {
    const std::string data = freshDataDir();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        GameProcess c =
            spawnGame({"--headless", "--data-dir", data, "--scene", "SceneGames", "--level", "1", "--script", "-"});
        send(c, line + "\n");
        const int code = finish(c);
        state.SetIterationTime(secondsSince(t0));
        if (code != 0) {
            state.SkipWithError("the game did not run");
            break;
        }
    }
    std::filesystem::remove_all(data);
}
void BM_StartToFirstFrame(benchmark::State& state) {
    starts(state, "quit");
}
void BM_StartToFirstFrameDrawn(benchmark::State& state) {
    starts(state, drawFrameLine());
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartToFirstFrameDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The same start inside this process, set-up to the first frame drawn, from cold caches.
void BM_StartInProcess(benchmark::State& state) {
    for (auto _ : state) {
        engine::stopHeadless();
        const auto t0 = Clock::now();
        benchsupport::startRuntime();
        benchsupport::openScene("SceneGames");
        engine::renderFrame();
        state.SetIterationTime(secondsSince(t0));
    }
    engine::world().clear();
}
BENCHMARK(BM_StartInProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

long residentKb(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return -1;
}

// Resident memory of the game binary with the demonstration scene shown, then the level
// scene, each drawn (its pictures and texts made); the peak over the run.
void BM_ResidentMemory(benchmark::State& state) {
    const std::string data = freshDataDir();
    for (auto _ : state) {
        GameProcess c = spawnGame({"--headless", "--data-dir", data, "--scene", "SceneDemo", "--script", "-"});
        send(c, drawFrameLine() + "\nstate\n");
        awaitLine(c);
        state.counters["demo_MB"] = residentKb(c.pid, "VmRSS:") / 1024.0;
        send(c, "load SceneGames\n" + drawFrameLine() + "\nstate\n");
        awaitLine(c);
        state.counters["level_MB"] = residentKb(c.pid, "VmRSS:") / 1024.0;
        state.counters["peak_MB"] = residentKb(c.pid, "VmHWM:") / 1024.0;
        send(c, "quit\n");
        finish(c);
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_ResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
