// What a player meets on the way through the game, across the scenes: every scene opens
// softly, and the level's display agrees with the level-complete panel in front of it.

#include "game/effects/ani_appear.h"
#include "support.h"

using CG = game::ControlGames;

namespace {

class JourneyTest : public testsupport::GameTest {};

// Each scene comes in from black and the cover is gone after its second, whichever scene
// the player lands in: the rating screen arrives between two levels like the level does.
TEST_F(JourneyTest, EverySceneFadesInFromBlack) {
    for (const char* scene : {"SceneMenu", "SceneGames", "SceneShop", "SceneRate"}) {
        SCOPED_TRACE(scene);
        restart();
        open(scene, 1);
        EXPECT_EQ(objectsWith<game::AniAppear>(), 1) << "no fading cover";
        script("wait 1.1");
        EXPECT_EQ(objectsWith<game::AniAppear>(), 0) << "the cover stayed";
    }
}

// A first win raises IQ by 2 while the display is still in sight behind the panel: its IQ
// label follows, as its coin counter does, rather than contradicting "IQ : +2".
TEST_F(JourneyTest, DisplayFollowsTheRewardsOfTheLevelCompletePanel) {
    open("SceneGames", 1);
    EXPECT_EQ(text("Hud/IQ/Value"), "52");
    script("drag 200 925 1040 925 0.3");
    ASSERT_EQ(CG::inStatus, CG::GAMES_WIN);
    script("wait 3.3");  // door, three fireworks, the panel
    ASSERT_TRUE(find("Canvas/EndGames")->activeInHierarchy());
    frames(1);
    EXPECT_EQ(text("Hud/IQ/Value"), "54");
    script("wait 0.3");  // ten coins at one a frame
    EXPECT_EQ(text("Hud/Coins/Value"), "15");
}

// The back key pressed while the finger still pushes the handle opens the pause panel, and
// the drag goes on to win beneath it: the panel closes at the win, the door opens in
// sight, and the level-complete panel comes alone.
TEST_F(JourneyTest, WinBehindAnOpenPanelClosesIt) {
    open("SceneGames", 1);
    engine::Object* pause = find("Canvas/PanelPause");
    ASSERT_NE(pause, nullptr);
    script("down 200 925\nmove 500 925\nback");
    ASSERT_TRUE(pause->activeSelf());
    script("move 1040 925\nup 1040 925");
    ASSERT_EQ(CG::inStatus, CG::GAMES_WIN);
    EXPECT_FALSE(pause->activeSelf());
    script("wait 3.7");
    EXPECT_TRUE(find("Canvas/EndGames")->activeInHierarchy());
    EXPECT_FALSE(pause->activeSelf());
}

}  // namespace
