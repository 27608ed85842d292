// The memory cards of level 26 on the real table: the deal, input shut for the first second,
// pairs right and wrong, the win judged 1.2 s after the last pair, the bought hint by level
// status and from the panel, and the table left alone by a hint after the win.

#include "game/puzzles/draw/cards.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/store.h"
#include "game/progress/control_data.h"
#include "game/puzzles/kit.h"
#include "support.h"

using CG = game::ControlGames;
using Card = game::MemoryCard;
using Sounds = std::vector<std::string>;

namespace {

class CardsTest : public testsupport::GameTest {
protected:
    // Level 26 with the seed of its solution, with the level stored as `status`.
    game::MemoryCards* table(int status = CG::LEVEL_PLAY, int coins = 5) {
        restart();
        engine::store().setInt(game::ControlData::levelKey(26), status);
        engine::store().setInt("pbl", coins);
        engine::store().save();
        gs26_ = startPuzzle<game::MemoryCards>(26);
        sounds();
        return gs26_;
    }
    void tap(int card) { press("Cards/Card" + std::to_string(card)); }
    // The two cards of a kind, read from the deal.
    std::pair<int, int> pairOf(int kind) const {
        std::vector<int> at;
        for (size_t i = 0; i < gs26_->kinds.size(); ++i)
            if (gs26_->kinds[i] == kind) at.push_back(static_cast<int>(i));
        EXPECT_EQ(at.size(), 2u) << "kind " << kind;
        return at.size() == 2 ? std::pair{at[0], at[1]} : std::pair{0, 0};
    }
    Card* card(int i) const { return gs26_->card(i); }
    int cards() const { return static_cast<int>(gs26_->kinds.size()); }
    // Every card face up at rest or fixed, none turning.
    std::vector<int> states() const {
        std::vector<int> out;
        for (int i = 0; i < cards(); ++i) out.push_back(card(i)->state());
        return out;
    }
    void findPair(int kind) {
        const auto [a, b] = pairOf(kind);
        tap(a);
        tap(b);
    }

    game::MemoryCards* gs26_ = nullptr;
};

TEST_F(CardsTest, EachSeedDealsEveryKindTwiceBeforeTheCardsLoadTheirFaces) {
    std::vector<std::vector<int>> deals;
    for (unsigned seed : {1u, 2u, 26u, 500u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        restart();
        engine::world().seed(seed);
        open("SceneGames", 26);
        engine::Object* level = game::GameGeneral::mGames->puzzleObject();
        ASSERT_NE(level, nullptr);
        gs26_ = level->getComponent<game::MemoryCards>();
        ASSERT_NE(gs26_, nullptr);
        EXPECT_EQ(level->tag, CG::TAG_GAMES);
        std::vector<int> sorted = gs26_->kinds;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}));
        for (int i = 0; i < cards(); ++i) {
            EXPECT_EQ(card(i)->kind(), gs26_->kinds[static_cast<size_t>(i)]);
            EXPECT_EQ(card(i)->face().name, "i/26_" + std::to_string(gs26_->kinds[static_cast<size_t>(i)]));
            EXPECT_EQ(picture("Cards/Card" + std::to_string(i)), "i/26_00");
        }
        deals.push_back(gs26_->kinds);
    }
    EXPECT_NE(deals[0], deals[1]);
    EXPECT_NE(deals[2], deals[3]);
}

TEST_F(CardsTest, InputOpensASecondAfterTheLevelShows) {
    table();
    tap(0);
    script("wait 0.5");
    EXPECT_EQ(card(0)->state(), Card::FACE_DOWN);
    EXPECT_EQ(gs26_->firstCard(), -1);
    tap(0);  // past half a second, still short of the whole one
    EXPECT_EQ(gs26_->firstCard(), -1);
    EXPECT_TRUE(sounds().empty());
    script("wait 0.5");
    tap(0);
    EXPECT_EQ(gs26_->firstCard(), 0);
    EXPECT_EQ(sounds(), Sounds{"mSoundNumber"});
    // A turn: the back shrinks, the face shows at the edge and grows to full width in a
    // third of a second.
    script("wait 0.2");
    EXPECT_EQ(card(0)->state(), Card::FACE_GROWING);
    EXPECT_EQ(picture("Cards/Card0"), card(0)->face().name);
    script("wait 0.25");
    EXPECT_EQ(card(0)->state(), Card::FACE_UP);
    EXPECT_EQ(find("Cards/Card0")->scale.x, 1.0f);
    EXPECT_EQ(find("Cards/Card0")->scale.y, 1.0f);
}

TEST_F(CardsTest, PressesThatTurnNothing) {
    struct Case {
        const char* name;
        bool settle;  // let the first card finish turning before pressing it again
    };
    for (const Case& c : {Case{"the first card while it turns", false}, Case{"the first card face up", true}}) {
        SCOPED_TRACE(c.name);
        table();
        script("wait 1");
        tap(3);
        if (c.settle) script("wait 0.4");
        sounds();
        tap(3);
        EXPECT_EQ(gs26_->firstCard(), 3);
        EXPECT_TRUE(sounds().empty());
    }
    // A face-up card of a pair found is no second card.
    table();
    script("wait 1");
    findPair(2);
    script("wait 0.4");
    const int a = pairOf(2).first;
    sounds();
    tap(a);
    EXPECT_EQ(gs26_->firstCard(), -1);
    EXPECT_EQ(card(a)->state(), Card::FACE_UP);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(CardsTest, WrongPairTurnsEveryUnfixedCardBack) {
    table();
    script("wait 1");
    findPair(0);
    script("wait 1.3");
    const auto [a, b] = pairOf(1);
    const auto [c, d] = pairOf(2);
    sounds();
    tap(a);
    tap(c);
    EXPECT_EQ(sounds(), (Sounds{"mSoundNumber", "mSoundButton"}));
    EXPECT_TRUE(gs26_->isWaitingToClose());
    script("wait 0.5");
    tap(b);  // shut while the wrong pair waits
    tap(d);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(card(b)->state(), Card::FACE_DOWN);
    script("wait 0.6");
    EXPECT_EQ(card(a)->state(), Card::FACE_UP);
    EXPECT_TRUE(gs26_->isWaitingToClose());
    script("wait 0.1");
    EXPECT_FALSE(gs26_->isWaitingToClose());
    script("wait 0.4");
    // The wrong pair and the pair found before are face down again.
    EXPECT_EQ(states(), std::vector<int>(16, Card::FACE_DOWN));
    EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
    tap(d);
    EXPECT_EQ(gs26_->firstCard(), d);
}

TEST_F(CardsTest, WinIsJudgedOneAndAFifthSecondsAfterTheLastPair) {
    table();
    script("wait 1");
    for (int kind = 0; kind < 7; ++kind) {
        findPair(kind);
        EXPECT_EQ(sounds(), (Sounds{"mSoundNumber", "mSoundNumber"}));
        script("wait 1.3");
        EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY) << "with kind " << kind << " found";
    }
    findPair(7);
    script("wait 1.15");
    EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
    EXPECT_FALSE(gs26_->isWin);
    script("wait 0.05");
    EXPECT_TRUE(gs26_->isWin);
    EXPECT_EQ(sounds(), (Sounds{"mSoundNumber", "mSoundNumber", "mSoundPass"}));
    expectWonThenPanelAfter(4);
}

TEST_F(CardsTest, BoughtHintFixesTheFirstSixKindsByLevelStatus) {
    struct Case {
        int status;
        bool hint;
    };
    const Case cases[] = {{CG::LEVEL_LOCK, false},
                          {CG::LEVEL_PLAY, false},
                          {CG::LEVEL_HINT, true},
                          {CG::LEVEL_SKIP, true},
                          {CG::LEVEL_WIN, true},
                          {CG::LEVEL_WIN_PERFECT, false},
                          {CG::LEVEL_WIN_PERFECT_HINT, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.status));
        table(c.status);
        script("wait 1.4");
        for (int i = 0; i < cards(); ++i) {
            const bool fixed = c.hint && card(i)->kind() < game::MemoryCards::FIXED_KINDS;
            EXPECT_EQ(card(i)->fixed(), fixed) << i;
            EXPECT_EQ(card(i)->state(), fixed ? Card::FACE_UP : Card::FACE_DOWN) << i;
        }
        if (!c.hint) continue;
        // A wrong pair no longer turns the fixed cards back.
        const auto [a, b] = pairOf(6);
        const auto [x, y] = pairOf(7);
        tap(a);
        tap(x);
        script("wait 1.7");
        for (int i = 0; i < cards(); ++i)
            EXPECT_EQ(card(i)->state(), card(i)->fixed() ? Card::FACE_UP : Card::FACE_DOWN) << i;
        // The two kinds left win it.
        tap(a);
        tap(b);
        script("wait 1.3");
        EXPECT_FALSE(gs26_->isWin);
        tap(x);
        tap(y);
        script("wait 1.3");
        EXPECT_TRUE(gs26_->isWin);
    }
}

// One card of a pair turned, then the hint bought in the panel: the hint closes or fixes that
// card, and it leaves the pair being tried, so its match starts a new pair and the level is
// still won by its pairs.
TEST_F(CardsTest, HintBoughtInThePanelTakesTheFirstCardOutOfThePairBeingTried) {
    struct Case {
        const char* name;
        int kind;  // of the card turned before the hint
    };
    for (const Case& c : {Case{"a card the hint closes", 6}, Case{"a card the hint fixes", 0}}) {
        SCOPED_TRACE(c.name);
        table(CG::LEVEL_PLAY, 100);
        script("wait 1");
        findPair(7);
        script("wait 1.3");
        const auto [first, match] = pairOf(c.kind);
        tap(first);
        script("wait 0.4");
        script("press Hud/BtnHint\npress BtnBuyHint");
        EXPECT_EQ(game::ControlData::getLevelStatus(26), CG::LEVEL_HINT);
        script("press PanelHint/Panel/BtnClose\nwait 0.8");
        // Kinds 0 to 5 fixed up; the found pair of 7s and the turned card closed.
        for (int i = 0; i < cards(); ++i) {
            const bool fixed = card(i)->kind() < game::MemoryCards::FIXED_KINDS;
            EXPECT_EQ(card(i)->fixed(), fixed) << i;
            EXPECT_EQ(card(i)->state(), fixed ? Card::FACE_UP : Card::FACE_DOWN) << i;
        }
        EXPECT_EQ(gs26_->firstCard(), -1);
        sounds();
        if (c.kind >= game::MemoryCards::FIXED_KINDS) {
            // Its match is a first card now, not a right pair with a face-down card.
            tap(match);
            EXPECT_EQ(gs26_->firstCard(), match);
            script("wait 1.3");
            EXPECT_EQ(card(match)->state(), Card::FACE_UP);
            tap(first);
            EXPECT_EQ(sounds(), (Sounds{"mSoundNumber", "mSoundNumber"}));
            script("wait 1.3");
            EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
            findPair(7);
        } else {
            // The next card is a first card, not a wrong pair with the fixed one.
            const auto [a, b] = pairOf(6);
            tap(a);
            EXPECT_EQ(gs26_->firstCard(), a);
            EXPECT_FALSE(gs26_->isWaitingToClose());
            tap(b);
            script("wait 1.3");
            EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
            findPair(7);
        }
        script("wait 1.3");
        EXPECT_TRUE(gs26_->isWin);
        EXPECT_EQ(CG::inStatus, CG::GAMES_WIN);
    }
}

TEST_F(CardsTest, LevelIsWonByItsSolution) {
    table();
    // The last pair's second card clicks; the pass comes with the win 1.2 s later.
    EXPECT_EQ(playSolution(26), (Sounds{"mSoundNumber", "mSoundPass"}));
    // The solution's closing wait ran 0.3 s past the win.
    expectWonThenPanelAfter(3.7);
}

TEST_F(CardsTest, HintAfterTheWinLeavesTheTableWon) {
    table();
    playSolution(26);
    ASSERT_TRUE(gs26_->isWin);
    const std::vector<int> won = states();
    // A hint bought in a panel opened before the win reaches the table after it.
    engine::store().setInt(game::ControlData::levelKey(26), CG::LEVEL_HINT);
    gs26_->runLoadData();
    EXPECT_TRUE(gs26_->isWin);
    script("wait 0.5");
    EXPECT_EQ(states(), won);
    sounds();
    gs26_->judgeTable();
    tap(pairOf(7).first);
    EXPECT_EQ(states(), won);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(CardsTest, LevelDataIsCheckedAndFaultsAreNamed) {
    table();
    EXPECT_TRUE(testsupport::noFault(game::dataFaults(*gs26_)));
    struct Case {
        const char* name;
        void (*spoil)(game::MemoryCards&);
        const char* fault;
    };
    const Case cases[] = {
        {"an odd number of cards", [](game::MemoryCards& g) { g.kinds.pop_back(); }, "cannot all pair"},
        {"too few kinds for the hint",
         [](game::MemoryCards& g) {
             g.kinds.resize(12);
             g.cardImages.resize(12);
         },
         "the hint would leave no pair"},
        {"more kinds than cards", [](game::MemoryCards& g) { g.kinds.resize(18); }, "has 16 cards for 18 kinds"},
        {"a kind with no face",
         [](game::MemoryCards& g) {
             g.kinds.resize(18);
             g.cardImages.push_back(g.cardImages[0]);
             g.cardImages.push_back(g.cardImages[1]);
         },
         "kind 8 has no face i/26_8"},
        {"a card that calls beyond the table",
         [](game::MemoryCards& g) {
             g.cardImages[3]->object().getComponent<engine::Button>()->onClick.bindings[0].intArg = 16;
         },
         "Card3', Button: field 'onClick': calls GS26.btnGames with 16, outside 0..15"},
        {"a card shown face up", [](game::MemoryCards& g) { g.cardImages[4]->picture.name = "i/26_1"; },
         "arrImage[4]': shows 'i/26_1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table();
        c.spoil(*gs26_);
        EXPECT_TRUE(testsupport::someFault(game::dataFaults(*gs26_), c.fault));
    }
}

}  // namespace
