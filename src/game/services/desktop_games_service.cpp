/*
 * Runs sign-in, score reports and the leaderboard screen on the desktop, with scores in a local
 * SQL table and results handed back through callbacks. Calls queue their completion with a due
 * time in game seconds, and pump() runs the due ones, so a callback does not run inside the call
 * that asked for it. The service must be both initialised and activated first, and scores are kept
 * only while signed in. The screen is an overlay object that the service makes and the player may
 * destroy, so its reference is checked before use. Automation can choose the sign-in result and
 * read the counters.
 */
#include "game/services/desktop_games_service.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/world.h"
#include "game/app_extension.h"
#include "game/services/contro_gp.h"
#include "game/services/local_records.h"

namespace game {

namespace {
// Above the scenes and their panels, below the advert cards.
constexpr int kOverlayOrder = 50;

// The key allows one row for each leaderboard and player, and the ON CONFLICT clause in
// reportScore cannot be prepared without it. IF NOT EXISTS makes repeated calls harmless, so the
// users of the table call this first.
bool ensureTable() {
    return execRecords(
        "CREATE TABLE IF NOT EXISTS leaderboard_scores("
        "leaderboard TEXT NOT NULL, player TEXT NOT NULL, name TEXT NOT NULL,"
        "score INTEGER NOT NULL, date INTEGER NOT NULL, PRIMARY KEY(leaderboard, player))");
}

// Keeps only the first ten characters of the engine's local time text.
std::string day(std::time_t t) {
    return engine::formatLocalTime(t).substr(0, 10);
}

// A null row, a missing child or a child without a Text is skipped silently, so a row may lack a
// field.
void setText(engine::Object* row, const char* child, const std::string& text) {
    engine::Object* o = row ? row->find(child) : nullptr;
    if (auto* t = o ? o->getComponent<engine::Text>() : nullptr) t->setText(text);
}
}  // namespace

// ---- the screen

void LeaderboardOverlay::reflect(engine::Reflect<LeaderboardOverlay>& r) {
    r.field("arrRow", &LeaderboardOverlay::arrRow)
        .field("mTextEmpty", &LeaderboardOverlay::mTextEmpty)
        .field("mTextStatus", &LeaderboardOverlay::mTextStatus)
        .handler("btnClose", &LeaderboardOverlay::btnClose);
}
ENGINE_COMPONENT(LeaderboardOverlay);

bool LeaderboardOverlay::onBack() {
    btnClose();
    return true;
}

// The service is not told about the closing; it notices through its own reference to the object,
// which isShowing and showLeaderboardUI test.
void LeaderboardOverlay::btnClose() {
    engine::world().destroy(&object());
}

// Row i takes entry i, and surplus rows are hidden so that they cannot show text from an earlier
// fill: with 10 rows and 3 entries, rows 3 to 9 are switched off. Entries past the last row are
// not shown, so the caller limits the list to the row count.
void LeaderboardOverlay::fill(const std::vector<LeaderboardEntry>& entries, bool signedIn) {
    for (size_t i = 0; i < arrRow.size(); ++i) {
        engine::Object* row = arrRow[i].get();
        if (!row) continue;
        row->setActive(i < entries.size());
        if (i >= entries.size()) continue;
        const LeaderboardEntry& e = entries[i];
        setText(row, "Rank", std::to_string(e.rank));
        setText(row, "Name", e.name);
        setText(row, "Score", std::to_string(e.score));
        setText(row, "Date", day(e.date));
        // The star and the warm plate both mark the player's own row.
        if (engine::Object* own = row->find("Own")) own->setActive(e.own);
        if (engine::Object* plate = row->find("Plate")) plate->setActive(e.own);
    }
    if (auto* t = mTextEmpty.get()) t->object().setActive(entries.empty());
    const bool ownShown = std::any_of(entries.begin(), entries.end(), [](const LeaderboardEntry& e) { return e.own; });
    // Not being signed in decides the text first, even when the list already holds the player's
    // row from an earlier run.
    if (auto* t = mTextStatus.get())
        t->setText(!signedIn  ? "Signing in... your IQ is posted next time."
                   : ownShown ? "Your best is marked with a star."
                              : "Signed in: your IQ is posted next time.");
}

// ---- the service

DesktopGamesService::DesktopGamesService()
    : playerId_(engine::settingString("gamesPlayerId", "local")),
      playerName_(engine::settingString("gamesPlayerName", "You")),
      signInWorks_(engine::settingBool("gamesSignIn", true)) {}

DesktopGamesService::~DesktopGamesService() {
    // Completions still waiting are dropped, so their callbacks are not called.
    pending_.clear();
    // The player may have closed the screen long ago: that is no fault.
    if (overlay_) engine::world().destroy(overlay_.get());
}

void DesktopGamesService::initialize(const GamesClientConfig& config) {
    initialized_ = true;
    if (config.savedGames || config.friendsList)
        engine::logInfo("games: the desktop service keeps no saved games or friends; only sign-in and leaderboards");
    ensureTable();
}

bool DesktopGamesService::ready() const {
    if (initialized_ && active_) return true;
    engine::logOnce("games: a call reached the service before it was initialised and made active");
    return false;
}

// The delay counts from the world's current time: a sign-in started at 12.0 is due at 12.5. A
// delay of 0 still waits for pump().
void DesktopGamesService::later(double seconds, std::function<void()> call) {
    pending_.push_back({engine::world().time() + seconds, std::move(call)});
}

void DesktopGamesService::authenticate(std::function<void(bool)> done) {
    if (!ready()) {
        later(0, [done] { done(false); });
        return;
    }
    ++signIns_;
    // The outcome is fixed at the start, so setSignInWorks during the wait affects only later
    // sign-ins.
    const bool works = signInWorks_;
    if (debugLog_) engine::logInfo("games: signing in the local player '%s'", playerId_.c_str());
    // The flag is set before the callback runs, so the callback can already report a score.
    later(kSignInSeconds, [this, works, done] {
        signedIn_ = works;
        done(works);
        // A screen that shows while the sign-in completes says so at once.
        if (overlay_) showLeaderboardUI(shownBoard_);
    });
}

void DesktopGamesService::reportScore(std::int64_t score, const std::string& leaderboardId,
                                      std::function<void(bool)> done) {
    // A failed condition skips the write, but the callback still comes, with false.
    bool ok = ready() && signedIn_ && !leaderboardId.empty() && ensureTable();
    if (ok) {
        // A leaderboard keeps each player's best: a lower score leaves the row as it was.
        SqlStatement upsert(
            "INSERT INTO leaderboard_scores(leaderboard, player, name, score, date) VALUES(?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT(leaderboard, player) DO UPDATE SET name = excluded.name, score = excluded.score, "
            "date = excluded.date WHERE excluded.score > leaderboard_scores.score");
        // Success means the statement ran, not that a new best was set: with 120 stored, a report
        // of 110 changes nothing yet still gives true and raises reports_. An equal score also
        // keeps the old date, which board() uses to order ties.
        ok = upsert.bind(1, leaderboardId)
                 .bind(2, playerId_)
                 .bind(3, playerName_)
                 .bind(4, score)
                 .bind(5, static_cast<std::int64_t>(engine::clockNow()))
                 .run();
    } else if (!signedIn_) {
        engine::logInfo("games: a score was reported with nobody signed in; it is dropped");
    }
    if (ok) ++reports_;
    if (debugLog_ && ok)
        engine::logInfo("games: %lld posted to '%s'", static_cast<long long>(score), leaderboardId.c_str());
    later(0, [done, ok] { done(ok); });
}

// Reads the whole board before cutting it, because the player's rank comes from counting the rows
// above. A limit of 0 or less returns every row.
std::vector<LeaderboardEntry> DesktopGamesService::board(const std::string& leaderboardId, int limit) const {
    std::vector<LeaderboardEntry> all;
    if (!ensureTable()) return all;
    // Equal scores: whoever reached it first ranks higher.
    SqlStatement query(
        "SELECT player, name, score, date FROM leaderboard_scores WHERE leaderboard = ?1 "
        "ORDER BY score DESC, date ASC, player ASC");
    query.bind(1, leaderboardId);
    while (query.next()) {
        LeaderboardEntry e;
        // Ranks follow the position, starting at 1, so equal scores still get different ranks.
        e.rank = static_cast<int>(all.size()) + 1;
        e.player = query.text(0);
        e.name = query.text(1);
        e.score = query.integer(2);
        e.date = static_cast<std::time_t>(query.integer(3));
        e.own = e.player == playerId_;
        all.push_back(std::move(e));
    }
    if (limit <= 0 || static_cast<int>(all.size()) <= limit) return all;
    std::vector<LeaderboardEntry> top(all.begin(), all.begin() + limit);
    const bool ownShown = std::any_of(top.begin(), top.end(), [](const LeaderboardEntry& e) { return e.own; });
    auto own = std::find_if(all.begin(), all.end(), [](const LeaderboardEntry& e) { return e.own; });
    // The own entry keeps its true rank: with a limit of 10 and the player in place 14, the list
    // shows ranks 1 to 9 and then 14.
    if (!ownShown && own != all.end()) top.back() = *own;
    return top;
}

void DesktopGamesService::showLeaderboardUI(const std::string& leaderboardId) {
    if (!ready()) return;
    // Remembered so that a sign-in completing later can refill the same board. A screen that is
    // already open is reused and only filled again.
    shownBoard_ = leaderboardId;
    engine::Object* o = overlay_ ? overlay_.get() : nullptr;
    if (!o) {
        o = engine::world().instantiate("games/Leaderboard", nullptr);
        if (!o) {
            engine::logWarn("games: the screen 'games/Leaderboard' cannot be made; nothing shows");
            return;
        }
        o->sortingOrder = kOverlayOrder;
        overlay_.reset(o);
    }
    // As many rows as the screen has, so that the player's own row always finds a place.
    if (auto* screen = o->getComponent<LeaderboardOverlay>())
        screen->fill(board(leaderboardId, static_cast<int>(screen->arrRow.size())), signedIn_);
    else
        engine::logWarn("games: 'games/Leaderboard' has no LeaderboardOverlay");
}

void DesktopGamesService::pump() {
    const double now = engine::world().time();
    // Completions may ask for more (a sign-in started from a completion): take the due ones first.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // The small tolerance keeps rounding in the time sum from delaying a call by a frame.
        if (it->due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // The calls run in the order they were queued. Whatever they queue goes to pending_ and waits
    // for the next pump, even with no delay.
    for (Pending& p : due) p.call();
}

std::unique_ptr<GamesService> makeGamesService() {
    return std::make_unique<DesktopGamesService>();
}

// ---- automation: `games signin ok|fail`, and the service in `state`

namespace {
// Null when there is no controller or when its service is of another type.
DesktopGamesService* liveService() {
    ControGP* c = ControGP::mControlGP ? ControGP::mControlGP.get() : nullptr;
    return c ? dynamic_cast<DesktopGamesService*>(c->service()) : nullptr;
}

void addGamesAutomation(engine::AppConfig& config) {
    config.commands.push_back(
        {"games", "games signin ok|fail", [](const std::vector<std::string>& args) -> std::string {
             if (args.size() != 2 || args[0] != "signin" || (args[1] != "ok" && args[1] != "fail"))
                 return "expects 'games signin ok' or 'games signin fail'";
             // Looked up on each command, since the controller may come and go. An empty result
             // means success; otherwise the text says what was wrong.
             DesktopGamesService* s = liveService();
             if (!s) return "no desktop games service is running";
             s->setSignInWorks(args[1] == "ok");
             return "";
         }});
    config.stateHooks.push_back([](nlohmann::json& state) {
        ControGP* c = ControGP::mControlGP ? ControGP::mControlGP.get() : nullptr;
        DesktopGamesService* s = liveService();
        // Without a running service the entry is still written, with false and zero values.
        state["games"] = {{"signed", c ? c->isSign : false},
                          {"showing", s ? s->isShowing() : false},
                          {"reports", s ? s->reportsPosted() : 0},
                          {"signins", s ? s->signInsStarted() : 0}};
    });
}
GAME_APP_EXTENSION(addGamesAutomation);
}  // namespace

}  // namespace game
