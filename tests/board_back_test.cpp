// A board that goes back shows it: on every level that takes the player's work back, the
// setback sound plays and the board's rim glows for the while the setback is shown (the
// shake of a token that cannot move is played with its family, in graph_test). A tap the
// rule refuses is shown apart from setbacks: the cell tapped shakes and the cell the next
// tap must be reached from swells, and the board stays as it was. Played through each
// level's own controls on its real template.

#include <string>
#include <vector>

#include "game/effects/look_cues.h"
#include "support.h"

using Sounds = std::vector<std::string>;

namespace {

class BoardBackTest : public testsupport::GameTest {};

std::string presses(const std::string& prefix, const std::vector<int>& cells) {
    std::string out;
    for (int c : cells) out += "press " + prefix + std::to_string(c) + "\n";
    return out;
}

TEST_F(BoardBackTest, SetbacksAreHeardAndSeen) {
    struct Case {
        int level;
        std::string moves;  // the moves that end in a setback
        const char* glow;   // the glowing picture's object, or nullptr where a piece shakes
        float shown;        // how long the glow shows
    };
    const Case cases[] = {
        {10, presses("Figure/Dot", {0, 1, 1}), "Back", 0.6f},
        {11, presses("Ring/Light", {3, 6, 5}), "Ring/Reset", 0.7f},
        {16, presses("Board/Light", {0, 2}), "Board/Back", 0.5f},
        {33, "down 840 660\nmove 720 660\nup 720 660\n", "Back", 0.6f},
        {44, presses("Board/Sq", {0, 5, 1, 6, 3, 11}), "Board/Back", 1.0f},
        {45, presses("Board/Cell", {4, 6, 7, 5, 8, 10, 11, 9}), "Board/Back", 0.8f},
        {47, presses("Board/Cell", {5, 15, 7, 5, 9, 7, 12, 10, 14, 12}), "Board/Back", 0.8f},
        {49, presses("Board/Sq", {0, 11, 8, 17, 20}), "Board/Back", 1.0f},
        {50, presses("Board/Sq", {0, 6, 12}), "Board/Back", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        engine::Object* root = startLevel(c.level);
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(testsupport::noFault(game::dataFaultsOfTree(*root)));
        engine::Object* glow = find(root->name + "/" + c.glow);
        ASSERT_NE(glow, nullptr);
        auto* cue = glow->getComponent<game::BoardBackCue>();
        ASSERT_NE(cue, nullptr);
        auto alpha = [&] { return glow->getComponent<engine::Image>()->color.a; };
        frames(1);
        EXPECT_EQ(alpha(), 0.0f) << "dark before any setback";
        sounds();
        script(c.moves);
        const Sounds heard = sounds();
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back(), "mSoundSetback");
        EXPECT_EQ(alpha(), 1.0f);
        frames(static_cast<int>((c.shown - game::BoardBackCue::FADE) * 60) - 2);
        EXPECT_EQ(alpha(), 1.0f) << "whole while the setback is shown";
        frames(static_cast<int>(game::BoardBackCue::FADE * 60) / 2);
        EXPECT_GT(alpha(), 0.0f);
        EXPECT_LT(alpha(), 1.0f);
        frames(static_cast<int>(game::BoardBackCue::FADE * 60));
        EXPECT_EQ(alpha(), 0.0f);
        EXPECT_EQ(game::ControlGames::inStatus, game::ControlGames::GAMES_PLAY);
    }
}

// What a board shows, cell by cell: each picture, its colour's alpha and whether it is shown.
std::string boardLooks(const engine::Object& o) {
    std::string out = o.name + (o.activeSelf() ? "+" : "-");
    if (const auto* img = o.getComponent<engine::Image>())
        out += img->picture.name + "@" + std::to_string(img->color.a);
    for (const auto& child : o.children()) out += " " + boardLooks(*child);
    return out;
}

TEST_F(BoardBackTest, RefusedTapsChangeNothingAndShowWhy) {
    struct Case {
        int level;
        std::string cell;  // the cells' prefix under the template
        int first;         // a good first tap
        int refused;       // a tap the rule refuses after it
        int next;          // a good tap after it
        const char* mark;  // the mark over the cell reached from, swelling with it, if any
    };
    const Case cases[] = {
        {44, "Board/Sq", 8, 0, 13, nullptr},
        {50, "Board/Sq", 9, 30, 4, nullptr},
        {51, "Board/Dot", 2, 20, 1, "Board/Last"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        engine::Object* root = startLevel(c.level);
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(testsupport::noFault(game::dataFaultsOfTree(*root)));
        auto cell = [&](int i) { return find(root->name + "/" + c.cell + std::to_string(i)); };
        engine::Object* tapped = cell(c.refused);
        engine::Object* from = cell(c.first);
        engine::Object* mark = c.mark ? find(root->name + "/" + c.mark) : nullptr;
        ASSERT_TRUE(tapped && from && (mark || !c.mark));
        const engine::Vec2 tappedAt = tapped->anchoredPosition;
        const float fromScale = from->scale.x;
        const float markScale = mark ? mark->scale.x : 1;
        const engine::Object& board = *find(root->name + "/Board");

        script("press " + c.cell + std::to_string(c.first) + "\n");
        frames(2);
        const std::string looks = boardLooks(board);
        const auto* games = root->getComponent<game::Puzzle>();
        ASSERT_NE(games, nullptr);
        EXPECT_EQ(games->refusals(), 0);
        sounds();

        script("press " + c.cell + std::to_string(c.refused) + "\n");
        EXPECT_EQ(sounds(), Sounds{"mSoundButton"}) << "a refusal clicks; it is no setback";
        EXPECT_EQ(games->refusals(), 1);
        EXPECT_EQ(games->setbacks(), 0);
        frames(4);
        EXPECT_NE(tapped->anchoredPosition.x, tappedAt.x) << "the cell tapped shakes";
        EXPECT_GT(from->scale.x, fromScale * 1.05f) << "the cell to reach from swells";
        if (mark) {
            EXPECT_GT(mark->scale.x, markScale * 1.05f) << "its mark swells with it";
        }
        frames(60);
        EXPECT_EQ(tapped->anchoredPosition.x, tappedAt.x);
        EXPECT_EQ(tapped->anchoredPosition.y, tappedAt.y);
        EXPECT_EQ(from->scale.x, fromScale);
        if (mark) {
            EXPECT_EQ(mark->scale.x, markScale);
        }
        EXPECT_EQ(boardLooks(board), looks) << "the board is as it was";

        // A good tap is taken, and nothing shakes or swells.
        script("press " + c.cell + std::to_string(c.next) + "\n");
        frames(4);
        EXPECT_EQ(games->refusals(), 1);
        EXPECT_NE(boardLooks(board), looks);
        for (const auto& child : board.children()) {
            SCOPED_TRACE(child->name);
            EXPECT_EQ(child->scale.x, 1.0f);
        }
        EXPECT_EQ(tapped->anchoredPosition.x, tappedAt.x);
        EXPECT_EQ(game::ControlGames::inStatus, game::ControlGames::GAMES_PLAY);
    }
}

// A cue that watches no puzzle is named by the data check.
TEST_F(BoardBackTest, DataCheckNamesACueWithNoPuzzle) {
    open("SceneGames", 1);
    engine::Object* root = addFixture({{"type", "BoardBackCue"}, {"timeShow", 0}}, nlohmann::json::array());
    ASSERT_NE(root, nullptr);
    auto* cue = root->getComponent<game::BoardBackCue>();
    ASSERT_NE(cue, nullptr);
    EXPECT_TRUE(testsupport::faultsName(game::dataFaults(*cue), {"mGames", "timeShow"}));
    engine::Object* other = addFixture({{"type", "RefusedTapCue"}}, nlohmann::json::array());
    ASSERT_NE(other, nullptr);
    auto* refusedCue = other->getComponent<game::RefusedTapCue>();
    ASSERT_NE(refusedCue, nullptr);
    EXPECT_TRUE(testsupport::faultsName(game::dataFaults(*refusedCue), {"mGames", "arrShake"}));
}

}  // namespace
