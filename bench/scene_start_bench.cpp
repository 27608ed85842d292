// The first second of a scene, while its cover fades away, against its steady frames: each
// frame stepped and drawn. Run with the covers filled as rectangles (1) and, for comparison,
// stretched as textures (0). Pictures are made before timing starts: this measures drawing.

#include <benchmark/benchmark.h>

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

void firstSecond(benchmark::State& state, const char* scene) {
    benchsupport::startRuntime();
    engine::renderer().setSolidPicturesAsFills(state.range(0) != 0);
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 59 == 0) {
            state.PauseTiming();
            opened(scene);
            state.ResumeTiming();
        }
        engine::runFrames(1);
        engine::renderFrame();
    }
    engine::renderer().setSolidPicturesAsFills(true);
    engine::world().clear();
}

void steady(benchmark::State& state, const char* scene) {
    benchsupport::startRuntime();
    engine::renderer().setSolidPicturesAsFills(state.range(0) != 0);
    opened(scene);
    for (int i = 0; i < 120; ++i) engine::runFrames(1);
    for (auto _ : state) {
        engine::runFrames(1);
        engine::renderFrame();
    }
    engine::renderer().setSolidPicturesAsFills(true);
    engine::world().clear();
}

void BM_MenuFirstSecond(benchmark::State& s) { firstSecond(s, "SceneMenu"); }
void BM_MenuSteady(benchmark::State& s) { steady(s, "SceneMenu"); }
void BM_LevelFirstSecond(benchmark::State& s) { firstSecond(s, "SceneGames"); }
void BM_LevelSteady(benchmark::State& s) { steady(s, "SceneGames"); }
BENCHMARK(BM_MenuFirstSecond)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuSteady)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFirstSecond)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSteady)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
