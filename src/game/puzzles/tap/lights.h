#pragma once
// The light switches: lights the player switches by pressing them, each an image that shows
// its on or its off picture. Three goals share them, each registered under the name its
// templates use:
//   LightPattern ("GS2")  a pattern: every light in its wanted state (levels 2, 4, 5, 7, 19);
//   LightOrder ("GS11")   an order: six lights pressed in the wanted order, a wrong press
//                         is a setback that starts it over;
//   LightPair ("GS16")    a pair: switch off the two wanted lights, in either order; a wrong
//                         pair is seen off for a moment before it lights again.

#include <vector>

#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class LightPattern : public Puzzle {
public:
    engine::Picture imgOn, imgOff;
    std::vector<engine::Ref<engine::Image>> arrImg;
    std::vector<int> arrValue;   // 1 = on, anything else = off; the template shows the same
    std::vector<int> arrAnswer;  // the wanted state of each light

    static void reflect(engine::Reflect<LightPattern>& r);
    void press(int light);
    void checkData(DataCheck& check) const override;

private:
    bool solved() const;
};

class LightOrder : public Puzzle {
public:
    engine::Picture imgOn, imgOff;
    std::vector<engine::Ref<engine::Image>> arrImg;  // shown off by the template
    std::vector<int> arrAnswer;                      // the order, as light indexes

    static constexpr int ORDER_LENGTH = 6;

    static void reflect(engine::Reflect<LightOrder>& r);
    void awake() override;
    void press(int light);
    void checkData(DataCheck& check) const override;

private:
    int pressedInOrder = 0;  // presses of the order made correctly so far
};

class LightPair : public Puzzle {
public:
    engine::Picture imgOn, imgOff;
    std::vector<engine::Ref<engine::Image>> arrImg;  // shown on by the template
    std::vector<int> arrAnswer;                      // the two lights to switch off
    std::vector<int> arrValue;                       // the lights switched off in this attempt

    static void reflect(engine::Reflect<LightPair>& r);
    void awake() override;
    void update(float dt) override;
    void press(int light);
    void checkData(DataCheck& check) const override;

    // How long a wrong pair stays off before it lights again.
    static constexpr float TIME_WRONG_PAIR = 0.4f;
    bool relightPending() const { return relightIn > 0; }

private:
    int switchedOff = 0;  // lights switched off in this attempt: 0 or 1 between presses
    float relightIn = 0;  // seconds until a wrong pair lights again
    bool pairIsWanted() const;
    void relight();
};

}  // namespace game
