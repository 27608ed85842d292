#pragma once
// The automation script: drives the real game headless, line by line, as a player would.

#include <istream>
#include <string>
#include <vector>

#include "engine/app.h"

namespace engine {

class Automation {
public:
    explicit Automation(const AppConfig& config) : config_(config) {}
    // Runs the script to its end, `quit` or its first error; the exit status.
    int run(std::istream& in, std::ostream& out, std::ostream& err);
    // One line; "" when it ran, else the error.
    std::string runLine(const std::string& line, std::ostream& out, bool& quit);

    // The automation's view of the game, also for tests.
    static nlohmann::json state(const AppConfig& config);
    static nlohmann::json inspect(const std::string& name);

private:
    const AppConfig& config_;
};

}  // namespace engine
