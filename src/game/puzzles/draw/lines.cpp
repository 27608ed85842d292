#include "game/puzzles/draw/lines.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/camera.h"
#include "engine/input.h"

namespace game {

namespace {

std::string indexed(const char* field, size_t i) {
    return std::string(field) + "[" + std::to_string(i) + "]";
}

engine::Vec2 pointIn(const engine::Object& frame, const engine::Object& o) {
    engine::Affine inv;
    if (!frame.canvasMatrix().invert(inv)) return {0, 0};
    return inv.apply(o.canvasMatrix().apply({0, 0}));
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
    for (const auto& l : lines)
        if (engine::Line* ln = l.get()) ln->startWidth = ln->endWidth = WIDTH;
    for (int i = 0; i < static_cast<int>(cellImages.size()); ++i) showCell(i);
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
    const int* code = at(board, t, "arrMa");
    if (!code || *code < ENDPOINT) return;
    const int c = *code - ENDPOINT;
    engine::Line* ln = line(c);
    if (!ln) return;
    // Pressing an endpoint draws its colour afresh: the colour's earlier line goes, cells
    // and all, and no other line is touched.
    clearLine(c);
    stroking = true;
    lastCell = strokeStart = p;
    colour = c;
    liveEnd = 1;
    const engine::Vec2 w = cellWorld(t);
    ln->points = {w, w + engine::Vec2{0.1f, 0}};
}

void ColourLines::drag(engine::Vec2 screen) {
    engine::Line* ln = line(colour);
    if (!ln) return;
    engine::Vec2 local;
    if (engine::screenToLocal(object(), screen, local)) {
        const engine::Vec2 p = cellAt(local);
        if (isInMatrix(p, columns, rows) && isNextTo(p, lastCell)) {
            const int t = cellIndex(p, columns);
            const int* code = at(board, t, "arrMa");
            if (code && *code == EMPTY) {
                commitCell(t, p);
                return;
            }
            if (code && *code == colour + ENDPOINT && p != strokeStart) {
                stroking = false;
                commitCell(t, p);
                if (static_cast<size_t>(colour) < joined.size()) joined[static_cast<size_t>(colour)] = true;
                judgeBoard();
                return;
            }
            if (code && *code > 3) {
                // Another colour's endpoint, or back to the one the stroke started from (a
                // loop joins nothing): the stroke is undone.
                undoStroke();
                return;
            }
        }
    }
    // Anywhere else the live end follows the finger.
    if (static_cast<size_t>(liveEnd) < ln->points.size())
        ln->points[static_cast<size_t>(liveEnd)] = engine::screenToWorld(screen);
}

bool ColourLines::isNextTo(engine::Vec2 p, engine::Vec2 q) const {
    const engine::Vec2 d = p - q;
    for (size_t i = 0; i < 4 && i < steps.size(); ++i)
        if (d.x == steps[i].x && d.y == steps[i].y) return true;
    return false;
}

void ColourLines::commitCell(int t, engine::Vec2 p) {
    engine::Line* ln = line(colour);
    if (!ln) return;
    soundButton();
    const engine::Vec2 w = cellWorld(t);
    ln->points.resize(static_cast<size_t>(liveEnd) + 1);
    ln->points[static_cast<size_t>(liveEnd)] = w;
    int& code = board[static_cast<size_t>(t)];
    if (code < ENDPOINT) code = colour;
    lastCell = p;
    showCell(t);
    ++liveEnd;
    ln->points.push_back(w + engine::Vec2{0.1f, 0});
}

void ColourLines::clearLine(int c) {
    if (static_cast<size_t>(c) < joined.size() && c >= 0) joined[static_cast<size_t>(c)] = false;
    if (engine::Line* ln = line(c)) ln->points.clear();
    for (int i = 0; i < static_cast<int>(board.size()); ++i)
        if (board[static_cast<size_t>(i)] == c) {
            board[static_cast<size_t>(i)] = EMPTY;
            showCell(i);
        }
}

void ColourLines::judgeBoard() {
    for (int code : board) {
        if (code == EMPTY) return;
        // Every colour on the board is joined, not only the cells filled.
        const int c = code - ENDPOINT;
        if (c >= 0 && static_cast<size_t>(c) < joined.size() && !joined[static_cast<size_t>(c)]) return;
    }
    reportWin();
    for (const auto& l : lines)
        if (engine::Line* ln = l.get()) ln->object().setActive(false);
}

// A cell's picture and tint from its code.
void ColourLines::showCell(int cell) {
    engine::Image* img = ref(cellImages, cell, "arrImg");
    const int* code = at(board, cell, "arrMa");
    if (!img || !code) return;
    const bool endpoint = *code >= ENDPOINT;
    img->picture = endpoint ? endpointPicture : cellPicture;
    if (const engine::Color* c = at(colours, endpoint ? *code - ENDPOINT : *code, "arrColor")) img->color = *c;
}

engine::Line* ColourLines::line(int c) const {
    return ref(lines, c, "arrLine");
}

engine::Vec2 ColourLines::cellWorld(int t) const {
    const engine::Image* img = ref(cellImages, t, "arrImg");
    return img ? img->object().worldPosition() : engine::Vec2{0, 0};
}

void ColourLines::checkData(DataCheck& check) const {
    const size_t cells = static_cast<size_t>(std::max(0, columns * rows));
    if (cells == 0) check.fault("inW", "the grid has no cells");
    check.length(cellImages, cells, "arrImg");
    check.refs(cellImages, "arrImg");
    check.length(board, cells, "arrMa");
    check.refs(lines, "arrLine");
    check.length(lines, 4, "arrLine");
    // The empty code is both 4 and the last index of colours.
    if (colours.size() != EMPTY + 1)
        check.fault("arrColor", "has " + std::to_string(colours.size()) + " colours, needs exactly 5");
    if (check.length(steps, 4, "arrVicinity")) {
        std::set<std::pair<float, float>> seen;
        for (size_t i = 0; i < 4; ++i) {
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
        if (engine::distance(pointIn(object(), img->object()), want) > 1.0f)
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
