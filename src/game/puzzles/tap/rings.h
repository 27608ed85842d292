#pragma once
// The rotating rings: a straight chain of overlapping rings, each carrying four coloured items
// a quarter turn apart. A press turns a ring a quarter turn; where two rings overlap they share
// one item, so a turn also changes what the neighbour carries. The door opens when every ring
// holds its wanted codes.
//   GS28Move  one ring: draws its items ("i/28_" + code), animates its own turn, tests its
//             own answer. GS46Move is the same ring under its own name.
//   GS28      the controller of level 28 (a chain of 2 rings); GS46 (3, level 46) and GS53
//             (4, level 53) differ only in the chain's length.
//   GS28Brick nothing at all, for decorative objects.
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

class GS28Move : public engine::Component, public DataChecked {
public:
    static constexpr int SPOTS = 4;

    std::vector<engine::Ref<engine::Image>> arrImg;  // spots 0 to 3, children of the ring
    std::vector<int> arrValue;                       // the code at each spot
    std::vector<int> arrAnswer;                      // the code wanted at each spot; negative: any
    float mSpeed = 0;                                // degrees a second
    bool isUpdateRotated = false;                    // a quarter turn is running
    int inAngle = 0;                                 // quarter turns started and not finished
    float inAngleTarget = 0;                         // where the running turn ends, degrees

    template <class Ring>
    static void reflect(engine::Reflect<Ring>& r);
    void awake() override;
    void update(float dt) override;

    void setRotated();
    bool isWin() const;
    void setColor(int inB, int inC);
    void setHiddenItem(int mValue);
    void loadImage();
    // All three lists hold the four spots and the speed lets a turn end.
    bool canTurn() const;
    void checkData(DataCheck& check) const override;

    static std::string pictureOf(int code) { return "i/28_" + std::to_string(code); }

private:
    engine::Object* mRT = nullptr;
};

class GS46Move : public GS28Move {};

class GS28 : public Puzzle {
public:
    static constexpr int CHAIN = 2;

    std::vector<engine::Ref<GS28Move>> arrMove;  // the rings, in chain order
    int inBC = -1;                               // the ring turning, -1 when none is

    template <class Controller>
    static void reflect(engine::Reflect<Controller>& r);
    void awake() override;
    void update(float dt) override;
    void btnGames(int inB);
    void checkData(DataCheck& check) const override;

    // The rings that share spots: a constant of each controller, whatever the list holds.
    virtual int chainLength() const { return CHAIN; }

private:
    GS28Move* ring(int k) const;
};

class GS46 : public GS28 {
public:
    static constexpr int CHAIN = 3;
    int chainLength() const override { return CHAIN; }
};

class GS53 : public GS28 {
public:
    static constexpr int CHAIN = 4;
    int chainLength() const override { return CHAIN; }
};

class GS28Brick : public engine::Component {
public:
    static void reflect(engine::Reflect<GS28Brick>&) {}
};

}  // namespace game
