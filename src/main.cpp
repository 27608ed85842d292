// Tessarine. SDL's entry point: on Android this file becomes SDL's "main" library.
#include <SDL.h>

#include "game/game_app.h"

int main(int argc, char** argv) {
    return engine::runApp(game::makeGameConfig(), argc, argv);
}
