// The 500-picture frame on SDL's OpenGL renderer, in a hidden 1080 x 1920 window: is an atlas
// worth it? Mode 0 draws each picture from its own texture (the 8 kinds of picture, as the
// runtime does: a change of texture ends SDL's batch of quads); mode 1 draws the same quads
// from one atlas texture holding the 8 side by side (one batch); mode 2 draws every quad from
// one texture of one picture (the floor: nothing but the quads). Wall time a frame, presented
// (the GL of a machine without a graphics card draws on the processor, on threads of its own).
//
// Needs a display: run under Xvfb (`Xvfb :77 -screen 0 1280x1024x24 & DISPLAY=:77 ...`).

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/assets.h"

namespace glframebench {

using benchsupport::fiveHundred;
using benchsupport::Placement;

constexpr int kCell = 180;
constexpr int kOwnTextures = 0, kAtlas = 1, kFloor = 2;

SDL_Surface* rasterise(const std::string& picture) {
    const std::string svg = engine::readAssetText(picture + ".svg").value_or("");
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, kCell, kCell) : nullptr;
    if (rw) SDL_RWclose(rw);
    return s;
}

void BM_FramePicturesGL(benchmark::State& state) {
    if (benchsupport::noDisplay(state)) return;
    const int mode = static_cast<int>(state.range(0));
    engine::setAssetRoot(TESSARINE_SOURCE_ASSETS);
    // A headless runtime before this one asked for no display; this one opens a window.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("gl frame", 0, 0, 1080, 1920, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    if (!r || SDL_GetRendererInfo(r, &info) != 0 || std::string(info.name) != "opengl") {
        state.SkipWithError("no OpenGL renderer");
        if (r) SDL_DestroyRenderer(r);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return;
    }
    // The 8 kinds of picture: a texture each, and the same 8 in one atlas.
    std::map<std::string, SDL_Texture*> own;
    std::map<std::string, SDL_Rect> cellOf;
    SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, kCell * 4, kCell * 2, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(atlas, SDL_BLENDMODE_NONE);
    for (const Placement& p : fiveHundred()) {
        if (own.count(p.picture)) continue;
        SDL_Surface* s = rasterise(p.picture);
        if (!s) continue;
        const int i = static_cast<int>(own.size());
        const SDL_Rect cell{(i % 4) * kCell, (i / 4) * kCell, kCell, kCell};
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_Rect at = cell;
        SDL_BlitSurface(s, nullptr, atlas, &at);
        own[p.picture] = SDL_CreateTextureFromSurface(r, s);
        SDL_SetTextureBlendMode(own[p.picture], SDL_BLENDMODE_BLEND);
        cellOf[p.picture] = cell;
        SDL_FreeSurface(s);
    }
    SDL_Texture* atlasTexture = SDL_CreateTextureFromSurface(r, atlas);
    SDL_SetTextureBlendMode(atlasTexture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(atlas);
    SDL_Texture* one = own.begin()->second;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 8, 8, 14, 255);
        SDL_RenderClear(r);
        for (const Placement& p : fiveHundred()) {
            SDL_Texture* t = mode == kAtlas ? atlasTexture : mode == kOwnTextures ? own[p.picture] : one;
            const SDL_Rect* src = mode == kAtlas ? &cellOf[p.picture] : nullptr;
            SDL_SetTextureAlphaMod(t, static_cast<Uint8>(std::lround(p.alpha * 255)));
            const SDL_FRect dst{p.x + 540 - p.w / 2, 960 - p.y - p.h / 2, p.w, p.h};
            SDL_RenderCopyExF(r, t, src, &dst, 0, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(r);
    }
    state.SetLabel(mode == kAtlas         ? "one atlas"
                   : mode == kOwnTextures ? "a texture a picture"
                                          : "one picture's texture");
    for (auto& [_, t] : own) SDL_DestroyTexture(t);
    SDL_DestroyTexture(atlasTexture);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_Quit();
}
BENCHMARK(BM_FramePicturesGL)
    ->Arg(kOwnTextures)
    ->Arg(kAtlas)
    ->Arg(kFloor)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace glframebench
