// Draws the game's icon (an SVG) as the PNG files of the sizes a desktop's icon theme holds:
//   tessarine_icon_png ICON.svg OUT_DIR NAME SIZE...
// writes OUT_DIR/SIZExSIZE/apps/NAME.png for each size. The same rasteriser as the game's
// pictures (SDL_image's) draws them, so the window's icon and the installed ones agree, and
// the same source always gives the same files.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s ICON.svg OUT_DIR NAME SIZE...\n", argv[0]);
        return 2;
    }
    int written = 0;
    for (int i = 4; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (!end || *end || size < 1 || size > 4096) {
            std::fprintf(stderr, "%s: '%s' is not a size\n", argv[0], argv[i]);
            return 2;
        }
        SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
        SDL_Surface* drawn = in ? IMG_LoadSizedSVG_RW(in, static_cast<int>(size), static_cast<int>(size)) : nullptr;
        if (in) SDL_RWclose(in);
        if (!drawn || drawn->w != size || drawn->h != size) {
            std::fprintf(stderr, "%s: cannot draw %s at %ld: %s\n", argv[0], argv[1], size, SDL_GetError());
            return 1;
        }
        const std::string s = std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[2]) / (s + "x" + s) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string out = (dir / (std::string(argv[3]) + ".png")).string();
        if (IMG_SavePNG(drawn, out.c_str()) != 0) {
            std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], out.c_str(), SDL_GetError());
            SDL_FreeSurface(drawn);
            return 1;
        }
        SDL_FreeSurface(drawn);
        ++written;
    }
    return written > 0 ? 0 : 1;
}
