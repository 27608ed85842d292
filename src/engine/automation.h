#pragma once
// The automation script: drives the real game headless, line by line, as a player would.

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "engine/app.h"

namespace engine {

class Automation {
public:
    // The engine's commands, then the game's (`config.commands`), in one table.
    explicit Automation(const AppConfig& config);
    Automation(const Automation&) = delete;
    Automation& operator=(const Automation&) = delete;
    // Runs the script to its end, `quit` or its first error; the exit status.
    int run(std::istream& in, std::ostream& out, std::ostream& err);
    // Runs the next line of `in`: nothing while the script goes on, else its exit status (0 at
    // its end or `quit`, 1 at an error, which goes to `err` with the line's number).
    std::optional<int> step(std::istream& in, std::ostream& out, std::ostream& err);
    // One line; "" when it ran, else the error.
    std::string runLine(const std::string& line, std::ostream& out, bool& quit);

    // The automation's view of the game, also for tests.
    static nlohmann::json state(const AppConfig& config);
    static nlohmann::json inspect(const std::string& name);

private:
    std::vector<ScriptCommand> builtins();

    const AppConfig& config_;
    std::vector<ScriptCommand> commands_;
    int lineNumber_ = 0;
    // Where the line being run writes, and whether it ends the script.
    std::ostream* out_ = nullptr;
    bool* quit_ = nullptr;
};

}  // namespace engine
