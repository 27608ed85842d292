#pragma once
// The application: command line, window or headless output, the frame loop, and the hooks
// through which the game adds its own options, script commands and state.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

union SDL_Event;

namespace engine {

struct AppOption {
    std::string name;       // "--level"
    std::string valueName;  // "N"; empty for a flag
    std::string help;
    // Returns an error message, or "" when the value was taken.
    std::function<std::string(const std::string& value)> apply;
    // The option makes the run only answer (a listing): it needs no window or display.
    bool answersOnly = false;
};

// A command of the automation script; the engine's own (wait, press, state...) and the game's
// sit in one table.
struct ScriptCommand {
    std::string name;
    std::string usage;
    // Returns an error message, or "" when it ran.
    std::function<std::string(const std::vector<std::string>& args)> run;
    // How many words may follow the name; the table answers "usage: ..." to any other count.
    // A command that counts its own words (-1) has its usage added to its other errors.
    int minArgs = -1, maxArgs = -1;
};

// A check the game adds to --check-assets, run after the engine's own on the same assets:
// every fault it finds, each naming its file, object and field (it prints nothing itself).
using AssetCheck = std::function<std::vector<std::string>()>;

struct AppConfig {
    std::string name = "tessarine";
    std::string version = "0";
    std::string summary;
    std::string firstScene;
    std::string bootTemplate = "boot";
    std::vector<AppOption> options;
    std::vector<ScriptCommand> commands;
    std::vector<std::function<void(nlohmann::json&)>> stateHooks;
    // With the store, settings and clock ready, before the boot template and the first
    // scene: the game loads what its first scene would have loaded. Answers "" or why the
    // options given cannot start that scene (the run then ends with it).
    std::function<std::string(const std::string& firstScene)> beforeFirstScene;
    // A mode that answers and ends instead of playing (its exit code), checked after set-up.
    std::function<std::optional<int>()> alternateRun;
    // Checks of the game's own data that --check-assets runs after the engine's.
    std::vector<AssetCheck> assetChecks;
};

struct HeadlessSetup {
    std::string assets;   // "" finds them as the game does
    std::string dataDir;  // "" keeps the store in memory
    unsigned seed = 1;
    std::string now = "2026-01-01 09:00";
    std::string configDir;  // "" reads no settings beyond the data folder's
};

// Sets up the runtime with no window: software rendering into a 1080 x 1920 frame, the
// silent audio backend, the fixed clock. Used by headless runs and by tests.
bool startHeadless(const HeadlessSetup& setup);
void stopHeadless();
// Runs n frames of 1/60 s; false when the run stopped before all of them (a stop signal, or
// the allowance below spent).
bool runFrames(int n);
// Bounds how many more frames runFrames may run, for a caller that must end in bounded time
// whatever a script asks of it (random scripts fed by a fuzzer); negative: no bound.
void setFrameAllowance(long frames);
// Called after each frame runFrames steps (nothing: none): a benchmark that plays a headless
// run as a window does draws and paces each frame there.
void setFrameHook(std::function<void()> hook);
// Draws the current frame and writes it as PNG, or as BMP to a name ending in ".bmp"; false
// for any other name, and when the file could not be written whole.
bool saveScreenshot(const std::string& path);
bool isScreenshotName(const std::string& path);
// Draws the current frame (headless: into the frame buffer).
void renderFrame();

// Checks every scene, template and picture, then runs the `extra` checks; prints each fault;
// the number of faults.
int checkAssets(bool verbose, const std::vector<AssetCheck>& extra = {});

// The application in the steps of a platform whose main loop calls the game back once a
// frame (a browser, a phone's activity): read the command line, set up (headless or a
// window) and load the first scene, then one iteration at a time, then shut down. Each of
// the first three gives an exit code when the run ends there; quit() follows whatever set-up
// was made, even a failed one.
class App {
public:
    explicit App(AppConfig config);
    ~App();
    // The command line; an exit code for --help, --version or a bad option.
    std::optional<int> parse(int argc, char** argv);
    // The runtime, headless or in a window; the game's options; the first scene. An exit code
    // when the run ends here: --check-assets, a mode that only answers, a fault.
    std::optional<int> init();
    // One iteration. Headless: one line of the script (with none, one of 60 frames). In a
    // window: the events waiting, one frame and its drawing. An exit code when the run ends.
    std::optional<int> iterate();
    // One event of the platform (iterate() passes those it finds waiting).
    void event(const SDL_Event& e);
    // Saves the progress when the game was played and lets go of everything; returns `code`.
    int quit(int code);

private:
    struct State;
    std::unique_ptr<State> s_;
};

// Parses, sets up, iterates until the run ends and shuts down, in the host's loop (a browser
// keeps calling it after this returns).
int runApp(AppConfig config, int argc, char** argv);

// Finds the assets: beside the binary, installed, or in the source tree.
std::string findAssetRoot(const char* argv0);

}  // namespace engine
