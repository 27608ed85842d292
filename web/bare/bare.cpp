// The least a page drawn with SDL does: a window, a renderer, one colour presented each frame.
// Built with the game's toolchain and SDL, it is what the game's start is measured against
// (tests/web/start.py): the page tells when its first frame is presented, as the game's does.
#include <SDL.h>
#include <emscripten.h>

static SDL_Renderer* renderer;

static void frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 0x1d, 0x16, 0x30, 0xff);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    EM_ASM({
        if (Module.tessarineFrame) Module.tessarineFrame();
    });
}

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1080, 1920,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) return 1;
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
