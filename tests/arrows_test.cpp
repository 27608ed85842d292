// Arrow clearing: what a press opens, jumps over cleared squares, the reach of each board,
// dead ends and their restart, the win and the board staying cleared after it, the data
// checks, and levels 44 and 50 searched for their chains and won by their solutions.

#include "game/puzzles/draw/arrows.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/puzzles/kit.h"
#include "support.h"

using CG = game::ControlGames;
using Sounds = std::vector<std::string>;
using game::ArrowClearing;

namespace {

const char* const ON = "i/gs44_on";
const char* const OFF = "i/gs44_off";
// Directions by index: right, up-right, up, up-left, left, down-left, down, down-right.
const nlohmann::json DIRS = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
enum Dir { R = 0, UR, U, UL, L, DL, D, DR };

class ArrowsTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        open("SceneGames", 1);
    }

    // A w x h board of squares Sq<i> (row 0 at the bottom), each with its arrow turned to
    // dirs[i], carrying a `type` ("GS44" or "GS50").
    ArrowClearing* board(const std::string& type, int w, int h, const std::vector<int>& dirs) {
        n_ = w * h;
        read_ = n_;
        nlohmann::json component = {{"type", type},
                                    {"numW", w},
                                    {"numH", h},
                                    {"mImgOn", ON},
                                    {"mImgOff", OFF},
                                    {"arrImg", {{"each", "Sq{i}"}, {"count", n_}}},
                                    {"arrImgTop", {{"each", "Sq{i}/Arrow"}, {"count", n_}}},
                                    {"arrDir", DIRS},
                                    {"arrDirItem", dirs}};
        nlohmann::json squares = nlohmann::json::array();
        for (int i = 0; i < n_; ++i)
            squares.push_back(
                {{"name", "Sq" + std::to_string(i)},
                 {"pos", {-375 + 150 * (i % w), -150 + 150 * (i / w)}},
                 {"size", {140, 140}},
                 {"components",
                  {{{"type", "Image"}, {"picture", OFF}},
                   {{"type", "Button"}, {"onClick", {{"target", ""}, {"call", type + ".buttonWin"}, {"arg", i}}}}}},
                 {"children",
                  {{{"name", "Arrow"},
                    {"size", {140, 140}},
                    {"rotation", 45 * dirs[static_cast<size_t>(i)]},
                    {"components", {{{"type", "Image"}, {"picture", "i/gs44_arrow"}}}}}}}});
        engine::Object* root = addFixture(component, squares);
        return root ? root->getComponent<ArrowClearing>() : nullptr;
    }
    // A board of one row, as long as the puzzle's win needs (16 squares for level 44, 36 for
    // level 50): its first squares turned to `dirs`, the rest to the right. codes() and
    // shown() read the first squares alone, those the cases play.
    ArrowClearing* row(const std::string& type, std::vector<int> dirs) {
        const size_t played = dirs.size();
        dirs.resize(type == "GS44" ? 16 : 36, R);
        ArrowClearing* a = board(type, static_cast<int>(dirs.size()), 1, dirs);
        read_ = static_cast<int>(played);
        return a;
    }
    void tap(int square) { press("Fixture/Sq" + std::to_string(square)); }
    // The squares' codes: o open, c closed, x cleared; and what the player sees: the square's
    // picture (- not cleared, x cleared) and its arrow (d dimmed, L whole, _ hidden).
    std::string codes(const ArrowClearing& a) const {
        std::string out;
        for (int i = 0; i < read_; ++i)
            out += a.code(i) == ArrowClearing::OPEN ? 'o' : a.code(i) == ArrowClearing::CLEARED ? 'x' : 'c';
        return out;
    }
    std::string shown() {
        std::string out;
        for (int i = 0; i < read_; ++i) {
            const std::string sq = "Fixture/Sq" + std::to_string(i);
            const std::string p = picture(sq);
            out += p == OFF ? '-' : p == ON ? 'x' : '?';
            auto* arrow = find(sq + "/Arrow")->getComponent<engine::Image>();
            const float a = arrow->color.a;
            out += a == ArrowClearing::ALPHA_WAITING ? 'd' : a == ArrowClearing::ALPHA_LAST ? 'L' : a == 0 ? '_' : '?';
        }
        return out;
    }

    int n_ = 0;
    int read_ = 0;  // the squares codes() and shown() read
};

TEST_F(ArrowsTest, PressesOpenTheSquaresAlongTheArrowWithinReach) {
    struct Case {
        const char* name;
        const char* type;
        std::vector<int> dirs;  // the first six squares of the row
        std::vector<int> taps;
        const char* codes;
        const char* shown;
        bool deadEnd = false;  // the last press leads nowhere: the setback follows its click
    };
    const Case cases[] = {
        {"before any press every square is open", "GS44", {R, R, R, R, R, R}, {}, "oooooo", "-d-d-d-d-d-d"},
        {"the first press may be anywhere; three on at most for level 44",
         "GS44",
         {R, R, R, R, R, R},
         {0},
         "xooocc",
         "xL-d-d-d-d-d"},
        {"across the board for level 50", "GS50", {R, R, R, R, R, R}, {0}, "xooooo", "xL-d-d-d-d-d"},
        {"squares off the board are skipped", "GS50", {L, R, L, U, DL, R}, {3}, "cccxcc", "-d-d-dxL-d-d", true},
        {"a next press along the arrow: the old arrow hides",
         "GS44",
         {R, R, R, R, R, R},
         {0, 1},
         "xxoooc",
         "x_xL-d-d-d-d"},
        {"a cleared square is jumped, the one beyond opens",
         "GS44",
         {L, R, L, R, R, R},
         {1, 2},
         "oxxccc",
         "-dx_xL-d-d-d"},
        {"a closed square does nothing", "GS44", {R, R, R, R, R, R}, {0, 4, 5}, "xooocc", "xL-d-d-d-d-d"},
        {"a cleared square does nothing", "GS44", {R, R, R, R, R, R}, {0, 1, 0}, "xxoooc", "x_xL-d-d-d-d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLevelScene();
        ArrowClearing* a = row(c.type, c.dirs);
        ASSERT_NE(a, nullptr);
        for (int t : c.taps) tap(t);
        EXPECT_EQ(codes(*a), c.codes);
        EXPECT_EQ(shown(), c.shown);
        // Every press clicks, those that change nothing too.
        Sounds heard(c.taps.size(), "mSoundButton");
        if (c.deadEnd) heard.push_back("mSoundSetback");
        EXPECT_EQ(sounds(), heard);
    }
}

// A dead end is heard at once, and the stuck board stays in sight until it starts again.
TEST_F(ArrowsTest, DeadEndStartsTheBoardAgainASecondLater) {
    ArrowClearing* a = row("GS44", {R, L, U, R, R, R});
    tap(1);
    tap(0);  // back to the left end: its arrow leads back over the cleared square
    tap(2);  // up from the row: nothing at all
    EXPECT_EQ(a->cleared(), 3);
    EXPECT_EQ(codes(*a), "xxxccc");
    EXPECT_EQ(sounds(), (Sounds{"mSoundButton", "mSoundButton", "mSoundButton", "mSoundSetback"}));
    script("wait 0.9");
    tap(3);  // closed: only the click
    EXPECT_EQ(shown(), "x_x_xL-d-d-d");
    EXPECT_EQ(sounds(), Sounds{"mSoundButton"});
    script("wait 0.2");
    EXPECT_EQ(codes(*a), "oooooo");
    EXPECT_EQ(shown(), "-d-d-d-d-d-d");
    EXPECT_EQ(a->cleared(), 0);
    // A fresh chain may start anywhere.
    tap(4);
    EXPECT_EQ(codes(*a), "ccccxo");
}

TEST_F(ArrowsTest, LevelsAreCheckedAndWonByTheirSolutions) {
    for (int level : {44, 50}) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_NE(startCheckedPuzzle<ArrowClearing>(level), nullptr);
        EXPECT_EQ(playSolution(level), (Sounds{"mSoundButton", "mSoundPass"}));
        expectWonThenPanelAfter(3.9);
    }
}

// The door opens on the cleared board: it never starts again after the win, and presses
// behind the win only click.
TEST_F(ArrowsTest, WonBoardStaysCleared) {
    for (int level : {44, 50}) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto* a = startPuzzle<ArrowClearing>(level);
        ASSERT_NE(a, nullptr);
        const int n = a->columns * a->rows;
        playSolution(level);
        EXPECT_EQ(a->cleared(), n);
        script("wait 1.5");
        EXPECT_EQ(a->cleared(), n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(picture("Board/Sq" + std::to_string(i)), ON) << i;
            EXPECT_EQ(a->code(i), ArrowClearing::CLEARED) << i;
        }
        const Sounds heard = sounds();  // the door's, and no setback
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "mSoundSetback"), 0);
        press("Board/Sq0");
        EXPECT_EQ(a->code(0), ArrowClearing::CLEARED);
        EXPECT_EQ(sounds(), Sounds{"mSoundButton"});
    }
}

// Every chain that clears a board, by search: after the first square, each next one is a
// square not cleared along the arrow of the last, within the board's reach. No arrow leads
// to a square that no arrow points at, so a chain through every square starts there; the
// search starts only from such squares when there are any.
struct ChainSearch {
    int n = 0;
    std::vector<std::vector<int>> next;  // the squares each square's arrow reaches, nearest first
    std::vector<std::vector<int>> found;
    std::vector<int> chain;

    void extend(uint64_t used) {
        if (static_cast<int>(chain.size()) == n) {
            found.push_back(chain);
            return;
        }
        for (int q : next[static_cast<size_t>(chain.back())]) {
            if (used & (uint64_t{1} << q)) continue;
            chain.push_back(q);
            extend(used | (uint64_t{1} << q));
            chain.pop_back();
        }
    }
};

std::vector<std::vector<int>> chains(const ArrowClearing& a, int reach) {
    const int w = a.columns, h = a.rows;
    ChainSearch s;
    s.n = w * h;
    s.next.resize(static_cast<size_t>(s.n));
    std::vector<bool> pointed(static_cast<size_t>(s.n), false);
    for (int i = 0; i < s.n; ++i) {
        const engine::Vec2 d = a.arrDir[static_cast<size_t>(a.arrDirItem[static_cast<size_t>(i)])];
        for (int k = 1; k <= reach; ++k) {
            const int c = i % w + k * static_cast<int>(d.x), r = i / w + k * static_cast<int>(d.y);
            if (c < 0 || c >= w || r < 0 || r >= h) continue;
            s.next[static_cast<size_t>(i)].push_back(c + w * r);
            pointed[static_cast<size_t>(c + w * r)] = true;
        }
    }
    std::vector<int> starts;
    for (int i = 0; i < s.n; ++i)
        if (!pointed[static_cast<size_t>(i)]) starts.push_back(i);
    if (starts.empty())
        for (int i = 0; i < s.n; ++i) starts.push_back(i);
    for (int start : starts) {
        s.chain = {start};
        s.extend(uint64_t{1} << start);
    }
    return s.found;
}

TEST_F(ArrowsTest, LevelBoardsHaveTheirChainsFromTheirUnmarkedSquare) {
    struct Case {
        int level;
        int reach;
        size_t chains;
        int start;  // cell index of the square no arrow points at
    };
    for (const Case& c : {Case{44, game::ShortArrows::REACH, 1, 8}, Case{50, 6, 18, 9}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        auto* a = startPuzzle<ArrowClearing>(c.level);
        ASSERT_NE(a, nullptr);
        const auto found = chains(*a, c.reach);
        EXPECT_EQ(found.size(), c.chains);
        for (const auto& chain : found) EXPECT_EQ(chain.front(), c.start);
    }
}

TEST_F(ArrowsTest, DataCheckNamesArrowsThatMislead) {
    using Square = std::function<engine::Object*(const std::string&)>;
    struct Case {
        const char* name;
        void (*spoil)(ArrowClearing&, const Square&);
        const char* fault;  // part of the one fault expected
    };
    const Case cases[] = {
        {"an arrow turned the wrong way", [](ArrowClearing&, const Square& o) { o("Sq5/Arrow")->rotation += 180; },
         "arrImgTop[5]': points 180 degrees away"},
        {"a direction the arrow does not show", [](ArrowClearing& a, const Square&) { a.arrDirItem[2] = 3; },
         "arrImgTop[2]': points 225 degrees away"},
        {"a board turned with its arrows is fine", [](ArrowClearing&, const Square& o) { o("Sq5")->rotation = 360; },
         nullptr},
        {"an arrow that takes the touch",
         [](ArrowClearing&, const Square& o) { o("Sq7/Arrow")->getComponent<engine::Image>()->raycastTarget = true; },
         "arrImgTop[7]': takes touches"},
        {"an arrow off its square", [](ArrowClearing&, const Square& o) { o("Sq3/Arrow")->anchoredPosition.x += 30; },
         "arrImgTop[3]': does not lie on its square"},
        {"a direction outside the list", [](ArrowClearing& a, const Square&) { a.arrDirItem[0] = 8; },
         "arrDirItem[0]': 8 is outside 0..7"},
        {"a direction of two steps",
         [](ArrowClearing& a, const Square&) {
             a.arrDir[1] = {2, 2};
         },
         "arrDir[1]"},
        {"a board of another size", [](ArrowClearing& a, const Square&) { a.rows = 3; },
         "the board is 4 x 3 but 16 cleared squares win"},
        {"a square that calls beyond the board",
         [](ArrowClearing&, const Square& o) {
             o("Sq3")->getComponent<engine::Button>()->onClick.bindings[0].intArg = 16;
         },
         "Sq3', Button: field 'onClick': calls GS44.buttonWin with 16, outside 0..15"},
        {"an arrow beyond the squares", [](ArrowClearing& a, const Square&) { a.arrImgTop.push_back(a.arrImgTop[0]); },
         "'arrImgTop': has 17 entries, needs 16"},
        {"a square shown cleared",
         [](ArrowClearing&, const Square& o) { o("Sq9")->getComponent<engine::Image>()->picture.name = ON; },
         "arrImg[9]': shows 'i/gs44_on'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Object* root = startLevel(44);
        ASSERT_NE(root, nullptr);
        auto* a = root->getComponent<ArrowClearing>();
        ASSERT_NE(a, nullptr);
        c.spoil(*a, [root](const std::string& path) { return root->find("Board/" + path); });
        EXPECT_TRUE(testsupport::oneFault(game::dataFaults(*a), c.fault));
    }
}

}  // namespace
