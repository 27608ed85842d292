#pragma once
// Drawing the world: every active graphic in tree order (later siblings on top) into the
// letterboxed canvas, through SDL's renderer (accelerated, or software when headless).

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class World;

class Renderer {
public:
    ~Renderer();
    // Starts drawing into an SDL renderer whose output is w x h pixels.
    void attach(SDL_Renderer* renderer);
    void detach();
    SDL_Renderer* sdl() const { return renderer_; }
    bool attached() const { return renderer_ != nullptr; }

    // Clears to the letterbox colour and draws every root of the world.
    void render(const World& world);
    // Something came to life: before the next frame is drawn, the pictures it will need are
    // made side by side, so that a new scene's first frame does not rasterise them one after
    // another. A run that never draws (a headless script) never makes them.
    void picturesMayBeNew() { preparePictures_ = true; }

    // A picture of one colour everywhere is drawn as a filled rectangle (the same pixels,
    // without stretching a texture over the screen); off draws it as a texture, to compare.
    void setSolidPicturesAsFills(bool on) { solidAsFills_ = on; }
    bool solidPicturesAsFills() const { return solidAsFills_; }

    // ---- for graphics
    // A textured (or flat, tex == nullptr) quad: the local rectangle (l, b, w, h) through
    // the canvas matrix `m`, tinted with `color`.
    void drawQuad(const Affine& m, float l, float b, float w, float h, SDL_Texture* tex, Color color);
    // Triangles given in canvas units (y up).
    void drawTriangles(const std::vector<Vec2>& canvasPoints, Color color);
    // A font of the bundled family at an output pixel size.
    TTF_Font* font(int pixelSize, bool bold);
    float pixelsPerCanvasUnit() const;

private:
    void drawTree(Object* object, const SDL_Rect* clip);
    void preparePictures(const std::vector<Object*>& roots);
    SDL_Renderer* renderer_ = nullptr;
    bool preparePictures_ = false;
    bool solidAsFills_ = true;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::vector<SDL_Vertex> scratch_;
};

Renderer& renderer();

// The bundled font files, relative to the assets folder.
extern const char* const kFontRegular;
extern const char* const kFontBold;

}  // namespace engine
