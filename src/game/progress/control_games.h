#pragma once
// The game's constants and the run-time state that crosses scenes: the current level, the
// game status and the rating-prompt counter.

namespace game {

class ControlGames {
public:
    // Game status.
    static constexpr int GAMES_BEGIN = 0;
    static constexpr int GAMES_PLAY = 1;
    static constexpr int GAMES_PAUSE = 2;
    static constexpr int GAMES_WIN = 3;
    static constexpr int GAMES_LOSE = 4;  // declared; no level can be lost
    // Level status (there is no status 2).
    static constexpr int LEVEL_LOCK = 0;
    static constexpr int LEVEL_PLAY = 1;
    static constexpr int LEVEL_HINT = 3;
    static constexpr int LEVEL_SKIP = 4;
    static constexpr int LEVEL_WIN = 5;
    static constexpr int LEVEL_WIN_PERFECT = 6;
    static constexpr int LEVEL_WIN_PERFECT_HINT = 7;
    static constexpr int LEVEL_MAX = 45;  // declared with the others; no rule reads it
    // Store keys.
    static constexpr const char* TEXT_AUDIO_MUSIC = "pbd";
    static constexpr const char* TEXT_AUDIO_SOUND = "pbf";
    static constexpr const char* TEXT_LEVEL_STATUS = "pbh";
    static constexpr const char* TEXT_IN_RATE = "pbk";
    static constexpr const char* TEXT_COINS = "pbl";
    // Tag of the object that holds the current level's puzzle.
    static constexpr const char* TAG_GAMES = "game";

    static inline int mLevel = 1;
    static inline int inStatus = GAMES_BEGIN;
    static inline int inRate = 0;

    // The win report: the one call by which a puzzle says it is solved.
    static void sendGameWin();

    // Back to the values of a fresh process (tests).
    static void resetForTests() {
        mLevel = 1;
        inStatus = GAMES_BEGIN;
        inRate = 0;
    }
};

}  // namespace game
