#include "engine/picture_cache.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/platform.h"

namespace fs = std::filesystem;

namespace engine {

std::uint64_t contentHash(const void* data, size_t size) {
    std::uint64_t h = 1469598103934665603ull;
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// The blocks are loaded in the machine's own byte order, so the result is only comparable between
// machines of the same endianness. For 40 bytes the main loop runs twice and the last 8 bytes go
// through the tail loop.
std::uint64_t pixelChecksum(const void* data, size_t size) {
    // Two lanes so that the multiplications overlap; the tail is folded in byte by byte.
    std::uint64_t a = 0x9e3779b97f4a7c15ull, b = 0xc2b2ae3d27d4eb4full;
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        std::uint64_t x, y;
        // Copied rather than read through a cast pointer, because the data need not be aligned to
        // 8 bytes.
        std::memcpy(&x, p + i, 8);
        std::memcpy(&y, p + i + 8, 8);
        a = (a ^ x) * 0xff51afd7ed558ccdull;
        b = (b ^ y) * 0xc4ceb9fe1a85ec53ull;
        a ^= a >> 29;
        b ^= b >> 29;
    }
    for (; i < size; ++i) a = (a ^ p[i]) * 1099511628211ull;
    return a ^ (b * 31) ^ size;
}

namespace {

// Raised whenever what a raster of the same SVG and size looks like may change, or how an
// entry is laid out and checked (2: the checksum covers the header too).
constexpr std::uint32_t kFormatVersion = 2;

// Written to disk as it lies in memory, so a change to the fields or their order changes the file
// format and needs a new kFormatVersion.
struct Header {
    char magic[4];
    std::uint32_t version;
    std::uint32_t rasteriser;  // SDL_image's version: another library may draw differently
    std::uint32_t w, h;
    std::uint32_t format;
    std::uint64_t content;
    std::uint64_t checksum;
};
constexpr char kMagic[4] = {'T', 'P', 'X', 'C'};

// What the header adds to its pixels' checksum: every field before it, so that a byte changed
// anywhere in the header (the pixel format too, which no other check would catch) fails it.
std::uint64_t headerSum(const Header& hd) {
    return contentHash(&hd, offsetof(Header, checksum));
}

// Packs the version into one number: 2.6.3 becomes 20603.
std::uint32_t rasteriserVersion() {
    const SDL_version* v = IMG_Linked_Version();
    return static_cast<std::uint32_t>(v->major) * 10000 + v->minor * 100u + v->patch;
}

// One read may return fewer bytes than asked, so it loops until all n have come. End of file
// before that counts as failure, just like an error.
bool readAll(int fd, void* to, size_t n) {
    auto* p = static_cast<char*>(to);
    while (n > 0) {
        const ssize_t got = ::read(fd, p, n);
        if (got <= 0) return false;
        p += got, n -= static_cast<size_t>(got);
    }
    return true;
}

bool writeAll(int fd, const void* from, size_t n) {
    const auto* p = static_cast<const char*>(from);
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put <= 0) return false;
        p += put, n -= static_cast<size_t>(put);
    }
    return true;
}

}  // namespace

void PictureCache::setFolder(const std::string& folder, std::uint64_t maxBytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    {
        std::lock_guard<std::mutex> placeLock(placeMutex_);
        place_ = {folder, maxBytes};
    }
    totalBytes_ = -1;
    hits_ = misses_ = damaged_ = written_ = 0;
}

PictureCache::Place PictureCache::place() const {
    std::lock_guard<std::mutex> lock(placeMutex_);
    return place_;
}

bool PictureCache::enabled() const {
    std::lock_guard<std::mutex> lock(placeMutex_);
    return !place_.folder.empty();
}

std::string PictureCache::folder() const {
    return place().folder;
}

std::string PictureCache::entryPathIn(const std::string& folder, std::uint64_t content, int w, int h) {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.px", static_cast<unsigned long long>(content), w, h);
    return folder + "/" + name;
}

std::string PictureCache::entryPath(std::uint64_t content, int w, int h) const {
    return entryPathIn(folder(), content, w, h);
}

bool PictureCache::open(std::uint64_t content, int w, int h, Reading& entry) {
    entry = Reading{};
    const std::string folder = this->folder();
    if (folder.empty() || w <= 0 || h <= 0) return false;
    entry.path = entryPathIn(folder, content, w, h);
    // Never waiting: a FIFO or a device in an entry's place would hold the open (and the start)
    // forever. Only a regular file is read.
    const int fd = ::open(entry.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        ++misses_;
        return false;
    }
    Header hd{};
    struct stat st {};
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    const bool good =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) == sizeof hd + bytes &&
        readAll(fd, &hd, sizeof hd) && std::memcmp(hd.magic, kMagic, 4) == 0 && hd.version == kFormatVersion &&
        hd.rasteriser == rasteriserVersion() && hd.content == content && hd.w == static_cast<std::uint32_t>(w) &&
        hd.h == static_cast<std::uint32_t>(h) && SDL_BITSPERPIXEL(hd.format) == 32;
    if (!good) {
        ::close(fd);
        ::unlink(entry.path.c_str());  // made again by whoever asked, and written anew
        ++damaged_;
        return false;
    }
    entry.fd = fd;
    entry.w = w, entry.h = h;
    entry.usedAt = static_cast<std::int64_t>(st.st_mtime);
    entry.format = hd.format;
    entry.checksum = hd.checksum ^ headerSum(hd);  // what the pixels alone must sum to
    return true;
}

bool PictureCache::read(Reading& entry, void* to, int pitch) {
    if (entry.fd < 0) return false;
    const int w = entry.w, h = entry.h;
    const size_t row = static_cast<size_t>(w) * 4, bytes = row * static_cast<size_t>(h);
    auto* pixels = static_cast<char*>(to);
    bool good;
    if (static_cast<size_t>(pitch) == row) {
        good = readAll(entry.fd, pixels, bytes) && pixelChecksum(pixels, bytes) == entry.checksum;
    } else {
        std::vector<char> packed(bytes);
        good = readAll(entry.fd, packed.data(), bytes) && pixelChecksum(packed.data(), bytes) == entry.checksum;
        for (int y = 0; good && y < h; ++y)
            std::memcpy(pixels + static_cast<size_t>(y) * pitch, packed.data() + static_cast<size_t>(y) * row, row);
    }
    close(entry);
    if (!good) {
        ::unlink(entry.path.c_str());
        ++damaged_;
        return false;
    }
    // Recently used, so among the last to be trimmed: to the day, so that a start does not
    // rewrite every entry it reads (the browser copies each changed file to its storage).
    // The time is given, not asked for with no times: the browser's file system reads a time
    // from the null pointer there (and the entry would be the oldest of all).
    if (const std::time_t now = std::time(nullptr); now - entry.usedAt >= kUsedResolutionSeconds) {
        const timespec times[2] = {{now, 0}, {now, 0}};
        ::utimensat(AT_FDCWD, entry.path.c_str(), times, 0);
        cacheWritten();
    }
    ++hits_;
    return true;
}

// Resetting fd to -1 makes a second close harmless and a later read() fail at once. The path is
// kept, since read() still needs it after closing.
void PictureCache::close(Reading& entry) {
    if (entry.fd >= 0) ::close(entry.fd);
    entry.fd = -1;
}

// The caller owns the returned surface and frees it. It is created after open() because its pixel
// format comes from the header.
SDL_Surface* PictureCache::load(std::uint64_t content, int w, int h) {
    Reading entry;
    if (!open(content, w, h, entry)) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, entry.format);
    if (!s) {
        close(entry);
        return nullptr;
    }
    if (!read(entry, s->pixels, s->pitch)) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

void PictureCache::store(std::uint64_t content, int w, int h, SDL_Surface* surface) {
    const Place at = place();
    if (at.folder.empty() || !surface || surface->w != w || surface->h != h || surface->format->BytesPerPixel != 4)
        return;
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (at.maxBytes > 0 && bytes + sizeof(Header) > at.maxBytes) return;
    std::vector<char> packed;
    const char* pixels = static_cast<const char*>(surface->pixels);
    if (surface->pitch != w * 4) {
        packed.resize(bytes);
        for (int y = 0; y < h; ++y)
            std::memcpy(packed.data() + static_cast<size_t>(y) * w * 4,
                        pixels + static_cast<size_t>(y) * surface->pitch, static_cast<size_t>(w) * 4);
        pixels = packed.data();
    }
    Header hd{};
    std::memcpy(hd.magic, kMagic, 4);
    hd.version = kFormatVersion;
    hd.rasteriser = rasteriserVersion();
    hd.w = static_cast<std::uint32_t>(w);
    hd.h = static_cast<std::uint32_t>(h);
    hd.format = surface->format->format;
    hd.content = content;
    hd.checksum = pixelChecksum(pixels, bytes) ^ headerSum(hd);

    std::error_code ec;
    fs::create_directories(at.folder, ec);
    const std::string path = entryPathIn(at.folder, content, w, h);
    // A name of its own for each writer: two threads or two runs never share a temporary.
    const std::string temp = path + ".tmp" + std::to_string(::getpid()) + "-" +
                             std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const bool ok = writeAll(fd, &hd, sizeof hd) && writeAll(fd, pixels, bytes);
    if (::close(fd) != 0 || !ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return;
    }
    ++written_;
    cacheWritten();
    std::lock_guard<std::mutex> lock(mutex_);
    if (folder() != at.folder) return;  // written to the folder that was: the running total is the new one's
    if (totalBytes_ < 0) {
        totalBytes_ = 0;
        for (const auto& e : fs::directory_iterator(at.folder, ec))
            if (e.path().extension() == ".px") totalBytes_ += static_cast<std::int64_t>(e.file_size(ec));
    } else {
        totalBytes_ += static_cast<std::int64_t>(sizeof hd + bytes);
    }
    if (at.maxBytes > 0 && static_cast<std::uint64_t>(totalBytes_) > at.maxBytes)
        trimLocked(at.folder, at.maxBytes / 4 * 3);
}

namespace {
constexpr const char* kStartList = "start.list";
}  // namespace

void PictureCache::keepForStart(const std::vector<Key>& entries) {
    const std::string folder = this->folder();
    if (folder.empty()) return;
    std::string text;
    for (const Key& k : entries) text += fs::path(entryPathIn(folder, k.content, k.w, k.h)).filename().string() + "\n";
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string path = folder + "/" + kStartList;
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const bool ok = writeAll(fd, text.data(), text.size());
    if (::close(fd) != 0 || !ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return;
    }
    cacheWritten();
}

void PictureCache::trimLocked(const std::string& folder, std::uint64_t keepBytes) {
    struct Entry {
        fs::path path;
        std::uint64_t size;
        bool forStart;
        fs::file_time_type used;
    };
    std::set<std::string> forStart;
    {
        std::ifstream list(folder + "/" + kStartList);
        for (std::string line; std::getline(list, line);) forStart.insert(line);
    }
    std::vector<Entry> entries;
    std::error_code ec;
    std::uint64_t total = 0;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (e.path().extension() == ".px") {
            Entry entry{e.path(), e.file_size(ec), forStart.count(name) > 0, e.last_write_time(ec)};
            total += entry.size;
            entries.push_back(std::move(entry));
        } else if (name.find(".px.tmp") != std::string::npos &&
                   e.last_write_time(ec) < fs::file_time_type::clock::now() - std::chrono::minutes(10)) {
            fs::remove(e.path(), ec);  // left by a run that was killed while writing
        }
    }
    // The least recently used first; what the next start needs last.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.forStart, a.used) < std::tie(b.forStart, b.used);
    });
    for (const Entry& e : entries) {
        if (total <= keepBytes) break;
        if (fs::remove(e.path, ec)) total -= e.size;
    }
    totalBytes_ = static_cast<std::int64_t>(total);
}

}  // namespace engine
