#pragma once
// The memory cards of level 26: an even number of cards face down, two of each kind, dealt
// at random. Two cards are turned at a time; a matching pair stays up, a pair that does not
// match turns back 1.2 s later together with every card that is up and not fixed, so the
// pairs must be found one after another. Every card up wins. The bought hint fixes the first
// six kinds face up for good.
//   GS26     the table: on the template's root object, tagged "game" so that the hint panel
//            finds it; it deals when it wakes, before the cards (its children) wake and load
//            their faces, and opens input a second later.
//   GS26Obj  one card: an image whose horizontal scale draws the turning; its button passes
//            the card's index to GS26.btnGames.

#include <string>
#include <vector>

#include "engine/ui.h"
#include "game/puzzles/hint_listener.h"
#include "game/puzzles/puzzle.h"

namespace game {

class GS26Obj : public engine::Component {
public:
    // Card states.
    static constexpr int INS_BG = 0;        // face down, at rest
    static constexpr int INS_BG_SUB = 1;    // opening: the back shrinks
    static constexpr int INS_BG_ADD = 2;    // closing: the back grows
    static constexpr int INS_ITEM = 3;      // face up, at rest
    static constexpr int INS_ITEM_ADD = 4;  // opening: the face grows
    static constexpr int INS_ITEM_SUB = 5;  // closing: the face shrinks

    static void reflect(engine::Reflect<GS26Obj>& r);
    void awake() override;
    void update(float dt) override;

    void setID(int i);
    void setOpenTrue();
    void setOpenForever();
    void setClose();
    bool isCanOpen() const { return !isOpenForever && inS == INS_BG; }
    bool isWin() const { return isOpenForever || inS == INS_ITEM; }
    // Opening or face up, and not fixed: a card that can be one of the pair being tried.
    bool isTurnedUp() const { return !isOpenForever && (inS == INS_BG_SUB || inS == INS_ITEM_ADD || inS == INS_ITEM); }

    int kind() const { return inID; }
    int state() const { return inS; }
    bool fixed() const { return isOpenForever; }
    const engine::Picture& face() const { return mS_Sel; }

    static std::string facePicture(int kind) { return "i/26_" + std::to_string(kind); }
    static constexpr const char* BACK_PICTURE = "i/26_00";

private:
    engine::Object* mRT = nullptr;
    engine::Picture mS_Bg, mS_Sel;
    int inID = 0;
    bool isOpenForever = false;
    bool isUpdate = false;
    float mRatio = 6;
    int inS = INS_BG;

    // One frame of a turn: the shrinking half swaps the picture at the edge, the growing half
    // stops at full width.
    void shrink(float dt, const engine::Picture& next, int nextState);
    void grow(float dt, int endState);
    void show(const engine::Picture& p);
};

class GS26 : public Puzzle, public HintListener {
public:
    std::vector<engine::Ref<engine::Image>> arrImage;  // the cards, each with a GS26Obj
    std::vector<int> arrValue;                         // the kinds after the deal; only its length is authored

    // The hint fixes kinds 0 to FIXED_KINDS - 1.
    static constexpr int FIXED_KINDS = 6;
    static constexpr int SWAPS = 30;
    static constexpr float OPEN_DELAY = 1.0f;   // input opens this long after the level shows
    static constexpr float CLOSE_DELAY = 1.2f;  // a pair is judged this long after its second card

    static void reflect(engine::Reflect<GS26>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;

    void btnGames(int inB);
    void runLoadData() override;
    void closeItemFalse();
    void closeWin();

    GS26Obj* card(int i) const;
    int firstCard() const { return ID; }
    bool isWaitingToClose() const { return isCloseItem; }

private:
    int ID = -1;  // the first card of the pair being tried; -1 when none
    int inC0 = -1, inC1 = -1;
    bool isCloseItem = false;
    // Won: isWin also shuts input before the first runLoadData, so the win needs its own
    // flag, or a hint bought in a panel opened before the win would open the won table again.
    bool isWon = false;

    void deal();
    // A first card that is no longer turned up (the hint closed or fixed it) leaves the pair
    // being tried: its match is then a first card, never a pair judged on a face-down card.
    void dropFirstCardIfDown();
};

}  // namespace game
