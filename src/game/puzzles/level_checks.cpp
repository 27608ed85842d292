// --check-assets for the levels: every level template (p/GS*.json) is built on its own, with
// nothing else of the game around it, and each puzzle and companion in it checks its
// authored data (DataChecked). Each fault names file, object and field.

#include <algorithm>
#include <filesystem>

#include "engine/assets.h"
#include "engine/loader.h"
#include "engine/resources.h"
#include "game/app_extension.h"
#include "game/puzzles/kit.h"

namespace game {

namespace {

void collect(const engine::Object& o, std::vector<std::string>& faults) {
    for (const auto& c : o.components()) {
        const std::vector<std::string> found = dataFaults(*c);
        faults.insert(faults.end(), found.begin(), found.end());
    }
    for (const auto& child : o.children()) collect(*child, faults);
}

// The level number of "GS12", for listing the levels in their order.
int levelNumber(const std::string& stem) {
    try {
        return std::stoi(stem.substr(2));
    } catch (...) {
        return 0;
    }
}

std::vector<std::string> checkLevelData() {
    namespace fs = std::filesystem;
    std::vector<std::string> stems;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(engine::assetRoot()) / "p", ec)) {
        const fs::path& f = entry.path();
        if (entry.is_regular_file() && f.extension() == ".json" && f.stem().string().rfind("GS", 0) == 0)
            stems.push_back(f.stem().string());
    }
    std::sort(stems.begin(), stems.end(), [](const std::string& a, const std::string& b) {
        return levelNumber(a) != levelNumber(b) ? levelNumber(a) < levelNumber(b) : a < b;
    });
    std::vector<std::string> faults;
    for (const std::string& stem : stems) {
        const std::string path = "p/" + stem;
        const nlohmann::json* doc = engine::resources().templateJson(path);
        if (!doc) continue;  // the engine's own check names what is wrong with the file
        std::vector<std::string> errors;
        std::unique_ptr<engine::Object> tree = engine::Loader::build(*doc, path + ".json", errors);
        if (!tree) continue;  // likewise
        tree->templatePath = path;
        collect(*tree, faults);
    }
    return faults;
}

void addLevelChecks(engine::AppConfig& c) { c.assetChecks.push_back(checkLevelData); }

}  // namespace

GAME_APP_EXTENSION(addLevelChecks);

}  // namespace game
