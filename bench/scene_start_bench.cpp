// The first second of a scene, while its cover fades away, against its steady frames: each
// frame stepped and drawn. Run as the game draws (1: the cover blended in one pass over the
// scene's layers, kept from the frames before) and, for comparison, every layer drawn again
// and the cover's blend left to SDL (0). Steady frames are drawn whole: at rest the game would
// draw nothing. Pictures are made before timing starts: this measures drawing. The
// first second is within budget at 1.2 times the steady frame's cost: `vs_steady` is that
// ratio, of processor time, with the steady frames measured in the same run.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <ctime>

#include "bench_support.h"
#include "engine/app.h"
#include "engine/render.h"
#include "engine/world.h"

namespace {

void opened(const char* scene) {
    benchsupport::openScene(scene);
    engine::runFrames(1);
    engine::renderFrame();  // makes the scene's pictures and texts
}

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// A frame stepped and drawn, as the game's loop draws it or whole; its processor seconds.
double frame(bool whole) {
    const double t0 = threadSeconds();
    engine::runFrames(1);
    if (whole)
        engine::renderFrame();
    else if (engine::renderer().render(engine::world()))
        SDL_RenderPresent(engine::renderer().sdl());
    return threadSeconds() - t0;
}

void firstSecond(benchmark::State& state, const char* scene) {
    benchsupport::startRuntime();
    engine::renderer().setScreenFillsHere(state.range(0) != 0);
    engine::renderer().setLowerLayersKept(state.range(0) != 0);
    int frames = 0;
    double first = 0;
    for (auto _ : state) {
        if (frames++ % 59 == 0) {
            state.PauseTiming();
            opened(scene);
            state.ResumeTiming();
        }
        first += frame(false);
    }
    // The same scene once settled, untimed by the benchmark itself.
    opened(scene);
    for (int i = 0; i < 120; ++i) engine::runFrames(1);
    double steady = 0;
    const int steadyFrames = 60;
    for (int i = 0; i < steadyFrames; ++i) steady += frame(true);
    state.counters["vs_steady"] = (first / frames) / (steady / steadyFrames);
    engine::renderer().setScreenFillsHere(true);
    engine::renderer().setLowerLayersKept(true);
    engine::world().clear();
}

void steady(benchmark::State& state, const char* scene) {
    benchsupport::startRuntime();
    opened(scene);
    for (int i = 0; i < 120; ++i) engine::runFrames(1);
    for (auto _ : state) {
        engine::runFrames(1);
        engine::renderFrame();
    }
    engine::world().clear();
}

void BM_MenuFirstSecond(benchmark::State& s) {
    firstSecond(s, "SceneMenu");
}
void BM_MenuSteady(benchmark::State& s) {
    steady(s, "SceneMenu");
}
void BM_LevelFirstSecond(benchmark::State& s) {
    firstSecond(s, "SceneGames");
}
void BM_LevelSteady(benchmark::State& s) {
    steady(s, "SceneGames");
}
BENCHMARK(BM_MenuFirstSecond)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuSteady)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFirstSecond)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSteady)->Unit(benchmark::kMillisecond);

}  // namespace
