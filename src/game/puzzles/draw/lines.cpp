#include "game/puzzles/draw/lines.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/camera.h"
#include "engine/input.h"
#include "game/puzzles/draw/board_layout.h"

namespace game {

namespace {

std::string indexed(const char* field, size_t i) {
    return std::string(field) + "[" + std::to_string(i) + "]";
}

// The first image among an object's children: an endpoint's symbol.
const engine::Image* symbolOf(const engine::Object& cell) {
    for (const auto& child : cell.children())
        if (child->activeSelf())
            if (const auto* img = child->getComponent<engine::Image>()) return img;
    return nullptr;
}

}  // namespace

void ColourLines::reflect(engine::Reflect<ColourLines>& r) {
    r.field("inW", &ColourLines::columns)
        .field("inH", &ColourLines::rows)
        .field("mS_Big", &ColourLines::endpointPicture)
        .field("mS_small", &ColourLines::cellPicture)
        .field("arrImg", &ColourLines::cellImages)
        .field("arrColor", &ColourLines::colours)
        .field("arrMa", &ColourLines::board)
        .field("arrLine", &ColourLines::lines)
        .field("arrVicinity", &ColourLines::steps);
}
ENGINE_COMPONENT_AS(ColourLines, "GS33");
ENGINE_COMPONENT_AS(ColourLinesMark, "GS33Item");

void ColourLines::awake() {
    Puzzle::awake();
    stroking = false;
    joined.fill(false);
    // A board whose data has faults is left as the template shows it.
    if (!takesCalls()) return;
    for (const auto& l : lines) l->startWidth = l->endWidth = WIDTH;
    for (size_t i = 0; i < cellImages.size(); ++i) showCell(i);
}

engine::Vec2 ColourLines::cellAt(engine::Vec2 local) {
    auto axis = [](float v) {
        const int a = static_cast<int>(v - CORNER);
        const int cell = static_cast<int>(CELL);
        return static_cast<float>(a >= 0 ? a / cell : -1 - (-a - 1) / cell);
    };
    return {axis(local.x), axis(local.y)};
}

void ColourLines::update(float) {
    if (isWin) return;
    engine::Input& in = engine::input();
    if (in.pointerDown())
        press(in.pointerPosition());
    else if (in.pointerHeld() && stroking)
        drag(in.pointerPosition());
    else if (in.pointerUp() && stroking) {
        // Let go before reaching the colour's other endpoint: the stroke is undone.
        undoStroke();
    }
}

// A stroke that does not join its endpoints goes; one that had drawn cells is a setback the
// player hears and sees.
void ColourLines::undoStroke() {
    stroking = false;
    const bool drawn = liveEnd > 1;
    clearLine(colour);
    if (drawn) setback();
}

void ColourLines::press(engine::Vec2 screen) {
    // A press on a display button or an open panel is no stroke.
    if (!pressIsMine()) return;
    engine::Vec2 local;
    if (!engine::screenToLocal(object(), screen, local)) return;
    const engine::Vec2 p = cellAt(local);
    if (!isInMatrix(p, columns, rows)) return;
    const int t = cellIndex(p, columns);
    if (board[t] < ENDPOINT) return;
    const int c = board[t] - ENDPOINT;
    // Pressing an endpoint draws its colour afresh: the colour's earlier line goes, cells
    // and all, and no other line is touched.
    clearLine(c);
    stroking = true;
    lastCell = strokeStart = p;
    colour = c;
    liveEnd = 1;
    const engine::Vec2 w = cellWorld(t);
    line(c).points = {w, w + engine::Vec2{0.1f, 0}};
}

void ColourLines::drag(engine::Vec2 screen) {
    engine::Vec2 local;
    if (engine::screenToLocal(object(), screen, local)) {
        const engine::Vec2 p = cellAt(local);
        if (isInMatrix(p, columns, rows) && isNextTo(p, lastCell)) {
            const int t = cellIndex(p, columns);
            const int code = board[t];
            if (code == EMPTY) {
                commitCell(t, p);
                return;
            }
            if (code == colour + ENDPOINT && p != strokeStart) {
                stroking = false;
                commitCell(t, p);
                joined[colour] = true;
                judgeBoard();
                return;
            }
            if (code > 3) {
                // Another colour's endpoint, or back to the one the stroke started from (a
                // loop joins nothing): the stroke is undone.
                undoStroke();
                return;
            }
        }
    }
    // Anywhere else the live end follows the finger.
    line(colour).points[liveEnd] = engine::screenToWorld(screen);
}

bool ColourLines::isNextTo(engine::Vec2 p, engine::Vec2 q) const {
    const engine::Vec2 d = p - q;
    for (const engine::Vec2& step : steps)
        if (d.x == step.x && d.y == step.y) return true;
    return false;
}

void ColourLines::commitCell(int t, engine::Vec2 p) {
    engine::Line& ln = line(colour);
    soundButton();
    const engine::Vec2 w = cellWorld(t);
    ln.points.resize(liveEnd + 1);
    ln.points[liveEnd] = w;
    int& code = board[t];
    if (code < ENDPOINT) code = colour;
    lastCell = p;
    showCell(t);
    ++liveEnd;
    ln.points.push_back(w + engine::Vec2{0.1f, 0});
}

void ColourLines::clearLine(int c) {
    joined[c] = false;
    line(c).points.clear();
    for (size_t i = 0; i < board.size(); ++i)
        if (board[i] == c) {
            board[i] = EMPTY;
            showCell(i);
        }
}

void ColourLines::judgeBoard() {
    for (int code : board) {
        if (code == EMPTY) return;
        // Every colour on the board is joined, not only the cells filled.
        if (code >= ENDPOINT && !joined[code - ENDPOINT]) return;
    }
    reportWin();
    for (const auto& l : lines) l->object().setActive(false);
}

// A cell's picture and tint from its code.
void ColourLines::showCell(size_t cell) {
    engine::Image& img = *cellImages[cell];
    const int code = board[cell];
    const bool endpoint = code >= ENDPOINT;
    img.picture = endpoint ? endpointPicture : cellPicture;
    img.color = colours[endpoint ? code - ENDPOINT : code];
}

engine::Line& ColourLines::line(int c) const {
    return *lines[c];
}

engine::Vec2 ColourLines::cellWorld(int t) const {
    return cellImages[t]->object().worldPosition();
}

void ColourLines::checkData(DataCheck& check) const {
    const size_t cells = static_cast<size_t>(std::max(0, columns * rows));
    if (cells == 0) check.fault("inW", "the grid has no cells");
    exactLength(check, cellImages, cells, "arrImg");
    check.refs(cellImages, "arrImg");
    exactLength(check, board, cells, "arrMa");
    check.refs(lines, "arrLine");
    check.length(lines, 4, "arrLine");
    // The empty code is both 4 and the last index of colours.
    if (colours.size() != EMPTY + 1)
        check.fault("arrColor", "has " + std::to_string(colours.size()) + " colours, needs exactly 5");
    // Four steps, each to a side and none twice (so no more than four).
    if (check.length(steps, 4, "arrVicinity")) {
        std::set<std::pair<float, float>> seen;
        for (size_t i = 0; i < steps.size(); ++i) {
            const engine::Vec2 d = steps[i];
            if (std::fabs(d.x) + std::fabs(d.y) != 1 || !seen.insert({d.x, d.y}).second)
                check.fault(indexed("arrVicinity", i), "is not one of the four steps to a side");
        }
    }
    // Lines drawn in their colour, and the colours of the lines a player can tell apart.
    for (size_t c = 0; c < lines.size() && c < 4 && c < colours.size(); ++c)
        if (const engine::Line* ln = lines[c].get())
            if (!(ln->color == colours[c])) check.fault(indexed("arrLine", c), "is not drawn in arrColor's colour");

    // The start: empty cells and two endpoints of each colour it uses, each endpoint with its
    // colour's symbol (two colours never share one), and every cell image on its cell.
    std::map<int, int> endpoints;
    std::map<int, std::string> symbols;
    for (size_t i = 0; i < cells && i < board.size(); ++i) {
        const int code = board[i];
        if (code != EMPTY && (code < ENDPOINT || code > ENDPOINT + 3)) {
            check.fault(indexed("arrMa", i), std::to_string(code) + " is neither empty (4) nor an endpoint (10 to 13)");
            continue;
        }
        const engine::Image* img = i < cellImages.size() ? cellImages[i].get() : nullptr;
        if (!img) continue;
        const engine::Vec2 want{CORNER + CELL * (static_cast<float>(i % static_cast<size_t>(columns)) + 0.5f),
                                CORNER + CELL * (static_cast<float>(i / static_cast<size_t>(columns)) + 0.5f)};
        if (engine::distance(positionIn(object(), img->object()), want) > 1.0f)
            check.fault(indexed("arrImg", i), "is not on its cell");
        const engine::Image* symbol = symbolOf(img->object());
        if (code == EMPTY) {
            if (symbol) check.fault(indexed("arrImg", i), "an empty cell shows an endpoint's symbol");
            continue;
        }
        ++endpoints[code];
        if (!symbol) {
            check.fault(indexed("arrImg", i), "an endpoint without its colour's symbol");
            continue;
        }
        auto [it, fresh] = symbols.insert({code, symbol->picture.name});
        if (!fresh && it->second != symbol->picture.name)
            check.fault(indexed("arrImg", i), "shows another symbol than its colour's other endpoint");
    }
    // A colour the board does not use needs no endpoint: the board is won without it.
    for (int c = 0; c < 4; ++c)
        if (endpoints[ENDPOINT + c] != 0 && endpoints[ENDPOINT + c] != 2)
            check.fault("arrMa", "colour " + std::to_string(c) + " has " + std::to_string(endpoints[ENDPOINT + c]) +
                                     " endpoints, needs 2");
    if (std::none_of(endpoints.begin(), endpoints.end(), [](const auto& e) { return e.second > 0; }))
        check.fault("arrMa", "has no endpoints: there is nothing to join");
    std::set<std::string> distinct;
    for (const auto& [code, name] : symbols)
        if (!distinct.insert(name).second) check.fault("arrImg", "two colours share the symbol " + name);
}

}  // namespace game
