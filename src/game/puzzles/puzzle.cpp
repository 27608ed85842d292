/*
 * Wakes a puzzle by checking its data, lets faults block the win report, and keeps counters other
 * parts can poll.
 */
#include "game/puzzles/puzzle.h"

#include "engine/log.h"

namespace game {

void Puzzle::awake() {
    isWin = false;
    // Overrides call this awake before testing takesCalls(), which reads this flag.
    dataHasFaults = logDataFaults(*this);
    if (dataHasFaults)
        engine::logOnce(templateName() + ": " + typeName() + " takes no input: its data has faults (see above)");
}

void Puzzle::reportWin() {
    if (isWin || dataHasFaults) return;
    // Set before sending, so a repeated call stops at the guard.
    isWin = true;
    ControlGames::sendGameWin();
}

void Puzzle::setback(int at) {
    ++inSetbacks;
    inSetbackAt = at;
    sound::setback();
}

void Puzzle::refuse(int at, int from) {
    ++inRefusals;
    inRefusedAt = at;
    inRefusedFrom = from;
}

engine::Object& Puzzle::templateRoot() const {
    engine::Object* o = &object();
    // The nearest ancestor with a template path wins, starting at the puzzle's own object.
    for (engine::Object* p = o; p; p = p->parent())
        if (!p->templatePath.empty()) return *p;
    return *o;
}

std::string Puzzle::templateName() const {
    const engine::Object& root = templateRoot();
    return root.templatePath.empty() ? root.name : root.templatePath;
}

}  // namespace game
