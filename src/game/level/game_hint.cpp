#include "game/level/game_hint.h"

#include <algorithm>

#include "engine/store.h"
#include "engine/world.h"
#include "game/level/game_general.h"
#include "game/level/level.h"
#include "game/progress/control_data.h"
#include "game/progress/control_games.h"

namespace game {

using CG = ControlGames;

namespace {
// An unset reference is passed over, so a panel may be authored without some of these objects.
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

// The first showing in a level decides what the panel offers; the buttons keep it up to
// date after that.
void GameHint::awake() {
    const int s = ControlData::getLevelStatus(CG::mLevel);
    const bool helped =
        s == CG::LEVEL_HINT || s == CG::LEVEL_SKIP || s == CG::LEVEL_WIN || s == CG::LEVEL_WIN_PERFECT_HINT;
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

// Hiding btnHint is what keeps a hint from being sold twice in one level, because buttonHint
// itself checks only the coins and not the level's status.
void GameHint::showHintKnown() {
    show(btnHint, false);
    show(btnSkip, true);
    show(btnSkipText, true);
}

void GameHint::mLoadHint() {
    // The level's template holds its hint: a text, or the picture shown in its place.
    const int level = CG::mLevel;
    if (const char* text = Level::hintText(level)) {
        setHintWithText(text);
        return;
    }
    if (engine::Text* t = mHintText.get()) t->object().setActive(false);
    if (engine::Image* img = mHintImg.get()) {
        // A picture that is missing leaves the image empty: it draws nothing (logged once).
        img->setPicture(Level::hintPictureName(level));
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
    if (coins)
        coins->setActive(true);
    else
        engine::logOnce("the hint panel finds no free-coins panel to open");
    object().setActive(false);
}

void GameHint::buttonHint() {
    // Holding exactly HINT_COST is enough. This test has to come before the batch, since the
    // deduction below does not look at the balance again.
    if (ControlData::inCoin < HINT_COST) {
        openCoinsPanel();
        return;
    }
    {
        // The inner braces end the batch before the panel is redrawn and the puzzle is told, so
        // listeners run after the purchase has been recorded.
        engine::Store::Batch together(engine::store());  // paid and granted in one save
        ControlData::addCoins(-HINT_COST);
        ControlData::setLevelStatusHint(CG::mLevel);
    }
    // The same two calls as in awake, so a hint just bought looks the same as one bought earlier.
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
        CG::mLevel = std::min(CG::mLevel + 1, Level::count());
        // The level paid for is stored as playable, so that the menu's play button and the
        // level list lead back to it after a restart instead of to the level just skipped.
        ControlData::setLevelUnlock();
    }
    ControlData::sendSceneGames();
}

void GameHint::buttonCloseHint() {
    object().setActive(false);
}

}  // namespace game
