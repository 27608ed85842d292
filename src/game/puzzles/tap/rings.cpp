#include "game/puzzles/tap/rings.h"

#include <algorithm>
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

// ---- Ring: one ring ---------------------------------------------------------------------

template <class Kind>
void Ring::reflect(engine::Reflect<Kind>& r) {
    r.field("arrImg", &Ring::items)
        .field("arrValue", &Ring::codes)
        .field("arrAnswer", &Ring::wanted)
        .field("mSpeed", &Ring::degreesPerSecond)
        .field("isUpdateRotated", &Ring::turning)
        .field("inAngle", &Ring::quartersStarted)
        .field("inAngleTarget", &Ring::turnEndsAt);
}
ENGINE_COMPONENT_AS(Ring, "GS28Move");
ENGINE_COMPONENT_AS(RingOfLevel46, "GS46Move");

void Ring::awake() {
    quartersStarted = 0;
    turning = false;
    logDataFaults(*this);
    // A ring that cannot turn is not drawn either (its lists may not hold the four spots); its
    // chain takes no input.
    if (canTurn()) showItems();
}

bool Ring::canTurn() const {
    if (items.size() < SPOTS || codes.size() < SPOTS || wanted.size() < SPOTS || !(degreesPerSecond > 0)) return false;
    return std::all_of(items.begin(), items.end(), [](const engine::Ref<engine::Image>& item) { return item.get(); });
}

void Ring::startTurn() {
    if (turning) return;
    turning = true;
    turnEndsAt = 90.0f * static_cast<float>(quartersStarted + 1);
    ++quartersStarted;
}

void Ring::update(float dt) {
    if (!turning) return;
    engine::Object& shape = object();
    float angle = std::fmod(shape.rotation, 360.0f);
    if (angle < 0) angle += 360.0f;
    angle += dt * degreesPerSecond;
    if (angle > turnEndsAt) {
        turning = false;
        // The turn carried spot k + 1 to the place of spot k; the ring jumps back to 0 with
        // every code one spot on, so the picture on screen stays where it was.
        const int first = codes[0];
        for (size_t i = 0; i + 1 < SPOTS; ++i) codes[i] = codes[i + 1];
        codes[SPOTS - 1] = first;
        quartersStarted = 0;
        showItems();
        angle = 0;
    }
    shape.rotation = angle;
}

bool Ring::holdsWanted() const {
    for (size_t i = 0; i < SPOTS; ++i)
        if (wanted[i] >= 0 && codes[i] != wanted[i]) return false;
    return true;
}

void Ring::setCode(int spot, int code) {
    codes[spot] = code;
    engine::Image& item = *items[spot];
    item.setPicture(pictureOf(code));
    item.object().setActive(true);
}

void Ring::hideItem(int spot) {
    items[spot]->object().setActive(false);
}

void Ring::showItems() {
    for (size_t i = 0; i < SPOTS; ++i) items[i]->setPicture(pictureOf(codes[i]));
}

void Ring::checkData(DataCheck& check) const {
    for (auto [list, field] : {std::pair{codes.size(), "arrValue"}, std::pair{wanted.size(), "arrAnswer"},
                               std::pair{items.size(), "arrImg"}})
        if (list != SPOTS) check.fault(field, "has " + std::to_string(list) + " entries, a ring has 4 spots");
    if (!(degreesPerSecond > 0))
        check.fault("mSpeed", "is " + std::to_string(degreesPerSecond) + ": a turn never ends");
    const engine::Object& ring = object();
    if (ring.rotation != 0) check.fault("rotation", "the ring is authored turned; its angle must start at 0");
    for (size_t i = 0; i < codes.size() && i < SPOTS; ++i)
        if (codes[i] < 0 || !engine::resources().pictureExists(pictureOf(codes[i])))
            check.fault(entry("arrValue", i),
                        "code " + std::to_string(codes[i]) + " has no picture " + pictureOf(codes[i]));
    if (!check.refs(items, "arrImg") || items.size() != SPOTS) return;
    // The items turn with the ring, a quarter turn apart: turning spot k + 1 counter-clockwise
    // about the ring's centre lands it on spot k.
    const engine::Vec2 c = canvasPoint(ring);
    for (size_t i = 0; i < SPOTS; ++i) {
        const engine::Object& item = items[i]->object();
        if (!item.isDescendantOf(&ring) || &item == &ring) {
            check.fault(entry("arrImg", i), "is no child of the ring, so it does not turn with it");
            continue;
        }
        const engine::Vec2 next = canvasPoint(items[(i + 1) % SPOTS]->object()) - c;
        if (!near(canvasPoint(item) - c, {-next.y, next.x}))
            check.fault(entry("arrImg", i),
                        "is not where a quarter turn carries spot " + std::to_string((i + 1) % SPOTS));
    }
}

// ---- RingChain: the controller --------------------------------------------------------

template <class Kind>
void RingChain::reflect(engine::Reflect<Kind>& r) {
    r.field("arrMove", &RingChain::rings).field("inBC", &RingChain::turningRing).handler("btnGames", &RingChain::press);
}
ENGINE_COMPONENT_AS(RingChain, "GS28");
ENGINE_COMPONENT_AS(ThreeRingChain, "GS46");
ENGINE_COMPONENT_AS(FourRingChain, "GS53");
ENGINE_COMPONENT_AS(RingDecoration, "GS28Brick");

void RingChain::awake() {
    Puzzle::awake();
    turningRing = -1;
}

void RingChain::press(int k) {
    if (!canPlay() || turningRing >= 0) return;
    Ring& pressed = *rings[k];
    turningRing = k;
    soundButton();
    pressed.startTurn();
    // Drawn over its neighbours while it turns.
    pressed.object().setAsLastSibling();
    // During the turn only this ring's own items are seen at the shared places.
    if (k > 0) rings[k - 1]->hideItem(2);
    if (k + 1 < chainLength()) rings[k + 1]->hideItem(0);
}

void RingChain::update(float) {
    if (turningRing < 0) return;
    const Ring& turned = *rings[turningRing];
    if (turned.turning) return;
    if (turningRing > 0) rings[turningRing - 1]->setCode(2, turned.codes[0]);
    if (turningRing + 1 < chainLength()) rings[turningRing + 1]->setCode(0, turned.codes[2]);
    turningRing = -1;
    // Tested only here, when a turn has ended: a press never wins by itself.
    bool all = true;
    for (const auto& r : rings) all = all && r->holdsWanted();
    if (all) reportWin();
}

void RingChain::checkData(DataCheck& check) const {
    const int n = chainLength(), listed = static_cast<int>(rings.size());
    if (listed != n)
        check.fault("arrMove", "holds " + std::to_string(listed) + " rings but the chain has " + std::to_string(n) +
                                   (listed > n ? ": the rings beyond it never turn" : ""));
    // Every hub names a ring of the chain.
    check.handlerArgs("btnGames", 0, n);
    if (!check.refs(rings, "arrMove")) return;
    // A ring that cannot turn (a short list, an item missing, a turn that never ends; the ring
    // names its own faults) would hold every later press back or read past its lists.
    for (size_t k = 0; k < rings.size(); ++k)
        if (!rings[k]->canTurn()) check.fault(entry("arrMove", k), "is a ring that cannot turn");
    const engine::Object* parent = nullptr;
    for (size_t k = 0; k < rings.size(); ++k) {
        const engine::Object& o = rings[k]->object();
        if (k == 0)
            parent = o.parent();
        else if (o.parent() != parent)
            check.fault(entry("arrMove", k), "has another parent than ring 0: the rings are drawn in one pile");
    }
    for (int k = 0; k + 1 < std::min(n, listed); ++k) {
        const Ring& a = *rings[k];
        const Ring& b = *rings[k + 1];
        const std::string pair = "rings " + std::to_string(k) + " and " + std::to_string(k + 1);
        if (a.codes.size() > 2 && !b.codes.empty() && a.codes[2] != b.codes[0])
            check.fault("arrMove", pair + " start with different codes at their shared spot");
        if (a.items.size() > 2 && !b.items.empty() && a.items[2] && b.items[0] &&
            !near(canvasPoint(a.items[2]->object()), canvasPoint(b.items[0]->object())))
            check.fault("arrMove", pair + " do not meet: spot 2 of the first is not on spot 0 of the second");
    }
}

}  // namespace game
