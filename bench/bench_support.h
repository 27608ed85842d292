#pragma once
// What the benchmarks share: the headless runtime on the game's real assets, and a fixed
// frame of 500 pictures that the runtime and a hand-written SDL program both draw.

#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/object.h"

namespace benchmark {
class State;
}

namespace benchsupport {

// True (the benchmark marked as skipped) when there is no display to open a window on; with
// one, a connection to it is held for the rest of the run, as a desktop's other clients do.
bool noDisplay(benchmark::State& state);

// A fresh headless runtime (software renderer, 1080 x 1920) on the real assets.
void startRuntime();
// Opens a scene as the game does at start-up: controllers first, then the scene, which
// loads at the end of a zero-length frame.
void openScene(const std::string& scene, int level = 1);

// One picture of the 500: its centre in canvas units (origin at the centre, y up), size,
// turn and opacity.
struct Placement {
    std::string picture;
    float x, y, w, h, rotation, alpha;
};
const std::vector<Placement>& fiveHundred();
// The 500 pictures as runtime objects under one root in the world.
engine::Object* addFiveHundred();

// The game binary beside the benchmark binary.
std::string gameBinary();

// The game binary started with `args`, its standard input and output piped to the benchmark
// and its errors dropped: what the benchmark writes to `in` the game reads as its script.
struct GameProcess {
    pid_t pid = -1;  // -1 when it could not be started
    int in = -1;     // to its standard input
    int out = -1;    // from its standard output
};
GameProcess spawnGame(const std::vector<std::string>& args);

// A script line that draws the frame whole and writes it where nobody looks (the automation
// writes screenshots only to .png and .bmp names).
std::string drawFrameLine();

}  // namespace benchsupport
