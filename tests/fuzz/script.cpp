// Random automation scripts over the running game, through the whole table of commands (the
// engine's and the game's). A bad line ends the script with its one-line error; nothing a
// script says crashes the game. Game time is bounded per input (a script may ask for a day).

#include <cstdint>
#include <sstream>
#include <string>

#include "engine/automation.h"
#include "engine/render.h"
#include "game_fixture.h"

namespace {
engine::AppConfig* config = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    config = &fuzzgame::start();
    // No drawing: a screenshot line then fails as "cannot write", rather than writing files
    // wherever a random path points.
    engine::renderer().detach();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzgame::fresh();
    config->beforeFirstScene(config->firstScene);
    engine::world().loadScene(config->firstScene);
    engine::setFrameAllowance(-1);
    engine::world().step(0);
    engine::setFrameAllowance(240);  // four seconds of game time
    engine::Automation automation(*config);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out, err;
    const int code = automation.run(in, out, err);
    const std::string error = err.str();
    // An error is one line naming the script line ("script line 3: ...").
    if (code != 0 && (error.rfind("script line ", 0) != 0 || error.find('\n') != error.size() - 1)) {
        std::fprintf(stderr, "exit %d with the error '%s'\n", code, error.c_str());
        std::abort();
    }
    engine::setFrameAllowance(-1);
    return 0;
}
