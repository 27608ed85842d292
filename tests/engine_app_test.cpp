// The application driven a step at a time, as a platform whose main loop calls the game back
// once a frame drives it: set up headless, one iteration a call, then shut down.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/world.h"
#include "game/game_app.h"

namespace {

namespace fs = std::filesystem;

// Headless, each iteration runs one line of the script (a comment too), and the run ends at
// the script's end, its `quit` or its first error; with no script, 60 one-frame iterations.
TEST(EngineApp, HeadlessIterationsRunTheScriptALineAtATime) {
    struct Case {
        const char* name;
        std::string script;       // "" runs with no script
        std::vector<int> frames;  // the frame after each iteration that goes on
        int end;                  // the exit code of the iteration that ends the run
    };
    const Case cases[] = {
        {"to its end", "frames 30\n# a comment\nwait 0.5\n", {30, 30, 60}, 0},
        {"to its quit", "frames 2\nquit\nframes 100\n", {2}, 0},
        {"to its error", "frames 3\nwait soon\nframes 100\n", {3}, 1},
        {"no script", "", std::vector<int>(60), 0},
    };
    const fs::path dir = fs::temp_directory_path() / ("engine-app-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / "script") << c.script;
        std::vector<std::string> args = {"tessarine", "--headless", "--data-dir", (dir / "data").string(),
                                         "--scene",   "SceneDemo"};
        if (!c.script.empty()) args.insert(args.end(), {"--script", (dir / "script").string()});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());

        engine::App app(game::makeGameConfig());
        ASSERT_EQ(app.parse(static_cast<int>(argv.size()), argv.data()), std::nullopt);
        ASSERT_EQ(app.init(), std::nullopt);
        EXPECT_EQ(engine::world().frame(), 0) << "the first scene loads in frame 0";
        std::vector<int> frames = c.frames;
        if (c.script.empty())
            for (size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<int>(i) + 1;
        for (int want : frames) {
            ASSERT_EQ(app.iterate(), std::nullopt);
            EXPECT_EQ(engine::world().frame(), want);
        }
        EXPECT_EQ(app.iterate(), std::optional<int>(c.end));
        EXPECT_EQ(app.quit(c.end), c.end);
    }
    fs::remove_all(dir);
}

}  // namespace
