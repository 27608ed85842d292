#pragma once
// What the fuzzers that play the game share: the game started headless once per process on the
// real assets, quiet (a fuzzer runs millions of inputs and the log would drown it), and put back
// to a fresh start before each input.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "engine/app.h"
#include "engine/store.h"
#include "engine/world.h"
#include "game/game_app.h"
#include "game/progress/control_audio.h"
#include "game/progress/control_data.h"
#include "game/progress/control_games.h"

namespace fuzzgame {

inline void quietLog(void*, int, SDL_LogPriority, const char*) {}

// Call once, from LLVMFuzzerInitialize. TESSARINE_FUZZ_LOG=1 keeps the log (to read a crash).
inline engine::AppConfig& start() {
    if (!SDL_getenv("TESSARINE_FUZZ_LOG")) SDL_LogSetOutputFunction(quietLog, nullptr);
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::HeadlessSetup setup;
    setup.assets = TESSARINE_SOURCE_ASSETS;
    if (!engine::startHeadless(setup)) {
        std::fprintf(stderr, "the game does not start headless\n");
        std::abort();
    }
    static engine::AppConfig config = game::makeGameConfig();
    // The game empties its world before it ends; a fuzzer's exit must too, while the input
    // and audio the components let go of at their end still exist.
    std::atexit([] { engine::world().clear(); });
    return config;
}

// The game as a new process finds it: no objects, the statics at their start values, an empty
// store in memory, the persistent objects booted.
inline void fresh() {
    engine::world().clear();
    game::ControlGames::resetForTests();
    game::ControlData::resetForTests();
    game::ControlAudio::inMusic = 1;
    game::ControlAudio::inSound = 1;
    engine::setStore(engine::Store::open(""));
    engine::world().seed(1);
    engine::world().boot("boot");
}

}  // namespace fuzzgame
