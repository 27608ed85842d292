#pragma once
// The rotating rings: a straight chain of overlapping rings, each carrying four coloured items
// a quarter turn apart. A press turns a ring a quarter turn; where two rings overlap they share
// one item, so a turn also changes what the neighbour carries. The door opens when every ring
// holds its wanted codes.
// Each is registered under the name its templates use:
//   Ring ("GS28Move")          one ring: draws its items ("i/28_" + code), animates its own
//                              turn, tests its own answer. RingOfLevel46 ("GS46Move") is the
//                              same ring under its own name.
//   RingChain ("GS28")         the controller of level 28 (a chain of 2 rings);
//                              ThreeRingChain ("GS46", level 46) and FourRingChain ("GS53",
//                              level 53) differ only in the chain's length.
//   RingDecoration ("GS28Brick")  nothing at all, for decorative objects.
// Spots: the layout puts spot k + 1 where a counter-clockwise quarter turn carries it to spot
// k (left, top, right, bottom), and spot 2 of ring k on spot 0 of ring k + 1.

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "game/puzzles/kit.h"
#include "game/puzzles/puzzle.h"

namespace game {

class Ring : public engine::Component, public DataChecked {
public:
    static constexpr int SPOTS = 4;

    std::vector<engine::Ref<engine::Image>> items;  // spots 0 to 3, children of the ring
    std::vector<int> codes;                         // the code at each spot
    std::vector<int> wanted;                        // the code wanted at each spot; negative: any
    float degreesPerSecond = 0;
    bool turning = false;     // a quarter turn is running
    int quartersStarted = 0;  // quarter turns started and not finished
    float turnEndsAt = 0;     // where the running turn ends, degrees

    // One reflection for the ring and its namesake.
    template <class Kind>
    static void reflect(engine::Reflect<Kind>& r);
    void awake() override;
    void update(float dt) override;

    void startTurn();
    // Every spot that wants a code holds it.
    bool holdsWanted() const;
    // The code at a spot changes, and its item shows it again.
    void setCode(int spot, int code);
    void hideItem(int spot);
    void showItems();
    // Its lists hold the four spots (each item there) and a turn ends: what its chain relies
    // on to turn it. The chain's check names a ring that cannot.
    bool canTurn() const;
    void checkData(DataCheck& check) const override;

    static std::string pictureOf(int code) { return "i/28_" + std::to_string(code); }
};

class RingOfLevel46 : public Ring {};

class RingChain : public Puzzle {
public:
    static constexpr int CHAIN = 2;

    std::vector<engine::Ref<Ring>> rings;  // in chain order
    int turningRing = -1;                  // -1 when none is turning

    // One reflection for the chain of each length.
    template <class Kind>
    static void reflect(engine::Reflect<Kind>& r);
    void awake() override;
    void update(float dt) override;
    void press(int k);
    void checkData(DataCheck& check) const override;

    // The rings that share spots: a constant of each controller, whatever the list holds.
    virtual int chainLength() const { return CHAIN; }
};

class ThreeRingChain : public RingChain {
public:
    static constexpr int CHAIN = 3;
    int chainLength() const override { return CHAIN; }
};

class FourRingChain : public RingChain {
public:
    static constexpr int CHAIN = 4;
    int chainLength() const override { return CHAIN; }
};

class RingDecoration : public engine::Component {
public:
    static void reflect(engine::Reflect<RingDecoration>&) {}
};

}  // namespace game
