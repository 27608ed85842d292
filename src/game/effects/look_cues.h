#pragma once
// Look-only parts of a level template: they watch what the puzzle shows and change only
// pictures, never the puzzle's state or sounds.

#include <utility>
#include <vector>

#include "engine/graphic.h"
#include "engine/math.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

// Shows that a board goes back: each time the puzzle it watches counts a setback, its
// object's pictures (a glow round the board) show at full strength for timeShow seconds,
// fading out over the last of them, and the piece the setback names, an entry of arrShake,
// gives a small shake. It reads the puzzle and changes nothing of it.
class BoardBackCue : public engine::Component, public DataChecked {
public:
    static constexpr float FADE = 0.3f;          // the glow's fade at the end of its show
    static constexpr float SHAKE_TIME = 0.3f;    // a shake: two and a half swings, dying away
    static constexpr float SHAKE_REACH = 18.0f;  // canvas units to each side at first

    engine::Ref<Puzzle> mGames;                         // the puzzle watched
    std::vector<engine::Ref<engine::Object>> arrShake;  // by the index a setback names
    float timeShow = 0.8f;

    static void reflect(engine::Reflect<BoardBackCue>& r);
    void awake() override;
    void update(float dt) override;
    void onDisable() override;
    void checkData(DataCheck& check) const override;
    float strength() const;

private:
    int seen = 0;
    float remaining = 0;
    engine::Ref<engine::Object> shaken;
    engine::Vec2 shakenAt{0, 0};
    float shakeTime = 0;
    void apply();
    void startShake(int at);
    void endShake();
};

// Shows `picture` on its object's Image once the level is won (a padlock springing open as
// the door starts to open).
class WinPicture : public engine::Component {
public:
    engine::Picture picture;

    static void reflect(engine::Reflect<WinPicture>& r);
    void update(float dt) override;

private:
    bool isShown = false;
};

// Fades its object's pictures, texts and lines away once the level is won, so that a board
// that covers the door lets the player see the door swing open: the solved board shows for
// timeWait seconds, then fades over timeFade, gone before the door starts to open.
class FadeOnWin : public engine::Component {
public:
    float timeWait = 0.3f;
    float timeFade = 0.6f;

    static void reflect(engine::Reflect<FadeOnWin>& r);
    void update(float dt) override;
    // 1 until the fade starts, 0 once it is done.
    float strength() const;

private:
    float sinceWin = -1;  // negative until the win
    bool collected = false;
    // Every graphic under the object, active or not, with its alpha as the fade began.
    std::vector<std::pair<engine::Ref<engine::Graphic>, float>> faded;
    void collect(engine::Object& o);
};

// Keeps its object upright on the screen whatever its parents turn to: a symbol on a piece
// that turns by quarter turns keeps reading as the symbol the board shows.
class KeepUpright : public engine::Component {
public:
    static void reflect(engine::Reflect<KeepUpright>& r);
    void awake() override { apply(); }
    void update(float) override { apply(); }

private:
    void apply();
};

}  // namespace game
