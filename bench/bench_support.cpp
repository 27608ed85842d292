#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/app.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/progress/control_data.h"
#include "game/progress/control_games.h"

extern char** environ;

namespace benchsupport {

void startRuntime() {
    engine::HeadlessSetup setup;
    setup.assets = TESSARINE_SOURCE_ASSETS;
    engine::startHeadless(setup);
}

void openScene(const std::string& scene, int level) {
    game::ControlData::loadAudio();
    game::ControlData::mLoadCoin();
    game::ControlData::mLoadIQ();
    game::ControlGames::mLevel = level;
    engine::world().boot("boot");
    engine::world().loadScene(scene);
    engine::world().step(0);
}

const std::vector<Placement>& fiveHundred() {
    static const std::vector<Placement> placements = [] {
        // Icons, coins, stars and level tiles: the kinds of picture a busy screen holds.
        const char* pictures[] = {"ui/coin",    "ui/star_on",        "ui/ic_hint",          "ui/btn_round",
                                  "ui/ic_lock", "ui/img_level_pass", "ui/img_level_unlock", "ui/fx_spark"};
        std::mt19937 random(2026);
        auto uniform = [&random](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
        std::vector<Placement> out;
        for (int i = 0; i < 500; ++i) {
            const float side = uniform(90, 180);
            out.push_back({pictures[i % 8], uniform(-480, 480), uniform(-900, 900), side, side, uniform(0, 360),
                           uniform(0.6f, 1.0f)});
        }
        return out;
    }();
    return placements;
}

engine::Object* addFiveHundred() {
    auto root = std::make_unique<engine::Object>("Pictures");
    root->size = {engine::kCanvasWidth, engine::kCanvasHeight};
    for (size_t i = 0; i < fiveHundred().size(); ++i) {
        const Placement& p = fiveHundred()[i];
        std::string name = "P";
        name += std::to_string(i);  // GCC 12 sees a false overlap in "P" + std::to_string(i)
        auto o = std::make_unique<engine::Object>(name);
        o->anchoredPosition = {p.x, p.y};
        o->size = {p.w, p.h};
        o->rotation = p.rotation;
        auto* image = o->addComponent<engine::Image>();
        image->picture.name = p.picture;
        image->color.a = p.alpha;
        root->addChild(std::move(o));
    }
    return engine::world().addRoot(std::move(root));
}

std::string drawFrameLine() {
    // One file for the benchmark's whole run, removed when it ends; a BMP, written as the frame's
    // pixels are, so that the time is the frame's drawing and not a PNG's compression (~35 ms
    // of a 1080 x 1920 frame).
    static const struct Frame {
        std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("tessarine-bench-" + std::to_string(getpid()) + ".bmp");
        ~Frame() {
            std::error_code ec;
            std::filesystem::remove(file, ec);
        }
    } frame;
    return "screenshot " + frame.file.string();
}

std::string gameBinary() {
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "tessarine";
    return (std::filesystem::path(std::string(self, static_cast<size_t>(n))).parent_path() / "tessarine").string();
}

GameProcess spawnGame(const std::vector<std::string>& args) {
    int toGame[2], fromGame[2];
    GameProcess g;
    if (pipe(toGame) != 0 || pipe(fromGame) != 0) return g;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toGame[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromGame[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, toGame[1]);
    posix_spawn_file_actions_addclose(&actions, fromGame[0]);
    const std::string binary = gameBinary();
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&g.pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) g.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(toGame[0]);
    close(fromGame[1]);
    g.in = toGame[1];
    g.out = fromGame[0];
    return g;
}

namespace {
// A desktop always has other clients on its display (the window manager, a panel); a lone
// Xvfb has none, and when its last client leaves it resets itself, which makes the next
// client wait 20-50 ms to connect. One connection held for the whole run keeps the display
// as a desktop's is. libX11 is looked up at run time: the benchmarks need nothing to build.
void holdDisplay() {
#if defined(__linux__)
    static void* held = [] {
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        using Open = void* (*)(const char*);
        auto open = x11 ? reinterpret_cast<Open>(dlsym(x11, "XOpenDisplay")) : nullptr;
        return open ? open(nullptr) : nullptr;
    }();
    (void)held;
#endif
}
}  // namespace

bool noDisplay(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        holdDisplay();
        return false;
    }
    state.SkipWithError("no display: run under Xvfb with DISPLAY set");
    for (auto _ : state) {
    }
    return true;
}

}  // namespace benchsupport
