// The leaderboard: sign-in on the first press and posting after it, a failed sign-in tried
// again, the desktop board (each player's best, best first, the player's own marked) and
// its screen.

#include "engine/platform.h"
#include "game/services/contro_gp.h"
#include "game/services/desktop_games_service.h"
#include "game/services/local_records.h"
#include "support.h"

using game::ControGP;
using game::DesktopGamesService;

namespace {

class LeaderboardTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        open("SceneMenu");
        script("wait 1");
        board = engine::settingString("leaderboardId", "");
        ASSERT_FALSE(board.empty());
    }
    ControGP* gp() { return ControGP::mControlGP.get(); }
    DesktopGamesService* service() { return dynamic_cast<DesktopGamesService*>(gp()->service()); }
    engine::Object* screen() { return find("Leaderboard"); }
    std::string rowText(int row, const char* child) {
        return text("Leaderboard/Panel/Rows/Row" + std::to_string(row) + "/" + child);
    }
    bool rowShown(int row, const char* child) {
        return find("Leaderboard/Panel/Rows/Row" + std::to_string(row) + "/" + child)->activeInHierarchy();
    }
    // Another player's best, as the board would hold it.
    void otherPlayer(const std::string& id, std::int64_t score, std::time_t date) {
        game::SqlStatement(
            "INSERT INTO leaderboard_scores(leaderboard, player, name, score, date) VALUES(?1, ?2, ?2, ?3, ?4)")
            .bind(1, board)
            .bind(2, id)
            .bind(3, score)
            .bind(4, static_cast<std::int64_t>(date))
            .run();
    }
    std::string board;
};

TEST_F(LeaderboardTest, FirstPressSignsInAndShowsThenPressesPost) {
    script("press BtnLeaderBroad");
    EXPECT_EQ(service()->signInsStarted(), 1);
    EXPECT_EQ(service()->reportsPosted(), 0);
    ASSERT_TRUE(screen());
    EXPECT_TRUE(find("Leaderboard/Panel/Empty")->activeInHierarchy());
    // The local sign-in completes a moment later.
    EXPECT_FALSE(gp()->isSign);
    script("wait 0.5");
    EXPECT_TRUE(gp()->isSign);
    script("press Leaderboard/Panel/BtnClose");
    EXPECT_FALSE(screen());
    // Signed in: the next press posts the IQ, then shows it.
    game::ControlData::inIQ = 90;
    script("press BtnLeaderBroad");
    EXPECT_EQ(service()->signInsStarted(), 1);
    EXPECT_EQ(service()->reportsPosted(), 1);
    ASSERT_TRUE(screen());
    EXPECT_EQ(rowText(0, "Score"), "90");
    EXPECT_EQ(rowText(0, "Rank"), "1");
    EXPECT_EQ(rowText(0, "Date"), "2026-01-01");
    EXPECT_TRUE(rowShown(0, "Own"));
    EXPECT_FALSE(rowShown(1, "Score"));
}

TEST_F(LeaderboardTest, AFailedSignInIsTriedAgainOnTheNextPress) {
    service()->setSignInWorks(false);
    script("press BtnLeaderBroad\nwait 0.6\npress Leaderboard/Panel/BtnClose");
    EXPECT_FALSE(gp()->isSign);
    script("press BtnLeaderBroad\nwait 0.6\nback");
    EXPECT_EQ(service()->signInsStarted(), 2);
    EXPECT_EQ(service()->reportsPosted(), 0);
    service()->setSignInWorks(true);
    script("press BtnLeaderBroad\nwait 0.6\nback\npress BtnLeaderBroad");
    EXPECT_TRUE(gp()->isSign);
    EXPECT_EQ(service()->reportsPosted(), 1);
}

TEST_F(LeaderboardTest, TheBoardKeepsEachPlayersBestFromTheBestDown) {
    gp()->SignIn();
    script("wait 0.5");
    ASSERT_TRUE(gp()->isSign);
    gp()->submitLeaderbroad(60);
    script("wait 120");  // two minutes on: a lower score keeps the best and its date
    gp()->submitLeaderbroad(58);
    const std::time_t start = engine::clockNow() - 120;
    otherPlayer("ada", 80, start);
    otherPlayer("bo", 60, start - 60);  // equal to ours, reached earlier
    auto rows = service()->board(board, 8);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].player, "ada");
    EXPECT_EQ(rows[1].player, "bo");
    EXPECT_EQ(rows[2].score, 60);
    EXPECT_EQ(rows[2].date, start);
    EXPECT_TRUE(rows[2].own);
    EXPECT_EQ(rows[2].rank, 3);
    EXPECT_FALSE(rows[0].own || rows[1].own);
    // Far down the board, the player's own row still shows, in the last place, with its rank.
    for (int i = 0; i < 9; ++i) otherPlayer("p" + std::to_string(i), 100 + i, start);
    rows = service()->board(board, 8);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0].score, 108);
    EXPECT_TRUE(rows[7].own);
    EXPECT_EQ(rows[7].rank, 12);
    // Scores are 64-bit.
    gp()->submitLeaderbroad(5'000'000'000LL);
    EXPECT_EQ(service()->board(board, 1).front().score, 5'000'000'000LL);
}

TEST_F(LeaderboardTest, TheScreenTakesEveryTouchUntilClosed) {
    script("press BtnLeaderBroad");
    ASSERT_TRUE(screen());
    sounds();
    EXPECT_NE(scriptError("press BtnPlay"), "");
    EXPECT_EQ(state()["scene"], "SceneMenu");
    // A second press of the menu button cannot happen under it; a second show keeps one screen.
    gp()->showLeaderbroad();
    int screens = 0;
    engine::world().forEach([&](engine::Object& o) { screens += o.templatePath == "games/Leaderboard"; });
    EXPECT_EQ(screens, 1);
    EXPECT_TRUE(sounds().empty());
    script("press Leaderboard/Panel/BtnClose\npress BtnPlay");
    EXPECT_EQ(sounds(), std::vector<std::string>{"mSoundOpenDoor"});
}

TEST_F(LeaderboardTest, OneControllerAcrossScenesAndALaterOneStartsSignedOut) {
    ControGP* first = gp();
    script("load SceneGames\nload SceneMenu");
    EXPECT_EQ(gp(), first);
    EXPECT_EQ(objectsWith<ControGP>(), 1);
    first->isSign = true;
    engine::world().instantiate("boot/games", nullptr);
    EXPECT_NE(gp(), first);
    EXPECT_FALSE(gp()->isSign);
}

}  // namespace
