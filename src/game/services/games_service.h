#pragma once
// The games service as the leaderboard controller sees it: a client built from a
// configuration and made the active social platform, the local player's sign-in, score
// reports and the leaderboard screen. Completions reach the game only from pump(), on the
// main thread between the game's own calls.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace game {

// What the client asks of the service. The default asks for sign-in and leaderboards only.
struct GamesClientConfig {
    bool savedGames = false;
    bool friendsList = false;
};

class GamesService {
public:
    virtual ~GamesService() = default;
    virtual GamesClientConfig defaultConfiguration() const { return {}; }
    virtual void initialize(const GamesClientConfig& config) = 0;
    virtual void setDebugLog(bool on) = 0;
    // Makes this service the one the game's social calls go to.
    virtual void activate() = 0;
    virtual void authenticate(std::function<void(bool success)> done) = 0;
    virtual void reportScore(std::int64_t score, const std::string& leaderboardId,
                             std::function<void(bool success)> done) = 0;
    virtual void showLeaderboardUI(const std::string& leaderboardId) = 0;
    // Delivers the completions that are due. The controller calls it once a frame.
    virtual void pump() = 0;
};

// The backend of this platform.
std::unique_ptr<GamesService> makeGamesService();

}  // namespace game
