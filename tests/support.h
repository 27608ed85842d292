#pragma once
// What the tests share: a fresh headless runtime on the real assets, a store in memory,
// the game's statics back at their start values, and script lines to drive it as a player.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/audio_backend.h"
#include "engine/automation.h"
#include "engine/input.h"
#include "engine/loader.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/game_app.h"
#include "game/level/game_general.h"
#include "game/progress/control_audio.h"
#include "game/progress/control_data.h"
#include "game/progress/control_games.h"
#include "game/puzzles/kit.h"
#include "game/puzzles/puzzle.h"

namespace testsupport {

inline void resetGameStatics() {
    game::ControlGames::resetForTests();
    game::ControlData::resetForTests();
    game::ControlAudio::inMusic = 1;
    game::ControlAudio::inSound = 1;
}

// One control of a fixture's row across the top of the level, clear of the level's own
// controls: the `index`th from the left, an image with a button whose click calls `call`
// ("GS2.btnButton") with `arg`.
inline nlohmann::json rowControl(const std::string& name, int index, int height, const std::string& picture,
                                 const std::string& call, int arg) {
    return {{"name", name},
            {"pos", {-375 + 150 * index, 420}},
            {"size", {140, height}},
            {"components",
             {{{"type", "Image"}, {"picture", picture}},
              {{"type", "Button"}, {"onClick", {{"target", ""}, {"call", call}, {"arg", arg}}}}}}};
}

// The solution of level `level`: the script lines of tests/solutions/GS<level>.txt that win
// it from its start ("" and a failure of the test when the level has none).
inline std::string solution(int level) {
    const std::string path = std::string(TESSARINE_SOURCE_DIR) + "/tests/solutions/GS" + std::to_string(level) + ".txt";
    std::ifstream in(path);
    if (!in) {
        ADD_FAILURE() << "level " << level << " has no solution file " << path;
        return "";
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The seed level `level` is replayed with: its solution's first line "# seed N", else 1,
// what a headless run without --seed uses.
inline unsigned solutionSeed(int level) {
    std::ifstream in(std::string(TESSARINE_SOURCE_DIR) + "/tests/solutions/GS" + std::to_string(level) + ".txt");
    std::string first;
    std::smatch m;
    if (std::getline(in, first) && std::regex_match(first, m, std::regex(R"(# seed (\d+)\s*)")))
        return static_cast<unsigned>(std::stoul(m[1]));
    return 1;
}

// ---- what a data check found (game::dataFaults): each check fails at the test's own line ----

// The faults, one a line, for a failure's message.
inline std::string faultLines(const std::vector<std::string>& faults) {
    if (faults.empty()) return "no fault";
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    return std::to_string(faults.size()) + (faults.size() == 1 ? " fault:" : " faults:") + all;
}
inline ::testing::AssertionResult noFault(const std::vector<std::string>& faults) {
    if (faults.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faultLines(faults);
}
// One fault, holding `part`; none at all when `part` is null or empty (a table's sound case).
inline ::testing::AssertionResult oneFault(const std::vector<std::string>& faults, const char* part) {
    if (!part || !*part) return noFault(faults);
    if (faults.size() == 1 && faults[0].find(part) != std::string::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "wanted one fault holding \"" << part << "\", found " << faultLines(faults);
}
// Some fault holds `part` (one spoiled datum can break more than one check).
inline ::testing::AssertionResult someFault(const std::vector<std::string>& faults, const std::string& part) {
    for (const std::string& f : faults)
        if (f.find(part) != std::string::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no fault holds \"" << part << "\", found " << faultLines(faults);
}
// As many faults as `parts`, in their order, the i-th holding parts[i].
inline ::testing::AssertionResult faultsHold(const std::vector<std::string>& faults,
                                             const std::vector<std::string>& parts) {
    bool ok = faults.size() == parts.size();
    for (size_t i = 0; ok && i < parts.size(); ++i) ok = faults[i].find(parts[i]) != std::string::npos;
    if (ok) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "wanted " << parts.size() << " faults holding, in turn,";
    for (const std::string& p : parts) failure << " \"" << p << "\"";
    return failure << "; found " << faultLines(faults);
}
// As many faults as `fields`, in their order, the i-th about field fields[i] ("arrValue[0]").
inline ::testing::AssertionResult faultsName(const std::vector<std::string>& faults,
                                             const std::vector<std::string>& fields) {
    std::vector<std::string> parts;
    for (const std::string& f : fields) parts.push_back("field '" + f + "'");
    return faultsHold(faults, parts);
}

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::HeadlessSetup s;
        s.assets = TESSARINE_SOURCE_ASSETS;
        ASSERT_TRUE(engine::startHeadless(s));
        resetGameStatics();
        // Each test is a start of the game: a fault another test met is logged again here.
        engine::forgetLoggedOnce();
        config_ = game::makeGameConfig();
        // The advertising controller as authored (interstitials on): the desktop's settings
        // switch them off, and a test of that reads the settings afresh.
        engine::overrideSetting("adsInterstitials", true);
        engine::overrideSetting("adsBanner", true);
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
    // The game closed and started again on the same store: a new world and the statics at
    // their start values. Each case of a table starts so, then opens its own scene.
    void restart() {
        engine::world().clear();
        resetGameStatics();
    }
    // The game started afresh in the level scene, level 1 behind, where a test sets its own
    // fixture: each case of a table of fixtures starts so.
    void freshLevelScene() {
        restart();
        open("SceneGames", 1);
    }
    // Opens level `number` in the level scene afresh, with the seed its solution is replayed
    // with, and returns its puzzle's object, made from the level's own template (nullptr, and
    // a failure, when the shell holds none).
    engine::Object* startLevel(int number) { return startLevel(number, solutionSeed(number)); }
    // The same with the random numbers drawn from `seed`, as `--seed` draws them.
    engine::Object* startLevel(int number, unsigned seed) {
        restart();
        engine::world().seed(seed);
        open("SceneGames", number);
        engine::Object* level = game::GameGeneral::mGames ? game::GameGeneral::mGames->puzzleObject() : nullptr;
        EXPECT_NE(level, nullptr) << "level " << number << " has no puzzle";
        if (level) {
            EXPECT_EQ(level->templatePath, "p/GS" + std::to_string(number));
        }
        return level;
    }
    // Level `number` opened afresh (startLevel) and its puzzle, a T (nullptr, and a failure,
    // when the level holds none).
    template <class T>
    T* startPuzzle(int number) {
        return puzzleIn<T>(startLevel(number), number);
    }
    template <class T>
    T* startPuzzle(int number, unsigned seed) {
        return puzzleIn<T>(startLevel(number, seed), number);
    }
    // The same, with the level's authored data checked as --check-assets checks it: no fault
    // in the puzzle's nor in any other component of the level.
    template <class T>
    T* startCheckedPuzzle(int number) {
        engine::Object* level = startLevel(number);
        if (level) {
            EXPECT_TRUE(noFault(game::dataFaultsOfTree(*level))) << "level " << number << "'s data";
        }
        return puzzleIn<T>(level, number);
    }
    // Plays level `number`'s solution on the level just started, a line at a time: the level
    // must not be won before the solution's last move (a line other than a wait) and must be
    // won at its end. Returns what the last move and the waits after it sounded like.
    std::vector<std::string> playSolution(int number) {
        std::vector<std::string> lines;
        std::istringstream in(solution(number));
        for (std::string line; std::getline(in, line);) {
            line = line.substr(0, line.find('#'));
            if (line.find_first_not_of(" \t\r") != std::string::npos) lines.push_back(line);
        }
        size_t last = lines.size();
        for (size_t i = 0; i < lines.size(); ++i) {
            std::istringstream words(lines[i]);
            std::string command;
            words >> command;
            if (command != "wait" && command != "frames") last = i;
        }
        EXPECT_LT(last, lines.size()) << "level " << number << "'s solution makes no move";
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i <= last) {
                EXPECT_EQ(game::ControlGames::inStatus, game::ControlGames::GAMES_PLAY)
                    << "level " << number << " won before '" << lines[i] << "'";
            }
            if (i == last) sounds();
            script(lines[i]);
        }
        EXPECT_EQ(game::ControlGames::inStatus, game::ControlGames::GAMES_WIN)
            << "level " << number << "'s solution does not win it";
        return sounds();
    }
    // Just won: the level-complete panel stays hidden through the door and the fireworks,
    // and shows `seconds` later.
    void expectWonThenPanelAfter(double seconds) {
        EXPECT_EQ(game::ControlGames::inStatus, game::ControlGames::GAMES_WIN);
        engine::Object* panel = find("Canvas/EndGames");
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->activeSelf());
        script("wait " + std::to_string(seconds));
        EXPECT_TRUE(panel->activeInHierarchy());
    }
    // A puzzle whose data check found faults, played since it woke: `fault` (a part of one of
    // its faults) named once in `logged` (the debug log from before it woke), and once that it
    // takes no input; nothing heard since the fixture was made, and neither it nor the level won.
    void expectTakesNoInput(const std::vector<std::string>& logged, const game::Puzzle& puzzle,
                            const std::string& fault) {
        auto times = [&logged](const std::string& part) {
            return std::count_if(logged.begin(), logged.end(),
                                 [&part](const std::string& line) { return line.find(part) != std::string::npos; });
        };
        std::string all;
        for (const std::string& line : logged) all += "\n  " + line;
        EXPECT_EQ(times(fault), 1) << "the log:" << all;
        EXPECT_EQ(times(puzzle.typeName() + " takes no input"), 1) << "the log:" << all;
        EXPECT_TRUE(sounds().empty());
        EXPECT_FALSE(puzzle.isWin);
        EXPECT_EQ(game::ControlGames::inStatus, game::ControlGames::GAMES_PLAY);
    }
    // A template of the test's own beside the scene: "Fixture", the size of the canvas,
    // `component` on its root and `children` under it; a fault in it fails the test. What
    // played until now is dropped, so the test hears only its own presses.
    engine::Object* addFixture(const nlohmann::json& component, const nlohmann::json& children) {
        const nlohmann::json doc = {{"name", "Fixture"},
                                    {"size", {1080, 1920}},
                                    {"components", nlohmann::json::array({component})},
                                    {"children", children}};
        std::vector<std::string> errors;
        auto tree = engine::Loader::build(doc, "fixture", errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        if (!tree) return nullptr;
        engine::Object* root = engine::world().addRoot(std::move(tree));
        sounds();
        return root;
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
    // Taps the control whose path ends with `name`, as a player does, `times` times.
    void press(const std::string& name, int times = 1) {
        for (int i = 0; i < times; ++i) script("press " + name);
    }
    // What an object shows. A missing object or component reads as a placeholder no check
    // expects, so the check fails with it in its message rather than the run crashing.
    static std::string textOf(engine::Object* o) {
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "(no text)";
    }
    static std::string pictureOf(engine::Object* o) {
        auto* img = o ? o->getComponent<engine::Image>() : nullptr;
        return img ? img->picture.name : "(no image)";
    }
    std::string text(const std::string& path) { return textOf(find(path)); }
    std::string picture(const std::string& path) { return pictureOf(find(path)); }
    // Live instances of a template ("fx/CoinBurst"): one burst for one reward.
    static int liveInstances(const std::string& templatePath) {
        int n = 0;
        engine::world().forEach([&](engine::Object& o) { n += o.templatePath == templatePath && o.alive(); });
        return n;
    }
    // Objects carrying a T: a persistent controller is one for the whole run.
    template <class T>
    static int objectsWith() {
        int n = 0;
        engine::world().forEach([&](engine::Object& o) { n += o.getComponent<T>() != nullptr; });
        return n;
    }

    engine::AppConfig config_;
    std::string lastOutput_;

private:
    // The puzzle on the level's root or, where the template wraps it, on a child of the root.
    template <class T>
    static T* puzzleIn(engine::Object* level, int number) {
        if (!level) return nullptr;
        if (T* puzzle = level->getComponent<T>()) return puzzle;
        for (auto& child : level->children())
            if (T* puzzle = child->getComponent<T>()) return puzzle;
        ADD_FAILURE() << "level " << number << " holds no puzzle of the kind the test plays";
        return nullptr;
    }
};

}  // namespace testsupport
