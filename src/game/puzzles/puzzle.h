#pragma once
// What every puzzle shares: the input guard, the win report made once, grid points and
// cell indexes, the two move sounds, and checked access to authored lists (an index beyond
// a list is a fault of the template: logged once with its name, and nothing outside the
// list is read or written).

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "game/progress/control_audio.h"
#include "game/progress/control_games.h"
#include "game/puzzles/kit.h"

namespace game {

class Puzzle : public engine::Component, public DataChecked {
public:
    bool isWin = false;

    // Clears the win flag and logs each fault of the authored data once (checkData). A puzzle
    // whose data has faults takes no input from then on: no control reaches it (takesCalls),
    // its own guards refuse (canPlay, isPlaying, pressIsMine) and it is never won.
    void awake() override;
    bool takesCalls() const override { return !dataHasFaults; }

    // Checks the authored data of this puzzle on its template (list lengths, indexes inside
    // their lists, the shown start, answers inside the values' ranges). --check-assets runs
    // it on every level template; each family overrides it.
    void checkData(DataCheck& check) const override { (void)check; }

    // How often the board has taken the player's work back (a stroke wiped, a dead end, a
    // move that cannot be made), and what the last setback was about: a cell or piece index,
    // or -1 for the whole board. Look-only parts of the template watch these.
    int setbacks() const { return inSetbacks; }
    int setbackAt() const { return inSetbackAt; }

    // How often the rule has refused a tap (a square the last arrow does not reach, a dot
    // that is not a step from the last): nothing changed and nothing was lost, so it is no
    // setback. refusedAt is the cell tapped, refusedFrom the cell the next tap must be
    // reached from. Look-only parts of the template watch these.
    int refusals() const { return inRefusals; }
    int refusedAt() const { return inRefusedAt; }
    int refusedFrom() const { return inRefusedFrom; }

protected:
    // The input guard of most puzzles: not yet won, and the level is being played.
    bool canPlay() const { return !isWin && isPlaying(); }
    bool isPlaying() const { return !dataHasFaults && ControlGames::inStatus == ControlGames::GAMES_PLAY; }
    // Sets the win flag and makes the win report, once.
    void reportWin();

    // Grids numbered by rows (cell index c + W * r; grid point (column, row)); see Grid.
    static bool isInMatrix(engine::Vec2 p, int w, int h) { return Grid{w, h}.isInMatrix(p); }
    static engine::Vec2 gridPoint(int index, int w) { return Grid{w, 1}.point(index); }
    static int cellIndex(engine::Vec2 p, int w) { return Grid{w, 1}.index(p); }

    // Sounds through the sound controller.
    static void soundButton() { sound::button(); }
    static void soundNumber() { sound::number(); }
    // A setback: its sound, and the count the look-only parts watch.
    void setback(int at = -1);
    // A refused tap on cell `at`, the next tap to be reached from cell `from`: counted for
    // the look-only parts; no sound of its own (the puzzle's press sounds as it does).
    void refuse(int at, int from);

    // The template this puzzle came from ("p/GS7"), for log lines.
    std::string templateName() const;
    // The root object of the level template.
    engine::Object& templateRoot() const;
    // For puzzles that poll the pointer: the current press landed on nothing, or inside
    // this puzzle's template (not on a panel or a display button).
    bool pressIsMine() const { return !dataHasFaults && engine::input().pressLandedIn(&templateRoot()); }

private:
    bool dataHasFaults = false;  // the data check found faults when it woke
    int inSetbacks = 0;
    int inSetbackAt = -1;
    int inRefusals = 0;
    int inRefusedAt = -1;
    int inRefusedFrom = -1;
};

}  // namespace game
