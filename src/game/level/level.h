#pragma once
// What the game knows of a level beside its puzzle, written in the level's own template
// (p/GS<N>.json) on its root: the hint the hint panel sells, a line of text or a picture, and
// how much of the door the puzzle may cover (the door view test holds every level to it).
// A level is that template, its solution (tests/solutions/GS<N>.txt) and its art: the levels
// are p/GS1, p/GS2, ... for as long as the files go on.

#include <string>

#include "engine/registry.h"
#include "game/puzzles/kit.h"

namespace game {

class Level : public engine::Component, public DataChecked {
public:
    std::string hint;             // the hint's text, shown exactly as it stands
    engine::Picture hintPicture;  // or the picture the hint panel shows in its place
    // The door round the puzzle: the most of it the puzzle's pictures may cover, the least of
    // its latch edge they must leave in sight, and why a level differs from the rest.
    float doorCoveredAtMost = 0.65f;
    float latchEdgeShownAtLeast = 0.4f;
    std::string doorViewWhy;
    bool playedBySwipes = false;  // played by swipes anywhere: it has no control of its own
    // The board is wider than the door beside the knob and taller than the door above it:
    // it hides the knob and the keyhole wholly.
    bool hidesKnob = false;

    static void reflect(engine::Reflect<Level>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;

    // The number of levels: p/GS1.json, p/GS2.json, ... up to the first that is missing
    // (counted once for each asset folder).
    static int count();
    // The template path of level `number` ("p/GS7").
    static std::string templatePath(int number);
    // The hint of level `number` as its template writes it: its text (nullptr where the hint
    // is a picture, and for numbers outside the levels), or its picture's name ("" if none).
    static const char* hintText(int number);
    static std::string hintPictureName(int number);
};

}  // namespace game
