#pragma once
// Level 1, the swipe lock: push the bar's handle to its right end to open the door.

#include "engine/scroll.h"
#include "game/puzzles/puzzle.h"

namespace game {

class Gs1 : public Puzzle {
public:
    engine::Ref<engine::Scrollbar> mScroll;

    static void reflect(engine::Reflect<Gs1>& r);
    void OnValueChanged(float value);
    void checkData(DataCheck& check) const override;
};

}  // namespace game
