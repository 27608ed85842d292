// Random bytes as the progress file (and, after a marker line, as its -wal beside it), opened
// by the store as the game opens it at start-up. Whatever it finds, the store opens, takes a
// save, and a store on the disk gives the save back when opened again. A WAL never keeps the
// game in memory where the file alone would have been a store on the disk, as it stands.

#include "engine/store.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

fs::path folder;
// Bytes after this line are the -wal file.
constexpr std::string_view walMarker = "\n--wal--\n";

void quietLog(void*, int, SDL_LogPriority, const char*) {}

void write(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!SDL_getenv("TESSARINE_FUZZ_LOG")) SDL_LogSetOutputFunction(quietLog, nullptr);
    // Memory-backed when there is such a folder: the store syncs every save.
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    // Of one length whatever the process id, so that a run from a fixed seed takes the same paths.
    char name[64];
    std::snprintf(name, sizeof name, "tessarine-fuzz-store-%010d", static_cast<int>(getpid()));
    folder = base / name;
    fs::create_directories(folder);
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t marker = bytes.find(walMarker);
    const fs::path path = folder / "progress.db";
    write(path, bytes.substr(0, marker));
    if (marker != std::string_view::npos) write(path.string() + "-wal", bytes.substr(marker + walMarker.size()));

    bool onDisk = false;
    bool hadWal = marker != std::string_view::npos;
    {
        auto store = engine::Store::open(path.string());
        if (!store) fail("the store did not open");
        for (const std::string& key : store->keys()) (void)store->getInt(key, 0);
        store->setInt("fuzz.probe", 7);
        {
            engine::Store::Batch action(*store);
            store->setInt("fuzz.action", 8);
            store->save();
        }
        if (!store->save()) fail("a save failed");
        if (store->getInt("fuzz.probe", 0) != 7 || store->getInt("fuzz.action", 0) != 8)
            fail("a save reads back wrong");
        onDisk = !store->inMemoryOnly();
    }
    if (!onDisk && hadWal) {
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
        write(path, bytes.substr(0, marker));
        const bool alone = !engine::Store::open(path.string())->inMemoryOnly();
        bool keptAside = false;  // the file alone was damaged: the fresh store on the disk is not it
        for (const auto& entry : fs::directory_iterator(folder))
            keptAside |= entry.path().filename().string().find(".bad-") != std::string::npos;
        if (alone && !keptAside) fail("a -wal kept the store in memory although the file alone is a store on the disk");
    }
    if (onDisk) {
        auto again = engine::Store::open(path.string());
        if (again->inMemoryOnly() || again->getInt("fuzz.probe", 0) != 7 || again->getInt("fuzz.action", 0) != 8)
            fail("a save on the disk was not there when the store opened again");
    }
    return 0;
}
