#include "game/puzzles/tap/rings.h"

#include <cmath>

#include "engine/resources.h"

namespace game {

namespace {

engine::Vec2 canvasPoint(const engine::Object& o) {
    return o.canvasMatrix().apply({0, 0});
}

bool near(engine::Vec2 a, engine::Vec2 b) {
    return std::abs(a.x - b.x) < 2.0f && std::abs(a.y - b.y) < 2.0f;
}

std::string entry(const char* field, size_t i) {
    return std::string(field) + "[" + std::to_string(i) + "]";
}

}  // namespace

// ---- GS28Move, GS46Move: one ring -------------------------------------------------------

template <class Ring>
void GS28Move::reflect(engine::Reflect<Ring>& r) {
    r.field("arrImg", &GS28Move::arrImg)
        .field("arrValue", &GS28Move::arrValue)
        .field("arrAnswer", &GS28Move::arrAnswer)
        .field("mSpeed", &GS28Move::mSpeed)
        .field("isUpdateRotated", &GS28Move::isUpdateRotated)
        .field("inAngle", &GS28Move::inAngle)
        .field("inAngleTarget", &GS28Move::inAngleTarget);
}
ENGINE_COMPONENT(GS28Move);
ENGINE_COMPONENT(GS46Move);

void GS28Move::awake() {
    inAngle = 0;
    isUpdateRotated = false;
    mRT = &object();
    logDataFaults(*this);
    loadImage();
}

bool GS28Move::canTurn() const {
    return arrImg.size() >= SPOTS && arrValue.size() >= SPOTS && arrAnswer.size() >= SPOTS && mSpeed > 0;
}

void GS28Move::setRotated() {
    if (isUpdateRotated) return;
    isUpdateRotated = true;
    inAngleTarget = 90.0f * static_cast<float>(inAngle + 1);
    ++inAngle;
}

void GS28Move::update(float dt) {
    if (!isUpdateRotated || !mRT) return;
    float angle = std::fmod(mRT->rotation, 360.0f);
    if (angle < 0) angle += 360.0f;
    angle += dt * mSpeed;
    if (angle > inAngleTarget) {
        isUpdateRotated = false;
        // The turn carried spot k + 1 to the place of spot k; the ring jumps back to 0 with
        // every code one spot on, so the picture on screen stays where it was.
        if (arrValue.size() >= SPOTS) {
            const int first = arrValue[0];
            for (size_t i = 0; i + 1 < SPOTS; ++i) arrValue[i] = arrValue[i + 1];
            arrValue[SPOTS - 1] = first;
        }
        inAngle = 0;
        loadImage();
        angle = 0;
    }
    mRT->rotation = angle;
}

bool GS28Move::isWin() const {
    for (size_t i = 0; i < SPOTS && i < arrAnswer.size(); ++i)
        if (arrAnswer[i] >= 0 && (i >= arrValue.size() || arrValue[i] != arrAnswer[i])) return false;
    return true;
}

void GS28Move::setColor(int inB, int inC) {
    if (inB < 0 || inB >= SPOTS || static_cast<size_t>(inB) >= arrValue.size()) return;
    arrValue[static_cast<size_t>(inB)] = inC;
    if (static_cast<size_t>(inB) >= arrImg.size()) return;
    if (engine::Image* img = arrImg[static_cast<size_t>(inB)].get()) {
        img->setPicture(pictureOf(inC));
        img->object().setActive(true);
    }
}

void GS28Move::setHiddenItem(int mValue) {
    if (mValue < 0 || static_cast<size_t>(mValue) >= arrImg.size()) return;
    if (engine::Image* img = arrImg[static_cast<size_t>(mValue)].get()) img->object().setActive(false);
}

void GS28Move::loadImage() {
    for (size_t i = 0; i < SPOTS && i < arrImg.size() && i < arrValue.size(); ++i)
        if (engine::Image* img = arrImg[i].get()) img->setPicture(pictureOf(arrValue[i]));
}

void GS28Move::checkData(DataCheck& check) const {
    for (auto [list, field] : {std::pair{arrValue.size(), "arrValue"}, std::pair{arrAnswer.size(), "arrAnswer"},
                               std::pair{arrImg.size(), "arrImg"}})
        if (list != SPOTS) check.fault(field, "has " + std::to_string(list) + " entries, a ring has 4 spots");
    if (!(mSpeed > 0)) check.fault("mSpeed", "is " + std::to_string(mSpeed) + ": a turn never ends");
    const engine::Object& ring = object();
    if (ring.rotation != 0) check.fault("rotation", "the ring is authored turned; its angle must start at 0");
    for (size_t i = 0; i < arrValue.size() && i < SPOTS; ++i)
        if (arrValue[i] < 0 || !engine::resources().pictureExists(pictureOf(arrValue[i])))
            check.fault(entry("arrValue", i),
                        "code " + std::to_string(arrValue[i]) + " has no picture " + pictureOf(arrValue[i]));
    if (!check.refs(arrImg, "arrImg") || arrImg.size() != SPOTS) return;
    // The items turn with the ring, a quarter turn apart: turning spot k + 1 counter-clockwise
    // about the ring's centre lands it on spot k.
    const engine::Vec2 c = canvasPoint(ring);
    for (size_t i = 0; i < SPOTS; ++i) {
        const engine::Object& item = arrImg[i]->object();
        if (!item.isDescendantOf(&ring) || &item == &ring) {
            check.fault(entry("arrImg", i), "is no child of the ring, so it does not turn with it");
            continue;
        }
        const engine::Vec2 next = canvasPoint(arrImg[(i + 1) % SPOTS]->object()) - c;
        if (!near(canvasPoint(item) - c, {-next.y, next.x}))
            check.fault(entry("arrImg", i),
                        "is not where a quarter turn carries spot " + std::to_string((i + 1) % SPOTS));
    }
}

// ---- GS28, GS46, GS53: the controller ---------------------------------------------------

template <class Controller>
void GS28::reflect(engine::Reflect<Controller>& r) {
    r.field("arrMove", &GS28::arrMove).field("inBC", &GS28::inBC).handler("btnGames", &GS28::btnGames);
}
ENGINE_COMPONENT(GS28);
ENGINE_COMPONENT(GS46);
ENGINE_COMPONENT(GS53);
ENGINE_COMPONENT(GS28Brick);

GS28Move* GS28::ring(int k) const {
    if (k < 0 || static_cast<size_t>(k) >= arrMove.size()) return nullptr;
    return arrMove[static_cast<size_t>(k)].get();
}

void GS28::awake() {
    Puzzle::awake();
    inBC = -1;
}

void GS28::btnGames(int inB) {
    if (!canPlay() || inBC >= 0) return;
    // Only a ring of the chain that can finish its turn is started: one that never ended
    // would hold every later press back.
    GS28Move* k = inB < chainLength() ? ring(inB) : nullptr;
    if (!k || !k->canTurn()) return;
    inBC = inB;
    soundButton();
    k->setRotated();
    // Drawn over its neighbours while it turns.
    k->object().setAsLastSibling();
    // During the turn only this ring's own items are seen at the shared places.
    if (inB > 0)
        if (GS28Move* before = ring(inB - 1)) before->setHiddenItem(2);
    if (inB + 1 < chainLength())
        if (GS28Move* after = ring(inB + 1)) after->setHiddenItem(0);
}

void GS28::update(float) {
    if (inBC < 0) return;
    GS28Move* k = ring(inBC);
    if (k && k->isUpdateRotated) return;
    if (k && k->arrValue.size() >= GS28Move::SPOTS) {
        if (inBC > 0)
            if (GS28Move* before = ring(inBC - 1)) before->setColor(2, k->arrValue[0]);
        if (inBC + 1 < chainLength())
            if (GS28Move* after = ring(inBC + 1)) after->setColor(0, k->arrValue[2]);
    }
    inBC = -1;
    // Tested only here, when a turn has ended: a press never wins by itself.
    bool all = !arrMove.empty();
    for (const auto& m : arrMove)
        if (!m || !m->isWin()) all = false;
    if (all) reportWin();
}

void GS28::checkData(DataCheck& check) const {
    const int n = chainLength();
    if (static_cast<int>(arrMove.size()) != n)
        check.fault("arrMove", "holds " + std::to_string(arrMove.size()) + " rings but the chain has " +
                                   std::to_string(n) +
                                   (static_cast<int>(arrMove.size()) > n ? ": the rings beyond it never turn" : ""));
    if (!check.refs(arrMove, "arrMove")) return;
    const engine::Object* parent = nullptr;
    for (size_t k = 0; k < arrMove.size(); ++k) {
        const engine::Object& o = arrMove[k]->object();
        if (k == 0)
            parent = o.parent();
        else if (o.parent() != parent)
            check.fault(entry("arrMove", k), "has another parent than ring 0: the rings are drawn in one pile");
    }
    for (int k = 0; k + 1 < n && k + 1 < static_cast<int>(arrMove.size()); ++k) {
        const GS28Move& a = *arrMove[static_cast<size_t>(k)];
        const GS28Move& b = *arrMove[static_cast<size_t>(k + 1)];
        const std::string pair = "rings " + std::to_string(k) + " and " + std::to_string(k + 1);
        if (a.arrValue.size() > 2 && !b.arrValue.empty() && a.arrValue[2] != b.arrValue[0])
            check.fault("arrMove", pair + " start with different codes at their shared spot");
        if (a.arrImg.size() > 2 && !b.arrImg.empty() && a.arrImg[2] && b.arrImg[0] &&
            !near(canvasPoint(a.arrImg[2]->object()), canvasPoint(b.arrImg[0]->object())))
            check.fault("arrMove", pair + " do not meet: spot 2 of the first is not on spot 0 of the second");
    }
}

}  // namespace game
