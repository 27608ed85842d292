#pragma once
// Level 1, the swipe lock: push the bar's handle to its right end to open the door.

#include "engine/scroll.h"
#include "game/puzzles/puzzle.h"

namespace game {

class SwipeLock : public Puzzle {
public:
    engine::Ref<engine::Scrollbar> bar;

    static void reflect(engine::Reflect<SwipeLock>& r);
    // The bar was moved to `value` (0 at the left end, 1 at the right).
    void barMoved(float value);
    void checkData(DataCheck& check) const override;
};

}  // namespace game
