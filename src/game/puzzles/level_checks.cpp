// --check-assets for the levels: every level template (p/GS*.json) is built on its own, with
// nothing else of the game around it, and each puzzle and companion in it checks its
// authored data (DataChecked). Each fault names file, object and field.

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/assets.h"
#include "engine/loader.h"
#include "engine/resources.h"
#include "game/app_extension.h"
#include "game/puzzles/kit.h"

namespace game {

namespace {

// Whether a template holds the level scene, itself or through the templates it nests: its
// level anchor would then instantiate the level inside the level, without end.
bool holdsLevelScene(const nlohmann::json& doc) {
    std::vector<const nlohmann::json*> todo{&doc};  // a stack, not recursion: files may nest deep
    std::set<std::string> seen;
    while (!todo.empty()) {
        const nlohmann::json* j = todo.back();
        todo.pop_back();
        if (j->is_object()) {
            if (auto t = j->find("template"); t != j->end() && t->is_string()) {
                const std::string path = t->get<std::string>();
                if (path == "scenes/SceneGames") return true;
                if (seen.insert(path).second)
                    if (const nlohmann::json* nested = engine::resources().templateJson(path)) todo.push_back(nested);
            }
        }
        if (j->is_structured())
            for (const auto& child : *j) todo.push_back(&child);
    }
    return false;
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
        if (holdsLevelScene(*doc)) {
            faults.push_back(path + ".json: holds the level scene (scenes/SceneGames), which would instantiate "
                                    "the level inside itself");
            continue;
        }
        std::vector<std::string> errors;
        std::unique_ptr<engine::Object> tree = engine::Loader::build(*doc, path + ".json", errors);
        if (!tree) continue;  // likewise
        tree->templatePath = path;
        const std::vector<std::string> found = dataFaultsOfTree(*tree);
        faults.insert(faults.end(), found.begin(), found.end());
    }
    return faults;
}

void addLevelChecks(engine::AppConfig& c) { c.assetChecks.push_back(checkLevelData); }

}  // namespace

GAME_APP_EXTENSION(addLevelChecks);

}  // namespace game
