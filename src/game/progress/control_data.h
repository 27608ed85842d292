#pragma once
// Coins and IQ in memory, and every read and write of the stored progress. Each write is
// saved at once.

#include <string>

namespace game {

class ControlData {
public:
    static inline int inIQ = 52;
    static inline int inCoin = 100;              // replaced by the stored coins when the menu starts
    static constexpr int MAX_COINS = 999999999;  // coins stay between 0 and this

    static int getLevelStatus(int inL);
    static bool setLevelStatusWin(int inL);
    static void setLevelStatusSkip(int inL);
    static void setLevelStatusHint(int inL);
    static void setLevelUnlock();
    static void mLoadIQ();
    static void addCoins(int inValueAdd);
    static void mLoadCoin();
    static int GetRate();
    static void SetRate();
    static void loadAudio();
    static void setAudio();
    static void sendSceneGames();
    static void sendSceneMenu();
    static void sendSceneShop(bool isSendGamesX);

    static std::string levelKey(int inL);  // "pbh" + level
    static void resetForTests() {
        inIQ = 52;
        inCoin = 100;
    }
};

}  // namespace game
