#pragma once
// The leaderboard controller, over the games service: the player's IQ goes to one
// leaderboard, and the menu opens the leaderboard screen. Sign-in waits for the first
// score, and a score that finds the player signed out starts sign-in instead of posting.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/registry.h"
#include "game/services/games_service.h"

namespace game {

class ControGP : public engine::Component {
public:
    static inline engine::Ref<ControGP> mControlGP;

    bool isSign = false;
    std::string mID_Leaderbroad;  // the setting "leaderboardId"

    static void reflect(engine::Reflect<ControGP>& r);
    void awake() override;
    void start() override;
    void update(float dt) override;

    void SignIn();
    void submitLeaderbroad(std::int64_t valueSubmit);
    void showLeaderbroad();

    GamesService* service() const { return service_.get(); }

private:
    std::unique_ptr<GamesService> service_;
};

}  // namespace game
