#pragma once
// The one-stroke figure of level 10: dots joined by edges, traced by tapping dots one after
// another or by one drag through them (a dot entered while the finger is held counts as a
// tap on it). A tap on a dot joined to the current dot by an edge not yet drawn draws that
// edge and moves on; any other tap wipes the drawing, a setback. Every edge drawn wins.
//   OneStroke ("GS10")  the figure: dots are buttons passing their index, edges are pictures
//                      between them.

#include <vector>

#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class OneStroke : public Puzzle {
public:
    engine::Picture dotCurrent, dotOther;                  // the current dot, every other dot (each at its own size)
    engine::Picture mLineOff, mLineOn;                     // an edge not drawn, a drawn edge
    std::vector<engine::Ref<engine::Image>> dotPictures;   // the dots, by dot index
    std::vector<engine::Ref<engine::Image>> edgePictures;  // the edges, by edge index
    std::vector<engine::Vec2> edgeEnds;                    // edge i joins dots x and y, in either order
    std::vector<bool> edgeDrawn;                           // edge i is drawn; authored all false

    static void reflect(engine::Reflect<OneStroke>& r);
    void awake() override;
    void update(float dt) override;
    void checkData(DataCheck& check) const override;
    void press(int inP);
    void wipe();

    int currentDot() const { return current; }

private:
    int current = -1;  // the current dot, -1 when there is none
    // The press being followed: whether it is the figure's, the dot it went down on and the
    // dot it entered last (-1: none), and whether it has entered another dot, which makes it
    // a stroke by drag whose closing click is no tap.
    bool isPressMine = false;
    int pressedDot = -1;
    int enteredDot = -1;
    bool isDragging = false;

    void tapDot(int inP);
    void dragOnto(int inP);
    int dotUnder(engine::Vec2 screen) const;
    int edgeFromCurrent(int inP) const;
    int edgeBetween(int a, int b) const;
    void showDot(size_t index, const engine::Picture& picture);
    void showEdge(size_t index, const engine::Picture& picture);
};

}  // namespace game
