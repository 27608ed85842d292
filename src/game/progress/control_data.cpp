/*
 * Keeps the player's progress in the engine's store and switches scenes. Level statuses are read
 * from the store on each call, while coins, IQ, current level and audio flags sit in static
 * members that the load functions fill. mLoadCoin has to run before addCoins, or a sum based on
 * the initial 100 replaces the saved coins.
 */
#include "game/progress/control_data.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/store.h"
#include "engine/world.h"
#include "game/level/level.h"
#include "game/menu/scene_shop.h"
#include "game/progress/control_audio.h"
#include "game/progress/control_games.h"

namespace game {

namespace {
using CG = ControlGames;

int readInt(const std::string& key, int fallback) {
    return engine::store().getInt(key, fallback);
}

// A stored value the game could never have written reads as its default, with a log line.
int readChecked(const std::string& key, int fallback, bool (*valid)(int), const char* what) {
    const int v = readInt(key, fallback);
    if (valid(v)) return v;
    engine::logOnce("progress: \"" + key + "\" holds " + std::to_string(v) + ", not " + what + "; read as " +
                    std::to_string(fallback));
    return fallback;
}

bool validStatus(int s) {
    return s >= CG::LEVEL_LOCK && s <= CG::LEVEL_WIN_PERFECT_HINT && s != 2;
}
bool validCoins(int c) {
    return c >= 0 && c <= ControlData::MAX_COINS;
}

void writeInt(const std::string& key, int value) {
    engine::store().setInt(key, value);
    engine::store().save();
}
}  // namespace

std::string ControlData::levelKey(int inL) {
    return std::string(CG::TEXT_LEVEL_STATUS) + std::to_string(inL);
}

int ControlData::getLevelStatus(int inL) {
    // With nothing stored, level 1 reads as open, so a new player has somewhere to start.
    return readChecked(levelKey(inL), inL < 2 ? CG::LEVEL_PLAY : CG::LEVEL_LOCK, validStatus, "a level status");
}

// Returns true only when the status changes: 0 or 1 becomes 6, a hinted 3 or skipped 4 becomes 5,
// and a won level stays as it is.
bool ControlData::setLevelStatusWin(int inL) {
    const int s = getLevelStatus(inL);
    if (s <= 2) {
        writeInt(levelKey(inL), CG::LEVEL_WIN_PERFECT);
        return true;
    }
    if (s == CG::LEVEL_HINT || s == CG::LEVEL_SKIP) {
        writeInt(levelKey(inL), CG::LEVEL_WIN);
        return true;
    }
    return false;
}

void ControlData::setLevelStatusSkip(int inL) {
    if (getLevelStatus(inL) <= CG::LEVEL_HINT) writeInt(levelKey(inL), CG::LEVEL_SKIP);
}

// A hint after a perfect win turns 6 into 7, which still counts as won; 4 and 5 are left alone.
void ControlData::setLevelStatusHint(int inL) {
    const int s = getLevelStatus(inL);
    if (s <= 2)
        writeInt(levelKey(inL), CG::LEVEL_HINT);
    else if (s == CG::LEVEL_WIN_PERFECT)
        writeInt(levelKey(inL), CG::LEVEL_WIN_PERFECT_HINT);
}

// Acts on mLevel as it stands: with 45 levels, 46 drops back to 45 and nothing is written.
void ControlData::setLevelUnlock() {
    if (CG::mLevel > Level::count()) {
        CG::mLevel = Level::count();
        return;
    }
    if (getLevelStatus(CG::mLevel) == CG::LEVEL_LOCK) writeInt(levelKey(CG::mLevel), CG::LEVEL_PLAY);
}

// Counts afresh, so repeated calls do not add up. A skipped level moves mLevel but earns no IQ: 1
// and 2 won, 3 skipped, 4 locked give 56 and mLevel 3.
void ControlData::mLoadIQ() {
    inIQ = 52;
    for (int l = 1; l <= Level::count(); ++l) {
        const int s = getLevelStatus(l);
        if (s >= CG::LEVEL_WIN) {
            inIQ += 2;
            CG::mLevel = l;
        } else if (s >= CG::LEVEL_PLAY) {
            CG::mLevel = l;
        }
    }
}

void ControlData::addCoins(int inValueAdd) {
    // Summed as long long so that it cannot overflow before the clamp; 20 coins plus -35 leaves 0.
    inCoin = static_cast<int>(std::clamp<long long>(static_cast<long long>(inCoin) + inValueAdd, 0, MAX_COINS));
    writeInt(CG::TEXT_COINS, inCoin);
}

void ControlData::mLoadCoin() {
    inCoin = readChecked(CG::TEXT_COINS, 5, validCoins, "a number of coins");
}

int ControlData::GetRate() {
    return readInt(CG::TEXT_IN_RATE, 0);
}

void ControlData::SetRate() {
    writeInt(CG::TEXT_IN_RATE, 1);
}

void ControlData::loadAudio() {
    ControlAudio::inMusic = readInt(CG::TEXT_AUDIO_MUSIC, 1);
    ControlAudio::inSound = readInt(CG::TEXT_AUDIO_SOUND, 1);
}

void ControlData::setAudio() {
    engine::store().setInt(CG::TEXT_AUDIO_MUSIC, ControlAudio::inMusic);
    engine::store().setInt(CG::TEXT_AUDIO_SOUND, ControlAudio::inSound);
    engine::store().save();
}

void ControlData::sendSceneGames() {
    engine::world().loadScene("SceneGames");
}

void ControlData::sendSceneMenu() {
    engine::world().loadScene("SceneMenu");
}

void ControlData::sendSceneShop(bool isSendGamesX) {
    // Set before the load because the shop's close button reads it.
    SceneShop::isSendGames = isSendGamesX;
    engine::world().loadScene("SceneShop");
}

}  // namespace game
