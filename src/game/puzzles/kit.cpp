/*
 * Holds the working parts the puzzles share: cell arithmetic for boards, the win comparison, one
 * frame of a glide, and the collecting of faults in authored data. The neighbour lookups turn an
 * index into a column and row with point(), step from there, and go back through index(). For
 * data, dataFaults() builds a DataCheck named after the component's place in its template and
 * hands it to the component's own checkData(), which adds faults through it. dataFaultsOfTree()
 * repeats that over a tree, and logDataFaults() sends one component's faults to the log.
 */
#include "game/puzzles/kit.h"

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/registry.h"

namespace game {

// The inverse of index(). By rows with w = 4, cell 6 is (2, 1); by columns with h = 3, cell 7 is
// (2, 1). The divisor, w or h, must not be zero.
engine::Vec2 Grid::point(int i) const {
    if (order == Order::ByRows) return {static_cast<float>(i % w), static_cast<float>(i / w)};
    return {static_cast<float>(i / h), static_cast<float>(i % h)};
}

// Column and row are tested apart, so a step past the end of a row is dropped instead of wrapping
// to the next row. A corner of a board at least 2 x 2 gives two neighbours.
std::vector<int> Grid::neighbours4(int i) const {
    static constexpr int D[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    std::vector<int> out;
    const engine::Vec2 p = point(i);
    for (const auto& d : D) {
        const int c = static_cast<int>(p.x) + d[0], r = static_cast<int>(p.y) + d[1];
        if (isInMatrix(c, r)) out.push_back(index(c, r));
    }
    return out;
}

std::vector<int> Grid::neighbours8(int i) const {
    static constexpr int D[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    std::vector<int> out = neighbours4(i);
    const engine::Vec2 p = point(i);
    for (const auto& d : D) {
        const int c = static_cast<int>(p.x) + d[0], r = static_cast<int>(p.y) + d[1];
        if (isInMatrix(c, r)) out.push_back(index(c, r));
    }
    return out;
}

std::vector<int> Grid::neighboursByIndex(int i) const {
    std::vector<int> out;
    // Along the numbering (rows, or columns) and across it.
    const int across = order == Order::ByRows ? w : h;
    // On a 3 x 3 board, cell 2 gives 3, 1 and 5; -1 is dropped. Cell 3 counts although it starts
    // the next row.
    for (int n : {i + 1, i - 1, i + across, i - across})
        if (n >= 0 && n < count()) out.push_back(n);
    return out;
}

int Grid::cellUnder(const engine::Object& rect, engine::Vec2 screen) const {
    engine::Vec2 local;
    if (w <= 0 || h <= 0 || !engine::screenToLocal(rect, screen, local)) return -1;
    const engine::Vec2 size = rect.size;
    if (size.x <= 0 || size.y <= 0) return -1;
    // Local points have their origin at the pivot; measure from the rectangle's corner.
    const float fx = (local.x + rect.pivot.x * size.x) / size.x;
    const float fy = (local.y + rect.pivot.y * size.y) / size.y;
    // The far edges are outside: fx = 1 would give column w, one too many.
    if (fx < 0 || fx >= 1 || fy < 0 || fy >= 1) return -1;
    const int col = static_cast<int>(fx * static_cast<float>(w));
    int row = static_cast<int>(fy * static_cast<float>(h));
    // Rows were counted from the low-y edge, so flip them: with h = 5, row 0 becomes 4.
    if (rowZeroAtTop) row = h - 1 - row;
    return isInMatrix(col, row) ? index(col, row) : -1;
}

bool allEqual(const std::vector<int>& values, const std::vector<int>& answers) {
    // Keeps the loop inside values. Surplus values are ignored, and an empty answer list is always
    // matched.
    if (values.size() < answers.size()) return false;
    for (size_t i = 0; i < answers.size(); ++i)
        if (values[i] != answers[i]) return false;
    return true;
}

// With d = 10, speed 300 and dt 0.02 the step is 6, so the piece covers 6/10 of the way; next
// frame 4 remain, the step reaches that far, and it lands exactly.
bool glide(engine::Vec2& pos, engine::Vec2 target, float speed, float dt, float snap) {
    float d = engine::distance(pos, target);
    if (d < snap) {
        pos = target;
        return true;
    }
    const float step = speed * dt;
    // Also keeps the division below from a zero distance when snap is 0.
    if (step >= d) {
        pos = target;
        return true;
    }
    pos = pos + (target - pos) * (step / d);
    // Measured again after the move, so that an arrival is reported in this frame and not the
    // next.
    if (engine::distance(pos, target) < snap) {
        pos = target;
        return true;
    }
    return false;
}

void mark(engine::Graphic* g, float alpha) {
    if (g) g->color.a = alpha;
}

void DataCheck::fault(const std::string& field, const std::string& what) {
    faults_.push_back(where_ + ": field '" + field + "': " + what);
}

// hi itself is out of range, and the message shows the last allowed value: 4 in [0, 4) reads "4 is
// outside 0..3".
bool DataCheck::range(int value, int lo, int hi, const char* field, size_t entry) {
    if (value >= lo && value < hi) return true;
    fault(std::string(field) + "[" + std::to_string(entry) + "]",
          std::to_string(value) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi - 1));
    return false;
}

void DataCheck::shownPictures(const std::vector<engine::Ref<engine::Image>>& images, const char* field,
                              const std::function<const engine::Picture*(size_t)>& wanted) {
    for (size_t i = 0; i < images.size(); ++i) {
        const engine::Image* img = images[i].get();
        // Asked for every index, even where the image reference is empty, so wanted must accept
        // each index of the list.
        const engine::Picture* want = wanted(i);
        if (img && want && img->picture.name != want->name)
            fault(std::string(field) + "[" + std::to_string(i) + "]",
                  "shows '" + img->picture.name + "' but starts as '" + want->name + "'");
    }
}

void DataCheck::shownTexts(const std::vector<engine::Ref<engine::Text>>& texts, const char* field,
                           const std::function<const std::string*(size_t)>& wanted) {
    for (size_t i = 0; i < texts.size(); ++i) {
        const engine::Text* t = texts[i].get();
        const std::string* want = wanted(i);
        // The whole string must match, spaces and case included.
        if (t && want && t->text != *want)
            fault(std::string(field) + "[" + std::to_string(i) + "]",
                  "shows '" + t->text + "' but starts as '" + *want + "'");
    }
}

namespace {

// An object's name in a fault: its path from the root of its template, the root's name first.
std::string objectName(const engine::Object& o, const engine::Object& root) {
    return &o == &root ? root.name : root.name + "/" + engine::describePath(&o, root);
}

// Each binding of each control's event in the tree under `o`, with the component and the
// field that hold it.
void forEachBinding(
    const engine::Object& o,
    const std::function<void(const engine::Component&, const std::string& field, const engine::Binding&)>& visit) {
    for (const auto& c : o.components()) {
        const engine::TypeInfo* type = engine::Registry::instance().type(c->typeName());
        // A component whose type is not registered has no field list to search.
        if (!type) continue;
        for (const engine::FieldInfo& f : type->fields) {
            if (!f.event) continue;
            const std::vector<engine::Binding>& bindings = f.event(*c)->bindings;
            for (size_t i = 0; i < bindings.size(); ++i)
                visit(*c, bindings.size() == 1 ? f.name : f.name + "[" + std::to_string(i) + "]", bindings[i]);
        }
    }
    for (const auto& child : o.children()) forEachBinding(*child, visit);
}

}  // namespace

bool DataCheck::handlerArgs(const char* handler, int lo, int hi) {
    // Built from a name alone, the check has no component or tree to search.
    if (!checked_) return true;
    const engine::TypeInfo* type = engine::Registry::instance().type(checked_->typeName());
    if (!type || !type->handler(handler)) {
        faults_.push_back(where_ + ": has no handler '" + handler + "' to check the arguments of");
        return false;
    }
    // The result speaks for this call only; faults found earlier do not make it false.
    const size_t before = faults_.size();
    forEachBinding(*root_, [&](const engine::Component& holder, const std::string& field, const engine::Binding& b) {
        // Compares the component itself, not its type: a binding to another component of the same
        // type is not counted.
        if (b.target.get() != checked_ || !b.handler || b.handler->name != handler) return;
        if (b.intArg >= lo && b.intArg < hi) return;
        // Starts from file_ and not where_, because the object to correct is the one holding the
        // binding, not the checked component.
        faults_.push_back(file_ + ": object '" + objectName(holder.object(), *root_) + "', " + holder.typeName() +
                          ": field '" + field + "': calls " + checked_->typeName() + "." + handler + " with " +
                          std::to_string(b.intArg) + ", outside " + std::to_string(lo) + ".." + std::to_string(hi - 1));
    });
    return faults_.size() == before;
}

std::vector<std::string> dataFaults(const engine::Component& c) {
    // A cast across: DataChecked is a separate base beside engine::Component.
    const auto* checked = dynamic_cast<const DataChecked*>(&c);
    if (!checked) return {};
    // The root of its template instance, and the object's path from it, as the loader names it.
    const engine::Object* root = &c.object();
    while (root->templatePath.empty() && root->parent()) root = root->parent();
    // The climb stops at the nearest object with a template path, so a nested template is named by
    // its own file. With no such path up to the top, the topmost object's name stands in.
    const std::string file = root->templatePath.empty() ? root->name : root->templatePath + ".json";
    DataCheck check(file + ": object '" + objectName(c.object(), *root) + "', " + c.typeName(), c, *root, file);
    checked->checkData(check);
    return check.faults();
}

namespace {

// Parent before children, depth first, so faults come out in tree order.
void collectFaults(const engine::Object& o, std::vector<std::string>& faults) {
    for (const auto& c : o.components()) {
        const std::vector<std::string> found = dataFaults(*c);
        faults.insert(faults.end(), found.begin(), found.end());
    }
    for (const auto& child : o.children()) collectFaults(*child, faults);
}

}  // namespace

std::vector<std::string> dataFaultsOfTree(const engine::Object& root) {
    std::vector<std::string> faults;
    collectFaults(root, faults);
    return faults;
}

// Returns true whenever faults exist, also on later calls when logOnce has already written them.
bool logDataFaults(const engine::Component& c) {
    const std::vector<std::string> faults = dataFaults(c);
    for (const std::string& f : faults) engine::logOnce(f + " (a fault of the template)");
    return !faults.empty();
}

}  // namespace game
