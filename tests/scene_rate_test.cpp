// The rating screen: a low rating is thanked on the spot, a high one opens the store page;
// either marks the game rated. Leaving always plays the level the panel moved on to.

#include "engine/platform.h"
#include "engine/ui.h"
#include "support.h"

using game::ControlData;
using CG = game::ControlGames;

namespace {

class SceneRateTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        open("SceneRate", 8);
        state();  // drops what the start played and opened
    }
    std::vector<bool> litStars() {
        std::vector<bool> lit;
        for (int i = 0; i < 5; ++i)
            lit.push_back(picture("Canvas/Panel/Stars/Star" + std::to_string(i)) == "ui/star_on");
        return lit;
    }
    bool rated() { return engine::store().getInt("pbk", 0) == 1; }
};

TEST_F(SceneRateTest, ALowRatingIsThankedHere) {
    struct Case {
        int star;
        std::vector<bool> lit;
    };
    for (const Case& c : {Case{0, {true, false, false, false, false}}, Case{2, {true, true, true, false, false}}}) {
        engine::setStore(engine::Store::open(""));
        script("load SceneRate");
        state();
        script("press Star" + std::to_string(c.star));
        const nlohmann::json st = state();
        EXPECT_TRUE(st["sounds"].empty()) << c.star;
        EXPECT_TRUE(st["urls"].empty()) << c.star;
        EXPECT_TRUE(rated()) << c.star;
        EXPECT_EQ(text("Canvas/Panel/Prompt"), "Thank you very much!");
        EXPECT_EQ(text("Canvas/BtnCancel/Text"), "CLOSE");
        EXPECT_EQ(litStars(), c.lit) << c.star;
        EXPECT_EQ(engine::world().sceneName(), "SceneRate");
    }
    // Another star changes nothing; the bottom button leads on.
    script("press Star4");
    EXPECT_TRUE(state()["urls"].empty());
    EXPECT_EQ(litStars(), (std::vector<bool>{true, true, true, false, false}));
    script("press BtnCancel\nframes 1");
    EXPECT_EQ(state()["sounds"], nlohmann::json::array({"mSoundButton"}));
    EXPECT_EQ(engine::world().sceneName(), "SceneGames");
    EXPECT_EQ(text("Canvas/Hud/Level"), "Lv: 8");
}

TEST_F(SceneRateTest, AHighRatingOpensTheStorePageAndLeadsOn) {
    for (int star : {3, 4}) {
        engine::setStore(engine::Store::open(""));
        script("load SceneRate");
        state();
        script("press Star" + std::to_string(star) + "\nframes 1");
        const nlohmann::json st = state();
        EXPECT_EQ(st["urls"], nlohmann::json::array({engine::settingString("storePageUrl", "")})) << star;
        EXPECT_EQ(st["sounds"], nlohmann::json::array({"mSoundButton"})) << star;
        EXPECT_TRUE(rated()) << star;
        EXPECT_EQ(engine::world().sceneName(), "SceneGames") << star;
    }
}

TEST_F(SceneRateTest, WithNoStoreAddressTheGameStillGoesOn) {
    engine::overrideSetting("storePageUrl", "");
    script("press Star4\nframes 1");
    EXPECT_TRUE(state()["urls"].empty());
    EXPECT_TRUE(rated());
    EXPECT_EQ(engine::world().sceneName(), "SceneGames");
}

// Cancelling leaves the game unrated (the prompt comes back five next presses later); the
// back key is the bottom button, before a star and after a low one.
TEST_F(SceneRateTest, CancelAndBackLeadOn) {
    for (const char* leave : {"press BtnCancel", "back"}) {
        script("load SceneRate");
        script(std::string(leave) + "\nframes 1");
        EXPECT_EQ(engine::world().sceneName(), "SceneGames") << leave;
        EXPECT_EQ(ControlData::GetRate(), 0) << leave;
    }
    script("load SceneRate\npress Star1\nback\nframes 1");
    EXPECT_TRUE(rated());
    EXPECT_EQ(engine::world().sceneName(), "SceneGames");
}

}  // namespace
