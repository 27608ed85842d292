#pragma once
// Rasterised pictures kept on disk between runs, so that a second start does not draw its
// SVG again. An entry is keyed by the picture's content and the raster size; it is written
// to a temporary file and renamed into place (a reader never sees half of one), and checked
// when read (magic, version, key, size, checksum of the pixels): a damaged or stale entry is
// removed and reported as missing, so the picture is made again. The folder is kept under a
// size bound by removing the entries used least recently. Safe to call from any thread.

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// A 64-bit hash of bytes (FNV-1a), for keys.
std::uint64_t contentHash(const void* data, size_t size);
// A checksum of a whole raster: 8 bytes at a time, quick enough for full-screen pictures.
std::uint64_t pixelChecksum(const void* data, size_t size);

class PictureCache {
public:
    // How finely an entry's last use is kept: a read marks it used again only when it was
    // last marked longer ago than this.
    static constexpr std::int64_t kUsedResolutionSeconds = 24 * 60 * 60;

    // The folder to keep the entries in ("" for none) and the bound on their total size. It
    // may change while other threads read and write entries: each of their calls works in the
    // folder it found at its start.
    void setFolder(const std::string& folder, std::uint64_t maxBytes);
    bool enabled() const;
    std::string folder() const;

    // The entry for that content at w x h as a new 32-bit surface; nullptr when there is none
    // or it does not check out (then it is removed).
    SDL_Surface* load(std::uint64_t content, int w, int h);
    // An entry opened for reading, its header checked and its pixels not read yet.
    struct Reading {
        int fd = -1;
        std::string path;
        int w = 0, h = 0;
        std::uint32_t format = 0;  // SDL's pixel format of the raster (32 bits a pixel)
        std::uint64_t checksum = 0;
        std::int64_t usedAt = 0;  // when the entry was last marked used (its file's time, seconds)
    };
    // Opens the entry for that content at w x h: false when there is none or its header does
    // not check out (then it is removed).
    bool open(std::uint64_t content, int w, int h, Reading& entry);
    // Reads an opened entry's pixels into rows `pitch` bytes apart and checks them: false
    // when they do not check out (then it is removed, and the pixels are of no use). Closes
    // the entry either way.
    bool read(Reading& entry, void* pixels, int pitch);
    // Closes an opened entry left unread.
    static void close(Reading& entry);

    // Keeps a copy of the surface (32 bits a pixel) for that content and size.
    void store(std::uint64_t content, int w, int h, SDL_Surface* surface);

    // The entries a start waits for (its first scene's pictures at the sizes drawn), listed in
    // the folder (start.list, replacing the list before): the bound removes them only after
    // every other entry, so a long session's pictures never push out what the next start needs.
    struct Key {
        std::uint64_t content;
        int w, h;
    };
    void keepForStart(const std::vector<Key>& entries);

    // The file an entry lives in (tests damage it on purpose).
    std::string entryPath(std::uint64_t content, int w, int h) const;

    struct Counts {
        int hits = 0, misses = 0, damaged = 0, written = 0;
    };
    Counts counts() const { return {hits_, misses_, damaged_, written_}; }

private:
    struct Place {
        std::string folder;
        std::uint64_t maxBytes = 0;
    };
    Place place() const;
    static std::string entryPathIn(const std::string& folder, std::uint64_t content, int w, int h);
    void trimLocked(const std::string& folder, std::uint64_t keepBytes);
    mutable std::mutex placeMutex_;  // the folder and its bound
    Place place_;
    std::mutex mutex_;              // the folder's running total and its trimming
    std::int64_t totalBytes_ = -1;  // unknown until first written
    std::atomic<int> hits_{0}, misses_{0}, damaged_{0}, written_{0};
};

}  // namespace engine
