#pragma once
// Resources by name: pictures (".svg", then ".png") rasterised once at their display size
// for the current screen scale and cached, and templates (JSON) parsed once.

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math.h"

namespace engine {

// A picture a graphic is about to draw, at about this many output pixels.
struct PictureRequest {
    std::string name;
    float pixelW = 0, pixelH = 0;
};

class Resources {
public:
    ~Resources();
    // Template or scene by resource path without extension ("p/GS7", "scenes/SceneMenu").
    const nlohmann::json* templateJson(const std::string& path);
    bool templateExists(const std::string& path);

    bool pictureExists(const std::string& name);
    // The picture's own size in canvas units (the SVG's viewBox, or the PNG's pixels);
    // false (and one log line) when there is no such picture.
    bool nativeSize(const std::string& name, Vec2& size);
    // A texture of the picture for drawing about `pixelW` x `pixelH` output pixels; picked
    // from a few cached sizes so animated scales never rasterise again. nullptr if missing.
    SDL_Texture* texture(SDL_Renderer* renderer, const std::string& name, float pixelW, float pixelH);
    // Makes the textures of those requests that are not cached yet, rasterising the
    // pictures side by side on worker threads: a new scene's first frame then waits for
    // its largest picture rather than for all of them one after another.
    void prepare(SDL_Renderer* renderer, const std::vector<PictureRequest>& requests);
    // A picture drawn in one colour everywhere (a white square stretched into a fading
    // cover or a veil): true and that colour once the picture has been rasterised, so that it
    // can be filled as a rectangle rather than stretched as a texture.
    bool solidColor(const std::string& name, Color& color);
    // The file path of a picture ("i/gs3.svg"), or "" when there is none.
    std::string picturePath(const std::string& name);

    void dropTextures();  // the renderer is going away
    void clear();

private:
    struct PictureData {
        bool loaded = false, missing = false, svg = false;
        std::string path, svgText;
        Vec2 native{0, 0};
        SDL_Surface* surface = nullptr;  // PNG only
        std::map<int, SDL_Texture*> textures;  // by size bucket
        int solid = -1;  // unknown until first rasterised; then 0 or 1
        Color solidColor;
    };
    PictureData* picture(const std::string& name);
    static int bucketFor(const PictureData& p, float pixelW, float pixelH);
    // The picture drawn at a size bucket; touches nothing shared, so workers may run it.
    static SDL_Surface* rasterise(const PictureData& p, int bucket);
    SDL_Texture* keep(SDL_Renderer* renderer, const std::string& name, PictureData& p, int bucket, SDL_Surface* surface);
    std::unordered_map<std::string, std::unique_ptr<nlohmann::json>> templates_;
    std::unordered_map<std::string, bool> missingTemplates_;
    std::unordered_map<std::string, PictureData> pictures_;
};

Resources& resources();

// Reads the width and height of an SVG document: its viewBox, else width/height attributes.
bool svgSize(const std::string& svgText, Vec2& size);

}  // namespace engine
