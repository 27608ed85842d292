#include "game/level/game_general.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game/level/level.h"
#include "game/level/scene_end.h"
#include "game/progress/control_audio.h"
#include "game/progress/control_data.h"
#include "game/progress/control_games.h"

namespace game {

using CG = ControlGames;

void GameGeneral::reflect(engine::Reflect<GameGeneral>& r) {
    r.field("mTextCoins", &GameGeneral::mTextCoins)
        .field("mTextLevel", &GameGeneral::mTextLevel)
        .field("mTextIQ", &GameGeneral::mTextIQ)
        .field("mPanelPause", &GameGeneral::mPanelPause)
        .field("mPanelHint", &GameGeneral::mPanelHint)
        .field("mPanelCoins", &GameGeneral::mPanelCoins)
        .field("mDoor", &GameGeneral::mDoor)
        .field("mEndGames", &GameGeneral::mEndGames)
        .field("arrFireWork", &GameGeneral::arrFireWork)
        .field("mT_Lv", &GameGeneral::mT_Lv)
        .handler("btnPause", &GameGeneral::btnPause)
        .handler("btnHint", &GameGeneral::btnHint)
        .handler("btnCoins", &GameGeneral::btnCoins)
        .handler("btnShop", &GameGeneral::btnShop);
}
ENGINE_COMPONENT(GameGeneral);

void GameGeneral::awake() {
    mGames.reset(this);
    inCoin = ControlData::inCoin;
    showCoins();
    showIQ();
    if (auto* t = mTextLevel.get()) t->setText("Lv: " + std::to_string(CG::mLevel));
    CG::inStatus = CG::GAMES_PLAY;
    // A level with no template leaves the anchor empty.
    if (engine::Object* anchor = mT_Lv.get()) {
        mPuzzle.reset(engine::world().instantiate("p/GS" + std::to_string(CG::mLevel), anchor, {0, 0}));
        // This level's win (the panel, its buttons too, hidden until their turn, and the
        // fireworks before it) and the level Next leads to are made ready while it is played,
        // so that the panel shows and the next level opens at once; the soonest shown first.
        const engine::Vec2 canvas{engine::kCanvasWidth, engine::kCanvasHeight};
        std::vector<engine::Resources::Coming> win;
        if (engine::Object* end = mEndGames.get(); end && !end->templatePath.empty())
            win.push_back({end->templatePath, canvas, true});
        for (const engine::TemplateRef& firework : arrFireWork) win.push_back({firework.path, canvas});
        if (SceneEnd::nextLeadsToRating()) win.push_back({"scenes/SceneRate", canvas});
        const int next = std::min(CG::mLevel + 1, Level::count());
        prepareLevelScene(next != CG::mLevel ? next : 0, anchor->size, std::move(win));
    }
}

void GameGeneral::prepareLevelScene(int level, engine::Vec2 levelParent, std::vector<engine::Resources::Coming> first) {
    std::vector<engine::Resources::Coming> coming = std::move(first);
    // The scene itself, though this one shows it: a rating screen in between lets it go.
    coming.push_back({"scenes/SceneGames", {engine::kCanvasWidth, engine::kCanvasHeight}});
    if (level > 0) coming.push_back({"p/GS" + std::to_string(level), levelParent});
    engine::resources().prepareTemplates(std::move(coming));
}

bool GameGeneral::onBack() {
    // Panels that are open take the back event before this; here only a level in play
    // pauses. Behind an open door the player waits for the level-complete panel.
    if (CG::inStatus == CG::GAMES_PLAY) btnPause();
    return true;
}

void GameGeneral::showCoins() {
    if (auto* t = mTextCoins.get()) t->setText(std::to_string(inCoin));
}

void GameGeneral::showIQ() {
    inIQ = ControlData::inIQ;
    if (auto* t = mTextIQ.get()) t->setText(std::to_string(inIQ));
}

void GameGeneral::update(float) {
    // The level-complete panel raises IQ while the display is still in sight behind it: the
    // label follows at once, as the coins count up beside it.
    if (inIQ != ControlData::inIQ) showIQ();
    if (inCoin == ControlData::inCoin) return;
    inCoin += inCoin < ControlData::inCoin ? 1 : -1;
    showCoins();
}

void GameGeneral::setWin() {
    // A win can come while a panel covers the level: a drag that began before the pause
    // panel opened still moves its handle, a move still glides. The panels close, so that
    // the player sees the door open and the level-complete panel lands on no other panel.
    for (const engine::Ref<engine::Object>* panel : {&mPanelPause, &mPanelHint, &mPanelCoins})
        if (engine::Object* p = panel->get()) p->setActive(false);
    invoke(&GameGeneral::openDoor, 1.0f);
}

void GameGeneral::openDoor() {
    sound::openDoor();
    engine::world().timeScale = 1;
    if (ObjDoor* d = mDoor.get()) d->open();
    inFW = 0;
    invoke(&GameGeneral::bornFireWork, 0.8f);
}

void GameGeneral::bornFireWork() {
    if (inFW < static_cast<int>(arrFireWork.size())) {
        engine::world().instantiate(arrFireWork[static_cast<size_t>(inFW)].path, nullptr, {0, 0});
        invoke(&GameGeneral::bornFireWork, 0.2f);
        ++inFW;
    } else {
        invoke(&GameGeneral::showEndGames, 0.8f);
    }
}

void GameGeneral::showEndGames() {
    if (engine::Object* p = mEndGames.get()) p->setActive(true);
}

namespace {
bool playing() {
    return CG::inStatus == CG::GAMES_PLAY;
}

// A bar button that opens a panel: while the level plays, the click and the panel.
void openPanel(engine::Object* panel) {
    if (!playing()) return;
    sound::button();
    if (panel) panel->setActive(true);
}
}  // namespace

void GameGeneral::btnPause() {
    openPanel(mPanelPause.get());
}

void GameGeneral::btnHint() {
    openPanel(mPanelHint.get());
}

void GameGeneral::btnCoins() {
    openPanel(mPanelCoins.get());
}

void GameGeneral::btnShop() {
    if (!playing()) return;
    sound::button();
    ControlData::sendSceneShop(true);
}

}  // namespace game
