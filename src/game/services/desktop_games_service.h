#pragma once
// The desktop's games service: a local player profile whose sign-in completes a moment
// later, and leaderboards kept in the progress file (each player's best score with the date
// it was reached), shown on an overlay screen of the game's own that the player closes.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "game/services/games_service.h"

namespace game {

struct LeaderboardEntry {
    int rank = 0;
    std::string player;
    std::string name;
    std::int64_t score = 0;
    std::time_t date = 0;
    bool own = false;
};

// The leaderboard's back-event priority: above the scenes and their panels, below the advert
// cards.
constexpr int kLeaderboardBack = 50;

// The leaderboard screen (template "games/Leaderboard"): rows from the best down, the local
// player's row marked. It takes every touch and the back event until it is closed.
class LeaderboardOverlay : public engine::BackTakingComponent<kLeaderboardBack> {
public:
    std::vector<engine::Ref<engine::Object>> arrRow;  // each with Rank, Name, Score, Date, Own
    engine::Ref<engine::Text> mTextEmpty;
    engine::Ref<engine::Text> mTextStatus;

    static void reflect(engine::Reflect<LeaderboardOverlay>& r);
    bool onBack() override;
    void btnClose();

    void fill(const std::vector<LeaderboardEntry>& entries, bool signedIn);
};

class DesktopGamesService : public GamesService {
public:
    // How long the local sign-in takes, in seconds of game time.
    static constexpr double kSignInSeconds = 0.5;

    DesktopGamesService();
    ~DesktopGamesService() override;

    void initialize(const GamesClientConfig& config) override;
    void setDebugLog(bool on) override { debugLog_ = on; }
    void activate() override { active_ = true; }
    void authenticate(std::function<void(bool success)> done) override;
    void reportScore(std::int64_t score, const std::string& leaderboardId,
                     std::function<void(bool success)> done) override;
    void showLeaderboardUI(const std::string& leaderboardId) override;
    void pump() override;

    // Driving it (automation, tests): whether sign-ins started from now on succeed.
    void setSignInWorks(bool works) { signInWorks_ = works; }
    // The board from the best down: the first `limit` rows, and the local player's own row
    // in place of the last one when it ranks lower.
    std::vector<LeaderboardEntry> board(const std::string& leaderboardId, int limit) const;
    bool isSignedIn() const { return signedIn_; }
    bool isShowing() const { return static_cast<bool>(overlay_); }
    int reportsPosted() const { return reports_; }
    int signInsStarted() const { return signIns_; }

private:
    struct Pending {
        double due;
        std::function<void()> call;
    };
    void later(double seconds, std::function<void()> call);
    bool ready() const;

    std::string playerId_, playerName_;
    std::string shownBoard_;  // the board the screen shows
    bool initialized_ = false, active_ = false, debugLog_ = false;
    bool signInWorks_ = true, signedIn_ = false;
    int reports_ = 0, signIns_ = 0;
    std::vector<Pending> pending_;
    engine::Ref<engine::Object> overlay_;
};

}  // namespace game
