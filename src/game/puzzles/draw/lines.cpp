#include "game/puzzles/draw/lines.h"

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

void GS33::reflect(engine::Reflect<GS33>& r) {
    r.field("inW", &GS33::inW)
        .field("inH", &GS33::inH)
        .field("mS_Big", &GS33::mS_Big)
        .field("mS_small", &GS33::mS_small)
        .field("arrImg", &GS33::arrImg)
        .field("arrColor", &GS33::arrColor)
        .field("arrMa", &GS33::arrMa)
        .field("arrLine", &GS33::arrLine)
        .field("arrVicinity", &GS33::arrVicinity);
}
ENGINE_COMPONENT(GS33);
ENGINE_COMPONENT(GS33Item);

void GS33::awake() {
    Puzzle::awake();
    isTouchUpdate = false;
    isJoined.fill(false);
    mRT_Parent = &object();
    for (const auto& l : arrLine)
        if (engine::Line* ln = l.get()) ln->startWidth = ln->endWidth = WIDTH;
    for (int i = 0; i < static_cast<int>(arrImg.size()); ++i) show(i);
}

engine::Vec2 GS33::getPosToMa(engine::Vec2 local) {
    auto axis = [](float v) {
        const int a = static_cast<int>(v - CORNER);
        const int cell = static_cast<int>(CELL);
        return static_cast<float>(a >= 0 ? a / cell : -1 - (-a - 1) / cell);
    };
    return {axis(local.x), axis(local.y)};
}

void GS33::update(float) {
    if (isWin) return;
    engine::Input& in = engine::input();
    if (in.pointerDown())
        pressed(in.pointerPosition());
    else if (in.pointerHeld() && isTouchUpdate)
        held(in.pointerPosition());
    else if (in.pointerUp() && isTouchUpdate) {
        // Let go before reaching the colour's other endpoint: the stroke is undone.
        undoStroke();
    }
}

// A stroke that does not join its endpoints goes; one that had drawn cells is a setback the
// player hears and sees.
void GS33::undoStroke() {
    isTouchUpdate = false;
    const bool drawn = inP_Sel > 1;
    clearLine(inC_Sel);
    if (drawn) setback();
}

void GS33::pressed(engine::Vec2 screen) {
    // A press on a display button or an open panel is no stroke.
    if (!pressIsMine()) return;
    engine::Vec2 local;
    if (!mRT_Parent || !engine::screenToLocal(*mRT_Parent, screen, local)) return;
    const engine::Vec2 p = getPosToMa(local);
    if (!isInMatrix(p, inW, inH)) return;
    const int t = cellIndex(p, inW);
    const int* code = at(arrMa, t, "arrMa");
    if (!code || *code < ENDPOINT) return;
    const int c = *code - ENDPOINT;
    engine::Line* ln = line(c);
    if (!ln) return;
    // Pressing an endpoint draws its colour afresh: the colour's earlier line goes, cells
    // and all, and no other line is touched.
    clearLine(c);
    isTouchUpdate = true;
    mMaTouch = mStart = p;
    inC_Sel = c;
    inP_Sel = 1;
    const engine::Vec2 w = cellWorld(t);
    ln->points = {w, w + engine::Vec2{0.1f, 0}};
}

void GS33::held(engine::Vec2 screen) {
    engine::Line* ln = line(inC_Sel);
    if (!ln) return;
    engine::Vec2 local;
    if (mRT_Parent && engine::screenToLocal(*mRT_Parent, screen, local)) {
        const engine::Vec2 p = getPosToMa(local);
        if (isInMatrix(p, inW, inH) && isVicinity(p, mMaTouch)) {
            const int t = cellIndex(p, inW);
            const int* code = at(arrMa, t, "arrMa");
            if (code && *code == EMPTY) {
                mDrawLineNew(t, p);
                return;
            }
            if (code && *code == inC_Sel + ENDPOINT && p != mStart) {
                isTouchUpdate = false;
                mDrawLineNew(t, p);
                if (static_cast<size_t>(inC_Sel) < isJoined.size()) isJoined[static_cast<size_t>(inC_Sel)] = true;
                mCheckWin();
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
    if (static_cast<size_t>(inP_Sel) < ln->points.size())
        ln->points[static_cast<size_t>(inP_Sel)] = engine::screenToWorld(screen);
}

bool GS33::isVicinity(engine::Vec2 p, engine::Vec2 q) const {
    const engine::Vec2 d = p - q;
    for (size_t i = 0; i < 4 && i < arrVicinity.size(); ++i)
        if (d.x == arrVicinity[i].x && d.y == arrVicinity[i].y) return true;
    return false;
}

void GS33::mDrawLineNew(int t, engine::Vec2 p) {
    engine::Line* ln = line(inC_Sel);
    if (!ln) return;
    soundButton();
    const engine::Vec2 w = cellWorld(t);
    ln->points.resize(static_cast<size_t>(inP_Sel) + 1);
    ln->points[static_cast<size_t>(inP_Sel)] = w;
    int& code = arrMa[static_cast<size_t>(t)];
    if (code < ENDPOINT) code = inC_Sel;
    mMaTouch = p;
    show(t);
    ++inP_Sel;
    ln->points.push_back(w + engine::Vec2{0.1f, 0});
}

void GS33::clearLine(int c) {
    if (static_cast<size_t>(c) < isJoined.size() && c >= 0) isJoined[static_cast<size_t>(c)] = false;
    if (engine::Line* ln = line(c)) ln->points.clear();
    for (int i = 0; i < static_cast<int>(arrMa.size()); ++i)
        if (arrMa[static_cast<size_t>(i)] == c) {
            arrMa[static_cast<size_t>(i)] = EMPTY;
            show(i);
        }
}

void GS33::mCheckWin() {
    for (int code : arrMa) {
        if (code == EMPTY) return;
        // Every colour on the board is joined, not only the cells filled.
        const int c = code - ENDPOINT;
        if (c >= 0 && static_cast<size_t>(c) < isJoined.size() && !isJoined[static_cast<size_t>(c)]) return;
    }
    reportWin();
    for (const auto& l : arrLine)
        if (engine::Line* ln = l.get()) ln->object().setActive(false);
}

// A cell's picture and tint from its code.
void GS33::show(int cell) {
    engine::Image* img = ref(arrImg, cell, "arrImg");
    const int* code = at(arrMa, cell, "arrMa");
    if (!img || !code) return;
    const bool endpoint = *code >= ENDPOINT;
    img->picture = endpoint ? mS_Big : mS_small;
    if (const engine::Color* c = at(arrColor, endpoint ? *code - ENDPOINT : *code, "arrColor")) img->color = *c;
}

engine::Line* GS33::line(int c) const {
    return ref(arrLine, c, "arrLine");
}

engine::Vec2 GS33::cellWorld(int t) const {
    const engine::Image* img = ref(arrImg, t, "arrImg");
    return img ? img->object().worldPosition() : engine::Vec2{0, 0};
}

void GS33::checkData(DataCheck& check) const {
    const size_t cells = static_cast<size_t>(std::max(0, inW * inH));
    if (cells == 0) check.fault("inW", "the grid has no cells");
    check.length(arrImg, cells, "arrImg");
    check.refs(arrImg, "arrImg");
    check.length(arrMa, cells, "arrMa");
    check.refs(arrLine, "arrLine");
    check.length(arrLine, 4, "arrLine");
    // The empty code is both 4 and arrColor's last index.
    if (arrColor.size() != EMPTY + 1)
        check.fault("arrColor", "has " + std::to_string(arrColor.size()) + " colours, needs exactly 5");
    if (check.length(arrVicinity, 4, "arrVicinity")) {
        std::set<std::pair<float, float>> seen;
        for (size_t i = 0; i < 4; ++i) {
            const engine::Vec2 d = arrVicinity[i];
            if (std::fabs(d.x) + std::fabs(d.y) != 1 || !seen.insert({d.x, d.y}).second)
                check.fault(indexed("arrVicinity", i), "is not one of the four steps to a side");
        }
    }
    // Lines drawn in their colour, and the colours of the lines a player can tell apart.
    for (size_t c = 0; c < arrLine.size() && c < 4 && c < arrColor.size(); ++c)
        if (const engine::Line* ln = arrLine[c].get())
            if (!(ln->color == arrColor[c])) check.fault(indexed("arrLine", c), "is not drawn in arrColor's colour");

    // The start: empty cells and two endpoints of each colour, each endpoint with its
    // colour's symbol (two colours never share one), and every cell image on its cell.
    std::map<int, int> endpoints;
    std::map<int, std::string> symbols;
    for (size_t i = 0; i < cells && i < arrMa.size(); ++i) {
        const int code = arrMa[i];
        if (code != EMPTY && (code < ENDPOINT || code > ENDPOINT + 3)) {
            check.fault(indexed("arrMa", i), std::to_string(code) + " is neither empty (4) nor an endpoint (10 to 13)");
            continue;
        }
        const engine::Image* img = i < arrImg.size() ? arrImg[i].get() : nullptr;
        if (!img) continue;
        const engine::Vec2 want{CORNER + CELL * (static_cast<float>(i % static_cast<size_t>(inW)) + 0.5f),
                                CORNER + CELL * (static_cast<float>(i / static_cast<size_t>(inW)) + 0.5f)};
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
    for (int c = 0; c < 4; ++c)
        if (endpoints[ENDPOINT + c] != 2)
            check.fault("arrMa", "colour " + std::to_string(c) + " has " + std::to_string(endpoints[ENDPOINT + c]) +
                                     " endpoints, needs 2");
    std::set<std::string> distinct;
    for (const auto& [code, name] : symbols)
        if (!distinct.insert(name).second) check.fault("arrImg", "two colours share the symbol " + name);
}

}  // namespace game
