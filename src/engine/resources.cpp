#include "engine/resources.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <regex>
#include <thread>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/svg_check.h"

namespace engine {

Resources& resources() {
    static Resources r;
    return r;
}

Resources::~Resources() { clear(); }

const nlohmann::json* Resources::templateJson(const std::string& path) {
    auto it = templates_.find(path);
    if (it != templates_.end()) return it->second.get();
    if (missingTemplates_.count(path)) return nullptr;
    auto text = readAssetText(path + ".json");
    if (!text) {
        missingTemplates_[path] = true;
        return nullptr;
    }
    // Comments are allowed: the files are written and read by people.
    auto doc = nlohmann::json::parse(*text, nullptr, false, true);
    if (doc.is_discarded()) {
        logWarn("%s.json: not valid JSON", path.c_str());
        missingTemplates_[path] = true;
        return nullptr;
    }
    auto owned = std::make_unique<nlohmann::json>(std::move(doc));
    const nlohmann::json* raw = owned.get();
    templates_[path] = std::move(owned);
    return raw;
}

bool Resources::templateExists(const std::string& path) {
    if (templates_.count(path)) return true;
    return assetExists(path + ".json");
}

bool svgSize(const std::string& text, Vec2& size) {
    // The numbers are read without exceptions: a picture with a bad one is named, not fatal.
    static const std::regex viewBox(R"re(viewBox\s*=\s*["']([^"']*)["'])re");
    static const std::regex width(R"re(<svg[^>]*\swidth\s*=\s*["']([^"']*)["'])re");
    static const std::regex height(R"re(<svg[^>]*\sheight\s*=\s*["']([^"']*)["'])re");
    std::smatch m;
    if (std::regex_search(text, m, viewBox)) {
        float box[4];
        std::string fault;
        if (!readViewBox(m[1], box, fault)) return false;
        size = {box[2], box[3]};
        return true;
    }
    std::smatch mw, mh;
    Vec2 read;
    if (std::regex_search(text, mw, width) && std::regex_search(text, mh, height) &&
        readSvgNumber(mw[1].str(), read.x, true) && readSvgNumber(mh[1].str(), read.y, true) && read.x > 0 &&
        read.y > 0) {
        size = read;
        return true;
    }
    return false;
}

Resources::PictureData* Resources::picture(const std::string& name) {
    PictureData& p = pictures_[name];
    if (p.loaded) return p.missing ? nullptr : &p;
    p.loaded = true;
    if (auto svg = readAssetText(name + ".svg")) {
        p.svg = true;
        p.path = name + ".svg";
        p.svgText = std::move(*svg);
        if (!svgSize(p.svgText, p.native)) {
            logWarn("%s: no viewBox or size", p.path.c_str());
            p.native = {100, 100};
        }
        return &p;
    }
    if (SDL_RWops* rw = openAsset(name + ".png")) {
        p.path = name + ".png";
        p.surface = IMG_Load_RW(rw, 1);
        if (p.surface) {
            p.native = {static_cast<float>(p.surface->w), static_cast<float>(p.surface->h)};
            return &p;
        }
        logWarn("%s: cannot be read: %s", p.path.c_str(), IMG_GetError());
    }
    logOnce("picture '" + name + "' not found");
    p.missing = true;
    return nullptr;
}

bool Resources::pictureExists(const std::string& name) {
    auto it = pictures_.find(name);
    if (it != pictures_.end() && it->second.loaded) return !it->second.missing;
    return assetExists(name + ".svg") || assetExists(name + ".png");
}

std::string Resources::picturePath(const std::string& name) {
    if (assetExists(name + ".svg")) return name + ".svg";
    if (assetExists(name + ".png")) return name + ".png";
    return "";
}

bool Resources::nativeSize(const std::string& name, Vec2& size) {
    PictureData* p = picture(name);
    if (!p) return false;
    size = p->native;
    return true;
}

// Size buckets are powers of two of the native size, so a picture whose scale animates (a
// door opening, a panel popping in) reuses one texture.
int Resources::bucketFor(const PictureData& p, float pixelW, float pixelH) {
    if (!p.svg) return 0;
    const float ratio = std::max(pixelW / std::max(1.0f, p.native.x), pixelH / std::max(1.0f, p.native.y));
    const int bucket = static_cast<int>(std::ceil(std::log2(std::max(ratio, 1.0f / 64)) - 0.1f));
    return std::clamp(bucket, -4, 2);
}

SDL_Surface* Resources::rasterise(const PictureData& p, int bucket) {
    if (!p.svg) return p.surface;
    if (p.svgText.empty()) return nullptr;  // no bytes, no stream to read them from
    // The raster never passes maxPictureSide on a side, whatever the viewBox says.
    const float f = std::min(std::ldexp(1.0f, bucket), maxPictureSide / std::max(p.native.x, p.native.y));
    const int w = std::clamp(static_cast<int>(std::lround(p.native.x * f)), 1, static_cast<int>(maxPictureSide));
    const int h = std::clamp(static_cast<int>(std::lround(p.native.y * f)), 1, static_cast<int>(maxPictureSide));
    SDL_RWops* rw = SDL_RWFromConstMem(p.svgText.data(), static_cast<int>(p.svgText.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return surface;
}

namespace {
// True when every pixel of the surface is the same (only 32-bit surfaces are looked at; the
// first differing pixel ends the look, so a drawn picture costs next to nothing).
bool oneColour(SDL_Surface* s, Color& c) {
    if (!s || s->format->BytesPerPixel != 4 || s->w <= 0 || s->h <= 0) return false;
    if (SDL_MUSTLOCK(s)) return false;
    const auto* row0 = static_cast<const Uint8*>(s->pixels);
    const Uint32 first = *reinterpret_cast<const Uint32*>(row0);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(row0 + static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[x] != first) return false;
    }
    Uint8 r, g, b, a;
    SDL_GetRGBA(first, s->format, &r, &g, &b, &a);
    c = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return true;
}
}  // namespace

SDL_Texture* Resources::keep(SDL_Renderer* renderer, const std::string& name, PictureData& p, int bucket, SDL_Surface* surface) {
    SDL_Texture* tex = surface ? makeTexture(renderer, surface) : nullptr;
    // A worker's own error text stays on its thread: a picture it could not rasterise is only named.
    if (!surface) logOnce("picture '" + name + "' could not be rasterised");
    else if (!tex) logOnce("picture '" + name + "' could not be drawn: " + SDL_GetError());
    else SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    if (surface && p.solid < 0) p.solid = oneColour(surface, p.solidColor) ? 1 : 0;
    if (surface && surface != p.surface) SDL_FreeSurface(surface);
    p.textures[bucket] = tex;
    return tex;
}

SDL_Texture* Resources::texture(SDL_Renderer* renderer, const std::string& name, float pixelW, float pixelH) {
    PictureData* p = picture(name);
    if (!p || !renderer) return nullptr;
    const int bucket = bucketFor(*p, pixelW, pixelH);
    auto it = p->textures.find(bucket);
    if (it != p->textures.end()) return it->second;
    return keep(renderer, name, *p, bucket, rasterise(*p, bucket));
}

bool Resources::solidColor(const std::string& name, Color& color) {
    auto it = pictures_.find(name);
    if (it == pictures_.end() || it->second.solid != 1) return false;
    color = it->second.solidColor;
    return true;
}

void Resources::prepare(SDL_Renderer* renderer, const std::vector<PictureRequest>& requests) {
    if (!renderer) return;
    struct Job {
        const std::string* name;
        PictureData* picture;
        int bucket;
        SDL_Surface* surface = nullptr;
    };
    std::vector<Job> jobs;
    for (const PictureRequest& r : requests) {
        PictureData* p = picture(r.name);
        if (!p || !p->svg) continue;  // a PNG is decoded once already
        const int bucket = bucketFor(*p, r.pixelW, r.pixelH);
        if (p->textures.count(bucket)) continue;
        bool queued = false;
        for (const Job& j : jobs) queued |= j.picture == p && j.bucket == bucket;
        if (!queued) jobs.push_back({&r.name, p, bucket});
    }
    // One picture gains nothing from a thread: it is drawn as it is needed.
    if (jobs.size() < 2) return;
    // The workers only read the parsed pictures and write their own job's surface; the
    // textures are made here, on the thread that owns the renderer.
    std::atomic<size_t> next{0};
    auto work = [&jobs, &next] {
        for (size_t i; (i = next++) < jobs.size();) jobs[i].surface = rasterise(*jobs[i].picture, jobs[i].bucket);
    };
    // A few workers suffice (the largest picture sets the time) and keep memory low: each
    // thread's allocations stay in an arena of its own.
    const size_t workers = std::min<size_t>({jobs.size(), 4, std::max(1u, std::thread::hardware_concurrency())});
    std::vector<std::thread> threads;
    for (size_t i = 1; i < workers; ++i)
        threads.emplace_back([&work] {
            work();
            SDL_TLSCleanup();  // the error text SDL keeps for this thread dies with it
        });
    work();
    for (std::thread& t : threads) t.join();
    for (Job& j : jobs) keep(renderer, *j.name, *j.picture, j.bucket, j.surface);
}

void Resources::dropTextures() {
    for (auto& [_, p] : pictures_) {
        for (auto& [b, t] : p.textures)
            if (t) SDL_DestroyTexture(t);
        p.textures.clear();
    }
}

void Resources::clear() {
    dropTextures();
    for (auto& [_, p] : pictures_)
        if (p.surface) SDL_FreeSurface(p.surface);
    pictures_.clear();
    templates_.clear();
    missingTemplates_.clear();
}

}  // namespace engine
