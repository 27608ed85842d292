#include "game/progress/control_games.h"

#include "game/level/game_general.h"
#include "game/progress/control_audio.h"

namespace game {

void ControlGames::sendGameWin() {
    // A second report (a puzzle with no input guard) must not run the win sequence again
    // against a door that is already gone.
    if (inStatus == GAMES_WIN) return;
    inStatus = GAMES_WIN;
    sound::pass();
    if (GameGeneral* g = GameGeneral::mGames.get()) g->setWin();
}

}  // namespace game
