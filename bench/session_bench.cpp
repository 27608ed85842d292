// A played session, as a player meets it: one process, the menu, Play (the door opens and
// zooms into level 1), each level won by its solution, Next on each level-complete panel, the
// rating prompt dismissed whenever it comes, through all 54 levels. Headless at 1080 x 1920 on
// SDL's software renderer, as a window on a machine without a graphics card draws, with a
// disk cache of its own that starts empty (a first evening with the game). Every frame is
// stepped, drawn (when it changed, as a window's loop draws) and paced at 60 a second; the
// background makes pictures in the time a frame sleeps.
//
// Reported: the worst frame (and the level it came in), the 99th percentile, the frames over
// 33 ms and over 16.7 ms, in wall time, and `cpu_*` the same in the drawing thread's processor
// time, which leaves out what other programs of a busy machine took; resident memory after
// each level (`levelNN_MB`, read as its panel shows; `rss_most_MB` the most) and each level's
// worst frame (`levelNN_worst_ms`); the processor time a frame takes while a level-complete
// panel shows (its rays turning) beside the menu's at rest in the same run (`panel_vs_menu`). The first frame (the
// start, with its own budget) is left out of the frames and reported alone.
//
// Argument: the last level played (0 for the whole session, to the last level; fewer for a
// quick look).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "engine/app.h"
#include "engine/automation.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game/game_app.h"
#include "game/level/level.h"
#include "game/progress/control_games.h"

namespace sessionbench {

using Clock = std::chrono::steady_clock;

double residentMb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) / 1024.0;
    return -1;
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Each frame the automation steps is drawn, presented and paced here, and measured from the
// end of the last frame's sleep to the end of its present.
struct Pacer {
    std::vector<double> frames;  // seconds, wall
    // The drawing thread's own processor time a frame: on a shared machine the wall time also
    // holds the time other programs had the processor, this only the frame's own work.
    std::vector<double> cpuFrames;
    double cpuStart = threadCpuSeconds();
    Clock::time_point start = Clock::now(), next = start;
    int level = 0;
    std::vector<double> worstOfLevel = std::vector<double>(game::Level::count() + 1, 0.0);
    double worst = 0;
    int worstLevel = 0;
    bool measuring = false;
    double firstFrame = 0;
    // TESSARINE_SESSION_FRAMES=FILE: every frame written down (its number, level, scene,
    // milliseconds, rasters the drawing thread made or waited for, its processor milliseconds),
    // to find a slow one.
    FILE* log =
        std::getenv("TESSARINE_SESSION_FRAMES") ? std::fopen(std::getenv("TESSARINE_SESSION_FRAMES"), "w") : nullptr;
    int lastWaited = 0;
    ~Pacer() {
        if (log) std::fclose(log);
    }

    void frame() {
        if (engine::renderer().render(engine::world())) SDL_RenderPresent(engine::renderer().sdl());
        const auto end = Clock::now();
        const double t = std::chrono::duration<double>(end - start).count();
        const double cpu = threadCpuSeconds() - cpuStart;
        if (measuring) {
            frames.push_back(t);
            cpuFrames.push_back(cpu);
            if (log) {
                const int waited = engine::resources().counts().waited;
                std::fprintf(log, "%zu %d %s %.2f %d %.2f\n", frames.size(), level, engine::world().sceneName().c_str(),
                             t * 1e3, waited - lastWaited, cpu * 1e3);
                lastWaited = waited;
            }
            if (t > worst) worst = t, worstLevel = level;
            worstOfLevel[static_cast<size_t>(level)] = std::max(worstOfLevel[static_cast<size_t>(level)], t);
        } else if (firstFrame == 0) {
            firstFrame = t;
        }
        // A display's rate: a late frame is not made up for by the next ones.
        next += std::chrono::microseconds(16667);
        if (next < end) next = end;
        std::this_thread::sleep_until(next);
        start = Clock::now();
        cpuStart = threadCpuSeconds();
    }
};

// The processor time a frame of the process takes over `n` frames.
double cpuPerFrame(int n) {
    const double c0 = processCpuSeconds();
    engine::runFrames(n);
    return (processCpuSeconds() - c0) / n;
}

std::vector<std::string> solution(int level, unsigned& seed) {
    std::ifstream in(std::string(TESSARINE_SOURCE_ASSETS) + "/../tests/solutions/GS" + std::to_string(level) + ".txt");
    std::vector<std::string> lines;
    seed = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# seed ", 0) == 0) seed = static_cast<unsigned>(std::stoul(line.substr(7)));
        if (line.empty() || line[0] == '#') continue;
        lines.push_back(line);
    }
    return lines;
}

bool active(const std::string& name) {
    const nlohmann::json j = engine::Automation::inspect(name);
    return j.is_object() && j["active"].get<bool>();
}

void BM_PlayedSession(benchmark::State& state) {
    int last = 0;
    const auto cache = std::filesystem::temp_directory_path() / ("tessarine-session-" + std::to_string(getpid()));
    for (auto _ : state) {
        std::filesystem::remove_all(cache);
        benchsupport::startRuntime();
        last = state.range(0) > 0 ? static_cast<int>(state.range(0)) : game::Level::count();
        engine::resources().clear();
        engine::resources().setCacheFolder(cache.string(), 256ull << 20);
        const engine::AppConfig config = game::makeGameConfig();
        engine::Automation automation(config);
        std::ostringstream out;
        std::string error;
        auto run = [&](const std::string& line) {
            bool quit = false;
            const std::string e = automation.runLine(line, out, quit);
            if (!e.empty() && error.empty())
                error = "level " + std::to_string(game::ControlGames::mLevel) + ": " + line + ": " + e;
            return e.empty();
        };
        Pacer pacer;
        engine::setFrameHook([&pacer] { pacer.frame(); });
        // TESSARINE_SESSION_FROM=N starts the session at level N (a quick look at the later ones).
        const int from = std::getenv("TESSARINE_SESSION_FROM") ? std::atoi(std::getenv("TESSARINE_SESSION_FROM")) : 1;
        unsigned firstSeed = 0;
        solution(from, firstSeed);
        if (firstSeed) engine::world().seed(firstSeed);
        benchsupport::openScene("SceneMenu", from);
        run("frames 1");  // the start: its first frame
        pacer.measuring = true;
        run("wait 2");
        const double menuCpu = cpuPerFrame(120);  // the menu at rest
        pacer.level = from;
        if (from == 1)
            run("press BtnPlay");
        else {  // the menu's play leads to the first level not won: this one is loaded instead
            game::ControlGames::mLevel = from;
            run("load SceneGames");
        }
        int won = 0, rates = 0;
        double panelCpu = 0, rssMost = 0;
        int panels = 0;
        for (int level = from; level <= last && error.empty(); ++level) {
            pacer.level = level;
            // In the level scene, its cover gone, as a player starts to play.
            auto playing = [level] {
                return engine::world().sceneName() == "SceneGames" && game::ControlGames::mLevel == level &&
                       game::ControlGames::inStatus == game::ControlGames::GAMES_PLAY;
            };
            for (int i = 0; i < 600 && !playing(); ++i) run("frames 1");
            if (!playing() && error.empty()) error = "level " + std::to_string(level) + " was not entered";
            run("wait 0.5");
            unsigned seed = 0;
            std::string lastAt;
            for (const std::string& line : solution(level, seed)) {
                if (!run(line)) break;
                if (line.rfind("down ", 0) == 0 || line.rfind("move ", 0) == 0) lastAt = line.substr(5);
            }
            // A solution may end with the finger still down on its winning move: it lifts.
            if (engine::input().pointerHeld() && !lastAt.empty()) run("up " + lastAt);
            solution(level + 1, seed);  // the next level's
            if (game::ControlGames::inStatus == game::ControlGames::GAMES_WIN)
                ++won;
            else if (error.empty())
                error = "level " + std::to_string(level) + " was not won by its solution";
            for (int i = 0; i < 900 && !active("BtnNext"); ++i) run("frames 1");
            // The panel at rest, its rays turning, the time a player reads it.
            panelCpu += cpuPerFrame(30);
            ++panels;
            const double rss = residentMb();
            rssMost = std::max(rssMost, rss);
            char name[32];
            std::snprintf(name, sizeof name, "level%02d_MB", level);
            state.counters[name] = rss;
            std::snprintf(name, sizeof name, "level%02d_textures_MB", level);
            state.counters[name] = static_cast<double>(engine::resources().counts().textureBytes) / (1 << 20);
            if (level == last) break;
            // The next level's random start is drawn as a --seed run draws it: from the seed, at
            // its load (the panel's leaving waits a moment before it).
            if (!run("press BtnNext")) break;
            if (seed) engine::world().seed(seed);
            run("frames 2");
            if (engine::world().sceneName() == "SceneRate") {
                ++rates;
                run("wait 1");
                if (seed) engine::world().seed(seed);
                run("press BtnCancel");
            }
        }
        run("press BtnNext");
        run("wait 1");
        engine::setFrameHook(nullptr);

        std::vector<double> sorted = pacer.frames;
        std::sort(sorted.begin(), sorted.end());
        const auto n = sorted.size();
        const double p99 = n ? sorted[std::min(n - 1, static_cast<size_t>(static_cast<double>(n) * 0.99))] : 0;
        state.counters["frames"] = static_cast<double>(n);
        state.counters["worst_ms"] = pacer.worst * 1e3;
        state.counters["worst_level"] = pacer.worstLevel;
        state.counters["p99_ms"] = p99 * 1e3;
        state.counters["median_ms"] = n ? sorted[n / 2] * 1e3 : 0;
        state.counters["over_33ms"] =
            static_cast<double>(std::count_if(sorted.begin(), sorted.end(), [](double t) { return t > 0.033; }));
        state.counters["over_16ms"] =
            static_cast<double>(std::count_if(sorted.begin(), sorted.end(), [](double t) { return t > 0.0167; }));
        std::vector<double> cpuSorted = pacer.cpuFrames;
        std::sort(cpuSorted.begin(), cpuSorted.end());
        if (!cpuSorted.empty()) {
            state.counters["cpu_worst_ms"] = cpuSorted.back() * 1e3;
            state.counters["cpu_p99_ms"] =
                cpuSorted[std::min(n - 1, static_cast<size_t>(static_cast<double>(n) * 0.99))] * 1e3;
            state.counters["cpu_over_33ms"] = static_cast<double>(
                std::count_if(cpuSorted.begin(), cpuSorted.end(), [](double t) { return t > 0.033; }));
        }
        state.counters["first_frame_ms"] = pacer.firstFrame * 1e3;
        state.counters["rss_most_MB"] = rssMost;
        state.counters["won"] = won;
        state.counters["rate_prompts"] = rates;
        state.counters["menu_cpu_ms"] = menuCpu * 1e3;
        state.counters["panel_cpu_ms"] = panels ? panelCpu / panels * 1e3 : 0;
        state.counters["panel_vs_menu"] = panels && menuCpu > 0 ? panelCpu / panels / menuCpu : 0;
        for (int level = 1; level <= last; ++level) {
            char name[32];
            std::snprintf(name, sizeof name, "level%02d_worst_ms", level);
            state.counters[name] = pacer.worstOfLevel[static_cast<size_t>(level)] * 1e3;
        }
        if (!error.empty()) state.SkipWithError(error.c_str());
        engine::world().clear();
        engine::resources().clear();
        engine::resources().setCacheFolder("", 0);
    }
    std::filesystem::remove_all(cache);
}
BENCHMARK(BM_PlayedSession)->Arg(0)->Arg(6)->Arg(36)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace sessionbench
