// Pictures made ahead and kept: rasters on disk give the frames drawn fresh, a damaged entry
// is made again, the pictures of a scene to come are ready before it is made (with worker
// threads and in slices of frames), a still picture is drawn at its own size while an
// animated one keeps to a bucket, and releasing memory keeps what the scene shows.

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "engine/render.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "engine_support.h"

namespace picturecachetest {

namespace fs = std::filesystem;
using enginetest::EngineTest;

// Draws the world as it stands, without stepping it, and reads the frame back. A second call
// therefore gives the resources another frame to work in while no time passes in the scene; the
// tests of slices and of resting pictures rely on this.
std::vector<Uint32> drawnPixels() {
    engine::renderer().render(engine::world());
    return enginetest::readPixels();
}

const char* kRings =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 80">)svg"
    R"svg(<defs><linearGradient id="g" x1="0%" y1="0%" x2="100%" y2="100%"><stop offset="0%" stop-color="#2b1d4e"/>)svg"
    R"svg(<stop offset="100%" stop-color="#f0a040"/></linearGradient></defs>)svg"
    R"svg(<rect width="120" height="80" rx="12" fill="url(#g)"/><circle cx="60" cy="40" r="25" fill="none" stroke="#ffffff" stroke-width="6"/></svg>)svg";
const char* kDot =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 40"><circle cx="20" cy="20" r="18" fill="#3c8dd0"/></svg>)svg";
const char* kVeil =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#d04080"/></svg>)svg";
const char* kBar =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 20"><rect width="100" height="20" fill="#203040"/>)svg"
    R"svg(<rect width="50" height="20" fill="#e0c060"/></svg>)svg";

class PictureCacheTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder_ = fs::temp_directory_path() / ("tessarine-pictures-" + std::to_string(getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
    }
    void TearDown() override {
        engine::resources().setCacheFolder("", 0);
        engine::resources().setThreads(engine::hostHasThreads());
        engine::resources().setDrafts(false);
        engine::resources().setUnusedBudget(4ull << 20);
        engine::resources().setSliceSeconds(0.004);
        fs::remove_all(folder_);
        EngineTest::TearDown();
    }
    void writePictures() {
        writeAsset("pic/rings.svg", kRings);
        writeAsset("pic/dot.svg", kDot);
        writeAsset("pic/bar.svg", kBar);
        writeAsset("pic/veil.svg", kVeil);
    }
    // Forgets every picture in memory; the next frame makes them again, as a new run's first does.
    static void forget() {
        engine::resources().clear();
        engine::renderer().picturesMayBeNew();
    }
    static engine::Resources::Counts counts() { return engine::resources().counts(); }
    fs::path folder_;
};

// A picture drawn large, stretched, turned, kept to its proportions and small.
const char* kScene = R"({"name": "Root", "children": [
    {"name": "Big", "size": [1000, 700], "components": [{"type": "Image", "picture": "pic/rings"}]},
    {"name": "Stretched", "pos": [0, -600], "size": [900, 120.4], "components": [{"type": "Image", "picture": "pic/rings"}]},
    {"name": "Turned", "pos": [-250, 600], "size": [300, 300], "rotation": 30, "components": [{"type": "Image", "picture": "pic/dot"}]},
    {"name": "Kept", "pos": [250, 600], "size": [400, 160], "components": [{"type": "Image", "picture": "pic/dot", "preserveAspect": true}]},
    {"name": "Bar", "pos": [0, 850], "size": [611.5, 61], "components": [{"type": "Image", "picture": "pic/bar", "color": [1, 1, 1, 0.6]}]},
    {"name": "Veil", "pos": [0, -200], "size": [1080, 500], "components": [{"type": "Image", "picture": "pic/veil", "color": [1, 1, 1, 0.5]}]}]})";

TEST_F(PictureCacheTest, FramesDrawnFromTheDiskCacheAreTheFramesDrawnFresh) {
    writePictures();
    engine::resources().setCacheFolder(folder_.string(), 64ull << 20);
    addTree(kScene);
    firstFrame();
    const std::vector<Uint32> fresh = drawnPixels();
    const auto first = counts();
    EXPECT_EQ(first.fromDisk, 0);
    EXPECT_GE(first.rasterised, 5) << "each picture at each size it is drawn at";
    EXPECT_EQ(engine::resources().diskCache().counts().written, first.rasterised);

    forget();
    const std::vector<Uint32> cached = drawnPixels();
    const auto second = counts();
    EXPECT_EQ(second.rasterised, 0) << "nothing drawn again";
    EXPECT_EQ(second.fromDisk, first.rasterised);
    ASSERT_EQ(fresh.size(), cached.size());
    EXPECT_TRUE(fresh == cached) << "the frame from the disk differs from the one drawn fresh";
    engine::Color veil;
    ASSERT_TRUE(engine::resources().solidColor("pic/veil", veil))
        << "a one-colour picture read from the disk is still filled";
    EXPECT_NEAR(veil.r, 0xd0 / 255.0f, 1e-6f);
    EXPECT_NEAR(veil.g, 0x40 / 255.0f, 1e-6f);
    EXPECT_NEAR(veil.b, 0x80 / 255.0f, 1e-6f);
    EXPECT_NE(fresh, std::vector<Uint32>(fresh.size(), fresh[0])) << "the frame shows something";
}

TEST_F(PictureCacheTest, ADamagedOrStaleEntryIsMadeAgain) {
    writeAsset("pic/rings.svg", kRings);
    engine::resources().setCacheFolder(folder_.string(), 64ull << 20);
    addTree(
        R"({"name": "Root", "children": [{"name": "P", "size": [240, 160], "components": [{"type": "Image", "picture": "pic/rings"}]}]})");
    firstFrame();
    const std::vector<Uint32> fresh = drawnPixels();
    const std::string entry =
        engine::resources().diskCache().entryPath(engine::contentHash(kRings, std::strlen(kRings)), 240, 160);
    ASSERT_TRUE(fs::exists(entry));
    const auto good = fs::file_size(entry);

    struct Damage {
        const char* what;
        std::function<void(std::fstream&)> apply;
        bool truncate = false;
        bool fifo = false;  // a FIFO in the entry's place: opening it for reading would wait for a writer
    };
    // Bits of one byte turned over.
    auto at = [](std::streamoff where, char bits) {
        return [where, bits](std::fstream& f) {
            f.seekg(where);
            const char was = static_cast<char>(f.get());
            f.seekp(where);
            f.put(static_cast<char>(was ^ bits));
        };
    };
    const std::vector<Damage> damages = {
        {"a pixel", at(40 + 5000, '\x7f')},    {"the magic", at(0, 'X')},
        {"the format version", at(4, '\x08')}, {"the size in the header", at(12, '\x01')},
        {"the content key", at(24, '\x55')},   {"the pixel format (red and blue swapped)", at(22, '\x40')},
        {"the checksum", at(32, '\x01')},      {"cut short", [](std::fstream&) {}, true},
        {"empty", [](std::fstream&) {}, true}, {"a FIFO", [](std::fstream&) {}, false, true},
    };
    for (const Damage& d : damages) {
        if (d.fifo) {
            fs::remove(entry);
            ASSERT_EQ(::mkfifo(entry.c_str(), 0644), 0);
        } else if (d.truncate) {
            fs::resize_file(entry, std::string(d.what) == "empty" ? 0 : good / 2);
        } else {
            std::fstream f(entry, std::ios::in | std::ios::out | std::ios::binary);
            d.apply(f);
        }
        forget();
        const std::vector<Uint32> again = drawnPixels();
        EXPECT_EQ(counts().rasterised, 1) << d.what << ": made again";
        EXPECT_EQ(counts().fromDisk, 0) << d.what;
        EXPECT_TRUE(again == fresh) << d.what << ": drawn as before";
        ASSERT_TRUE(fs::exists(entry)) << d.what << ": written anew";
        EXPECT_EQ(fs::file_size(entry), good) << d.what;
        forget();
        drawnPixels();
        EXPECT_EQ(counts().fromDisk, 1) << d.what << ": the new entry is read";
    }
}

// Works on a PictureCache of its own, apart from the shared resources. Twenty entries of 64 x 64
// pixels at 4 bytes each come to 320 KiB against a bound of 100 KiB, so storing them must push
// older ones out.
TEST_F(PictureCacheTest, TheFolderIsKeptWithinItsBound) {
    engine::PictureCache cache;
    const int side = 64;  // 16 KiB an entry
    cache.setFolder(folder_.string(), 100 * 1024);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 20; ++i) {
        // Each entry gets its own fill value, so the pixel compared at the end tells entry 19 from
        // the others.
        SDL_FillRect(s, nullptr, static_cast<Uint32>(i * 977));
        cache.store(static_cast<std::uint64_t>(i), side, side, s);
    }
    std::uintmax_t total = 0;
    int entries = 0;
    for (const auto& e : fs::directory_iterator(folder_)) total += e.file_size(), ++entries;
    EXPECT_LE(total, 100u * 1024);
    // At most six entries of 16 KiB fit in 100 KiB. The lower limit of three leaves the cache free
    // to clear some way below its bound, but not to empty itself.
    EXPECT_GE(entries, 3);
    // The newest stays, with its pixels.
    SDL_Surface* last = cache.load(19, side, side);
    ASSERT_NE(last, nullptr);
    // The surface still holds the fill of the last turn of the loop, i = 19, so it serves as the
    // expected picture.
    EXPECT_EQ(static_cast<Uint32*>(last->pixels)[0], static_cast<Uint32*>(s->pixels)[0]);
    EXPECT_EQ(cache.load(0, side, side), nullptr) << "the oldest went first";
    // The surface given by load belongs to the caller, who frees it.
    SDL_FreeSurface(last);
    SDL_FreeSurface(s);
}

// A read marks its entry used again only when it was last marked a day ago or more, so that a
// start does not rewrite every entry it reads (the browser copies each changed file out).
TEST_F(PictureCacheTest, AReadMarksItsEntryUsedToTheDay) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the toolchain's file system does not give back the file times a test sets";
#endif
    engine::PictureCache cache;
    const int side = 16;
    cache.setFolder(folder_.string(), 1 << 20);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(s, nullptr);
    cache.store(7, side, side, s);
    cache.store(8, side, side, s);
    fs::path recent, old;
    for (const auto& e : fs::directory_iterator(folder_))
        if (e.path().extension() == ".px") (recent.empty() ? recent : old) = e.path();
    ASSERT_FALSE(old.empty());
    const auto setAge = [](const fs::path& p, std::int64_t seconds) {
        const std::time_t at = std::time(nullptr) - static_cast<std::time_t>(seconds);
        const timespec times[2] = {{at, 0}, {at, 0}};
        return ::utimensat(AT_FDCWD, p.c_str(), times, 0) == 0;
    };
    const auto age = [](const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? std::time(nullptr) - st.st_mtime : -1;
    };
    const std::int64_t day = engine::PictureCache::kUsedResolutionSeconds;
    ASSERT_TRUE(setAge(recent, day / 2));
    ASSERT_TRUE(setAge(old, day + 60));
    for (std::uint64_t content : {7, 8}) {
        SDL_Surface* read = cache.load(content, side, side);
        ASSERT_NE(read, nullptr);
        SDL_FreeSurface(read);
    }
    EXPECT_GE(age(recent), day / 2 - 5) << "used within the day: left as it was";
    EXPECT_LE(age(old), 5) << "last used over a day ago: marked used now";
    SDL_FreeSurface(s);
}

// What the next start waits for outlives a session's newer pictures; the list it is kept by
// is the last one given, and the first scene's first frame gives it.
TEST_F(PictureCacheTest, WhatTheStartNeedsIsTrimmedLast) {
    engine::PictureCache cache;
    const int side = 64;  // 16 KiB an entry
    cache.setFolder(folder_.string(), 100 * 1024);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(s, nullptr);
    cache.store(100, side, side, s);
    cache.store(101, side, side, s);
    cache.keepForStart({{100, side, side}});
    for (int i = 0; i < 20; ++i) cache.store(static_cast<std::uint64_t>(i), side, side, s);
    SDL_Surface* kept = cache.load(100, side, side);
    EXPECT_NE(kept, nullptr) << "the start's entry, the oldest, stays";
    std::uintmax_t total = 0;
    for (const auto& e : fs::directory_iterator(folder_))
        if (e.path().extension() == ".px") total += e.file_size();
    EXPECT_LE(total, 100u * 1024) << "within the bound all the same";
    if (kept) SDL_FreeSurface(kept);
    // A new list replaces the old one.
    cache.keepForStart({{200, side, side}});
    cache.store(200, side, side, s);
    for (int i = 20; i < 40; ++i) cache.store(static_cast<std::uint64_t>(i), side, side, s);
    kept = cache.load(200, side, side);
    EXPECT_NE(kept, nullptr) << "the newly listed entry stays";
    if (kept) SDL_FreeSurface(kept);
    SDL_FreeSurface(s);

    // The game's first frame lists what it draws.
    writePictures();
    engine::resources().setCacheFolder(folder_.string(), 64ull << 20);
    addTree(kScene);
    firstFrame();
    drawnPixels();
    std::ifstream list(folder_ / "start.list");
    int listed = 0;
    for (std::string line; std::getline(list, line); ++listed)
        EXPECT_TRUE(fs::exists(folder_ / line)) << line << " is listed and was written";
    EXPECT_GE(listed, 5) << "each picture at each size the first frame draws";
}

// The folder changed (a benchmark's next run) while helpers still read and write entries:
// each of their calls works wholly in one folder or the other, and nothing lands elsewhere.
TEST_F(PictureCacheTest, TheFolderMayChangeWhileEntriesAreReadAndWritten) {
    if (!engine::hostHasThreads()) GTEST_SKIP() << "no thread can start";
    engine::PictureCache cache;
    // Names too long to live inside a string: a racing copy would read freed memory.
    const std::string folders[] = {(folder_ / "first-folder-of-the-pictures").string(),
                                   (folder_ / "second-folder-of-the-pictures").string()};
    cache.setFolder(folders[0], 1 << 20);
    const int side = 16;
    std::atomic<bool> done{false};
    std::atomic<int> calls{0};
    std::vector<std::thread> helpers;
    for (int t = 0; t < 3; ++t)
        helpers.emplace_back([&, t] {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
            for (int i = 0; !done; ++i) {
                SDL_FillRect(s, nullptr, static_cast<Uint32>(t * 1000 + i % 7));
                cache.store(static_cast<std::uint64_t>(t * 10 + i % 7), side, side, s);
                if (SDL_Surface* back = cache.load(static_cast<std::uint64_t>(t * 10 + i % 5), side, side))
                    SDL_FreeSurface(back);
                calls += 2;
            }
            SDL_FreeSurface(s);
        });
    for (int i = 0; calls < 6000; ++i) cache.setFolder(folders[i % 2], (1 << 20) + i);
    done = true;
    for (std::thread& h : helpers) h.join();
    for (const auto& e : fs::recursive_directory_iterator(folder_)) {
        if (e.is_directory()) {
            EXPECT_TRUE(e.path() == folders[0] || e.path() == folders[1]) << e.path();
            continue;
        }
        EXPECT_TRUE(e.path().parent_path() == folders[0] || e.path().parent_path() == folders[1]) << e.path();
        EXPECT_EQ(e.path().extension(), ".px") << e.path();
        EXPECT_EQ(e.file_size(), 40u + side * side * 4) << e.path();
    }
}

TEST_F(PictureCacheTest, TheSceneToComeIsReadyBeforeItIsMadeWithThreadsOrInSlices) {
    writePictures();
    writeAsset("p/Next.json", R"({"name": "Next", "size": [800, 800], "children": [
        {"name": "A", "size": [600, 400], "components": [{"type": "Image", "picture": "pic/rings"}]},
        {"name": "B", "pos": [0, 300], "size": [120, 120], "components": [{"type": "Image", "picture": "pic/dot"}]},
        {"name": "C", "pos": [0, -300], "size": [500, 100], "components": [{"type": "Image", "picture": "pic/bar"}]}]})");
    for (const bool threads : {true, false}) {
        if (threads && !engine::hostHasThreads()) continue;  // a build for Node starts no thread
        SCOPED_TRACE(threads ? "worker threads" : "slices of frames");
        engine::world().clear();
        engine::resources().clear();
        engine::resources().setThreads(threads);
        engine::resources().setSliceSeconds(0);  // one band of rows a frame
        engine::Object* anchor = addTree(R"({"name": "Anchor", "size": [1080, 1920]})");
        firstFrame();
        drawnPixels();
        engine::resources().prepareTemplate("p/Next", *anchor);
        // The current scene's first frames come first.
        for (int i = 0; i < 29; ++i) engine::world().step(1.0 / 60), drawnPixels();
        EXPECT_EQ(counts().rasterised, 0);
        engine::world().step(1.0 / 60);
        drawnPixels();
        if (!threads) {
            // A band of a picture's rows a frame, the largest picture first: it takes frames.
            EXPECT_EQ(counts().bands, 1);
            EXPECT_EQ(counts().rasterised, 0) << "a whole picture in one frame";
            int frames = 1;
            while (counts().rasterised < 3 && frames < 400) {
                const int bands = counts().bands;
                drawnPixels();
                ++frames;
                EXPECT_EQ(counts().bands, bands + 1) << "frame " << frames;
            }
            EXPECT_EQ(counts().rasterised, 3);
            EXPECT_GE(frames, 6);
        }
        engine::resources().finishBackground(engine::renderer().sdl());
        EXPECT_EQ(counts().rasterised, 3);
        for (const char* name : {"pic/rings", "pic/dot", "pic/bar"})
            EXPECT_TRUE(engine::resources().hasTexture(name)) << name;
        EXPECT_EQ(engine::resources().textureSizes("pic/rings"), (std::vector<std::pair<int, int>>{{600, 400}}));

        engine::world().instantiate("p/Next", anchor, {0, 0});
        engine::world().step(0);
        drawnPixels();
        EXPECT_EQ(counts().rasterised, 3) << "the new scene's first frame made nothing";
    }
}

// Without threads (a browser) a scene's first frame does not wait for a large picture's
// raster: it is drawn from a small one, scaled, and its own size follows in the next frames,
// kept on disk, so that the next start reads it and draws no small one. A large picture of one
// colour is never made at its size at all.
TEST_F(PictureCacheTest, WithoutThreadsALargePictureShowsFirstFromASmallRaster) {
    writePictures();
    engine::resources().setThreads(false);
    engine::resources().setDrafts(true);     // as in a window
    engine::resources().setSliceSeconds(0);  // one band of rows a frame
    engine::resources().setCacheFolder(folder_.string(), 64ull << 20);
    addTree(R"({"name": "Root", "children": [
        {"name": "Wall", "size": [1080, 1920], "components": [{"type": "Image", "picture": "pic/rings"}]},
        {"name": "Veil", "size": [1080, 1920], "components": [{"type": "Image", "picture": "pic/veil", "color": [1, 1, 1, 0.5]}]},
        {"name": "Dot", "size": [100, 100], "components": [{"type": "Image", "picture": "pic/dot"}]}]})");
    const auto pixels = [](const std::pair<int, int>& s) { return s.first * s.second; };
    firstFrame();
    drawnPixels();
    EXPECT_EQ(counts().drafts, 2) << "the wall and the veil";
    EXPECT_EQ(counts().rasterised, 1) << "the dot, small, at its own size";
    const auto first = engine::resources().textureSizes("pic/rings");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_LE(pixels(first[0]), 170000);

    // The next frames' slices make the wall at its size, a band of its rows a frame.
    int frames = 0;
    while (counts().rasterised < 2 && frames < 400) drawnPixels(), ++frames;
    EXPECT_EQ(counts().rasterised, 2);
    EXPECT_GT(frames, 3);
    engine::resources().finishBackground(engine::renderer().sdl());
    EXPECT_EQ(counts().rasterised, 2) << "the veil is filled: nothing more to make";
    const std::vector<Uint32> sharp = drawnPixels();
    const auto sizes = engine::resources().textureSizes("pic/rings");
    ASSERT_FALSE(sizes.empty());
    const int largest = pixels(*std::max_element(sizes.begin(), sizes.end(),
                                                 [&](const auto& a, const auto& b) { return pixels(a) < pixels(b); }));
    EXPECT_GT(largest, 2 * pixels(first[0]));
    engine::Color veil;
    EXPECT_TRUE(engine::resources().solidColor("pic/veil", veil));

    // The next start: the wall comes from the disk at its size in the first frame.
    forget();
    const std::vector<Uint32> again = drawnPixels();
    EXPECT_EQ(counts().fromDisk, 2) << "the wall and the dot";
    EXPECT_EQ(counts().rasterised, 0);
    EXPECT_EQ(counts().drafts, 1) << "the veil's small raster, never kept at full size";
    ASSERT_EQ(again.size(), sharp.size());
    EXPECT_TRUE(again == sharp) << "the second start's first frame differs from the first start's last";
}

TEST_F(PictureCacheTest, AStillPictureIsDrawnAtItsSizeAnAnimatedOneFromABucket) {
    writeAsset("pic/rings.svg", kRings);
    engine::Object* o =
        addTree(R"({"name": "P", "size": [300, 200], "components": [{"type": "Image", "picture": "pic/rings"}]})");
    firstFrame();
    drawnPixels();
    EXPECT_EQ(engine::resources().textureSizes("pic/rings"), (std::vector<std::pair<int, int>>{{300, 200}}));
    const int before = counts().rasterised;
    // Popping in: a new scale every frame.
    for (int i = 0; i < 12; ++i) {
        const float s = 1.0f + 0.04f * static_cast<float>(i + 1);
        o->scale = {s, s, 1};
        drawnPixels();
    }
    engine::resources().finishBackground(engine::renderer().sdl());
    EXPECT_LE(counts().rasterised - before, 1) << "an animation draws from one bucket";
    // At rest at its last scale: after a frame or two it has a raster of its own size.
    drawnPixels();
    drawnPixels();
    engine::resources().finishBackground(engine::renderer().sdl());
    const auto sizes = engine::resources().textureSizes("pic/rings");
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), std::make_pair(444, 296)), sizes.end());
}

// The scene to come in several files: each laid out under its own parent, and a panel's
// hidden parts made too where it is sure to show; a hidden part of another file is not.
TEST_F(PictureCacheTest, TheSceneToComeMayBeSeveralFilesAndAPanelsHiddenParts) {
    writePictures();
    writeAsset("p/Shell.json", R"({"name": "Shell", "size": [1080, 1920], "children": [
        {"name": "Back", "size": [1080, 1920], "components": [{"type": "Image", "picture": "pic/veil"}]},
        {"name": "Later", "active": false, "size": [300, 60], "components": [{"type": "Image", "picture": "pic/bar"}]}]})");
    writeAsset("p/Panel.json", R"({"name": "Panel", "size": [800, 800], "children": [
        {"name": "Card", "size": [600, 400], "components": [{"type": "Image", "picture": "pic/rings"}]},
        {"name": "Next", "active": false, "size": [200, 200],
         "children": [{"name": "Button", "size": [200, 200], "components": [{"type": "Image", "picture": "pic/dot"}]}]}]})");
    engine::Object* anchor = addTree(R"({"name": "Anchor", "size": [1080, 1920]})");
    firstFrame();
    drawnPixels();
    engine::resources().prepareTemplates({{"p/Panel", {1080, 1920}, true}, {"p/Shell", anchor->size}});
    engine::resources().finishBackground(engine::renderer().sdl());
    EXPECT_EQ(engine::resources().textureSizes("pic/rings"), (std::vector<std::pair<int, int>>{{600, 400}}));
    EXPECT_EQ(engine::resources().textureSizes("pic/dot"), (std::vector<std::pair<int, int>>{{200, 200}}))
        << "the panel's hidden button";
    EXPECT_TRUE(engine::resources().hasTexture("pic/veil"));
    EXPECT_FALSE(engine::resources().hasTexture("pic/bar")) << "hidden in a file not sure to show";
    // Kept from release while they are the scene to come, and then made at once.
    engine::resources().setUnusedBudget(0);
    engine::resources().releaseUnused(engine::world());
    for (const char* name : {"pic/rings", "pic/dot", "pic/veil"})
        EXPECT_TRUE(engine::resources().hasTexture(name)) << name;
    const int made = counts().rasterised;
    engine::Object* panel = engine::world().instantiate("p/Panel", anchor, {0, 0});
    ASSERT_NE(panel, nullptr);
    panel->find("Next")->setActive(true);
    engine::world().step(0);
    drawnPixels();
    EXPECT_EQ(counts().rasterised, made) << "the panel and its button drew what was made ahead";
}

// A zoom: the drawing thread makes no raster for it, no bucket is larger than what is drawn,
// and once the picture is at rest its buckets go and its own raster stays.
TEST_F(PictureCacheTest, AGrowingPictureWaitsForNoRasterAndKeepsOnlyItsOwnSizeAtRest) {
    writeAsset("pic/rings.svg", kRings);  // 120 x 80
    engine::Object* o =
        addTree(R"({"name": "P", "size": [300, 200], "components": [{"type": "Image", "picture": "pic/rings"}]})");
    firstFrame();
    drawnPixels();
    const int waited = counts().waited;
    float drawnW = 300;
    for (int i = 0; i < 40; ++i) {
        const float s = 1.0f + 0.05f * static_cast<float>(i + 1);
        o->scale = {s, s, 1};
        drawnW = 300 * s;
        drawnPixels();
        for (const auto& [w, h] : engine::resources().textureSizes("pic/rings"))
            EXPECT_LE(w, std::ceil(drawnW)) << "a bucket larger than the picture drawn, at scale " << s;
        if (i % 10 == 0) engine::resources().finishBackground(engine::renderer().sdl());
    }
    EXPECT_EQ(counts().waited, waited) << "a frame of the zoom waited for a raster";
    for (int i = 0; i < 3; ++i) drawnPixels();
    engine::resources().finishBackground(engine::renderer().sdl());
    for (int i = 0; i < 70; ++i) drawnPixels();
    EXPECT_EQ(engine::resources().textureSizes("pic/rings"), (std::vector<std::pair<int, int>>{{900, 600}}));

    // Zoomed past the screen's edges: no raster holds more pixels than the screen.
    o->size = {1080, 720};
    o->scale = {1, 1, 1};
    drawnPixels();
    engine::resources().finishBackground(engine::renderer().sdl());
    for (int i = 0; i < 25; ++i) {  // to 3.5 times: short of the largest raster, 4096 on a side
        const float s = 1.0f + 0.1f * static_cast<float>(i + 1);
        o->scale = {s, s, 1};
        drawnPixels();
        engine::resources().finishBackground(engine::renderer().sdl());
        for (const auto& [w, h] : engine::resources().textureSizes("pic/rings"))
            EXPECT_LE(static_cast<double>(w) * h, 1080.0 * 1920 * 1.01) << w << " x " << h << " at scale " << s;
    }
}

// A one-colour picture over the whole screen is filled, and holds a texel, not a screenful.
TEST_F(PictureCacheTest, AOneColourPictureHoldsOneTexel) {
    writeAsset("pic/veil.svg", kVeil);
    for (const bool fromDisk : {false, true}) {
        SCOPED_TRACE(fromDisk ? "read from the disk" : "drawn");
        engine::world().clear();
        forget();
        engine::resources().setCacheFolder(folder_.string(), 64ull << 20);
        addTree(
            R"({"name": "Veil", "size": [1080, 1920], "components": [{"type": "Image", "picture": "pic/veil", "color": [1, 1, 1, 0.5]}]})");
        firstFrame();
        drawnPixels();
        EXPECT_EQ(counts().fromDisk, fromDisk ? 1 : 0);
        engine::Color c;
        EXPECT_TRUE(engine::resources().solidColor("pic/veil", c));
        EXPECT_LE(counts().textureBytes, 4u);
    }
}

TEST_F(PictureCacheTest, ReleasingMemoryKeepsWhatTheSceneShowsAndTheSceneToCome) {
    writePictures();
    writeAsset("pic/gone.svg", kDot);
    writeAsset(
        "p/Next.json",
        R"({"name": "Next", "children": [{"name": "B", "size": [200, 100], "components": [{"type": "Image", "picture": "pic/bar"}]}]})");
    engine::Object* root = addTree(R"({"name": "Root", "size": [1080, 1920], "children": [
        {"name": "Shown", "size": [500, 300], "components": [{"type": "Image", "picture": "pic/rings"}]},
        {"name": "Hidden", "pos": [0, 400], "size": [200, 200], "components": [{"type": "Image", "picture": "pic/dot"}]},
        {"name": "Gone", "pos": [0, -400], "size": [200, 200], "components": [{"type": "Image", "picture": "pic/gone"}]}]})");
    firstFrame();
    drawnPixels();
    ASSERT_TRUE(engine::resources().hasTexture("pic/gone"));
    root->find("Hidden")->setActive(false);
    engine::world().destroy(root->find("Gone"));
    engine::world().step(0);
    engine::resources().prepareTemplate("p/Next", *root);
    engine::resources().finishBackground(engine::renderer().sdl());

    engine::resources().setUnusedBudget(0);
    engine::resources().releaseUnused(engine::world());
    EXPECT_TRUE(engine::resources().hasTexture("pic/rings")) << "shown";
    EXPECT_TRUE(engine::resources().hasTexture("pic/dot")) << "in the scene, hidden for now";
    EXPECT_TRUE(engine::resources().hasTexture("pic/bar")) << "the scene to come";
    EXPECT_FALSE(engine::resources().hasTexture("pic/gone")) << "used by nothing";
    EXPECT_GT(counts().released, 0);

    // What was released comes back when it is shown again.
    engine::Object* again =
        addTree(R"({"name": "Again", "size": [200, 200], "components": [{"type": "Image", "picture": "pic/gone"}]})");
    (void)again;
    engine::world().step(0);
    drawnPixels();
    EXPECT_TRUE(engine::resources().hasTexture("pic/gone"));
}

TEST_F(PictureCacheTest, ReleasingMemoryForgetsTemplatesNothingLiveWasMadeFromAndReadsThemAgain) {
    writePictures();
    writeAsset("p/Inner.json",
               R"({"name": "Inner", "size": [100, 100], "components": [{"type": "Image", "picture": "pic/dot"}]})");
    writeAsset("p/Live.json",
               R"({"name": "Live", "size": [1080, 1920], "children": [{"template": "p/Inner", "name": "In"}]})");
    writeAsset(
        "p/Next.json",
        R"({"name": "Next", "children": [{"name": "B", "size": [200, 100], "components": [{"type": "Image", "picture": "pic/bar"}]}]})");
    writeAsset(
        "p/Old.json",
        R"({"name": "Old", "children": [{"name": "Kid", "size": [50, 60], "components": [{"type": "Image", "picture": "pic/rings"}]}]})");
    engine::Object* old = engine::world().instantiate("p/Old", nullptr);
    ASSERT_NE(old, nullptr);
    const nlohmann::json oldText = *engine::resources().templateJson("p/Old");
    engine::world().destroy(old);
    engine::Object* live = engine::world().instantiate("p/Live", nullptr);
    ASSERT_NE(live, nullptr);
    engine::world().step(0);
    engine::resources().prepareTemplate("p/Next", *live);
    engine::resources().finishBackground(engine::renderer().sdl());

    const int read = counts().templatesRead;
    engine::resources().releaseUnused(engine::world());
    // A live object's template, the one it nests and the scene to come stay parsed.
    for (const char* kept : {"p/Live", "p/Inner", "p/Next"})
        ASSERT_NE(engine::resources().templateJson(kept), nullptr) << kept;
    EXPECT_EQ(counts().templatesRead, read) << "a template in use was read again";
    // The one nothing live was made from is read again, whole, when it is next made.
    engine::Object* again = engine::world().instantiate("p/Old", nullptr);
    EXPECT_EQ(counts().templatesRead, read + 1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(*engine::resources().templateJson("p/Old"), oldText);
    ASSERT_NE(again->find("Kid"), nullptr);
    EXPECT_EQ(again->find("Kid")->size.y, 60);

    // The scene to come forgotten and the live tree gone: the next release forgets theirs too.
    engine::resources().prepareTemplate("", *again);
    engine::world().destroy(live);
    engine::world().step(0);
    engine::resources().releaseUnused(engine::world());
    const int before = counts().templatesRead;
    for (const char* path : {"p/Live", "p/Inner", "p/Next"}) ASSERT_NE(engine::resources().templateJson(path), nullptr);
    EXPECT_EQ(counts().templatesRead, before + 3);
}

}  // namespace picturecachetest
