#pragma once
// Drawing the world: every active graphic in tree order (later siblings on top) into the
// letterboxed canvas, through SDL's renderer (accelerated, or software when headless).
//
// A frame is first written down as a list of drawing commands (screen rectangles, colours,
// textures, clips), then drawn. When the list is the one drawn last time, nothing on screen
// would change: the frame is left as it is (no clear, no draw, no present). No component has
// to say that it changed; whatever it does to what is drawn shows in the list.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class World;

class Renderer {
public:
    ~Renderer();
    // Starts drawing into an SDL renderer; `frame` is the surface a software renderer draws
    // into, when it is one of our own (headless).
    void attach(SDL_Renderer* renderer, SDL_Surface* frame = nullptr);
    void detach();
    SDL_Renderer* sdl() const { return renderer_; }
    SDL_Surface* frame() const { return frame_; }  // what attach() was given
    bool attached() const { return renderer_ != nullptr; }

    // Clears to the letterbox colour and draws every root of the world, unless the frame is
    // the one drawn last (and `force` is false): true when it drew.
    bool render(const World& world, bool force = false);
    // The next frame is drawn whatever it holds: the window's pixels may be lost or stale
    // (shown again, resized, the renderer reset).
    void invalidate() { invalid_ = true; }
    // A colour over the whole screen (a scene's fading cover, a panel's veil): when opaque,
    // what lies below it is not drawn; when translucent, it is blended into a software frame
    // by our own loop, which does in one pass what SDL's blended fill does a pixel at a time,
    // with the same arithmetic and the same pixels. Off leaves both to SDL, to compare.
    void setScreenFillsHere(bool on) { screenFillsHere_ = on; }
    long screenFillsBlended() const { return screenFills_; }  // translucent ones blended so far
    // A software frame whose lower layers are those of the last frames (the scene below a
    // fading cover, a level below a moving piece) starts from a copy of their pixels, kept
    // once they held still for two frames, and draws only the layers above. Off draws every
    // layer every time, to compare.
    void setLowerLayersKept(bool on) { keepLayers_ = on; }
    long framesFromKeptLayers() const { return framesFromKept_; }
    // Frames in which only the rectangle round the commands that changed was drawn again
    // (a software frame, which holds the last frame's pixels).
    long framesRedrawnInPart() const { return framesRedrawnInPart_; }
    // Off draws every frame, changed or not (to compare against).
    void setLeaveStillFrames(bool on) { leaveStill_ = on; }
    // Shows the frame drawn last: a software window's only where it was drawn again.
    void present();
    // Frames drawn since the renderer was attached.
    long framesDrawn() const { return framesDrawn_; }
    // Something came to life: before the next frame is drawn, the pictures it will need are
    // made side by side, so that a new scene's first frame does not rasterise them one after
    // another. A run that never draws (a headless script) never makes them.
    void picturesMayBeNew() { preparePictures_ = true; }

    // The graphics device lost every texture (a phone's device or render-target reset):
    // each cached one is made again as it is next drawn.
    void texturesLost();
    // Grows at every loss: a texture kept from an older generation is made again.
    unsigned textureGeneration() const { return textureGeneration_; }

    // A picture of one colour everywhere is drawn as a filled rectangle (the same pixels,
    // without stretching a texture over the screen); off draws it as a texture, to compare.
    void setSolidPicturesAsFills(bool on) { solidAsFills_ = on; }
    bool solidPicturesAsFills() const { return solidAsFills_; }

    // ---- for graphics
    // A textured (or flat, tex == nullptr) quad: the local rectangle (l, b, w, h) through
    // the canvas matrix `m`, tinted with `color`.
    void drawQuad(const Affine& m, float l, float b, float w, float h, SDL_Texture* tex, Color color);
    // A part of a texture (`uv`: its rectangle in 0..1) stretched over a rectangle of output
    // pixels, or that rectangle filled flat when `tex` is nullptr.
    void drawScreenRect(const SDL_FRect& dst, SDL_Texture* tex, const SDL_FRect& uv, Color color);
    // Triangles given in canvas units (y up).
    void drawTriangles(const std::vector<Vec2>& canvasPoints, Color color);
    // The same with a colour at each corner, blended across the triangle between them.
    void drawTriangles(const std::vector<Vec2>& canvasPoints, const std::vector<Color>& colors);
    // A font of the bundled family at an output pixel size, good until the next call: only
    // the sizes asked for in the last few seconds of play are kept open (text shrunk to fit
    // tries many sizes, and each open font holds its own tables and glyphs).
    TTF_Font* font(int pixelSize, bool bold, int family = 0);
    // The first font family (the setting `fonts`: a list of [regular, bold] files, the bundled
    // family when none) that has every character of the text: a language in another script
    // needs only its font listed after the bundled one.
    int familyFor(const std::string& utf8);
    float pixelsPerCanvasUnit() const;

private:
    // One drawing command; equal commands draw equal pixels. A texture is compared by a serial
    // number of its own, never by its address alone, which a new texture may take over.
    struct Command {
        enum Kind : std::uint8_t { Copy, Fill, Geometry, Clip } kind = Fill;
        SDL_Texture* texture = nullptr;
        std::uintptr_t serial = 0;
        SDL_Color color{0, 0, 0, 0};
        float x = 0, y = 0, w = 0, h = 0;  // Copy, Fill: the screen rectangle; Clip: the clip (w < 0: none)
        double angle = 0;                  // Copy
        std::uint32_t first = 0, count = 0, firstIndex = 0, indices = 0;  // Geometry
        bool operator==(const Command& o) const;
    };
    struct DrawList {
        int outputW = 0, outputH = 0;
        std::vector<Command> commands;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        void clear();
        bool operator==(const DrawList& o) const;
    };
    void drawTree(Object* object, const SDL_Rect* clip);
    void preparePictures(const std::vector<Object*>& roots);
    void setClip(const SDL_Rect* clip);
    void addGeometry(SDL_Texture* tex, const SDL_Vertex* v, int n, const int* indices, int nIndices);
    std::uintptr_t serialOf(SDL_Texture* tex);
    static size_t commonStart(const DrawList& a, const DrawList& b);
    // The screen rectangle a command draws in, a pixel round; false when it draws nowhere.
    static bool boundsOf(const DrawList& list, const Command& c, SDL_Rect& out);
    // The rectangle round what the commands from `common` on that differ from the frame on
    // screen drew and draw; false when the whole frame is to be drawn.
    bool damagedRect(const DrawList& list, size_t common, SDL_Rect& out) const;
    // Draws the list; its first `common` commands are those of the frame on screen.
    void replay(const DrawList& list, size_t common, bool force);
    SDL_Surface* softwareFrame() const;
    void dropKeptLayers();
    // Blends the colour over every pixel of the software frame; false when there is none to reach.
    bool blendOverFrame(SDL_Color color, int outputW, int outputH);
    // Blends flat triangles (a colour at each corner) into the software frame within the clip
    // (nullptr: none); false when there is no frame to reach, and SDL draws them.
    bool blendTrianglesIntoFrame(const DrawList& list, const Command& c, const SDL_Rect* clip);
    SDL_Renderer* renderer_ = nullptr;
    bool preparePictures_ = false;
    bool solidAsFills_ = true;
    bool invalid_ = true;
    bool leaveStill_ = true;
    bool screenFillsHere_ = true;
    bool keepLayers_ = true;
    long framesFromKept_ = 0;
    long framesRedrawnInPart_ = 0;
    bool lastInPart_ = false;  // the frame drawn last was drawn only within lastDamage_
    SDL_Rect lastDamage_{0, 0, 0, 0};
    bool unshown_ = false;         // a frame was drawn whole and not shown: the next shows whole
    SDL_Surface* kept_ = nullptr;  // the pixels after the first keptAt_ commands
    size_t keptAt_ = 0;            // 0: nothing kept
    bool keptClipped_ = false;     // the clip in force there
    SDL_Rect keptClip_{0, 0, 0, 0};
    size_t lastCommon_ = 0;                 // the commands the last frame drawn had in common with its own last
    SDL_Surface* frame_ = nullptr;          // the headless frame
    SDL_Window* softwareWindow_ = nullptr;  // a window drawn by SDL's software renderer
    long framesDrawn_ = 0;
    long screenFills_ = 0;
    std::uintptr_t nextSerial_ = 1;
    DrawList list_, drawn_;  // the frame being written down, the frame on screen
    unsigned textureGeneration_ = 0;
    struct OpenFont {
        TTF_Font* font = nullptr;
        double lastUsed = 0;  // the world's time
    };
    static constexpr double kFontIdleSeconds = 5;
    std::map<std::tuple<int, bool, int>, OpenFont> fonts_;
    std::vector<SDL_Vertex> scratch_;
};

Renderer& renderer();

// Every texture the game keeps is made here (counted, so that a test can see them made again).
// The blend mode a picture's texture carries when every pixel of it is opaque: the renderer
// copies it where it is drawn upright at full opacity (a background, a door: no blending
// over the whole screen), and blends it anywhere else.
constexpr SDL_BlendMode kOpaqueMode = SDL_BLENDMODE_NONE;
SDL_Texture* makeTexture(SDL_Renderer* renderer, SDL_Surface* surface);
// An empty texture, its pixels to be written by the caller.
SDL_Texture* makeTexture(SDL_Renderer* renderer, Uint32 format, SDL_TextureAccess access, int w, int h);
unsigned long texturesMade();

// The characters of UTF-8 text.
std::vector<Uint32> codepointsOf(const std::string& utf8);

// The bundled font files, relative to the assets folder.
extern const char* const kFontRegular;
extern const char* const kFontBold;

}  // namespace engine
