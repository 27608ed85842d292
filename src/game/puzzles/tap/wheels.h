#pragma once
// The wheels: a row of cells that each show one symbol and step to the next symbol of a fixed
// cycle when pressed; the door opens when every wheel shows the answer. Each class is
// registered under the name its templates use:
//   CodeLock      ("GS3") the code lock: digit wheels 0-9 (levels 3, 6, 12 and every level that
//                 asks for a number: 14, 22, 29, 30, 31); CodeLockOfLevel6 ("GS6") and
//                 CodeLockOfLevel12 ("GS12") are the same lock under their own names.
//   WordLock      ("GS9") the word lock: wheels stepping through an authored list of letters
//                 (levels 9, 13, 15, 18); it watches the game status alone and has no win flag
//                 of its own.
//   CoupledCode   ("GS48") four digits, and each of four buttons steps two or three of them.
//   ColourWheels  ("GS54") wheels stepping through an authored list of pictures.
//   EmptyPuzzle   ("GS14") nothing at all: level 14 counts legs and so plays the code lock.

#include <string>
#include <vector>

#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class CodeLock : public Puzzle {
public:
    std::vector<int> arrValue;   // the digit each wheel shows; the template's texts show the same
    std::vector<int> arrAnswer;  // the code, one digit per wheel
    std::vector<engine::Ref<engine::Text>> arrText;

    // One reflection for the lock and its two namesakes.
    template <class Lock>
    static void reflect(engine::Reflect<Lock>& r);
    void press(int wheel);
    void checkData(DataCheck& check) const override;

private:
    bool solved() const;
};

class CodeLockOfLevel6 : public CodeLock {};
class CodeLockOfLevel12 : public CodeLock {};

class WordLock : public Puzzle {
public:
    std::vector<engine::Ref<engine::Text>> arrText;
    std::vector<std::string> letters;  // the cycle every wheel steps through
    std::vector<int> arrValue;         // each wheel's position in letters
    std::vector<int> arrAnswer;        // the word, as positions; one entry per wheel that counts

    static void reflect(engine::Reflect<WordLock>& r);
    void awake() override;
    void press(int wheel);
    void checkData(DataCheck& check) const override;

private:
    void show(size_t wheel);
    bool solved() const;
};

class CoupledCode : public Puzzle {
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

    static void reflect(engine::Reflect<CoupledCode>& r);
    void awake() override;
    void press(int button);
    void checkData(DataCheck& check) const override;

private:
    void showAll();
    bool solved() const;
};

class ColourWheels : public Puzzle {
public:
    std::vector<engine::Picture> colours;            // the cycle of pictures
    std::vector<engine::Ref<engine::Image>> arrImg;  // one per wheel; the template shows the start
    std::vector<int> arrValue;                       // each wheel's position in colours
    std::vector<int> arrAnswer;

    static void reflect(engine::Reflect<ColourWheels>& r);
    void press(int wheel);
    void checkData(DataCheck& check) const override;

private:
    bool solved() const;
};

class EmptyPuzzle : public Puzzle {
public:
    static void reflect(engine::Reflect<EmptyPuzzle>&) {}
};

}  // namespace game
