#include "game/level/game_hint.h"

#include <algorithm>
#include <array>

#include "engine/store.h"
#include "engine/world.h"
#include "game/level/game_general.h"
#include "game/progress/control_data.h"
#include "game/progress/control_games.h"

namespace game {

using CG = ControlGames;

namespace {
constexpr const char* PICTURE = nullptr;
constexpr const char* SAME_SUMS = "The sum of numbers in each row or column must be equal to the number in the objective box.";
constexpr const char* NONOGRAM = "Fill the cells: each number is a run of filled cells in its row or column.";
constexpr const char* ONE_GREEN = "Make only one green dot.";
constexpr const char* ALL_GREEN = "Make all items green.";

// Level 1 first. The texts are shown exactly as they stand.
constexpr std::array<const char*, CG::LEVEL_AMOUNT> HINTS = {
    "Swipe right to unlock.",                                        // 1
    "Turn on the light as suggested.",                               // 2
    "The number of sides of the polygons is the code.",              // 3
    "Turn on the light in the right position.",                      // 4
    PICTURE,                                                         // 5
    "The sum of the top and bottom rows.",                           // 6
    "Turn on the light as suggested.",                               // 7
    PICTURE,                                                         // 8
    "Number 1 written in English",                                   // 9
    "Connect the dots with only one line.",                          // 10
    "Turn on the lights 3-6-2 -? -? -?.",                            // 11
    "Sequence number of red, purple, yellow, orange dots.",          // 12
    "H2O is the chemical symbol of?",                                // 13
    "Number of legs.",                                               // 14
    "The first 4 letters are PINE .",                                // 15
    "The sum of addition is 92.",                                    // 16
    "Start with U.",                                                 // 17
    "A kind of food.",                                               // 18
    PICTURE,                                                         // 19
    PICTURE,                                                         // 20
    PICTURE,                                                         // 21
    "Number of blue, yellow, red bottles.",                          // 22
    "Row number 1: 1x7 - 2 = 5",                                     // 23
    PICTURE,                                                         // 24
    "The center cell is equal to 5.",                                // 25
    "Same card twice.",                                              // 26
    PICTURE,                                                         // 27
    PICTURE,                                                         // 28
    "Number on the shirt.",                                          // 29
    "Number of people wearing blue, green, yellow, red.",            // 30
    "Try numbers 0-9.",                                              // 31
    SAME_SUMS,                                                       // 32
    PICTURE,                                                         // 33
    "Fill the grid.",                                                // 34
    "Make all green dots.",                                          // 35
    NONOGRAM,                                                        // 36
    "Sort by color.",                                                // 37
    "Put the ball and all three cups in one cell.",                  // 38
    "Move the ball into the correct color position.",                // 39
    SAME_SUMS,                                                       // 40
    "Follow the form on the left.",                                  // 41
    NONOGRAM,                                                        // 42
    SAME_SUMS,                                                       // 43
    "Clear every square.",                                           // 44
    ONE_GREEN,                                                       // 45
    PICTURE,                                                         // 46
    ONE_GREEN,                                                       // 47
    "Make text 8888.",                                               // 48
    "Chess rules of the knight's move.",                             // 49
    "Clear the squares according to the directions of the arrow.",  // 50
    ALL_GREEN,                                                       // 51
    ALL_GREEN,                                                       // 52
    PICTURE,                                                         // 53
    "Mixed 2 colors.",                                               // 54
};

void show(const engine::Ref<engine::Object>& o, bool on) {
    if (engine::Object* x = o.get()) x->setActive(on);
}
}  // namespace

void GameHint::reflect(engine::Reflect<GameHint>& r) {
    r.field("btnHint", &GameHint::btnHint)
        .field("btnSkip", &GameHint::btnSkip)
        .field("btnSkipText", &GameHint::btnSkipText)
        .field("mHintText", &GameHint::mHintText)
        .field("mHintImg", &GameHint::mHintImg)
        .field("mPanelCoins", &GameHint::mPanelCoins)
        .handler("buttonHint", &GameHint::buttonHint)
        .handler("buttonSkip", &GameHint::buttonSkip)
        .handler("buttonCloseHint", &GameHint::buttonCloseHint);
}
ENGINE_COMPONENT(GameHint);

const char* GameHint::hintText(int inL) {
    if (inL < 1 || inL > CG::LEVEL_AMOUNT) return PICTURE;
    return HINTS[static_cast<size_t>(inL - 1)];
}

// The first showing in a level decides what the panel offers; the buttons keep it up to
// date after that.
void GameHint::awake() {
    const int s = ControlData::getLevelStatus(CG::mLevel);
    const bool helped = s == CG::LEVEL_HINT || s == CG::LEVEL_SKIP || s == CG::LEVEL_WIN || s == CG::LEVEL_WIN_PERFECT_HINT;
    if (helped) {
        // Bought before, skipped, or won with help: the hint is free to see again.
        mLoadHint();
        showHintKnown();
    } else {
        // Never helped (a perfect win too): the hint is for sale.
        show(btnHint, true);
        show(btnSkip, false);
        show(btnSkipText, false);
    }
}

bool GameHint::onBack() {
    buttonCloseHint();
    return true;
}

void GameHint::showHintKnown() {
    show(btnHint, false);
    show(btnSkip, true);
    show(btnSkipText, true);
}

void GameHint::mLoadHint() {
    const int level = CG::mLevel;
    if (const char* text = hintText(level)) {
        setHintWithText(text);
        return;
    }
    if (engine::Text* t = mHintText.get()) t->object().setActive(false);
    if (engine::Image* img = mHintImg.get()) {
        // A picture that is missing leaves the image empty: it draws nothing (logged once).
        img->setPicture("i/h" + std::to_string(level));
        img->setNativeSize();
        img->object().setActive(true);
    }
}

void GameHint::setHintWithText(const std::string& mText) {
    if (engine::Image* img = mHintImg.get()) img->object().setActive(false);
    if (engine::Text* t = mHintText.get()) {
        t->setText(mText);
        t->object().setActive(true);
    }
}

void GameHint::openCoinsPanel() {
    engine::Object* coins = mPanelCoins.get();
    if (!coins)
        if (GameGeneral* g = GameGeneral::mGames.get()) coins = g->mPanelCoins.get();
    if (coins) coins->setActive(true);
    else engine::logOnce("the hint panel finds no free-coins panel to open");
    object().setActive(false);
}

void GameHint::buttonHint() {
    if (ControlData::inCoin < HINT_COST) {
        openCoinsPanel();
        return;
    }
    {
        engine::Store::Batch together(engine::store());  // paid and granted in one save
        ControlData::addCoins(-HINT_COST);
        ControlData::setLevelStatusHint(CG::mLevel);
    }
    mLoadHint();
    showHintKnown();
    // A puzzle that shows the hint on its own board does so at once, without a reload.
    if (engine::Object* game = engine::world().findWithTag(CG::TAG_GAMES))
        for (auto& c : game->components())
            if (auto* listener = dynamic_cast<HintListener*>(c.get()); listener && c->alive()) listener->runLoadData();
}

void GameHint::buttonSkip() {
    if (ControlData::inCoin < SKIP_COST) {
        openCoinsPanel();
        return;
    }
    {
        engine::Store::Batch together(engine::store());  // paid, skipped and unlocked in one save
        ControlData::addCoins(-SKIP_COST);
        ControlData::setLevelStatusSkip(CG::mLevel);
        // The last level is played again.
        CG::mLevel = std::min(CG::mLevel + 1, CG::LEVEL_AMOUNT);
        // The level paid for is stored as playable, so that the menu's play button and the
        // level list lead back to it after a restart instead of to the level just skipped.
        ControlData::setLevelUnlock();
    }
    ControlData::sendSceneGames();
}

void GameHint::buttonCloseHint() { object().setActive(false); }

}  // namespace game
