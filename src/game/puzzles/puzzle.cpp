#include "game/puzzles/puzzle.h"

#include "engine/log.h"

namespace game {

void Puzzle::awake() {
    isWin = false;
    const std::vector<std::string> faults = dataFaults(*this);
    for (const std::string& f : faults) engine::logOnce(f + " (a fault of the template)");
    refusesInput = !faults.empty();
    if (refusesInput)
        engine::logOnce(templateName() + ": " + typeName() + " takes no input: its data has faults (see above)");
}

void Puzzle::reportWin() {
    if (isWin || refusesInput) return;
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
    for (engine::Object* p = o; p; p = p->parent())
        if (!p->templatePath.empty()) return *p;
    return *o;
}

std::string Puzzle::templateName() const {
    const engine::Object& root = templateRoot();
    return root.templatePath.empty() ? root.name : root.templatePath;
}

}  // namespace game
