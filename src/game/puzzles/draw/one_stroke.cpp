#include "game/puzzles/draw/one_stroke.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/resources.h"
#include "game/puzzles/draw/board_layout.h"
#include "game/puzzles/kit.h"

namespace game {

namespace {

bool isWholeNumber(float v) {
    return std::floor(v) == v;
}

}  // namespace

void OneStroke::reflect(engine::Reflect<OneStroke>& r) {
    r.field("mP_Sel", &OneStroke::dotCurrent)
        .field("mP_Normal", &OneStroke::dotOther)
        .field("mLineOff", &OneStroke::mLineOff)
        .field("mLineOn", &OneStroke::mLineOn)
        .field("arrPoint", &OneStroke::dotPictures)
        .field("arrLine", &OneStroke::edgePictures)
        .field("arrLineData", &OneStroke::edgeEnds)
        .field("arrLineStatus", &OneStroke::edgeDrawn)
        .handler("btnGames", &OneStroke::press)
        .handler("reloadGames", &OneStroke::wipe);
}
ENGINE_COMPONENT_AS(OneStroke, "GS10");

void OneStroke::awake() {
    Puzzle::awake();
    current = -1;
    isPressMine = isDragging = false;
    pressedDot = enteredDot = -1;
}

// The drag: a press is followed while it is held, and every dot it enters is tapped.
void OneStroke::update(float) {
    engine::Input& in = engine::input();
    if (in.pointerDown()) {
        isPressMine = pressIsMine();
        isDragging = false;
        pressedDot = enteredDot = isPressMine ? dotUnder(in.pointerPosition()) : -1;
        return;
    }
    if (!in.pointerHeld() || !isPressMine) return;
    const int d = dotUnder(in.pointerPosition());
    if (d < 0 || d == enteredDot) return;
    enteredDot = d;
    dragOnto(d);
}

void OneStroke::dragOnto(int inP) {
    if (!isDragging) {
        isDragging = true;
        // A drag starts the stroke where the finger went down: on the current dot it goes
        // on from there; on a dot the stroke can take, that dot is drawn to; on any other
        // the drawing is wiped and the stroke starts anew from it.
        if (pressedDot >= 0 && pressedDot != current && canPlay()) {
            if (current >= 0 && edgeFromCurrent(pressedDot) < 0) {
                setback();
                wipe();
            }
            tapDot(pressedDot);
        }
    }
    tapDot(inP);
}

void OneStroke::press(int inP) {
    // The click that ends a stroke drawn by dragging is no tap of its own.
    if (isDragging) return;
    tapDot(inP);
}

void OneStroke::tapDot(int inP) {
    if (!canPlay()) return;
    if (current < 0) {
        soundButton();
        current = inP;
        showDot(inP, dotCurrent);
        return;
    }
    const int e = edgeFromCurrent(inP);
    if (e >= 0) {
        soundButton();
        showDot(current, dotOther);
        current = inP;
        showDot(inP, dotCurrent);
        edgeDrawn[e] = true;
        showEdge(e, mLineOn);
        if (std::all_of(edgeDrawn.begin(), edgeDrawn.end(), [](bool drawn) { return drawn; })) reportWin();
        return;
    }
    // Back to the current dot, along an edge already drawn, or to a dot not joined to it:
    // the drawing goes, and the player hears and sees it go.
    setback();
    wipe();
}

// The edge not yet drawn that joins the current dot to inP, or -1.
int OneStroke::edgeFromCurrent(int inP) const {
    if (current < 0) return -1;
    const int e = edgeBetween(inP, current);
    if (e < 0 || edgeDrawn[e]) return -1;
    return e;
}

// The dot whose round picture holds the screen point, the nearest where two do; -1 for none.
int OneStroke::dotUnder(engine::Vec2 screen) const {
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < std::ssize(dotPictures); ++i) {
        const engine::Object& dot = dotPictures[i]->object();
        engine::Vec2 local;
        if (!dot.activeInHierarchy() || !engine::screenToLocal(dot, screen, local)) continue;
        const float d = local.length();
        if (d <= dot.size.x / 2 && (best < 0 || d < bestDistance)) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void OneStroke::wipe() {
    current = -1;
    for (size_t i = 0; i < dotPictures.size(); ++i) showDot(i, dotOther);
    for (size_t i = 0; i < edgePictures.size(); ++i) showEdge(i, mLineOff);
    std::fill(edgeDrawn.begin(), edgeDrawn.end(), false);
}

// The edge that joins dots a and b, in either order, or -1.
int OneStroke::edgeBetween(int a, int b) const {
    for (int i = 0; i < std::ssize(edgeEnds); ++i) {
        const engine::Vec2 ends = edgeEnds[i];
        if ((ends.x == a && ends.y == b) || (ends.x == b && ends.y == a)) return i;
    }
    return -1;
}

void OneStroke::showDot(size_t index, const engine::Picture& picture) {
    engine::Image& img = *dotPictures[index];
    img.picture = picture;
    img.setNativeSize();
}

void OneStroke::showEdge(size_t index, const engine::Picture& picture) {
    edgePictures[index]->picture = picture;
}

void OneStroke::checkData(DataCheck& check) const {
    check.refs(dotPictures, "arrPoint");
    check.refs(edgePictures, "arrLine");
    if (edgePictures.empty()) check.fault("arrLine", "has no edges: the figure is drawn at once");
    exactLength(check, edgeEnds, edgePictures.size(), "arrLineData");
    exactLength(check, edgeDrawn, edgePictures.size(), "arrLineStatus");
    const int dots = static_cast<int>(dotPictures.size());
    check.handlerArgs("btnGames", 0, dots);
    for (size_t i = 0; i < edgeDrawn.size(); ++i)
        if (edgeDrawn[i]) check.fault("arrLineStatus[" + std::to_string(i) + "]", "starts drawn");
    check.shownPictures(edgePictures, "arrLine", [this](size_t) { return &mLineOff; });
    check.shownPictures(dotPictures, "arrPoint", [this](size_t) { return &dotOther; });

    // Every change sets a dot to its picture's own size; one authored otherwise would jump
    // at the first tap.
    engine::Vec2 native;
    if (!dotOther.empty() && engine::resources().nativeSize(dotOther.name, native))
        for (size_t i = 0; i < dotPictures.size(); ++i)
            if (const engine::Image* img = dotPictures[i].get())
                if (img->object().size.x != native.x || img->object().size.y != native.y)
                    check.fault("arrPoint[" + std::to_string(i) + "]", "is not the size of " + dotOther.name);

    // The edges: each joins two different dots, is listed once (a second entry for a pair
    // could never be drawn, so the figure could never be finished), and its picture lies
    // between its dots, turned along them.
    std::vector<int> degree(dotPictures.size(), 0);
    std::vector<std::pair<int, int>> edges;
    std::set<std::pair<int, int>> seen;
    for (size_t i = 0; i < edgeEnds.size() && i < edgePictures.size(); ++i) {
        const std::string field = "arrLineData[" + std::to_string(i) + "]";
        const engine::Vec2 d = edgeEnds[i];
        if (!isWholeNumber(d.x) || !isWholeNumber(d.y) || d.x < 0 || d.y < 0 || d.x >= dots || d.y >= dots) {
            check.fault(field, "names a dot that is not in arrPoint");
            continue;
        }
        const int a = static_cast<int>(d.x), b = static_cast<int>(d.y);
        if (a == b) {
            check.fault(field, "joins a dot to itself");
            continue;
        }
        if (!seen.insert({std::min(a, b), std::max(a, b)}).second) {
            check.fault(field, "joins a pair of dots listed before");
            continue;
        }
        ++degree[a];
        ++degree[b];
        edges.push_back({a, b});
        const engine::Image* ea = dotPictures[a].get();
        const engine::Image* eb = dotPictures[b].get();
        const engine::Image* edge = edgePictures[i].get();
        if (!ea || !eb || !edge) continue;
        const engine::Object& frame = object();
        const engine::Vec2 pa = positionIn(frame, ea->object()), pb = positionIn(frame, eb->object());
        const engine::Vec2 mid = (pa + pb) * 0.5f, at = positionIn(frame, edge->object());
        const float along = std::atan2(pb.y - pa.y, pb.x - pa.x) * 180.0f / 3.14159265f;
        float turn = std::fmod(rotationIn(frame, edge->object()) - along, 180.0f);
        if (turn < 0) turn += 180.0f;
        if (engine::distance(mid, at) > 2.0f || (turn > 1.0f && turn < 179.0f))
            check.fault("arrLine[" + std::to_string(i) + "]", "does not lie between the dots it joins");
    }

    // One unbroken stroke exists when the edges are connected and at most two dots have an
    // odd number of them.
    int odd = 0;
    for (int d = 0; d < dots; ++d) {
        if (degree[d] == 0) check.fault("arrPoint[" + std::to_string(d) + "]", "has no edge");
        odd += degree[d] % 2;
    }
    if (odd > 2)
        check.fault("arrLineData",
                    std::to_string(odd) + " dots have an odd number of edges: no single stroke draws it");
    std::vector<int> group(dotPictures.size());
    for (int d = 0; d < dots; ++d) group[d] = d;
    auto findGroup = [&](int d) {
        while (group[d] != d) d = group[d];
        return d;
    };
    for (auto [a, b] : edges) group[findGroup(a)] = findGroup(b);
    std::set<int> parts;
    for (auto [a, b] : edges) parts.insert(findGroup(a));
    if (parts.size() > 1)
        check.fault("arrLineData", "the edges fall apart into " + std::to_string(parts.size()) + " figures");
}

}  // namespace game
