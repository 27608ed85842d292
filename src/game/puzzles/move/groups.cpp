#include "game/puzzles/move/groups.h"

#include <string>

namespace game {

namespace {
const engine::Vec2 NOWHERE{-1, -1};

std::string groupCellText(engine::Vec2 p) {
    return "(" + std::to_string(p.x).substr(0, std::to_string(p.x).find('.')) + ", " +
           std::to_string(p.y).substr(0, std::to_string(p.y).find('.')) + ")";
}
bool isWholeCell(engine::Vec2 p) {
    return p.x == static_cast<float>(static_cast<int>(p.x)) && p.y == static_cast<float>(static_cast<int>(p.y));
}
}  // namespace

// ---- GS52Move ---------------------------------------------------------------------------

void GS52Move::reflect(engine::Reflect<GS52Move>& r) {
    r.field("mSpeed", &GS52Move::mSpeed)
        .field("mMaPos", &GS52Move::mMaPos)
        .field("mMaPosWin", &GS52Move::mMaPosWin)
        .field("arrDir", &GS52Move::arrDir)
        .field("mSpriteHome", &GS52Move::mSpriteHome);
}
ENGINE_COMPONENT(GS52Move);

void GS52Move::awake() {
    mRT = &object();
    isMove = false;
    mPosTarget = mRT->anchoredPosition;
    if (const engine::Image* img = object().getComponent<engine::Image>()) mSpriteAway = img->picture;
    logDataFaults(*this);
    showHome();
}

void GS52Move::showHome() {
    if (mSpriteHome.empty()) return;
    if (engine::Image* img = object().getComponent<engine::Image>())
        img->picture = !isMove && mMaPos == mMaPosWin ? mSpriteHome : mSpriteAway;
}

void GS52Move::checkData(DataCheck& check) const {
    // A piece that cannot glide never arrives, and the board takes no move after its first.
    if (!(mSpeed > 0)) check.fault("mSpeed", std::to_string(mSpeed) + " units a second: a piece must glide");
    if (!isWholeCell(mMaPos) || !open(mMaPos))
        check.fault("mMaPos", groupCellText(mMaPos) + " is no open cell of the board");
    else if (!(object().anchoredPosition == cellPosition(mMaPos)))
        check.fault("mMaPos", "the piece does not stand on its cell " + groupCellText(mMaPos));
    if (!isWholeCell(mMaPosWin) || !open(mMaPosWin))
        check.fault("mMaPosWin", groupCellText(mMaPosWin) + " is no open cell of the board");
    check.length(arrDir, 4, "arrDir");
}

engine::Vec2 GS52Move::getMoveNext(int inDir) const {
    if (isMove) return NOWHERE;
    if (inDir < 0 || inDir >= static_cast<int>(arrDir.size())) return mMaPos;
    const engine::Vec2 c = mMaPos + arrDir[static_cast<size_t>(inDir)];
    return open(c) ? c : mMaPos;
}

void GS52Move::setMove(engine::Vec2 p) {
    if (p == mMaPos) return;
    isMove = true;
    mPosTarget = cellPosition(p);
    mMaPos = p;
    showHome();
}

void GS52Move::update(float dt) {
    if (isMove && glide(mRT->anchoredPosition, mPosTarget, mSpeed, dt, SNAP)) isMove = false;
    showHome();
}

// ---- GS52 -------------------------------------------------------------------------------

void GS52::reflect(engine::Reflect<GS52>& r) {
    r.field("arrItem", &GS52::arrItem).handler("setDir", &GS52::setDir);
}
ENGINE_COMPONENT(GS52);

void GS52::awake() {
    Puzzle::awake();
    timeUpdateWin = 0.5f;
}

void GS52::checkData(DataCheck& check) const {
    if (check.length(arrItem, 2, "arrItem") && check.refs(arrItem, "arrItem")) {
        if (arrItem[0]->mMaPos == arrItem[1]->mMaPos) check.fault("arrItem", "pieces 0 and 1 start on one cell");
        if (arrItem[0]->mMaPosWin == arrItem[1]->mMaPosWin)
            check.fault("arrItem", "pieces 0 and 1 share their win cell");
    }
}

void GS52::setDir(int inDir) {
    if (isWin) return;
    GS52Move* a = ref(arrItem, 0, "arrItem");
    GS52Move* b = ref(arrItem, 1, "arrItem");
    if (!a || !b) return;
    soundButton();
    const engine::Vec2 n0 = a->getMoveNext(inDir), n1 = b->getMoveNext(inDir);
    // A piece still gliding holds the move back, and two pieces never share a cell.
    if (n0 == NOWHERE || n1 == NOWHERE || n0 == n1) return;
    a->setMove(n0);
    b->setMove(n1);
}

// The pointer is not read: the four controls drive the board.
void GS52::update(float dt) {
    if (isWin) return;
    timeUpdateWin -= dt;
    if (timeUpdateWin > 0) return;
    timeUpdateWin = 0.5f;
    for (const engine::Ref<GS52Move>& piece : arrItem)
        if (!piece.get() || !(piece->mMaPos == piece->mMaPosWin)) return;
    if (!arrItem.empty()) reportWin();
}

}  // namespace game
