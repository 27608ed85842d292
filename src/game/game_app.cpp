#include "game/game_app.h"

#ifndef TESSARINE_VERSION
#define TESSARINE_VERSION "0.1.0"
#endif

namespace game {

engine::AppConfig makeGameConfig() {
    engine::AppConfig c;
    c.name = "tessarine";
    c.version = TESSARINE_VERSION;
    c.summary = "Tessarine: 54 doors, each with a small logic puzzle in front of it.";
    c.firstScene = "SceneDemo";
    c.bootTemplate = "boot";
    return c;
}

}  // namespace game
