#include "game/game_app.h"

#include <utility>

#include "engine/store.h"
#include "game/app_extension.h"
#include "game/level/level.h"
#include "game/progress/control_data.h"
#include "game/progress/control_games.h"

#ifndef TESSARINE_VERSION
#define TESSARINE_VERSION "0.1.0"
#endif

namespace game {

namespace {
using CG = ControlGames;

int requestedLevel = 0;  // --level; 0 when not given

void addProgressState(nlohmann::json& s) {
    s["level"] = CG::mLevel;
    s["status"] = CG::inStatus;
    s["coins"] = ControlData::inCoin;
    s["iq"] = ControlData::inIQ;
    s["rate_presses"] = CG::inRate;
    nlohmann::json levels = nlohmann::json::array();
    for (int l = 1; l <= Level::count(); ++l) levels.push_back(ControlData::getLevelStatus(l));
    engine::Store& st = engine::store();
    s["store"] = {{"pbd", st.getInt(CG::TEXT_AUDIO_MUSIC, 1)},
                  {"pbf", st.getInt(CG::TEXT_AUDIO_SOUND, 1)},
                  {"pbk", st.getInt(CG::TEXT_IN_RATE, 0)},
                  {"pbl", st.getInt(CG::TEXT_COINS, 5)},
                  {"levels", levels}};
}
}  // namespace

// The list is created on the first call, so code that runs during static initialisation can
// already add to it. Entries must be in place before makeGameConfig runs, which goes through the
// list once.
std::vector<AppExtension>& appExtensions() {
    static std::vector<AppExtension> list;
    return list;
}

engine::AppConfig makeGameConfig() {
    engine::AppConfig c;
    c.name = "tessarine";
    c.version = TESSARINE_VERSION;
    c.summary = "Tessarine: a row of doors, each with a small logic puzzle in front of it.";
    c.firstScene = "SceneMenu";
    c.bootTemplate = "boot";
    // The levels are counted from the asset folder, which is found after the options are read:
    // a number past the last level is refused as the first scene opens.
    c.options.push_back(
        {"--level", "N", "the current level (from 1 to the last) when the first scene opens", [](const std::string& v) {
             try {
                 size_t used;
                 const int n = std::stoi(v, &used);
                 if (used == v.size() && n >= 1) {
                     requestedLevel = n;
                     return std::string();
                 }
             } catch (...) {
             }
             return "expects a level from 1, got '" + v + "'";
         }});
    c.beforeFirstScene = [](const std::string& first) -> std::string {
        const int level = std::exchange(requestedLevel, 0);  // this start's, not the next one's
        // The menu reads the current level from the progress at its start, whatever was asked.
        if (level > 0 && first == "SceneMenu")
            return "--level needs --scene (the menu starts at the level the progress holds)";
        if (level > Level::count())
            return "--level expects a level from 1 to " + std::to_string(Level::count()) + ", got '" +
                   std::to_string(level) + "'";
        // A scene opened directly finds the game as a normal start from the menu leaves it.
        if (first != "SceneMenu") {
            ControlData::loadAudio();
            ControlData::mLoadCoin();
            ControlData::mLoadIQ();
        }
        if (level > 0) CG::mLevel = level;
        return "";
    };
    c.stateHooks.push_back(addProgressState);
    for (AppExtension e : appExtensions()) e(c);
    return c;
}

}  // namespace game
