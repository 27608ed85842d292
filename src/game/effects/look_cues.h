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

// A piece's small shake to the sides: two and a half swings, dying away, and the piece back
// exactly where it stood at the end (or when ended early).
class PieceShake {
public:
    static constexpr float TIME = 0.3f;
    static constexpr float REACH = 18.0f;  // canvas units to each side at first

    void start(engine::Object* piece);
    void step(float dt);
    void end();

private:
    engine::Ref<engine::Object> piece;
    engine::Vec2 restAt{0, 0};
    float time = 0;
};

// Pieces that swell and settle twice together, each back to its own scale at the end.
class PiecePulse {
public:
    static constexpr float TIME = 0.7f;
    static constexpr float REACH = 0.14f;  // of the piece's size, at the top of a swell

    void start(const std::vector<engine::Object*>& pieces);
    void step(float dt);
    void end();

private:
    std::vector<std::pair<engine::Ref<engine::Object>, engine::Vec3>> pieces;  // with their scales
    float time = 0;
};

// Shows that a board goes back: each time the puzzle it watches counts a setback, its
// object's pictures (a glow round the board) show at full strength for timeShow seconds,
// fading out over the last of them, and the piece the setback names, an entry of arrShake,
// gives a small shake. It reads the puzzle and changes nothing of it.
class BoardBackCue : public engine::Component, public DataChecked {
public:
    static constexpr float FADE = 0.3f;  // the glow's fade at the end of its show
    static constexpr float SHAKE_TIME = PieceShake::TIME;
    static constexpr float SHAKE_REACH = PieceShake::REACH;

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
    PieceShake shake;
    void apply();
};

// Shows why a tap was refused: each time the puzzle it watches refuses one, the cell tapped
// (its entry of arrShake) gives a small shake, and the cell the next tap must be reached from
// (its entry of arrPulse, with mPulse, a mark over that cell, when named) swells twice. No
// work is lost, so there is no glow and no setback. It reads the puzzle and changes nothing
// of it.
class RefusedTapCue : public engine::Component, public DataChecked {
public:
    engine::Ref<Puzzle> mGames;                         // the puzzle watched
    std::vector<engine::Ref<engine::Object>> arrShake;  // the cells, by the index tapped
    std::vector<engine::Ref<engine::Object>> arrPulse;  // the cells, by the index reached from
    engine::Ref<engine::Object> mPulse;                 // swells with the cell reached from

    static void reflect(engine::Reflect<RefusedTapCue>& r);
    void awake() override;
    void update(float dt) override;
    void onDisable() override;
    void checkData(DataCheck& check) const override;

private:
    int seen = 0;
    PieceShake shake;
    PiecePulse pulse;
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
