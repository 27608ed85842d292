// Start to the first frame in a real window: the game's own start-up (SDL, the window, the
// store, the first scene) through its first frame presented, in this process, with the
// user's folders in a throw-away home. Warm: the picture cache holds what an earlier start
// rasterised (a second start); cold: the cache is empty. Beside it, the floor of a start
// this cannot see: the game binary started and ended (`--version`), its libraries loaded.
//
// Needs a display: run under Xvfb (`Xvfb :99 & DISPLAY=:99 ...`). The label names the renderer
// the game drew its first frame with (a second start on a display whose OpenGL is drawn on the
// processor draws with SDL's software renderer).

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/app.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "game/game_app.h"

extern char** environ;

namespace startbench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The game started with a home of its own; the seconds to its first frame presented, or < 0.
double startOnce(std::string* rendererName = nullptr) {
    std::vector<std::string> args = {"tessarine", "--assets", TESSARINE_SOURCE_ASSETS};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    const auto t0 = Clock::now();
    engine::App app(game::makeGameConfig());
    const bool bad = app.parse(static_cast<int>(argv.size()), argv.data()) || app.init() || app.iterate();
    if (bad) {
        app.quit(1);
        return -1;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    SDL_RendererInfo info;
    if (rendererName && SDL_GetRendererInfo(engine::renderer().sdl(), &info) == 0) *rendererName = info.name;
    app.quit(0);
    return seconds;
}

void BM_WindowStartToFirstFrame(benchmark::State& state) {
    if (benchsupport::noDisplay(state)) return;
    const bool warm = state.range(0) != 0;
    const fs::path home = fs::temp_directory_path() / ("tessarine-start-" + std::to_string(getpid()));
    fs::remove_all(home);
    for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        const std::string dir = (home / v).string();
        setenv(v, dir.c_str(), 1);
    }
    if (warm && startOnce() < 0) state.SkipWithError("the game did not open its window");
    int entries = 0;
    std::string drawnWith;
    for (auto _ : state) {
        if (!warm) fs::remove_all(home / "XDG_CACHE_HOME");
        const double s = startOnce(&drawnWith);
        if (s < 0) {
            state.SkipWithError("the game did not open its window");
            break;
        }
        state.SetIterationTime(s);
        // The rasters the cache holds after the start.
        entries = 0;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(home / "XDG_CACHE_HOME", ec))
            entries += e.path().extension() == ".px";
    }
    state.counters["cache_entries"] = entries;
    state.SetLabel(drawnWith);
    fs::remove_all(home);
}
BENCHMARK(BM_WindowStartToFirstFrame)->Arg(1)->Arg(0)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor of the window's part: SDL's video started, a window of the game's size and its
// renderer made, one cleared frame presented. Arg 0: SDL's first choice of renderer (an
// accelerated one); 1: its software renderer presenting straight to the window, as the game
// draws on a display whose OpenGL is a software rasteriser.
void BM_WindowFloor(benchmark::State& state) {
    if (benchsupport::noDisplay(state)) return;
    const bool software = state.range(0) != 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER);
        if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Window* window =
            SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, SDL_WINDOW_SHOWN);
        const Uint32 flags = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
        SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, flags) : nullptr;
        if (!r) r = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
        if (!r) {
            state.SkipWithError("no window");
            break;
        }
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        SDL_DestroyRenderer(r);
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
}
BENCHMARK(BM_WindowFloor)->Arg(0)->Arg(1)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ProcessStartFloor(benchmark::State& state) {
    const std::string binary = benchsupport::gameBinary();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        char* argv[] = {const_cast<char*>(binary.c_str()), const_cast<char*>("--version"), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (rc == 0) waitpid(pid, &status, 0);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        if (rc != 0) {
            state.SkipWithError("the game binary did not start");
            break;
        }
    }
}
BENCHMARK(BM_ProcessStartFloor)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace startbench
