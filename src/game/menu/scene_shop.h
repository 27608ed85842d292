#pragma once
// The coin shop screen.

namespace game {

class SceneShop {
public:
    // Where the close button returns: the level scene (true) or the menu (false).
    static inline bool isSendGames = false;
};

}  // namespace game
