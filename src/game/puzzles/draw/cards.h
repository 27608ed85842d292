#pragma once
// The memory cards of level 26: an even number of cards face down, two of each kind, dealt
// at random. Two cards are turned at a time; a matching pair stays up, a pair that does not
// match turns back 1.2 s later together with every card that is up and not fixed, so the
// pairs must be found one after another. Every card up wins. The bought hint fixes the first
// six kinds face up for good.
//   MemoryCards ("GS26")    the table: on the template's root object, tagged "game" so that
//                           the hint panel finds it; it deals when it wakes, before the cards
//                           (its children) wake and load their faces, and opens input a
//                           second later.
//   MemoryCard ("GS26Obj")  one card: an image whose horizontal scale draws the turning; its
//                           button passes the card's index to the table's press (handler
//                           "btnGames").

#include <string>
#include <vector>

#include "engine/ui.h"
#include "game/puzzles/hint_listener.h"
#include "game/puzzles/puzzle.h"

namespace game {

class MemoryCard : public engine::Component {
public:
    // Card states.
    static constexpr int FACE_DOWN = 0;       // face down, at rest
    static constexpr int BACK_SHRINKING = 1;  // opening: the back shrinks
    static constexpr int BACK_GROWING = 2;    // closing: the back grows
    static constexpr int FACE_UP = 3;         // face up, at rest
    static constexpr int FACE_GROWING = 4;    // opening: the face grows
    static constexpr int FACE_SHRINKING = 5;  // closing: the face shrinks

    static void reflect(engine::Reflect<MemoryCard>& r);
    void awake() override;
    void update(float dt) override;

    void setKind(int i);
    void turnUp();
    void fixFaceUp();
    void turnDown();
    bool canTurnUp() const { return !fixed_ && state_ == FACE_DOWN; }
    bool showsFace() const { return fixed_ || state_ == FACE_UP; }
    // Opening or face up, and not fixed: a card that can be one of the pair being tried.
    bool isTurnedUp() const {
        return !fixed_ && (state_ == BACK_SHRINKING || state_ == FACE_GROWING || state_ == FACE_UP);
    }

    int kind() const { return kind_; }
    int state() const { return state_; }
    bool fixed() const { return fixed_; }
    const engine::Picture& face() const { return faceSide; }

    static std::string facePicture(int kind) { return "i/26_" + std::to_string(kind); }
    static constexpr const char* BACK_PICTURE = "i/26_00";

private:
    engine::Picture backSide, faceSide;
    int kind_ = 0;
    bool fixed_ = false;
    bool turning = false;
    float turnSpeed = 6;
    int state_ = FACE_DOWN;

    // One frame of a turn: the shrinking half swaps the picture at the edge, the growing half
    // stops at full width.
    void shrink(float dt, const engine::Picture& next, int nextState);
    void grow(float dt, int endState);
    void show(const engine::Picture& p);
};

class MemoryCards : public Puzzle, public HintListener {
public:
    std::vector<engine::Ref<engine::Image>> cardImages;  // the cards, each with a MemoryCard
    std::vector<int> kinds;                              // the kinds after the deal; only its length is authored

    // The hint fixes kinds 0 to FIXED_KINDS - 1.
    static constexpr int FIXED_KINDS = 6;
    static constexpr int SWAPS = 30;
    static constexpr float OPEN_DELAY = 1.0f;   // input opens this long after the level shows
    static constexpr float CLOSE_DELAY = 1.2f;  // a pair is judged this long after its second card

    static void reflect(engine::Reflect<MemoryCards>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;

    void press(int i);
    void runLoadData() override;
    void turnBackWrongPair();
    void judgeTable();

    MemoryCard* card(int i) const;
    // The card an image of the table carries.
    static MemoryCard* cardOn(const engine::Image& image);
    int firstCard() const { return firstOfPair; }
    bool isWaitingToClose() const { return closingWrongPair; }

private:
    int firstOfPair = -1;  // the first card of the pair being tried; -1 when none
    int wrongFirst = -1, wrongSecond = -1;
    bool closingWrongPair = false;
    // Won: isWin also shuts input before the first runLoadData, so the win needs its own
    // flag, or a hint bought in a panel opened before the win would open the won table again.
    bool isWon = false;

    void deal();
    // A first card that is no longer turned up (the hint closed or fixed it) leaves the pair
    // being tried: its match is then a first card, never a pair judged on a face-down card.
    void dropFirstCardIfDown();
};

}  // namespace game
