// --check-assets for the levels: every level template (p/GS*.json) is built on its own, with
// nothing else of the game around it, and each puzzle and companion in it checks its
// authored data (DataChecked). Each fault names file, object and field. Each level, p/GS1 to
// the last, names its hint on its root (the Level component) and has its solution beside
// the assets (tests/solutions/GS<N>.txt, where that folder is: not in an installed game).

#include "game/puzzles/level_checks.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/assets.h"
#include "engine/loader.h"
#include "engine/resources.h"
#include "game/app_extension.h"
#include "game/level/level.h"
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

// The folder of the levels' solutions beside the asset folder, or "" where there is none.
std::filesystem::path solutionFolder() {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(engine::assetRoot()) / ".." / "tests" / "solutions";
    return std::filesystem::is_directory(folder, ec) ? folder : std::filesystem::path();
}

bool hasLevelComponent(const engine::Object& root) {
    for (const auto& c : root.components())
        if (dynamic_cast<const Level*>(c.get())) return true;
    return false;
}

}  // namespace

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
    const fs::path solutions = solutionFolder();
    std::vector<std::string> faults;
    for (const std::string& stem : stems) {
        const std::string path = "p/" + stem;
        const nlohmann::json* doc = engine::resources().templateJson(path);
        if (!doc) continue;  // the engine's own check names what is wrong with the file
        if (holdsLevelScene(*doc)) {
            faults.push_back(path +
                             ".json: holds the level scene (scenes/SceneGames), which would instantiate "
                             "the level inside itself");
            continue;
        }
        std::vector<std::string> errors;
        std::unique_ptr<engine::Object> tree = engine::Loader::build(*doc, path + ".json", errors);
        if (!tree) continue;  // likewise
        tree->templatePath = path;
        const int number = levelNumber(stem);
        const bool isLevel = stem == "GS" + std::to_string(number) && number >= 1 && number <= Level::count();
        if (isLevel && !hasLevelComponent(*tree))
            faults.push_back(
                path + ".json: object '" + tree->name +
                "': has no hint: the level's root needs a Level component with its 'hint' or 'hintPicture'");
        const std::vector<std::string> found = dataFaultsOfTree(*tree);
        faults.insert(faults.end(), found.begin(), found.end());
        if (isLevel && !solutions.empty() && !fs::is_regular_file(solutions / (stem + ".txt"), ec))
            faults.push_back(path + ".json: has no solution: tests/solutions/" + stem + ".txt is missing");
    }
    return faults;
}

namespace {

void addLevelChecks(engine::AppConfig& c) {
    c.assetChecks.push_back(checkLevelData);
}

}  // namespace

GAME_APP_EXTENSION(addLevelChecks);

}  // namespace game
