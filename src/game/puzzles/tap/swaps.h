#pragma once
// The swap grids: the first press selects a tile and marks it, the second swaps the two
// tiles' values, and every swap is followed by the member's own test. Each is registered
// under the name its template uses:
//   PictureSwap ("GS17")      picture tiles, in any number, brought into their home order
//                             (level 17).
//   EquationSwap ("GS23")     nine numbers as texts meeting three sums printed beside the
//                             rows (level 23).
//   MagicSquareSwap ("GS25")  nine numbers as texts forming a magic square of 15 (level 25).
//   TargetSumSwap ("GS40")    nine number pictures whose rows and columns meet the printed
//                             targets, a tick by each target its line meets (level 40).
// They differ in the mark (pictures 0.4, texts 0.5), in a second press on the selected
// tile (the equations and the magic square keep the selection; the pictures and the target
// sums swap it with itself, which clears it) and in their sounds (the equations are silent
// on selecting and click only on a swap that does not solve; the others click on every
// press).

#include <vector>

#include "engine/ui.h"
#include "game/puzzles/puzzle.h"

namespace game {

class PictureSwap : public Puzzle {
public:
    std::vector<engine::Ref<engine::Image>> arrImg;
    std::vector<engine::Picture> pictures;
    std::vector<int> arrValue;  // the picture each tile shows; home order is arrValue[i] == i

    static void reflect(engine::Reflect<PictureSwap>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;
    void press(int tile);

private:
    int tileCount = 0;
    int selected = -1;
    void show(int tile);
    bool solved() const;
};

// The two number grids share their fields and their press; the rule and the sounds differ.
class NumberSwap : public Puzzle {
public:
    std::vector<int> arrValue;
    std::vector<engine::Ref<engine::Text>> arrText;

    template <class Kind>
    static void reflect(engine::Reflect<Kind>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;
    void press(int tile);

protected:
    // The member's rule over the nine values (false when there are fewer).
    virtual bool solves(const std::vector<int>& v) const = 0;
    // The magic square clicks on every press; the equations only on a swap that does not solve.
    virtual bool clicksEveryPress() const = 0;

private:
    int selected = -1;
    void showAll();
};

class EquationSwap : public NumberSwap {
public:
    // v0 x v1 - v2 = 5, v3 / v4 + v5 = 7 (tested as v4 x (7 - v5) = v3), v6 + v7 - v8 = 9.
    static bool rule(const std::vector<int>& v);

protected:
    bool solves(const std::vector<int>& v) const override { return rule(v); }
    bool clicksEveryPress() const override { return false; }
};

class MagicSquareSwap : public NumberSwap {
public:
    // Rows, columns and both diagonals add up to 15.
    static bool rule(const std::vector<int>& v);

protected:
    bool solves(const std::vector<int>& v) const override { return rule(v); }
    bool clicksEveryPress() const override { return true; }
};

class TargetSumSwap : public Puzzle {
public:
    std::vector<engine::Picture> pictures;  // the picture of number v is pictures[v - 1]
    std::vector<engine::Ref<engine::Image>> arrImg;
    std::vector<int> arrValue;  // the numbers 1 to 9
    // The ticks of rows 1 to 3, then columns 1 to 3, each shown while its line adds up to its
    // target (none authored: no ticks).
    std::vector<engine::Ref<engine::Object>> ticks;

    // Rows 1 to 3 and columns 1 to 3 (tiles 0-1-2 are row 1, tiles 0-3-6 column 1).
    static constexpr int ROW_SUMS[3] = {8, 18, 19};
    static constexpr int COLUMN_SUMS[3] = {14, 15, 16};

    static void reflect(engine::Reflect<TargetSumSwap>& r);
    void awake() override;
    void checkData(DataCheck& check) const override;
    void press(int tile);
    static bool rule(const std::vector<int>& v);

private:
    int selected = -1;
    void showAll();
    // Row k (tiles 3k to 3k + 2) and column k (tiles k, k + 3, k + 6) of nine values.
    static int rowSum(const std::vector<int>& v, size_t k) { return v[3 * k] + v[3 * k + 1] + v[3 * k + 2]; }
    static int columnSum(const std::vector<int>& v, size_t k) { return v[k] + v[k + 3] + v[k + 6]; }
};

}  // namespace game
