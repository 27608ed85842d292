#include "engine/resources.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/graphic.h"
#include "engine/loader.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/render.h"
#include "engine/svg_bands.h"
#include "engine/svg_check.h"
#include "engine/world.h"

namespace engine {

Resources& resources() {
    static Resources r;
    return r;
}

Resources::Resources() {
#if defined(__GLIBC__)
    // Large rasters and textures (a full-screen background, a door) come and go with the
    // scenes: each gets pages of its own, handed back whole when it is freed. (Left to itself
    // the allocator raises this threshold after the first large free, and the pictures of
    // later scenes then fragment its heap so that memory grows with every level played.)
    // Smaller ones share the heap, which is quicker to hand out than fresh pages.
    mallopt(M_MMAP_THRESHOLD, 2 * 1024 * 1024);
    // The threads that rasterise share one arena beside the drawing thread's, rather than each
    // keeping an arena of its own whose free pages stay with it.
    mallopt(M_ARENA_MAX, 2);
#endif
}

Resources::~Resources() {
    clear();
}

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
    ++templatesRead_;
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
    return readSvgSize(text, size.x, size.y);
}

Resources::PictureData* Resources::picture(const std::string& name) {
    PictureData& p = pictures_[name];
    if (p.loaded) return p.missing ? nullptr : &p;
    p.loaded = true;
    if (auto svg = readAssetText(name + ".svg")) {
        p.svg = true;
        p.path = name + ".svg";
        p.hash = contentHash(svg->data(), svg->size());
        // Dashes past counting would hold the game up for as long as they take to walk.
        if (const double dashes = svgDashCount(*svg); dashes > maxDashes) {
            logWarn("%s: some %.0f dashes to draw, more than %.0f; not drawn", p.path.c_str(), dashes, maxDashes);
            p.missing = true;
            return nullptr;
        }
        p.svgText = std::make_shared<const std::string>(std::move(*svg));
        if (!svgSize(*p.svgText, p.native)) {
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

namespace {
constexpr int kMaxSide = static_cast<int>(maxPictureSide);
// Where a frame cannot wait for a large picture's raster, it is drawn first from one of about
// this many pixels (a full-screen background's at a quarter of its width and height).
constexpr double kDraftPixels = 160000;

int side(float v) {
    if (!(v >= 1)) return 1;  // NaN too
    return static_cast<int>(std::min<float>(std::lround(std::min(v, 1e9f)), 1e9f));
}
}  // namespace

// To the pixel, and never past kMaxSide on a side (then smaller, in proportion).
Resources::Size Resources::exactSize(const PictureData& p, float pixelW, float pixelH) const {
    if (!p.svg) return {0, 0};
    int w = side(pixelW), h = side(pixelH);
    if (w > kMaxSide || h > kMaxSide) {
        const double k = static_cast<double>(kMaxSide) / std::max(w, h);
        w = std::clamp(static_cast<int>(w * k), 1, kMaxSide);
        h = std::clamp(static_cast<int>(h * k), 1, kMaxSide);
    }
    return {w, h};
}

// Size buckets are powers of two of the native size, so a picture whose scale animates (a
// door opening, a panel popping in) reuses one texture. A bucket is never larger than the size
// drawn (drawn a little enlarged while it moves): rounded up, a background grown by a tenth
// would be rasterised at twice its size, four times the pixels, for the frames of a zoom.
Resources::Size Resources::bucketSize(const PictureData& p, float pixelW, float pixelH) const {
    if (!p.svg) return {0, 0};
    const float nw = std::max(1.0f, p.native.x), nh = std::max(1.0f, p.native.y);
    float ratio = std::max(pixelW / nw, pixelH / nh);
    if (!(ratio > 0)) ratio = 1.0f / 64;
    int bucket = std::clamp(static_cast<int>(std::floor(std::log2(std::max(ratio, 1.0f / 64)) + 0.05f)), -4, 2);
    // Nor more pixels than the screen holds: a background zoomed past the screen's edges is
    // drawn enlarged for the frames it moves, not from a raster four times the screen's size.
    const double screen = static_cast<double>(viewport().outputWidth) * viewport().outputHeight;
    while (bucket > -4 && static_cast<double>(nw) * nh * std::ldexp(1.0, 2 * bucket) > screen * 1.01) --bucket;
    // The raster never passes maxPictureSide on a side, whatever the viewBox says.
    const float f = std::min(std::ldexp(1.0f, bucket), maxPictureSide / std::max(nw, nh));
    return {std::clamp(static_cast<int>(std::lround(nw * f)), 1, kMaxSide),
            std::clamp(static_cast<int>(std::lround(nh * f)), 1, kMaxSide)};
}

namespace {
// True when every pixel of a 32-bit raster is the same (the first differing pixel ends the
// look, so a drawn picture costs next to nothing); `first` is then that pixel.
bool allOnePixel(const void* pixels, int w, int h, int pitch, Uint32& first) {
    if (!pixels || w <= 0 || h <= 0) return false;
    const auto* row0 = static_cast<const Uint8*>(pixels);
    std::memcpy(&first, row0, 4);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(row0 + static_cast<size_t>(y) * pitch);
        for (int x = 0; x < w; ++x)
            if (row[x] != first) return false;
    }
    return true;
}

Color colourOf(Uint32 pixel, const SDL_PixelFormat* format) {
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// True when every pixel of a 32-bit raster has the full alpha of `amask` (a background, a
// door): such a picture drawn upright at full opacity is copied, not blended.
bool allOpaque(const void* pixels, int w, int h, int pitch, Uint32 amask) {
    if (!pixels || w <= 0 || h <= 0 || amask == 0) return false;
    const auto* row0 = static_cast<const Uint8*>(pixels);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(row0 + static_cast<size_t>(y) * pitch);
        for (int x = 0; x < w; ++x)
            if ((row[x] & amask) != amask) return false;
    }
    return true;
}

// True when every pixel of the surface is the same (only 32-bit surfaces are looked at).
bool oneColour(SDL_Surface* s, Color& c) {
    if (!s || s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
    Uint32 first;
    if (!allOnePixel(s->pixels, s->w, s->h, s->pitch, first)) return false;
    c = colourOf(first, s->format);
    return true;
}

// True when the renderer keeps a texture's pixels in plain memory and a locked streaming
// texture hands them out as they are (SDL's software renderer, for the formats it draws):
// pixels can then be read into a texture without a surface between. Elsewhere (GL) a
// streaming texture keeps a second copy of its pixels, and a surface is the cheaper way.
bool texturesInMemory(SDL_Renderer* r, Uint32 format = SDL_PIXELFORMAT_UNKNOWN) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strcmp(info.name, "software") != 0) return false;
    if (format == SDL_PIXELFORMAT_UNKNOWN) return true;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == format) return true;
    return false;
}

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

SDL_Surface* Resources::make(PictureCache& disk, const Job& job, std::atomic<int>& rasterised,
                             std::atomic<int>& fromDisk) {
    const auto [w, h] = job.size;
    if (disk.enabled() && !job.diskTried)
        if (SDL_Surface* s = disk.load(job.hash, w, h)) {
            ++fromDisk;
            return s;
        }
    SDL_Surface* s = job.svg ? rasteriseSvg(*job.svg, w, h) : nullptr;
    if (s) {
        ++rasterised;
        disk.store(job.hash, w, h, s);
    }
    return s;
}

SDL_Texture* Resources::keep(SDL_Renderer* renderer, const std::string& name, PictureData& p, Size size,
                             SDL_Surface* surface) {
    if (surface && p.solid < 0) p.solid = oneColour(surface, p.solidColor) ? 1 : 0;
    // A picture of one colour (a cover, a veil) is filled, or stretched from a single texel:
    // kept at the size it covers, a full-screen one would hold 8 MB of the same pixel.
    SDL_Surface* texel = nullptr;
    if (surface && p.svg && p.solid == 1 && (surface->w > 1 || surface->h > 1) && surface->format->BytesPerPixel == 4 &&
        !SDL_MUSTLOCK(surface) && (texel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, surface->format->format)))
        std::memcpy(texel->pixels, surface->pixels, 4);
    SDL_Surface* source = texel ? texel : surface;
    SDL_Texture* tex = source ? makeTexture(renderer, source) : nullptr;
    // A worker's own error text stays on its thread: a picture it could not rasterise is only named.
    if (!surface)
        logOnce("picture '" + name + "' could not be rasterised");
    else if (!tex)
        logOnce("picture '" + name + "' could not be drawn: " + SDL_GetError());
    else
        SDL_SetTextureBlendMode(
            tex, !texel && p.svg && surface->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(surface) &&
                         allOpaque(surface->pixels, surface->w, surface->h, surface->pitch, surface->format->Amask)
                     ? kOpaqueMode
                     : SDL_BLENDMODE_BLEND);
    hold(p, size, tex, source ? static_cast<std::uint64_t>(source->w) * source->h * 4 : 0);
    if (texel) SDL_FreeSurface(texel);
    if (surface && surface != p.surface) SDL_FreeSurface(surface);
    return tex;
}

SDL_Texture* Resources::hold(PictureData& p, Size size, SDL_Texture* tex, std::uint64_t bytes) {
    TextureEntry& e = p.textures[size];
    if (e.texture) {  // made twice (never expected): the older one goes
        SDL_DestroyTexture(e.texture);
        textureBytes_ -= e.bytes;
    }
    e.texture = tex;
    e.bytes = bytes;
    e.lastDrawn = frame_;
    e.drawn = false;
    textureBytes_ += e.bytes;
    ++made_;
    return tex;
}

std::vector<Resources::JobPtr> Resources::readIntoTextures(SDL_Renderer* renderer, std::vector<JobPtr>& jobs) {
    std::vector<JobPtr> served;
    if (!disk_.enabled() || jobs.empty() || !texturesInMemory(renderer)) return served;
    struct Read {
        JobPtr job;
        PictureCache::Reading entry;
        SDL_Texture* texture = nullptr;
        void* pixels = nullptr;
        int pitch = 0;
        bool good = false, solid = false, opaque = false;
        Uint32 pixel = 0;
    };
    // The largest first: the last texture made, and the read that waits for it, are small.
    std::vector<JobPtr> order = jobs;
    std::stable_sort(order.begin(), order.end(), [](const JobPtr& a, const JobPtr& b) {
        return static_cast<long long>(a->size.first) * a->size.second >
               static_cast<long long>(b->size.first) * b->size.second;
    });
    std::vector<Read> reads(order.size());
    std::mutex m;
    std::condition_variable posted;
    size_t count = 0, taken = 0;
    bool closed = false;
    auto work = [&] {
        while (true) {
            size_t i;
            {
                std::unique_lock<std::mutex> lock(m);
                posted.wait(lock, [&] { return taken < count || closed; });
                if (taken >= count) return;
                i = taken++;
            }
            Read& r = reads[i];
            r.good = disk_.read(r.entry, r.pixels, r.pitch);
            r.solid = r.good && allOnePixel(r.pixels, r.entry.w, r.entry.h, r.pitch, r.pixel);
            Uint32 rm, gm, bm, am;
            int bpp;
            r.opaque = r.good && !r.solid && SDL_PixelFormatEnumToMasks(r.entry.format, &bpp, &rm, &gm, &bm, &am) &&
                       bpp == 32 && allOpaque(r.pixels, r.entry.w, r.entry.h, r.pitch, am);
        }
    };
    // Making a texture (SDL clears its new pixels) is most of the drawing thread's part;
    // meanwhile a few helpers read and check the entries already given a texture.
    const size_t helpers = threads_ && hostHasThreads()
                               ? std::min<size_t>({order.size(), 3, std::max(1u, std::thread::hardware_concurrency())})
                               : 0;
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helpers; ++i)
        threads.emplace_back([&work] {
            work();
            SDL_TLSCleanup();
        });
    for (JobPtr& j : order) {
        Read r;
        r.job = j;
        if (!disk_.open(j->hash, j->size.first, j->size.second, r.entry)) {
            j->diskTried = true;  // missing or damaged: drawn with the rest
            continue;
        }
        if (!texturesInMemory(renderer, r.entry.format) ||
            !(r.texture = makeTexture(renderer, r.entry.format, SDL_TEXTUREACCESS_STREAMING, r.entry.w, r.entry.h)) ||
            SDL_LockTexture(r.texture, nullptr, &r.pixels, &r.pitch) != 0) {
            if (r.texture) SDL_DestroyTexture(r.texture);
            PictureCache::close(r.entry);  // read by the usual way
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(m);
            reads[count++] = std::move(r);
        }
        posted.notify_one();
    }
    {
        std::lock_guard<std::mutex> lock(m);
        closed = true;
    }
    posted.notify_all();
    work();  // the drawing thread reads what is left (all of it without threads)
    for (std::thread& t : threads) t.join();

    SDL_PixelFormat* format = nullptr;
    for (size_t i = 0; i < count; ++i) {
        Read& r = reads[i];
        SDL_UnlockTexture(r.texture);
        if (!r.good) {  // damaged: removed from the disk, and drawn with the rest
            SDL_DestroyTexture(r.texture);
            r.job->diskTried = true;
            continue;
        }
        ++fromDisk_;
        PictureData* p = picture(r.job->name);
        SDL_SetTextureBlendMode(r.texture, r.opaque ? kOpaqueMode : SDL_BLENDMODE_BLEND);
        if (p->solid < 0) {
            p->solid = r.solid ? 1 : 0;
            if (r.solid) {
                if (!format || format->format != r.entry.format) {
                    if (format) SDL_FreeFormat(format);
                    format = SDL_AllocFormat(r.entry.format);
                }
                if (format)
                    p->solidColor = colourOf(r.pixel, format);
                else
                    p->solid = 0;
            }
        }
        std::uint64_t bytes = static_cast<std::uint64_t>(r.entry.w) * r.entry.h * 4;
        // One colour: a single texel serves, as where the raster is drawn (keep).
        if (r.solid && p->solid == 1 && bytes > 4)
            if (SDL_Texture* texel = makeTexture(renderer, r.entry.format, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
                if (SDL_UpdateTexture(texel, nullptr, &r.pixel, 4) == 0) {
                    SDL_SetTextureBlendMode(texel, SDL_BLENDMODE_BLEND);
                    SDL_DestroyTexture(r.texture);
                    r.texture = texel;
                    bytes = 4;
                } else {
                    SDL_DestroyTexture(texel);
                }
            }
        hold(*p, r.job->size, r.texture, bytes);
        ++exactMade_;
        ++waited_;
        served.push_back(r.job);
    }
    if (format) SDL_FreeFormat(format);
    std::erase_if(jobs,
                  [&served](const JobPtr& j) { return std::find(served.begin(), served.end(), j) != served.end(); });
    return served;
}

SDL_Texture* Resources::texture(SDL_Renderer* renderer, const std::string& name, float pixelW, float pixelH) {
    PictureData* p = picture(name);
    if (!p || !renderer) return nullptr;
    p->lastDrawn = frame_;
    if (!p->svg) {
        auto it = p->textures.find({0, 0});
        if (it != p->textures.end()) return it->second.texture;
        return keep(renderer, name, *p, {0, 0}, p->surface);
    }
    const Size exact = exactSize(*p, pixelW, pixelH);
    if (auto it = p->textures.find(exact); it != p->textures.end()) {
        it->second.lastDrawn = frame_;
        it->second.drawn = true;
        return it->second.texture;
    }
    // A picture of one colour is filled, not drawn from its texture: any size serves.
    if (p->solid == 1 && !p->textures.empty()) return p->textures.begin()->second.texture;
    // The first raster of a picture (one set from code) is made at the size it is drawn at.
    if (p->textures.empty()) {
        p->asked.try_emplace(exact, frame_, frame_);
        Job job{name, exact, p->svgText, p->hash};
        ++waited_;
        return keep(renderer, name, *p, exact, make(disk_, job, rasterised_, fromDisk_));
    }
    // At rest: the same size asked for in the frame before. Its exact raster is made in the
    // background; meanwhile the bucket's is drawn.
    const Size bucket = bucketSize(*p, pixelW, pixelH);
    auto [asked, fresh] = p->asked.try_emplace(exact, frame_, frame_);
    auto& [last, since] = asked->second;
    if (!fresh && last + 1 < frame_) since = frame_;
    last = frame_;
    if (since < frame_ && bucket != exact) queueBackground(name, *p, exact);
    if (p->asked.size() > 16) std::erase_if(p->asked, [this](const auto& a) { return a.second.first + 2 < frame_; });
    if (auto it = p->textures.find(bucket); it != p->textures.end()) {
        it->second.lastDrawn = frame_;
        it->second.drawn = true;
        return it->second.texture;
    }
    // No bucket yet: it is made in the background (unless the size drawn is on its way), and
    // meanwhile the raster nearest in size is drawn scaled. A frame that moves a picture never
    // waits for a raster.
    if (!queued(name, exact)) queueBackground(name, *p, bucket);
    auto nearest = p->textures.begin();
    const auto distance = [&exact](const Size& s) {
        return std::fabs(
            std::log(static_cast<double>(s.first) * s.second / (static_cast<double>(exact.first) * exact.second)));
    };
    for (auto it = p->textures.begin(); it != p->textures.end(); ++it)
        if (distance(it->first) < distance(nearest->first)) nearest = it;
    nearest->second.lastDrawn = frame_;
    nearest->second.drawn = true;
    return nearest->second.texture;
}

bool Resources::solidColor(const std::string& name, Color& color) {
    auto it = pictures_.find(name);
    if (it == pictures_.end() || it->second.solid != 1) return false;
    color = it->second.solidColor;
    return true;
}

void Resources::runSideBySide(std::vector<JobPtr>& jobs, PictureCache& disk, std::atomic<int>& rasterised,
                              std::atomic<int>& fromDisk) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < jobs.size();) jobs[i]->surface = make(disk, *jobs[i], rasterised, fromDisk);
    };
    // A few workers suffice (the largest picture sets the time) and keep memory low: each
    // thread's allocations stay in an arena of its own.
    const size_t workers =
        hostHasThreads() ? std::min<size_t>({jobs.size(), 4, std::max(1u, std::thread::hardware_concurrency())}) : 1;
    std::vector<std::thread> threads;
    for (size_t i = 1; i < workers; ++i)
        threads.emplace_back([&work] {
            work();
            SDL_TLSCleanup();  // the error text SDL keeps for this thread dies with it
        });
    work();
    for (std::thread& t : threads) t.join();
}

void Resources::prepare(SDL_Renderer* renderer, const std::vector<PictureRequest>& requests) {
    if (!renderer) return;
    collectDone(renderer);
    // The first scene's first frame is what every start waits for: the cache keeps its
    // rasters longest.
    if (!startKept_ && disk_.enabled() && !requests.empty()) {
        startKept_ = true;
        std::vector<PictureCache::Key> keys;
        for (const PictureRequest& r : requests)
            if (PictureData* p = picture(r.name); p && p->svg) {
                const Size size = exactSize(*p, r.pixelW, r.pixelH);
                keys.push_back({p->hash, size.first, size.second});
            }
        disk_.keepForStart(keys);
    }
    std::vector<JobPtr> mine, theirs;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (const PictureRequest& r : requests) {
            PictureData* p = picture(r.name);
            if (!p || !p->svg) continue;  // a PNG is decoded once already
            // A picture with a raster already is drawn from it, scaled, until its own size is
            // made in the background (texture()): a panel popping in, a door opening, asks
            // for sizes it keeps for a frame only, which no frame should wait for.
            if (!p->textures.empty()) continue;
            const Size size = exactSize(*p, r.pixelW, r.pixelH);
            auto key = std::make_pair(r.name, size);
            auto it = inFlight_.find(key);
            if (it == inFlight_.end()) {
                auto job = std::make_shared<Job>(Job{r.name, size, p->svgText, p->hash});
                job->state = Job::State::Running;
                inFlight_[key] = job;
                mine.push_back(job);
            } else if (it->second->state == Job::State::Queued) {
                // Taken from the background's queue: made now, side by side with the rest.
                std::erase(queue_, it->second);
                it->second->state = Job::State::Running;
                mine.push_back(it->second);
            } else if (std::find(theirs.begin(), theirs.end(), it->second) == theirs.end() &&
                       std::find(mine.begin(), mine.end(), it->second) == mine.end()) {
                theirs.push_back(it->second);
            }
        }
    }
    // Without threads, the one raster made elsewhere is the slices' (band by band): finished here.
    if (slicing_ && std::find(theirs.begin(), theirs.end(), slicing_) != theirs.end()) finishSlicing();
    const std::vector<JobPtr> read = readIntoTextures(renderer, mine);
    // Without threads the frame would wait for every raster the disk has not got, one after
    // another (a full-screen background alone takes a few hundred milliseconds on a phone's
    // browser): a large picture is drawn first from a small raster, scaled, and its own size
    // is made in the background; the frame shows as soon as those first rasters exist.
    std::vector<std::pair<JobPtr, SDL_Surface*>> drafts;
    if (threads_) {
        runSideBySide(mine, disk_, rasterised_, fromDisk_);
    } else {
        for (JobPtr& j : mine) {
            const auto [w, h] = j->size;
            if (draftsOn_ && static_cast<double>(w) * h > 2 * kDraftPixels && j->svg) {
                if ((j->surface = disk_.enabled() ? disk_.load(j->hash, w, h) : nullptr)) {
                    ++fromDisk_;
                    continue;
                }
                const double k = std::sqrt(kDraftPixels / (static_cast<double>(w) * h));
                drafts.emplace_back(j, rasteriseSvg(*j->svg, std::max(1, static_cast<int>(w * k)),
                                                    std::max(1, static_cast<int>(h * k))));
                continue;
            }
            j->surface = make(disk_, *j, rasterised_, fromDisk_);
        }
        std::erase_if(mine, [&drafts](const JobPtr& j) {
            return std::any_of(drafts.begin(), drafts.end(), [&j](const auto& d) { return d.first == j; });
        });
    }
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (const JobPtr& j : read) {
            j->state = Job::State::Done;
            inFlight_.erase({j->name, j->size});
        }
        for (JobPtr& j : mine) {
            j->state = Job::State::Done;
            inFlight_.erase({j->name, j->size});
        }
        for (auto& [j, _] : drafts) {
            j->state = Job::State::Done;
            inFlight_.erase({j->name, j->size});
        }
        for (JobPtr& j : theirs) {
            done_.wait(lock, [&j] { return j->state == Job::State::Done; });
            inFlight_.erase({j->name, j->size});
        }
    }
    for (std::vector<JobPtr>* list : {&mine, &theirs})
        for (JobPtr& j : *list) {
            PictureData* p = picture(j->name);
            if (!p) {
                if (j->surface) SDL_FreeSurface(j->surface);
                continue;
            }
            keep(renderer, j->name, *p, j->size, j->surface);
            ++exactMade_;
            ++waited_;
        }
    for (auto& [j, draft] : drafts) {
        PictureData* p = picture(j->name);
        if (!p || !draft) {
            if (draft) SDL_FreeSurface(draft);
            if (p) queueBackground(j->name, *p, j->size);
            continue;
        }
        ++drafts_;
        ++waited_;
        keep(renderer, j->name, *p, {draft->w, draft->h}, draft);
        queueBackground(j->name, *p, j->size);  // not for a picture of one colour
    }
}

// ---- the background

void Resources::queueBackground(const std::string& name, PictureData& p, Size size, bool ahead) {
    if (p.solid == 1 && !p.textures.empty()) return;  // one colour: the raster it has serves every size
    std::lock_guard<std::mutex> lock(mutex_);
    auto key = std::make_pair(name, size);
    if (auto it = inFlight_.find(key); it != inFlight_.end()) {
        it->second->ahead = it->second->ahead || ahead;
        it->second->wanted = frame_;
        return;
    }
    auto job = std::make_shared<Job>(Job{name, size, p.svgText, p.hash});
    job->ahead = ahead;
    job->wanted = frame_;
    inFlight_[key] = job;
    queue_.push_back(job);
    if (threads_ && !workerRunning_) startWorker();
}

bool Resources::queued(const std::string& name, Size size) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = inFlight_.find({name, size});
    if (it == inFlight_.end()) return false;
    it->second->wanted = frame_;  // still wanted: a frame drew the picture meanwhile
    return true;
}

void Resources::startWorker() {
    // Called with the lock held. A worker that ran dry has ended, or is about to.
    if (worker_.joinable()) worker_.join();
    workerRunning_ = true;
    worker_ = std::thread([this] { workerLoop(); });
}

void Resources::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!queue_.empty() && !stopping_) {
        JobPtr job = queue_.front();
        queue_.pop_front();
        job->state = Job::State::Running;
        lock.unlock();
        SDL_Surface* s = make(disk_, *job, rasterised_, fromDisk_);
        lock.lock();
        job->surface = s;
        job->state = Job::State::Done;
        done_.notify_all();
    }
    workerRunning_ = false;
    lock.unlock();
    SDL_TLSCleanup();  // what SDL keeps for this thread (its error text) ends with it
}

Resources::JobPtr Resources::nextSliceJob() {
    std::lock_guard<std::mutex> lock(mutex_);
    while (!queue_.empty()) {
        JobPtr job = queue_.front();
        queue_.pop_front();
        // A size no frame has asked for lately (one a zoom passed through at its end) is not
        // made: it would only be released as stale once made.
        if (stale(*job)) {
            inFlight_.erase({job->name, job->size});
            continue;
        }
        job->state = Job::State::Running;
        return job;
    }
    return nullptr;
}

void Resources::runSlice(double seconds) {
    // At least one band of rows a slice, so that the work always moves on; a picture takes as
    // many slices as its bands need.
    const double until = now() + seconds;
    do {
        if (slicing_ && stale(*slicing_)) {
            std::lock_guard<std::mutex> lock(mutex_);
            inFlight_.erase({slicing_->name, slicing_->size});
            slicing_.reset();
        }
        if (!slicing_ && !(slicing_ = nextSliceJob())) return;
        const JobPtr job = slicing_;
        const auto [w, h] = job->size;
        SDL_Surface* s = nullptr;
        bool done = false;
        if (!job->bands) {
            if (disk_.enabled() && !job->diskTried) {
                job->diskTried = true;
                if ((s = disk_.load(job->hash, w, h))) {
                    ++fromDisk_;
                    done = true;
                }
            }
            if (!done && !(job->svg && (job->bands = BandedRaster::start(job->svg, w, h)))) {
                s = make(disk_, *job, rasterised_, fromDisk_);  // a file no band can be cut from: whole
                done = true;
            }
        }
        const int bandsBefore = job->bands ? job->bands->bands() : 0;
        if (!done && job->bands->step(std::max(0.0, until - now()))) {
            bands_ += job->bands->bands() - bandsBefore;
            s = job->bands->take();
            job->bands.reset();
            if (s) {
                ++rasterised_;
                disk_.store(job->hash, w, h, s);
            }
            done = true;
        }
        if (!done) {  // the time is up: the bands go on in the next slice
            bands_ += job->bands->bands() - bandsBefore;
            return;
        }
        slicing_.reset();
        std::lock_guard<std::mutex> lock(mutex_);
        job->surface = s;
        job->state = Job::State::Done;
    } while (now() < until);
}

// The raster the slices are making, finished now (a frame that cannot do without it).
void Resources::finishSlicing() {
    if (!slicing_) return;
    const JobPtr job = slicing_;
    slicing_.reset();
    SDL_Surface* s = nullptr;
    if (job->bands) {
        const int bandsBefore = job->bands->bands();
        while (!job->bands->step(1e9)) {
        }
        bands_ += job->bands->bands() - bandsBefore;
        if ((s = job->bands->take())) {
            ++rasterised_;
            disk_.store(job->hash, job->size.first, job->size.second, s);
        }
        job->bands.reset();
    } else {
        s = make(disk_, *job, rasterised_, fromDisk_);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    job->surface = s;
    job->state = Job::State::Done;
}

void Resources::collectDone(SDL_Renderer* renderer) {
    std::vector<JobPtr> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = inFlight_.begin(); it != inFlight_.end();) {
            if (it->second->state == Job::State::Done) {
                done.push_back(it->second);
                it = inFlight_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (JobPtr& j : done) {
        PictureData* p = picture(j->name);
        if (!p || !renderer) {
            if (j->surface) SDL_FreeSurface(j->surface);
            continue;
        }
        if (p->textures.count(j->size)) {  // made meanwhile by a frame that could not wait
            if (j->surface) SDL_FreeSurface(j->surface);
            continue;
        }
        keep(renderer, j->name, *p, j->size, j->surface);
        p->textures[j->size].ahead = j->ahead;
        ++exactMade_;
    }
}

void Resources::stopBackground() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    if (worker_.joinable()) worker_.join();
    slicing_.reset();
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
    workerRunning_ = false;
    for (auto& [_, j] : inFlight_)
        if (j->surface) SDL_FreeSurface(j->surface);
    inFlight_.clear();
    queue_.clear();
}

void Resources::prepareTemplate(const std::string& path, const Object& parent) {
    std::vector<Coming> templates;
    if (!path.empty()) templates.push_back({path, parent.size});
    prepareTemplates(std::move(templates));
}

void Resources::prepareTemplates(std::vector<Coming> templates) {
    pending_ = std::move(templates);
    pendingStarted_ = false;
    pendingFrom_ = world().frame() + kPrepareAfterFrames;
    if (pending_.empty()) {
        comingPictures_.clear();
        comingTemplates_.clear();
    }
}

// Pictures a component holds for its code to show later (a die's faces, a switch's on and
// off) are shown where a picture of the same proportions and size is shown now: they are
// asked for at the sizes of the pictures already asked for whose native size is theirs.
void Resources::namedByCode(const Object& root, std::vector<PictureRequest>& requests) {
    std::set<std::string> named;
    std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& v) {
        if (v.is_array()) {
            for (const auto& e : v) collect(e);
        } else if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            if (!s.empty() && s.size() < 200 && s.find_first_of(" {}") == std::string::npos) named.insert(s);
        }
    };
    std::function<void(const Object&)> visit = [&](const Object& o) {
        for (auto& c : o.components()) {
            if (dynamic_cast<const Graphic*>(c.get())) continue;
            if (const TypeInfo* t = Registry::instance().type(c->typeName()))
                for (const FieldInfo& f : t->fields)
                    if (f.describe) collect(f.describe(*c, root));
        }
        for (auto& ch : o.children()) visit(*ch);
    };
    visit(root);
    std::set<std::string> asked;
    for (const PictureRequest& r : requests) asked.insert(r.name);
    // Pictures numbered alike ("i/tile_0" ... "i/tile_15") are one set: where one is shown,
    // code may show any other.
    for (const std::string& shownName : asked) {
        size_t digits = shownName.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(shownName[digits - 1]))) --digits;
        if (digits == shownName.size() || digits == 0 || shownName.size() - digits > 3) continue;
        const std::string stem = shownName.substr(0, digits);
        for (int k = 0, misses = 0; k < 100 && misses < 2; ++k) {
            const std::string candidate = stem + std::to_string(k);
            if (named.count(candidate) || asked.count(candidate)) continue;
            if (assetExists(candidate + ".svg")) {
                named.insert(candidate);
                misses = 0;
            } else if (k > 0) {
                ++misses;
            }
        }
    }
    const std::vector<PictureRequest> shown = requests;
    for (const std::string& name : named) {
        if (asked.count(name) || !(assetExists(name + ".svg"))) continue;
        Vec2 n;
        if (!nativeSize(name, n)) continue;
        std::set<std::pair<int, int>> sizes;
        for (const PictureRequest& r : shown) {
            Vec2 m;
            if (nativeSize(r.name, m) && std::fabs(m.x - n.x) < 0.5f && std::fabs(m.y - n.y) < 0.5f &&
                sizes.insert({static_cast<int>(std::lround(r.pixelW)), static_cast<int>(std::lround(r.pixelH))}).second)
                requests.push_back({name, r.pixelW, r.pixelH});
        }
    }
}

// The scene to come's next file: laid out, and its pictures queued. One a frame, so that a
// scene of several files (a level with its panel, fireworks and the next level) is never
// laid out in one frame.
void Resources::buildPendingTemplate() {
    if (pending_.empty()) return;
    if (!pendingStarted_) {
        comingPictures_.clear();
        comingTemplates_.clear();
        pendingStarted_ = true;
    }
    const Coming coming = std::move(pending_.front());
    pending_.erase(pending_.begin());
    comingTemplates_.push_back(coming.path);
    const nlohmann::json* doc = templateJson(coming.path);
    if (!doc) return;
    std::vector<std::string> errors;
    std::unique_ptr<Object> tree = Loader::build(*doc, coming.path + ".json", errors);
    if (!tree) return;  // its faults are reported when it is made for real
    // Laid out under a stand-in for the object it will be made under; never brought to life.
    Object parent("Prepared");
    parent.size = coming.parentSize;
    Object* root = parent.addChild(std::move(tree));
    std::vector<PictureRequest> requests;
    std::function<void(const Object&)> visit = [&](const Object& o) {
        if (!o.activeSelf() && !coming.hiddenToo) return;
        for (auto& c : o.components())
            if (auto* g = dynamic_cast<const Graphic*>(c.get())) g->neededPictures(requests, viewport().scale);
        for (auto& ch : o.children()) visit(*ch);
    };
    visit(parent);
    namedByCode(*root, requests);
    for (const PictureRequest& r : requests) {
        PictureData* p = picture(r.name);
        if (!p) continue;
        comingPictures_.insert(r.name);
        if (!p->svg) continue;
        const Size size = exactSize(*p, r.pixelW, r.pixelH);
        if (!p->textures.count(size)) queueBackground(r.name, *p, size, true);
    }
}

void Resources::beginFrame(SDL_Renderer* renderer, const World& world) {
    ++frame_;
    // The scene to come waits for this one's first frames: they have the machine to themselves.
    if (!pending_.empty() && world.frame() >= pendingFrom_) {
        // What the scenes before left goes first, all of it: the room is the next scene's, and
        // three scenes' pictures are never held at once.
        if (!pendingStarted_) releaseUnused(world, 0);
        buildPendingTemplate();
    }
    if (!threads_) runSlice(sliceSeconds_);
    collectDone(renderer);
    // Looked at as soon as memory grows past the budget, and once a second (a new scene leaves
    // the old one's pictures unused without growing).
    if (world.frame() + 60 < nextReleaseCheck_) nextReleaseCheck_ = 0;  // a new world
    if (textureBytes_ > usedBytesAtRelease_ + unusedBudget_ ||
        (textureBytes_ > unusedBudget_ && world.frame() >= nextReleaseCheck_)) {
        releaseUnused(world);
        nextReleaseCheck_ = world.frame() + 60;
    }
    if (frame_ >= nextStaleCheck_) {
        releaseStaleSizes();
        nextStaleCheck_ = frame_ + 30;
    }
}

// A picture that moved was drawn from its buckets, and once at rest from its own raster: a
// size it was drawn at (or made for, and came too late), where another size of it has been
// drawn for a while since, goes. (A size made ahead for the scene to come and not drawn yet,
// a hidden panel's, stays.)
void Resources::releaseStaleSizes() {
    bool any = false;
    for (auto& [name, p] : pictures_) {
        if (p.textures.size() < 2) continue;
        std::uint64_t newest = 0;
        for (auto& [_, e] : p.textures) newest = std::max(newest, e.lastDrawn);
        for (auto it = p.textures.begin(); it != p.textures.end();) {
            TextureEntry& e = it->second;
            if ((e.ahead && !e.drawn) || e.lastDrawn + kStaleFrames >= newest) {
                ++it;
                continue;
            }
            if (e.texture) SDL_DestroyTexture(e.texture);
            textureBytes_ -= e.bytes;
            ++released_;
            any = true;
            it = p.textures.erase(it);
        }
    }
#if defined(__GLIBC__)
    if (any) malloc_trim(0);
#else
    (void)any;
#endif
}

void Resources::finishBackground(SDL_Renderer* renderer) {
    while (!pending_.empty()) buildPendingTemplate();
    if (threads_) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!queue_.empty() && !workerRunning_) startWorker();
        done_.wait(lock, [this] {
            for (auto& [_, j] : inFlight_)
                if (j->state != Job::State::Done) return false;
            return true;
        });
    } else {
        while (true) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (queue_.empty() && !slicing_) break;
            }
            runSlice(0);
            finishSlicing();
        }
    }
    collectDone(renderer);
}

// ---- memory

void Resources::release(PictureData& p, const std::string& name) {
    (void)name;
    for (auto& [_, e] : p.textures) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        textureBytes_ -= e.bytes;
        ++released_;
    }
    p.textures.clear();
    p.asked.clear();
}

void Resources::releaseUnused(const World& world) {
    releaseUnused(world, unusedBudget_);
}

void Resources::releaseUnused(const World& world, std::uint64_t budget) {
    std::set<std::string> used = comingPictures_;
    std::vector<PictureRequest> requests;
    std::function<void(const Object&)> visit = [&](const Object& o) {
        if (!o.alive()) return;
        for (auto& c : o.components())
            if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->alive()) g->neededPictures(requests, 1);
        for (auto& ch : o.children()) visit(*ch);
    };
    for (auto& r : world.roots()) visit(*r);
    for (const PictureRequest& r : requests) used.insert(r.name);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [key, _] : inFlight_) used.insert(key.first);
    }
    std::uint64_t usedBytes = 0;
    std::vector<std::pair<std::uint64_t, std::string>> unused;  // by the frame last drawn
    for (auto& [name, p] : pictures_) {
        std::uint64_t bytes = 0;
        for (auto& [_, e] : p.textures) bytes += e.bytes;
        if (used.count(name))
            usedBytes += bytes;
        else if (!p.textures.empty())
            unused.push_back({p.lastDrawn, name});
    }
    std::sort(unused.begin(), unused.end());
    std::uint64_t unusedBytes = textureBytes_ - usedBytes;
    bool any = false;
    for (auto& [_, name] : unused) {
        if (unusedBytes <= budget) break;
        PictureData& p = pictures_[name];
        std::uint64_t bytes = 0;
        for (auto& [__, e] : p.textures) bytes += e.bytes;
        release(p, name);
        unusedBytes -= bytes;
        any = true;
        // Its text goes too: read again if it is ever shown again.
        if (p.svg && !p.surface) pictures_.erase(name);
    }
    usedBytesAtRelease_ = usedBytes;
    any = releaseTemplates(world) || any;
#if defined(__GLIBC__)
    // Freed rasters leave whole pages in the allocator's arenas: give them back.
    if (any) malloc_trim(0);
#else
    (void)any;
#endif
}

// Parsed templates are kept while a live object was made from them (or from one that nests
// them), and while they are the scene to come; the others are read again when next asked for.
bool Resources::releaseTemplates(const World& world) {
    std::set<std::string> kept;
    std::vector<const nlohmann::json*> todo;  // a stack: files may nest deep
    auto keep = [&](const std::string& path) {
        if (path.empty() || !kept.insert(path).second) return;
        auto it = templates_.find(path);
        if (it != templates_.end()) todo.push_back(it->second.get());
    };
    for (const Coming& c : pending_) keep(c.path);
    for (const std::string& path : comingTemplates_) keep(path);
    std::vector<const Object*> objects;
    for (auto& r : world.roots()) objects.push_back(r.get());
    while (!objects.empty()) {
        const Object* o = objects.back();
        objects.pop_back();
        if (!o->alive()) continue;
        keep(o->templatePath);
        for (auto& ch : o->children()) objects.push_back(ch.get());
    }
    while (!todo.empty()) {
        const nlohmann::json* j = todo.back();
        todo.pop_back();
        if (j->is_object())
            if (auto t = j->find("template"); t != j->end() && t->is_string()) keep(t->get_ref<const std::string&>());
        if (j->is_structured())
            for (const auto& e : *j) todo.push_back(&e);
    }
    return std::erase_if(templates_, [&](const auto& e) { return !kept.count(e.first); }) > 0;
}

void Resources::setCacheFolder(const std::string& folder, std::uint64_t maxBytes) {
    disk_.setFolder(folder, maxBytes);
}

Resources::Counts Resources::counts() const {
    Counts c;
    c.rasterised = rasterised_;
    c.drafts = drafts_;
    c.fromDisk = fromDisk_;
    c.made = made_;
    c.exactMade = exactMade_;
    c.waited = waited_;
    c.bands = bands_;
    c.released = released_;
    c.textureBytes = textureBytes_;
    c.templatesRead = templatesRead_;
    return c;
}

bool Resources::hasTexture(const std::string& name) const {
    auto it = pictures_.find(name);
    return it != pictures_.end() && !it->second.textures.empty();
}

std::vector<std::pair<int, int>> Resources::textureSizes(const std::string& name) const {
    std::vector<std::pair<int, int>> out;
    auto it = pictures_.find(name);
    if (it != pictures_.end())
        for (auto& [size, _] : it->second.textures) out.push_back(size);
    return out;
}

void Resources::dropTextures() {
    for (auto& [_, p] : pictures_) {
        for (auto& [b, e] : p.textures)
            if (e.texture) SDL_DestroyTexture(e.texture);
        p.textures.clear();
    }
    textureBytes_ = 0;
    usedBytesAtRelease_ = 0;
}

void Resources::clear() {
    stopBackground();
    dropTextures();
    for (auto& [_, p] : pictures_)
        if (p.surface) SDL_FreeSurface(p.surface);
    pictures_.clear();
    templates_.clear();
    missingTemplates_.clear();
    pending_.clear();
    comingTemplates_.clear();
    comingPictures_.clear();
    templatesRead_ = 0;
    rasterised_ = 0;
    fromDisk_ = 0;
    made_ = exactMade_ = released_ = waited_ = drafts_ = bands_ = 0;
    startKept_ = false;
}

}  // namespace engine
