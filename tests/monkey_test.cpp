// The monkey: a seeded stream of random taps, drags, back presses and advert commands over the
// menu, the shop, the rating screen and every level, played through the automation script as a
// player's fingers would. Rewarded videos are asked for, watched to the end, abandoned and
// refused (no fill) between the touches. After each scene the stored progress must still make
// sense: every value in its range, and no won level followed by a locked one.
// TESSARINE_MONKEY_EVENTS sets the events a scene (a longer run by hand); CI runs the default.

#include <chrono>
#include <cstdlib>
#include <random>
#include <sstream>

#include "engine/resources.h"
#include "engine/store.h"
#include "game/level/level.h"
#include "support.h"

namespace {

using game::ControlData;
using CG = game::ControlGames;

int eventsPerScene() {
    const char* set = std::getenv("TESSARINE_MONKEY_EVENTS");
    return set ? std::max(1, std::atoi(set)) : 2000;
}

class Monkey : public testsupport::GameTest {
protected:
    // One random event as a script line: a tap, a drag, (rarely) the back key, or an advert
    // command: asking for a rewarded video where the scene offers one, ending the video
    // showing, closing an advert, and whether the next loads fill.
    std::string event(std::mt19937& random) {
        static const char* const adverts[] = {
            "press BtnWatch",     "press BtnShowAds", "press BtnCoins", "ads watch complete",
            "ads watch complete", "ads watch abort",  "ads close",      "ads reward nofill",
            "ads reward fill",    "ads reward fill",  "ads nofill",     "ads fill",
        };
        std::uniform_int_distribution<int> x(0, 1079), y(0, 1919), kind(0, 23), advert(0, std::size(adverts) - 1);
        std::ostringstream line;
        const int k = kind(random);
        if (k == 0) return "back";
        if (k == 1) return "wait 0.5";
        if (k < 6) {
            line << "drag " << x(random) << " " << y(random) << " " << x(random) << " " << y(random) << " 0.1";
            return line.str();
        }
        if (k >= 20) return adverts[advert(random)];
        line << "tap " << x(random) << " " << y(random);
        return line.str();
    }
    // An advert command finds nothing to act on as often as not: no such button in this
    // scene or under a panel, no video or card showing. Those answers are part of the stream;
    // any other error is a fault.
    static bool nothingToActOn(const std::string& line, const std::string& error) {
        if (line.rfind("press ", 0) == 0)
            return error.rfind("no active object", 0) == 0 || error.find("is covered by") != std::string::npos;
        return error.rfind("no rewarded video is showing", 0) == 0 || error.rfind("no advert is showing", 0) == 0;
    }
    // The stored progress as the game could have written it.
    void checkProgress(const std::string& where) {
        const engine::Store& s = engine::store();
        const int coins = s.getInt(CG::TEXT_COINS, 5);
        EXPECT_GE(coins, 0) << where;
        EXPECT_LE(coins, ControlData::MAX_COINS) << where;
        for (int l = 1; l <= game::Level::count(); ++l) {
            const int status = s.getInt(ControlData::levelKey(l), l < 2 ? CG::LEVEL_PLAY : CG::LEVEL_LOCK);
            EXPECT_TRUE(status >= 0 && status <= 7 && status != 2) << where << ": level " << l << " is " << status;
            if (l < game::Level::count() && status >= CG::LEVEL_WIN) {
                EXPECT_NE(ControlData::getLevelStatus(l + 1), CG::LEVEL_LOCK)
                    << where << ": level " << l << " won, " << l + 1 << " locked";
            }
        }
    }
    void play(const std::string& scene, int level, unsigned seed) {
        std::ostringstream name;
        name << scene;
        if (level) name << " " << level;
        name << ", seed " << seed;
        const std::string where = name.str();
        SCOPED_TRACE(where);
        restart();
        engine::world().seed(seed);
        ControlData::inCoin = 200;  // enough to buy a hint or a skip now and then
        engine::store().setInt(CG::TEXT_COINS, 200);
        open(scene, level);
        std::mt19937 random(seed);
        // The time is bounded as well as the events: a slow build stops early, the events
        // it played are the same as a fast one's first.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        for (int i = 0; i < eventsPerScene() && std::chrono::steady_clock::now() < deadline; ++i) {
            const std::string line = event(random);
            const std::string error = scriptError(line);
            if (!error.empty() && nothingToActOn(line, error)) continue;
            ASSERT_EQ(error, "") << "after event " << i << ": " << line;
            if (engine::world().sceneName().empty()) break;
        }
        checkProgress(where);
        const nlohmann::json ads = state()["ads"];
        rewardedShown += ads["rewarded"].get<int>();
    }
    int rewardedShown = 0;
};

TEST_F(Monkey, RandomFingersOverEverySceneKeepTheProgressSound) {
    engine::setStore(engine::Store::open(""));
    unsigned seed = 1;
    for (const char* scene : {"SceneMenu", "SceneShop", "SceneRate"})
        if (engine::resources().templateExists(std::string("scenes/") + scene)) play(scene, 0, seed++);
    for (int level = 1; level <= game::Level::count(); ++level)
        if (engine::resources().templateExists("p/GS" + std::to_string(level))) play("SceneGames", level, seed++);
    engine::setStore(engine::Store::open(""));
    EXPECT_GT(rewardedShown, 0) << "the stream never got a rewarded video on screen";
}

}  // namespace
