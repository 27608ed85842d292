#pragma once
// The wheels: a row of cells that each show one symbol and step to the next symbol of a fixed
// cycle when pressed; the door opens when every wheel shows the answer.
//   GS3   the code lock: digit wheels 0-9 (levels 3, 6, 12 and every level that asks for a
//         number: 14, 22, 29, 30, 31). GS6 and GS12 are the same lock under their own names.
//   GS9   the word lock: wheels stepping through an authored list of letters (levels 9, 13,
//         15, 18); it watches the game status alone and has no win flag of its own.
//   GS48  the coupled code: four digits, and each of four buttons steps two or three of them.
//   GS54  the colour wheels: wheels stepping through an authored list of pictures.
//   GS14  nothing at all: level 14 counts legs and so plays the code lock.

#include <string>
#include <vector>

#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class GS3 : public Puzzle {
public:
    std::vector<int> arrValue;   // the digit each wheel shows; the template's texts show the same
    std::vector<int> arrAnswer;  // the code, one digit per wheel
    std::vector<engine::Ref<engine::Text>> arrText;

    // One reflection for the lock and its two namesakes.
    template <class Lock>
    static void reflect(engine::Reflect<Lock>& r);
    void btnButton(int inB);
    void checkData(DataCheck& check) const override;

private:
    bool solved() const;
};

class GS6 : public GS3 {};
class GS12 : public GS3 {};

class GS9 : public Puzzle {
public:
    std::vector<engine::Ref<engine::Text>> arrText;
    std::vector<std::string> arrCharactor;  // the cycle every wheel steps through
    std::vector<int> arrValue;              // each wheel's position in arrCharactor
    std::vector<int> arrAnswer;             // the word, as positions; one entry per wheel that counts

    static void reflect(engine::Reflect<GS9>& r);
    void awake() override;
    void btnProcess(int inB);
    void checkData(DataCheck& check) const override;

private:
    int mLenght = 0;  // the wheels that count: the entries of arrAnswer
    void show(int wheel);
    bool solved() const;
};

class GS48 : public Puzzle {
public:
    std::vector<engine::Ref<engine::Text>> arrText;  // wheels 0 to 3
    std::vector<int> arrValue;
    std::vector<int> arrAnswer;

    static constexpr int WHEELS = 4;
    // Which wheels each button steps: a row per button, a column per wheel.
    static constexpr int COUPLED[WHEELS][WHEELS] = {
        {1, 1, 0, 0},
        {1, 1, 1, 0},
        {0, 1, 1, 1},
        {0, 0, 1, 1},
    };

    static void reflect(engine::Reflect<GS48>& r);
    void awake() override;
    void btnGames(int inB);
    void checkData(DataCheck& check) const override;

private:
    void showAll();
    bool solved() const;
};

class GS54 : public Puzzle {
public:
    std::vector<engine::Picture> arrS;               // the cycle of pictures
    std::vector<engine::Ref<engine::Image>> arrImg;  // one per wheel; the template shows the start
    std::vector<int> arrValue;                       // each wheel's position in arrS
    std::vector<int> arrAnswer;

    static void reflect(engine::Reflect<GS54>& r);
    void btnGames(int inB);
    void checkData(DataCheck& check) const override;

private:
    bool solved() const;
};

class GS14 : public Puzzle {
public:
    static void reflect(engine::Reflect<GS14>&) {}
};

}  // namespace game
