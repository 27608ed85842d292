// Per-frame costs: the updates and the drawing of the demonstration scene, of the level
// scene and of 500 pictures, and the same 500 pictures drawn by a minimal hand-written SDL
// program: the floor the runtime's drawing is measured against.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <tuple>

#include "bench_support.h"
#include "engine/app.h"
#include "engine/assets.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace {

using benchsupport::fiveHundred;
using benchsupport::Placement;

void updates(benchmark::State& state, const char* scene) {
    benchsupport::startRuntime();
    benchsupport::openScene(scene);
    for (auto _ : state) engine::runFrames(1);
    engine::world().clear();
}

void drawing(benchmark::State& state, const char* scene) {
    benchsupport::startRuntime();
    benchsupport::openScene(scene);
    engine::runFrames(1);
    engine::renderFrame();  // pictures and texts are made on their first frame, not on every one
    for (auto _ : state) engine::renderFrame();
    engine::world().clear();
}

void BM_DemoUpdate(benchmark::State& state) {
    updates(state, "SceneDemo");
}
void BM_DemoRender(benchmark::State& state) {
    drawing(state, "SceneDemo");
}
void BM_LevelSceneUpdate(benchmark::State& state) {
    updates(state, "SceneGames");
}
void BM_LevelSceneRender(benchmark::State& state) {
    drawing(state, "SceneGames");
}
BENCHMARK(BM_DemoUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DemoRender)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelSceneUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelSceneRender)->Unit(benchmark::kMicrosecond);

void BM_PicturesUpdate(benchmark::State& state) {
    benchsupport::startRuntime();
    benchsupport::addFiveHundred();
    engine::world().step(0);
    for (auto _ : state) engine::runFrames(1);
    engine::world().clear();
}
BENCHMARK(BM_PicturesUpdate)->Unit(benchmark::kMicrosecond);

void BM_PicturesRender(benchmark::State& state) {
    benchsupport::startRuntime();
    benchsupport::addFiveHundred();
    engine::world().step(0);
    engine::renderFrame();
    for (auto _ : state) engine::renderFrame();
    engine::world().clear();
}
BENCHMARK(BM_PicturesRender)->Unit(benchmark::kMicrosecond);

// ---- the floor: a program of its own, with its own frame, software renderer and textures,
// rasterised at the very pixel sizes the runtime chose, drawing the same quads.

struct HandWritten {
    SDL_Surface* frame = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::map<std::tuple<std::string, int, int>, SDL_Texture*> textures;
    std::vector<SDL_Texture*> textureOf;  // one per placement

    HandWritten() {
        // Ask the runtime which texture size it drew each placement at.
        benchsupport::startRuntime();
        benchsupport::addFiveHundred();
        engine::world().step(0);
        frame = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(frame);
        for (const Placement& p : fiveHundred()) {
            SDL_Texture* theirs = engine::resources().texture(engine::renderer().sdl(), p.picture, p.w, p.h);
            int w = 0, h = 0;
            SDL_QueryTexture(theirs, nullptr, nullptr, &w, &h);
            auto key = std::make_tuple(p.picture, w, h);
            if (!textures.count(key)) {
                const std::string svg = engine::readAssetText(p.picture + ".svg").value_or("");
                SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
                SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
                SDL_RWclose(rw);
                SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, s);
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                SDL_FreeSurface(s);
                textures[key] = t;
            }
            textureOf.push_back(textures[key]);
        }
        engine::world().clear();
    }
    ~HandWritten() {
        for (auto& [_, t] : textures) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(frame);
    }
    void clear() const {
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, 8, 8, 14, 255);
        SDL_RenderClear(sdl);
    }
};

// Screen pixels of a placement's corners (top-left, top-right, bottom-right, bottom-left).
std::array<SDL_FPoint, 4> cornersOf(const Placement& p) {
    const float c = std::cos(p.rotation * 3.14159265f / 180), s = std::sin(p.rotation * 3.14159265f / 180);
    const float local[4][2] = {{-p.w / 2, p.h / 2}, {p.w / 2, p.h / 2}, {p.w / 2, -p.h / 2}, {-p.w / 2, -p.h / 2}};
    std::array<SDL_FPoint, 4> out;
    for (int i = 0; i < 4; ++i) {
        const float x = p.x + c * local[i][0] - s * local[i][1], y = p.y + s * local[i][0] + c * local[i][1];
        out[static_cast<size_t>(i)] = {x + 540, 960 - y};
    }
    return out;
}

void BM_PicturesHandWrittenGeometry(benchmark::State& state) {
    HandWritten program;
    std::vector<std::array<SDL_Vertex, 4>> quads;
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Placement& p : fiveHundred()) {
        const auto corners = cornersOf(p);
        std::array<SDL_Vertex, 4> q;
        const auto alpha = static_cast<Uint8>(std::lround(p.alpha * 255));
        for (size_t i = 0; i < 4; ++i) q[i] = {corners[i], {255, 255, 255, alpha}, uv[i]};
        quads.push_back(q);
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    for (auto _ : state) {
        program.clear();
        for (size_t i = 0; i < quads.size(); ++i)
            SDL_RenderGeometry(program.sdl, program.textureOf[i], quads[i].data(), 4, indices, 6);
        SDL_RenderPresent(program.sdl);
    }
}
BENCHMARK(BM_PicturesHandWrittenGeometry)->Unit(benchmark::kMicrosecond);

void BM_PicturesHandWrittenCopyEx(benchmark::State& state) {
    HandWritten program;
    for (auto _ : state) {
        program.clear();
        for (size_t i = 0; i < fiveHundred().size(); ++i) {
            const Placement& p = fiveHundred()[i];
            SDL_Texture* t = program.textureOf[i];
            SDL_SetTextureAlphaMod(t, static_cast<Uint8>(std::lround(p.alpha * 255)));
            const SDL_FRect dst{p.x + 540 - p.w / 2, 960 - p.y - p.h / 2, p.w, p.h};
            SDL_RenderCopyExF(program.sdl, t, nullptr, &dst, -p.rotation, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(program.sdl);
    }
}
BENCHMARK(BM_PicturesHandWrittenCopyEx)->Unit(benchmark::kMicrosecond);

// ---- a frame's cost against the number of pictures on screen: the first n of the 500,
// upright, as most of a screen's pictures are.
// Mode 0: every frame drawn, changed or not (as the loop drew before it left still frames
// alone, every layer drawn); 1: at rest, nothing changed (what the game's loop costs now
// while nothing moves); 2: the topmost picture turning (an animation: the frame is drawn, from
// that picture up when the layers below are kept); 3: the hand-written floor.
constexpr int kDrawnEveryFrame = 0, kAtRest = 1, kOneTurning = 2, kFloor = 3;

void BM_FramePictures(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    if (mode == kFloor) {
        HandWritten program;
        for (auto _ : state) {
            program.clear();
            for (size_t i = 0; i < n; ++i) {
                const Placement& p = fiveHundred()[i];
                SDL_Texture* t = program.textureOf[i];
                SDL_SetTextureAlphaMod(t, static_cast<Uint8>(std::lround(p.alpha * 255)));
                const SDL_FRect dst{p.x + 540 - p.w / 2, 960 - p.y - p.h / 2, p.w, p.h};
                SDL_RenderCopyExF(program.sdl, t, nullptr, &dst, 0, nullptr, SDL_FLIP_NONE);
            }
            SDL_RenderPresent(program.sdl);
        }
        state.counters["pictures"] = static_cast<double>(n);
        return;
    }
    benchsupport::startRuntime();
    engine::Object* root = benchsupport::addFiveHundred();
    for (size_t i = 0; i < root->children().size(); ++i) {
        root->children()[i]->rotation = 0;
        if (i >= n) root->children()[i]->setActive(false);
    }
    engine::world().step(0);
    engine::renderFrame();
    engine::renderer().setLeaveStillFrames(mode != kDrawnEveryFrame);
    engine::renderer().setLowerLayersKept(mode != kDrawnEveryFrame);
    // The topmost turns, always the same small coin: what its own turning costs stays out of it.
    engine::Object* turning = n > 0 ? root->children()[n - 1].get() : nullptr;
    if (mode == kOneTurning && turning) {
        turning->getComponent<engine::Image>()->picture.name = "ui/coin";
        turning->size = {120, 120};
    }
    long drawn = 0;
    auto frame = [&] {
        if (mode == kOneTurning && turning) turning->rotation += 1;
        engine::runFrames(1);
        if (!engine::renderer().render(engine::world())) return false;
        SDL_RenderPresent(engine::renderer().sdl());
        return true;
    };
    for (int i = 0; i < 3; ++i) frame();  // the frames it takes to find what holds still
    const long kept0 = engine::renderer().framesFromKeptLayers();
    for (auto _ : state) drawn += frame() ? 1 : 0;
    state.counters["from_kept_share"] = state.iterations()
                                            ? static_cast<double>(engine::renderer().framesFromKeptLayers() - kept0) /
                                                  static_cast<double>(state.iterations())
                                            : 0;
    engine::renderer().setLeaveStillFrames(true);
    engine::renderer().setLowerLayersKept(true);
    state.counters["pictures"] = static_cast<double>(n);
    state.counters["drawn_share"] =
        state.iterations() ? static_cast<double>(drawn) / static_cast<double>(state.iterations()) : 0;
    engine::world().clear();
}
BENCHMARK(BM_FramePictures)
    ->ArgsProduct({{1, 50, 100, 200, 300, 400, 500}, {kDrawnEveryFrame, kAtRest, kOneTurning, kFloor}})
    ->ArgNames({"pictures", "mode"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
