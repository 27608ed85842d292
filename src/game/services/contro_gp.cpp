#include "game/services/contro_gp.h"

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/world.h"

namespace game {

void ControGP::reflect(engine::Reflect<ControGP>&) {}
ENGINE_COMPONENT(ControGP);

void ControGP::awake() {
    // No second-copy rule: a controller made later takes over and starts signed out.
    mControlGP.reset(this);
    isSign = false;
    mID_Leaderbroad = engine::settingString("leaderboardId", "");
    if (mID_Leaderbroad.empty()) engine::logWarn("games: the setting 'leaderboardId' is empty; scores go nowhere");
    engine::world().dontDestroyOnLoad(&object());
    service_ = makeGamesService();
}

void ControGP::start() {
    // The client is made ready here; the player is asked to sign in only when a score is
    // first posted.
    service_->initialize(service_->defaultConfiguration());
    service_->setDebugLog(true);
    service_->activate();
}

void ControGP::update(float) {
    service_->pump();
}

void ControGP::SignIn() {
    // The service belongs to this controller, so the completion never outlives it.
    service_->authenticate([this](bool success) {
        isSign = success;
        engine::logInfo("games: sign-in %s", success ? "succeeded" : "failed");
    });
}

void ControGP::submitLeaderbroad(std::int64_t valueSubmit) {
    if (!isSign) {
        SignIn();
        return;
    }
    service_->reportScore(valueSubmit, mID_Leaderbroad, [](bool) {});
}

void ControGP::showLeaderbroad() {
    service_->showLeaderboardUI(mID_Leaderbroad);
}

}  // namespace game
