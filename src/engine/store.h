#pragma once
// The progress store: string keys with 32-bit integer values, kept in an SQLite file and
// written only when the game asks for a save. A save is one committed transaction, so a
// crash or a killed process leaves either the previous save or the new one, never a mix.
// Opening never fails: a damaged file is moved aside, a WAL beside the file that cannot be
// used (or is not the file's) is moved aside alone and the file opened as it stands, a file
// from a newer version of the game is read into memory and left alone, and a folder we cannot
// write leaves the game playable with the store in memory (a disk that was full at start is
// tried again at later saves). In memory, the store always takes saves, whatever shape the
// table it was copied from had.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

class Store {
public:
    // The format this code writes into PRAGMA user_version.
    static constexpr int formatVersion = 1;
    // Stamped into PRAGMA application_id: a file without it (but one of format 1 with our
    // table, written before the stamp) is not ours, and is treated as a damaged file.
    static constexpr int applicationId = 0x54657373;

    // Opens or creates the store file at `path` ("" means a store in memory only).
    // Never fails: every problem falls back as described above, with a log line.
    static std::unique_ptr<Store> open(const std::string& path);
    ~Store();

    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    bool has(const std::string& key) const;
    int32_t getInt(const std::string& key, int32_t fallback) const;  // reads what was set, saved or not
    void setInt(const std::string& key, int32_t value);              // in memory until save()
    bool save();  // one transaction; false (and a log line) if it failed
                  // (inside a Batch: deferred to the batch's end)

    // One player action saved as one transaction: every save() and every other write to
    // handle() while a Batch lives goes into a single transaction, committed when the
    // outermost Batch ends. A kill part way through leaves the action whole or not at all.
    class Batch {
    public:
        explicit Batch(Store& s);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Store& store_;
    };
    std::vector<std::string> keys() const;  // keys present, sorted
    bool inMemoryOnly() const;              // true when nothing reaches the disk
    const std::string& path() const;
    sqlite3* handle();  // the open database, for other local records

private:
    Store(std::string path, sqlite3* db, bool inMemoryOnly);
    void load();
    bool writePending(const char* what);  // the pending rows, inside an open transaction
    bool endBatch();
    void tryDiskAgain();

    std::string path_;
    sqlite3* db_ = nullptr;
    bool inMemoryOnly_ = true;
    std::map<std::string, int32_t> saved_;    // as it stands in the database
    std::map<std::string, int32_t> pending_;  // set since the last save
    int batchDepth_ = 0;
    bool batchTransaction_ = false;  // the outermost Batch's BEGIN succeeded
    bool retryDisk_ = false;         // in memory for a reason that may pass: saves try the file again
    std::chrono::steady_clock::time_point lastTry_;
};

// The process-wide store the game uses (set by the application at start-up, tests set their own).
Store& store();
void setStore(std::unique_ptr<Store> s);

}  // namespace engine
