#pragma once
// The puzzle kit: what the puzzle families share beside game::Puzzle, so that a family file
// holds its rules and nothing else.
//   Grid        cells of a board: index <-> (column, row), numbered by rows or by columns,
//               inside tests, 4- and 8-neighbours, neighbours by index (rows wrap), the
//               cell under the pointer.
//   allEqual    "every value equals its answer", the win test of most boards.
//   glide       one frame of a piece moving toward its target: never past it, snapped
//               when strictly closer than the snap distance.
//   mark        the selection mark of the swap grids (the authored colour at a reduced alpha).
//   DataCheck   the faults a family finds in its authored data; --check-assets runs every
//               puzzle's checkData() on its real template and names each fault, and a
//               puzzle logs each fault once when it wakes (see DataChecked).

#include <functional>
#include <string>
#include <vector>

#include "engine/graphic.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace game {

struct Grid {
    enum class Order { ByRows, ByColumns };
    int w = 0;
    int h = 0;
    Order order = Order::ByRows;
    // For cellUnder only: whether the board draws row 0 at its top (most boards: bottom).
    bool rowZeroAtTop = false;

    int count() const { return w * h; }
    // Cell index of (column, row): c + w * r by rows, r + h * c by columns.
    int index(int col, int row) const { return order == Order::ByRows ? col + w * row : row + h * col; }
    int index(engine::Vec2 p) const { return index(static_cast<int>(p.x), static_cast<int>(p.y)); }
    // (column, row) of a cell index, as floats.
    engine::Vec2 point(int i) const;
    bool isInMatrix(int col, int row) const { return col >= 0 && col < w && row >= 0 && row < h; }
    bool isInMatrix(engine::Vec2 p) const { return p.x >= 0 && p.x < w && p.y >= 0 && p.y < h; }
    bool isInMatrix(int i) const { return i >= 0 && i < count(); }
    // Neighbours inside the board: right, left, up (row + 1), down (row - 1).
    std::vector<int> neighbours4(int i) const;
    // The 4 above, then the diagonals (+1,+1), (-1,+1), (+1,-1), (-1,-1).
    std::vector<int> neighbours8(int i) const;
    // i + 1, i - 1, i + w, i - w inside 0..count-1: a row's last cell touches the next row's
    // first (numbered by columns: i + h, i - h, and a column's last cell touches the next's first).
    std::vector<int> neighboursByIndex(int i) const;
    // The cell under a screen point, for a board whose rectangle `rect` covers its w x h
    // cells exactly; -1 outside it.
    int cellUnder(const engine::Object& rect, engine::Vec2 screen) const;
};

// True when values[i] == answers[i] for every answer (and values holds them all).
bool allEqual(const std::vector<int>& values, const std::vector<int>& answers);

// One frame of a glide of `pos` toward `target` at `speed` units a second. Returns true
// once the piece is at its target (snapped when strictly closer than `snap`).
bool glide(engine::Vec2& pos, engine::Vec2 target, float speed, float dt, float snap);

// The selection mark changes the alpha only, so that a tile keeps its authored ink; unmark
// makes it opaque again, as every marked tile is authored.
void mark(engine::Graphic* g, float alpha);
inline void unmark(engine::Graphic* g) {
    mark(g, 1.0f);
}

std::vector<std::string> dataFaults(const engine::Component& c);

// Collects the faults of one puzzle's authored data. `where` names the file, object and
// component ("p/GS28.json: object 'GS28/Ring0', GS28Move"); each fault adds the field and
// what is wrong, as the loader's faults do ("...: field 'arrAnswer': has 3 entries, needs 4").
class DataCheck {
public:
    explicit DataCheck(std::string where) : where_(std::move(where)) {}
    // The check of `checked`, whose template is the tree under `root` (named `file`, as
    // where is): the bindings of the controls in it are checked too (handlerArgs).
    DataCheck(std::string where, const engine::Component& checked, const engine::Object& root, std::string file)
        : where_(std::move(where)), checked_(&checked), root_(&root), file_(std::move(file)) {}

    void fault(const std::string& field, const std::string& what);
    // The list holds at least `atLeast` entries.
    template <class T>
    bool length(const std::vector<T>& list, size_t atLeast, const char* field) {
        if (list.size() >= atLeast) return true;
        fault(field, "has " + std::to_string(list.size()) + (list.size() == 1 ? " entry" : " entries") + ", needs " +
                         std::to_string(atLeast));
        return false;
    }
    // `value` (entry `entry` of `field`) lies in [lo, hi).
    bool range(int value, int lo, int hi, const char* field, size_t entry);
    // Every reference of the list points at something.
    template <class T>
    bool refs(const std::vector<engine::Ref<T>>& list, const char* field) {
        bool ok = true;
        for (size_t i = 0; i < list.size(); ++i)
            if (!list[i].get()) {
                fault(std::string(field) + "[" + std::to_string(i) + "]", "refers to nothing");
                ok = false;
            }
        return ok;
    }
    // The shown start agrees with the values: image i shows wanted(i) (nullptr: no claim).
    void shownPictures(const std::vector<engine::Ref<engine::Image>>& images, const char* field,
                       const std::function<const engine::Picture*(size_t)>& wanted);
    void shownTexts(const std::vector<engine::Ref<engine::Text>>& texts, const char* field,
                    const std::function<const std::string*(size_t)>& wanted);

    // Every control of the template whose binding calls handler `handler` of the checked
    // component hands it an argument in [lo, hi) (a button's cell, wheel or light); each one
    // outside is a fault of the object that holds the binding.
    bool handlerArgs(const char* handler, int lo, int hi);
    // The same for an index of a list of `count` entries: 0 to count - 1.
    bool handlerArgs(const char* handler, size_t count) { return handlerArgs(handler, 0, static_cast<int>(count)); }

    // The companions of the list (a board's pieces, a chain's rings) have data without faults
    // of their own: those are named with each companion, and one fault here stands for them, so
    // that the puzzle takes no input, as for a fault of its own.
    template <class T>
    void companionsWhole(const std::vector<engine::Ref<T>>& list, const char* field) {
        for (size_t i = 0; i < list.size(); ++i)
            if (const T* c = list[i].get(); c && !dataFaults(*c).empty())
                fault(std::string(field) + "[" + std::to_string(i) + "]", "has faults of its own (named with it)");
    }

    bool ok() const { return faults_.empty(); }
    const std::vector<std::string>& faults() const { return faults_; }

private:
    std::string where_;
    const engine::Component* checked_ = nullptr;
    const engine::Object* root_ = nullptr;
    std::string file_;
    std::vector<std::string> faults_;
};

// What has its authored data checked: every game::Puzzle, and any companion component of a
// level (a board's pieces, a table) that derives from this beside engine::Component.
class DataChecked {
public:
    virtual ~DataChecked() = default;
    virtual void checkData(DataCheck& check) const = 0;
};

// The faults of a component's data, named by its template file, its object's path inside the
// template and its type; none when it is not DataChecked.
std::vector<std::string> dataFaults(const engine::Component& c);
// The faults of every component's data in a tree: the root's and each descendant's, in order.
std::vector<std::string> dataFaultsOfTree(const engine::Object& root);
// The run-time safety for data that got past --check-assets: each fault logged once; true
// when there was any.
bool logDataFaults(const engine::Component& c);

}  // namespace game
