#pragma once
// What the tests share: a fresh headless runtime on the real assets, a store in memory,
// the game's statics back at their start values, and script lines to drive it as a player.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/app.h"
#include "engine/audio_backend.h"
#include "engine/automation.h"
#include "engine/input.h"
#include "engine/store.h"
#include "engine/world.h"
#include "game/game_app.h"
#include "game/progress/control_audio.h"
#include "game/progress/control_data.h"
#include "game/progress/control_games.h"

namespace testsupport {

inline void resetGameStatics() {
    game::ControlGames::resetForTests();
    game::ControlData::resetForTests();
    game::ControlAudio::inMusic = 1;
    game::ControlAudio::inSound = 1;
}

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::HeadlessSetup s;
        s.assets = TESSARINE_SOURCE_ASSETS;
        ASSERT_TRUE(engine::startHeadless(s));
        resetGameStatics();
        config_ = game::makeGameConfig();
    }
    void TearDown() override { engine::world().clear(); }

    // Boots the persistent controllers and opens a scene as the game does at start-up
    // (a scene other than the menu first loads coins, IQ and the current level).
    void open(const std::string& scene, int level = 0) {
        if (scene != "SceneMenu") {
            game::ControlData::loadAudio();
            game::ControlData::mLoadCoin();
            game::ControlData::mLoadIQ();
        }
        if (level > 0) game::ControlGames::mLevel = level;
        engine::world().boot("boot");
        engine::world().loadScene(scene);
        engine::world().step(0);
        ASSERT_EQ(engine::world().sceneName(), scene);
    }
    // Runs automation lines ("press Btn", "wait 1"); fails the test on the first error.
    void script(const std::string& lines) {
        engine::Automation a(config_);
        std::istringstream in(lines);
        std::ostringstream out, err;
        EXPECT_EQ(a.run(in, out, err), 0) << err.str();
        lastOutput_ = out.str();
    }
    // The error a script line gives ("" when it ran).
    std::string scriptError(const std::string& line) {
        engine::Automation a(config_);
        std::ostringstream out;
        bool quit = false;
        return a.runLine(line, out, quit);
    }
    nlohmann::json state() { return engine::Automation::state(config_); }
    // The audible effects played since the last call, by name ("mSoundPass").
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        const nlohmann::json st = state();
        for (auto& s : st["sounds"]) out.push_back(s.get<std::string>());
        return out;
    }
    engine::Object* find(const std::string& suffix) {
        auto found = engine::world().findByPathSuffix(suffix, false);
        return found.empty() ? nullptr : found.front();
    }
    static void frames(int n) { engine::runFrames(n); }

    engine::AppConfig config_;
    std::string lastOutput_;
};

}  // namespace testsupport
