#pragma once
// Resources by name: pictures (".svg", then ".png") rasterised for the size they are drawn
// at and cached (in memory, and on disk when given a folder), and templates (JSON) parsed once.
//
// A picture at rest is rasterised at the size it is drawn at, to the pixel, so drawing it
// never scales; while its drawn size changes from frame to frame (a door opening, a panel
// popping in) it is drawn from a few size buckets (powers of two of its native size), so an
// animation never rasterises. Rasters are made on worker threads: those a new scene's first
// frame needs side by side before it is drawn, and those a scene to come will need (see
// prepareTemplate) in the background while the current one plays; textures are made on the
// thread that draws. Where there are no threads (setThreads(false), and always in the
// browser) the background work runs in slices at the start of each frame drawn, a large
// picture a band of rows at a time (svg_bands.h), so that no frame waits for a whole one,
// and a window's new scene shows its large pictures first from small rasters (setDrafts).

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/picture_cache.h"
#include "platform.h"

namespace engine {

class BandedRaster;
class Object;
class World;

// A picture a graphic is about to draw, at about this many output pixels.
struct PictureRequest {
    std::string name;
    float pixelW = 0, pixelH = 0;
};

class Resources {
public:
    Resources();
    ~Resources();
    // Template or scene by resource path without extension ("p/GS7", "scenes/SceneMenu"),
    // parsed when first asked for. Good until pictures are next released (releaseUnused):
    // a template that no live object was made from and that is not the scene to come is
    // then forgotten, and read again when next asked for.
    const nlohmann::json* templateJson(const std::string& path);
    bool templateExists(const std::string& path);

    bool pictureExists(const std::string& name);
    // The picture's own size in canvas units (the SVG's viewBox, or the PNG's pixels);
    // false (and one log line) when there is no such picture.
    bool nativeSize(const std::string& name, Vec2& size);
    // A texture of the picture for drawing `pixelW` x `pixelH` output pixels: the raster of
    // exactly that size when there is one, or when the picture has none yet; otherwise the
    // size bucket's (made now if need be), and when the same size was asked for in the frame
    // before too (the picture is at rest) the exact raster is made in the background for the
    // frames to come. nullptr if missing.
    SDL_Texture* texture(SDL_Renderer* renderer, const std::string& name, float pixelW, float pixelH);
    // Makes the exact rasters of those requests that have none yet, side by side on worker
    // threads, and their textures: a new scene's first frame then waits for its largest
    // picture rather than for all of them one after another. Rasters the background was
    // making are taken over or waited for, never made twice.
    void prepare(SDL_Renderer* renderer, const std::vector<PictureRequest>& requests);
    // The pictures an instance of template `path` will draw when made under `parent` (an
    // object of its size) are made in the background from the frame drawn 30 frames later, and kept
    // from release while they are the scene to come. One scene to come at a time: a later call
    // replaces an earlier one; "" forgets it.
    void prepareTemplate(const std::string& path, const Object& parent);
    // A template the scene to come makes, the size of the object it is made under, and whether
    // the pictures of its hidden objects are made too (a panel that is sure to show).
    struct Coming {
        std::string path;
        Vec2 parentSize{0, 0};
        bool hiddenToo = false;
    };
    // The scene to come as several templates (a scene and the level made in it), in order:
    // as prepareTemplate, the earlier ones first. An empty list forgets it.
    void prepareTemplates(std::vector<Coming> templates);
    // Once a frame, before drawing: makes textures of the rasters the background finished,
    // runs a slice of background work when there are no threads, and releases pictures
    // under the memory budget.
    void beginFrame(SDL_Renderer* renderer, const World& world);
    // Waits until the background has nothing left to make, and makes their textures (tests
    // and benchmarks: the state a player reaches after a few seconds of play).
    void finishBackground(SDL_Renderer* renderer);

    // A picture drawn in one colour everywhere (a white square stretched into a fading
    // cover or a veil): true and that colour once the picture has been rasterised, so that it
    // can be filled as a rectangle rather than stretched as a texture.
    bool solidColor(const std::string& name, Color& color);
    // The file path of a picture ("i/gs3.svg"), or "" when there is none.
    std::string picturePath(const std::string& name);

    // Rasters kept on disk in `folder` ("" for none), within `maxBytes`.
    void setCacheFolder(const std::string& folder, std::uint64_t maxBytes);
    PictureCache& diskCache() { return disk_; }
    // Worker threads (the default where there are threads), or everything on the drawing
    // thread, the background in slices of about `sliceSeconds` a frame (at least one band of
    // a picture's rows a frame: 0 is a band a frame).
    void setThreads(bool on) { threads_ = on; }
    bool threads() const { return threads_; }
    void setSliceSeconds(double s) { sliceSeconds_ = s; }
    // Without threads, whether a frame shown to a player draws a large picture first from a
    // small raster rather than wait for its own (see prepare). Off by default: a headless run
    // draws every frame whole, as its screenshots expect; the window turns it on.
    void setDrafts(bool on) { draftsOn_ = on; }
    // Bytes of textures that neither the current scene nor the one to come uses, kept for
    // when they come back; beyond it the least recently drawn are released.
    void setUnusedBudget(std::uint64_t bytes) { unusedBudget_ = bytes; }
    // Releases the textures of pictures no object of the world shows (active or not) and the
    // scene to come does not need, down to the unused budget, and the parsed templates no
    // live object was made from.
    void releaseUnused(const World& world);

    struct Counts {
        int rasterised = 0;              // SVG rasters made
        int drafts = 0;                  // small first rasters of large pictures (no threads)
        int fromDisk = 0;                // rasters read from the disk cache
        int made = 0;                    // textures made
        int exactMade = 0;               // of which at a size some graphic was drawn at, at rest
        int released = 0;                // textures released
        int waited = 0;                  // rasters the drawing thread made or waited for
        int bands = 0;                   // bands of rows the slices drew (no threads)
        std::uint64_t textureBytes = 0;  // held now
        int templatesRead = 0;           // template files parsed
    };
    Counts counts() const;
    bool hasTexture(const std::string& name) const;
    // The sizes the picture has textures of.
    std::vector<std::pair<int, int>> textureSizes(const std::string& name) const;

    void dropTextures();  // the renderer is going away
    void clear();

private:
    using Size = std::pair<int, int>;
    struct TextureEntry {
        SDL_Texture* texture = nullptr;
        std::uint64_t bytes = 0;
        std::uint64_t lastDrawn = 0;  // frame
        bool drawn = false;           // drawn since it was made
        bool ahead = false;           // made for the scene to come
    };
    struct PictureData {
        bool loaded = false, missing = false, svg = false;
        std::string path;
        std::shared_ptr<const std::string> svgText;
        std::uint64_t hash = 0;  // of the SVG text
        Vec2 native{0, 0};
        SDL_Surface* surface = nullptr;                                 // PNG only
        std::map<Size, TextureEntry> textures;                          // by raster size
        std::map<Size, std::pair<std::uint64_t, std::uint64_t>> asked;  // exact sizes asked for: last frame, since
        std::uint64_t lastDrawn = 0;
        int solid = -1;  // unknown until first rasterised; then 0 or 1
        Color solidColor;
    };
    // A raster to make, on whichever thread gets to it first.
    struct Job {
        std::string name;
        Size size;
        std::shared_ptr<const std::string> svg;
        std::uint64_t hash = 0;
        SDL_Surface* surface = nullptr;
        enum class State { Queued, Running, Done } state = State::Queued;
        bool diskTried = false;               // the disk cache was looked in already: the raster is drawn
        bool ahead = false;                   // for the scene to come, not for a size drawn now
        std::uint64_t wanted = 0;             // the frame a graphic last asked for it
        std::shared_ptr<BandedRaster> bands;  // made in slices: the rows drawn so far
    };
    using JobPtr = std::shared_ptr<Job>;

    PictureData* picture(const std::string& name);
    Size exactSize(const PictureData& p, float pixelW, float pixelH) const;
    Size bucketSize(const PictureData& p, float pixelW, float pixelH) const;
    // The raster of a job: from the disk cache, else drawn (and written to the cache).
    static SDL_Surface* make(PictureCache& disk, const Job& job, std::atomic<int>& rasterised,
                             std::atomic<int>& fromDisk);
    SDL_Texture* keep(SDL_Renderer* renderer, const std::string& name, PictureData& p, Size size, SDL_Surface* surface);
    SDL_Texture* hold(PictureData& p, Size size, SDL_Texture* texture, std::uint64_t bytes);
    // Where the renderer keeps textures in plain memory, the rasters of those jobs found on
    // the disk are read straight into new textures, side by side, while the drawing thread
    // makes the next texture; those are kept and returned, and taken out of `jobs`.
    std::vector<JobPtr> readIntoTextures(SDL_Renderer* renderer, std::vector<JobPtr>& jobs);
    void queueBackground(const std::string& name, PictureData& p, Size size, bool ahead = false);
    // That raster is in the background's hands (and wanted still, as a frame drew its picture).
    bool queued(const std::string& name, Size size);
    void startWorker();
    void workerLoop();
    void stopBackground();
    void collectDone(SDL_Renderer* renderer);
    void runSlice(double seconds);
    // The next raster for the slices to make, past those no longer wanted.
    JobPtr nextSliceJob();
    void finishSlicing();
    // Not for the scene to come, and not asked for in the last few frames: a size a picture
    // was at rest at, or a bucket it moved through, that it has left (a zoom's last frames).
    bool stale(const Job& job) const { return !job.ahead && job.wanted + kUnwantedFrames < frame_; }
    static constexpr std::uint64_t kUnwantedFrames = 3;
    void buildPendingTemplate();
    void namedByCode(const Object& root, std::vector<PictureRequest>& requests);
    static void runSideBySide(std::vector<JobPtr>& jobs, PictureCache& disk, std::atomic<int>& rasterised,
                              std::atomic<int>& fromDisk);
    void release(PictureData& p, const std::string& name);
    void releaseUnused(const World& world, std::uint64_t budget);
    void releaseStaleSizes();
    bool releaseTemplates(const World& world);

    std::unordered_map<std::string, std::unique_ptr<nlohmann::json>> templates_;
    std::unordered_map<std::string, bool> missingTemplates_;
    std::unordered_map<std::string, PictureData> pictures_;

    PictureCache disk_;
    bool threads_ = hostHasThreads();
    bool draftsOn_ = false;
    bool startKept_ = false;  // the first scene's rasters are listed for the cache to keep
    double sliceSeconds_ = 0.004;
    std::uint64_t unusedBudget_ = 4ull << 20;
    long nextReleaseCheck_ = 0;  // the world's frame
    static constexpr std::uint64_t kStaleFrames = 30;
    std::uint64_t nextStaleCheck_ = 0;  // frame_
    std::uint64_t frame_ = 1;
    std::uint64_t textureBytes_ = 0, usedBytesAtRelease_ = 0;

    // The scene to come: its templates, until built; then the pictures it needs.
    std::vector<Coming> pending_;
    static constexpr int kPrepareAfterFrames = 30;
    long pendingFrom_ = 0;         // the world's frame
    bool pendingStarted_ = false;  // some of its files are built
    std::set<std::string> comingPictures_;
    std::vector<std::string> comingTemplates_;

    // Background rasters: every one not yet made into a texture, by picture and size.
    mutable std::mutex mutex_;
    std::condition_variable done_;
    std::map<std::pair<std::string, Size>, JobPtr> inFlight_;
    std::deque<JobPtr> queue_;
    JobPtr slicing_;  // the raster the slices are making, band by band
    std::thread worker_;
    bool workerRunning_ = false, stopping_ = false;

    std::atomic<int> rasterised_{0}, fromDisk_{0};
    int made_ = 0, exactMade_ = 0, released_ = 0, waited_ = 0, templatesRead_ = 0, drafts_ = 0, bands_ = 0;
};

Resources& resources();

// Reads the width and height of an SVG document: its viewBox, else width/height attributes.
bool svgSize(const std::string& svgText, Vec2& size);

}  // namespace engine
