// The game in a real 540 x 960 window, left alone: the processor time it takes over 5 s and
// the frames it draws in them, once it has settled on a scene; a second start, with the
// renderer the first one chose. Beside the menu, the level and the level-complete panel. Beside it the same loop made
// to draw every frame (what it did before it left still frames alone), a scene with a
// picture that never stops turning (an animation plays at the display's rate), and the
// floor: a window whose loop only reads its events and sleeps a frame.
//
// Needs a display: run under Xvfb (`Xvfb :77 -screen 0 1280x1024x24 & DISPLAY=:77 ...`).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/app.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/game_app.h"
#include "game/level/game_general.h"
#include "game/progress/control_games.h"

namespace {

constexpr double kSettle = 2.5;   // seconds: the scene's cover has faded and its entrance ended
constexpr double kMeasure = 5.0;  // seconds left alone

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

double wallSeconds() {
    return SDL_GetPerformanceCounter() / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Turns its object a little every frame, for ever.
class Turning : public engine::Component {
public:
    void update(float dt) override { object().rotation += 90 * dt; }
};

// Frames of the game's own loop for `seconds`; the loop ending early is an error.
bool play(engine::App& app, double seconds) {
    const double end = wallSeconds() + seconds;
    while (wallSeconds() < end)
        if (app.iterate()) return false;
    return true;
}

void idle(benchmark::State& state, const char* scene, bool turning, bool panel = false) {
    if (benchsupport::noDisplay(state)) return;
    const bool leaveStill = state.range(0) != 0;
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "tessarine-idle-bench";
    std::filesystem::remove_all(data);
    std::vector<std::string> args = {"tessarine", "--data-dir", data.string(),          "--scene",
                                     scene,       "--assets",   TESSARINE_SOURCE_ASSETS};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    {
        // A first start, which finds out which renderer draws best here and keeps it for the
        // starts after it: the one measured is a second start, as a player's every later one.
        engine::App first(game::makeGameConfig());
        if (!first.parse(static_cast<int>(argv.size()), argv.data()) && !first.init()) play(first, 0.5);
        first.quit(0);
    }
    for (auto _ : state) {
        engine::App app(game::makeGameConfig());
        if (app.parse(static_cast<int>(argv.size()), argv.data()) || app.init()) {
            state.SkipWithError("the game did not open its window");
            break;
        }
        engine::renderer().setLeaveStillFrames(leaveStill);
        engine::renderer().setLowerLayersKept(leaveStill);
        if (turning) {
            auto spinner = std::make_unique<engine::Object>("Spinner");
            spinner->size = {300, 300};
            spinner->sortingOrder = 1000;
            spinner->addComponent<engine::Image>()->picture.name = "ui/coin";
            spinner->addComponent<Turning>();
            engine::world().dontDestroyOnLoad(engine::world().addRoot(std::move(spinner)));
        }
        bool ok = play(app, kSettle);
        if (panel && game::GameGeneral::mGames) {
            // The level won: the level-complete panel, its stages revealed, its rays turning.
            game::ControlGames::inStatus = game::ControlGames::GAMES_WIN;
            game::GameGeneral::mGames.get()->showEndGames();
            ok = ok && play(app, kSettle);
        }
        const long drawn0 = engine::renderer().framesDrawn(), run0 = engine::world().frame();
        const long inPart0 = engine::renderer().framesRedrawnInPart();
        const double cpu0 = processSeconds(), wall0 = wallSeconds();
        ok = ok && play(app, kMeasure);
        const double cpu = processSeconds() - cpu0, wall = wallSeconds() - wall0;
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] = 100 * cpu / wall;
        state.counters["frames_drawn"] = static_cast<double>(engine::renderer().framesDrawn() - drawn0);
        state.counters["frames_run"] = static_cast<double>(engine::world().frame() - run0);
        state.counters["drawn_in_part"] = static_cast<double>(engine::renderer().framesRedrawnInPart() - inPart0);
        state.counters["drawn_per_s"] = (engine::renderer().framesDrawn() - drawn0) / wall;
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(engine::renderer().sdl(), &info) == 0) state.SetLabel(info.name);
        engine::renderer().setLeaveStillFrames(true);
        engine::renderer().setLowerLayersKept(true);
        app.quit(0);
        if (!ok) state.SkipWithError("the game's loop ended by itself");
    }
    std::filesystem::remove_all(data);
}

void BM_IdleMenu(benchmark::State& s) {
    idle(s, "SceneMenu", false);
}
void BM_IdleLevel(benchmark::State& s) {
    idle(s, "SceneGames", false);
}
void BM_IdleLevelTurning(benchmark::State& s) {
    idle(s, "SceneGames", true);
}
void BM_IdlePanel(benchmark::State& s) {
    idle(s, "SceneGames", false, true);
}
// Arg 1: still frames are left alone (the game as it runs); 0: every frame is drawn.
BENCHMARK(BM_IdleMenu)->Arg(1)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleLevel)->Arg(1)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleLevelTurning)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
// The level-complete panel left showing: its rays turn for as long as it shows.
BENCHMARK(BM_IdlePanel)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The floor: a window of the same size whose loop reads its events and sleeps a frame.
void BM_IdleFloor(benchmark::State& state) {
    if (benchsupport::noDisplay(state)) return;
    for (auto _ : state) {
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER);
        SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
        SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
        if (!r) {
            state.SkipWithError("no window");
            break;
        }
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        long frames = 0;
        const double cpu0 = processSeconds(), wall0 = wallSeconds();
        while (wallSeconds() - wall0 < kMeasure) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            SDL_Delay(16);
            ++frames;
        }
        const double cpu = processSeconds() - cpu0, wall = wallSeconds() - wall0;
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] = 100 * cpu / wall;
        state.counters["frames_run"] = static_cast<double>(frames);
        SDL_DestroyRenderer(r);
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
}
BENCHMARK(BM_IdleFloor)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
