#include "engine/store.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <utility>

#include "engine/log.h"
#include "engine/platform.h"

namespace engine {

namespace {

// The sidecar files SQLite keeps next to a database. When a file is moved aside they go
// with it, and they go first: a fresh store must never pick up the old file's WAL.
constexpr const char* sidecars[] = {"-wal", "-shm", "-journal"};

struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return Statement(statement);
}

// Only ever called with fixed SQL text; keys and values go through bound parameters.
bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void closeDb(sqlite3* db) {
    if (db) sqlite3_close_v2(db);
}

enum class Verdict { healthy, damaged, unreadable };

struct Check {
    Verdict verdict;
    std::string detail;
};

// "Not a database" and "malformed" mean the bytes are bad; anything else (no permission,
// an I/O error, a folder we cannot create the WAL index in) says nothing about the file.
Check failure(sqlite3* db) {
    int code = sqlite3_errcode(db) & 0xff;
    bool bad = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
    return {bad ? Verdict::damaged : Verdict::unreadable, sqlite3_errmsg(db)};
}

// The whole check, the indexes against their tables too: a progress file is small, and an index
// out of step with its table reads well but fails the next save.
Check integrityCheck(sqlite3* db) {
    Statement statement = prepare(db, "PRAGMA integrity_check");
    if (!statement) return failure(db);
    std::string answer;
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement.get(), 0);
        if (!answer.empty()) answer += "; ";
        answer += text ? reinterpret_cast<const char*>(text) : "(null)";
    }
    if (rc != SQLITE_DONE) return failure(db);
    // Anything but the single word "ok" is a list of problems.
    if (answer != "ok") return {Verdict::damaged, answer};
    return {Verdict::healthy, {}};
}

bool userVersion(sqlite3* db, int& version) {
    Statement statement = prepare(db, "PRAGMA user_version");
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return false;
    version = sqlite3_column_int(statement.get(), 0);
    return true;
}

bool pragmaInt(sqlite3* db, const char* sql, int& value) {
    Statement statement = prepare(db, sql);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return false;
    value = sqlite3_column_int(statement.get(), 0);
    return true;
}

// The table of the values, as SQLite keeps its text in the schema.
constexpr const char* kPrefsTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kPrefsCreate = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
// Every file this store writes names itself: a table "store_id_<16 hex digits>" in its schema on
// its first page, and every save rewrites that page, so that every WAL of the file carries the
// name too. A WAL that carries another name is another file's. Empty when the page names none.
constexpr const char* kIdPrefix = "store_id_";
// Writing the format again (the same value) rewrites the first page, where the name is.
constexpr const char* kRewriteFirstPage = "PRAGMA user_version = 1";
static_assert(Store::formatVersion == 1, "the PRAGMA above writes the format version");

// Whether the prefs table, when there is one, is the table this code creates (as SQLite keeps
// its text) with nothing that runs on a write to it: the only table saves can rely on.
// False with `why` set when it is another, or when the schema cannot be read.
bool prefsAreOurs(sqlite3* db, std::string& why) {
    std::string table;
    int others = 0;
    {
        Statement statement = prepare(db, "SELECT sql FROM sqlite_schema WHERE name = 'prefs'");
        if (statement && sqlite3_step(statement.get()) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement.get(), 0);
            table = text ? reinterpret_cast<const char*>(text) : "(none)";
        }
    }
    if (!pragmaInt(db, "SELECT count(*) FROM sqlite_schema WHERE tbl_name = 'prefs' AND type NOT IN ('table', 'index')",
                   others)) {
        why = std::string("cannot read its header: ") + sqlite3_errmsg(db);
        return false;
    }
    if ((!table.empty() && table != kPrefsTable) || others > 0) {
        why = "its prefs table is not the one this game writes";
        return false;
    }
    return true;
}

// Whether a healthy file is one this game wrote: our stamp, or (from before the stamp) format
// 1 with our table, or a file with nothing in it yet. `why` says what makes it someone else's.
bool isOurs(sqlite3* db, int version, std::string& why) {
    int id = 0, objects = 0, prefs = 0;
    if (!pragmaInt(db, "PRAGMA application_id", id) || !pragmaInt(db, "SELECT count(*) FROM sqlite_schema", objects) ||
        !pragmaInt(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", prefs)) {
        why = std::string("cannot read its header: ") + sqlite3_errmsg(db);
        return false;
    }
    // Saves must land in a file of this format. (A newer format may have changed the table;
    // such a file is only read, and played on a copy in memory.)
    if (version <= Store::formatVersion && !prefsAreOurs(db, why)) return false;
    if (id == Store::applicationId) return true;
    if (id != 0) {
        why = "the file of another application (id " + std::to_string(id) + ")";
        return false;
    }
    if (version == 0 && objects == 0) return true;
    if (version == 1 && prefs == 1) return true;
    why = "not a progress file of this game (format " + std::to_string(version) + ", " + (prefs ? "with" : "without") +
          " its table)";
    return false;
}

// Puts a healthy file of our format (or an empty one) in the shape saves rely on. On failure
// `error` says why and `code` is SQLite's code of the step that failed.
bool setUp(sqlite3* db, int version, std::string& error, int& code) {
    auto fail = [&](const char* step) {
        error = std::string(step) + ": " + sqlite3_errmsg(db);
        code = sqlite3_errcode(db);
        if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
        return false;
    };
    {
        Statement statement = prepare(db, "PRAGMA journal_mode=WAL");
        if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return fail("journal mode");
        const unsigned char* mode = sqlite3_column_text(statement.get(), 0);
        if (!mode || std::strcmp(reinterpret_cast<const char*>(mode), "wal") != 0) {
            error = std::string("journal mode stays ") + (mode ? reinterpret_cast<const char*>(mode) : "unknown");
            code = sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errcode(db)
                                                    : SQLITE_CANTOPEN;  // the WAL could not be opened
            return false;
        }
    }
    if (!exec(db, "PRAGMA synchronous=FULL")) return fail("synchronous");
    if (!exec(db, "BEGIN IMMEDIATE")) return fail("starting");
    if (!exec(db, kPrefsCreate)) return fail("the prefs table");
    int named = 0;
    if (!pragmaInt(db, "SELECT count(*) FROM sqlite_schema WHERE name GLOB 'store_id_*'", named))
        return fail("its name");
    if (named == 0) {
        unsigned char random[8];
        sqlite3_randomness(sizeof random, random);
        char sql[64];
        std::snprintf(sql, sizeof sql, "CREATE TABLE %s%02x%02x%02x%02x%02x%02x%02x%02x(x)", kIdPrefix, random[0],
                      random[1], random[2], random[3], random[4], random[5], random[6], random[7]);
        if (!exec(db, sql)) return fail("its name");
    }
    if (version != Store::formatVersion && !exec(db, "PRAGMA user_version = 1")) return fail("the format");
    static_assert(Store::formatVersion == 1, "the PRAGMA above writes the format version");
    int id = 0;
    if ((!pragmaInt(db, "PRAGMA application_id", id) || id != Store::applicationId) &&
        !exec(db, "PRAGMA application_id = 1415934835"))
        return fail("the stamp");
    static_assert(Store::applicationId == 1415934835, "the PRAGMA above stamps the application id");
    if (!exec(db, "COMMIT")) return fail("committing");
    return true;
}

sqlite3* openMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        logWarn("store: cannot open a store in memory (%s); values last until the game quits",
                db ? sqlite3_errmsg(db) : "out of memory");
        closeDb(db);
        return nullptr;
    }
    return db;
}

// Copies a whole database into memory, the game then plays on the copy.
sqlite3* copyToMemory(sqlite3* source) {
    sqlite3* memory = openMemory();
    if (!memory) return nullptr;
    sqlite3_backup* backup = sqlite3_backup_init(memory, "main", source, "main");
    int rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(memory);
    if (backup) sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        logWarn("store: copying into memory failed (%s); starting from the defaults", sqlite3_errstr(rc));
        closeDb(memory);
        return openMemory();
    }
    return memory;
}

// The rows of `from`'s prefs that read as a key and an integer, into `to`'s (ours). False
// when none could be read.
bool copyPrefs(sqlite3* from, sqlite3* to) {
    Statement read =
        prepare(from, "SELECT key, value FROM main.prefs WHERE typeof(key) = 'text' AND typeof(value) = 'integer'");
    Statement insert = prepare(to, "INSERT OR IGNORE INTO main.prefs(key, value) VALUES (?1, ?2)");
    if (!read || !insert) return false;
    while (sqlite3_step(read.get()) == SQLITE_ROW) {
        sqlite3_bind_value(insert.get(), 1, sqlite3_column_value(read.get(), 0));
        sqlite3_bind_value(insert.get(), 2, sqlite3_column_value(read.get(), 1));
        sqlite3_step(insert.get());
        sqlite3_reset(insert.get());
    }
    return true;
}

// A database in memory whose prefs table takes every save: a copy whose table has another
// shape (a newer format's, a misspelt column, a trigger on it), or that SQLite may only read,
// gets ours in its place, with the rows that still read as a key and an integer. Returns the
// database to play on.
sqlite3* withOurPrefs(sqlite3* memory, const std::string& path) {
    std::string why = "SQLite may only read it";
    // (SQLite learns that from the file's header when a write begins.)
    const bool writable = exec(memory, "BEGIN IMMEDIATE") && exec(memory, "ROLLBACK");
    if (writable && prefsAreOurs(memory, why) && exec(memory, kPrefsCreate)) return memory;
    logWarn("store: the copy of %s in memory gets a fresh prefs table (%s)", path.c_str(), why.c_str());
    // In place where it can be written, so that the game's other records stay.
    int view = 0;
    if (writable && exec(memory, "BEGIN") &&
        exec(memory, "CREATE TEMP TABLE kept(key TEXT PRIMARY KEY, value INTEGER NOT NULL)")) {
        if (!exec(memory,
                  "INSERT OR IGNORE INTO kept SELECT key, value FROM main.prefs "
                  "WHERE typeof(key) = 'text' AND typeof(value) = 'integer'"))
            logWarn("store: no values read from the prefs of %s (%s)", path.c_str(), sqlite3_errmsg(memory));
        if (pragmaInt(memory, "SELECT count(*) FROM main.sqlite_schema WHERE name = 'prefs' AND type = 'view'", view) &&
            exec(memory, view ? "DROP VIEW main.prefs" : "DROP TABLE IF EXISTS main.prefs") &&
            exec(memory, kPrefsCreate) && exec(memory, "INSERT INTO main.prefs SELECT key, value FROM kept") &&
            exec(memory, "DROP TABLE kept") && exec(memory, "COMMIT") && prefsAreOurs(memory, why))
            return memory;
        if (!sqlite3_get_autocommit(memory)) exec(memory, "ROLLBACK");
    }
    // Else a fresh database with those rows.
    sqlite3* fresh = openMemory();
    if (!fresh) return memory;
    if (!exec(fresh, kPrefsCreate)) logWarn("store: no prefs table in memory (%s)", sqlite3_errmsg(fresh));
    copyPrefs(memory, fresh);
    closeDb(memory);
    return fresh;
}

// A path as an SQLite "file:" URI, for opening it with query parameters.
std::string fileUri(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A WAL's frames as SQLite counts them: header magic, version, page size and checksum right,
// then the frames with the header's salt and an unbroken checksum chain, up to the last commit.
struct WalFrames {
    size_t pageSize = 0;
    size_t pages = 0;                      // the file's size in pages after the last commit (0: none)
    std::map<uint32_t, size_t> committed;  // page number -> offset of its latest image in the WAL
};

WalFrames readWal(const std::string& wal, size_t filePage) {
    WalFrames frames;
    auto get = [&wal](size_t at) {
        return uint32_t(uint8_t(wal[at])) << 24 | uint32_t(uint8_t(wal[at + 1])) << 16 |
               uint32_t(uint8_t(wal[at + 2])) << 8 | uint32_t(uint8_t(wal[at + 3]));
    };
    if (wal.size() < 32 || (get(0) & ~1u) != 0x377f0682u || get(4) != 3007000) return frames;
    const size_t page = get(8);
    if (page != filePage || page < 512 || page > 65536 || (page & (page - 1)) != 0) return frames;
    // SQLite's checksum: pairs of 32-bit words, in the byte order the magic number names.
    const bool big = get(0) & 1;
    uint32_t s0 = 0, s1 = 0;
    auto sum = [&](size_t from, size_t count) {
        for (size_t at = from; at < from + count; at += 8) {
            uint32_t x0 = get(at), x1 = get(at + 4);
            if (!big) x0 = __builtin_bswap32(x0), x1 = __builtin_bswap32(x1);
            s0 += x0 + s1;
            s1 += x1 + s0;
        }
    };
    sum(0, 24);
    if (s0 != get(24) || s1 != get(28)) return frames;
    frames.pageSize = page;
    std::map<uint32_t, size_t> pending;
    for (size_t frame = 32; frame + 24 + page <= wal.size(); frame += 24 + page) {
        if (wal.compare(frame + 8, 8, wal, 16, 8) != 0) break;  // another generation's salt
        sum(frame, 8);
        sum(frame + 24, page);
        if (s0 != get(frame + 16) || s1 != get(frame + 20) || get(frame) == 0) break;
        pending[get(frame)] = frame + 24;
        if (uint32_t size = get(frame + 4)) {  // a commit: the file has this many pages after it
            for (const auto& [number, at] : pending) frames.committed[number] = at;
            pending.clear();
            frames.pages = size;
        }
    }
    return frames;
}

// The page size a file's header gives (0 when it is no SQLite file).
size_t headerPageSize(const std::string& image) {
    if (image.size() < 100 || image.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0) return 0;
    const size_t field = size_t(uint8_t(image[16])) << 8 | uint8_t(image[17]);
    return field == 1 ? 65536 : field;
}

// The file with its WAL replayed, as SQLite would replay it, into a database in memory: for a
// folder where SQLite cannot read the WAL because it can neither find nor create its -shm index
// (read-only, after a killed game). Null when the bytes are not a file and WAL of this kind.
sqlite3* walReplayedInMemory(const std::string& path) {
    std::string image = readFile(path);
    const std::string wal = readFile(path + "-wal");
    const WalFrames frames = readWal(wal, headerPageSize(image));
    if (frames.pages == 0) return nullptr;
    const size_t page = frames.pageSize;
    image.resize(frames.pages * page, '\0');
    for (const auto& [number, at] : frames.committed) {
        if (number <= frames.pages) image.replace((number - 1) * page, page, wal, at, page);
    }
    image[18] = image[19] = 1;  // a plain file in memory: no WAL of its own
    sqlite3* memory = openMemory();
    if (!memory) return nullptr;
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    if (!bytes) return closeDb(memory), nullptr;
    std::memcpy(bytes, image.data(), image.size());
    if (sqlite3_deserialize(memory, "main", bytes, static_cast<sqlite3_int64>(image.size()),
                            static_cast<sqlite3_int64>(image.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK ||
        integrityCheck(memory).verdict != Verdict::healthy) {
        closeDb(memory);
        return nullptr;
    }
    return memory;
}

std::string idIn(const std::string& bytes, size_t from, size_t count) {
    const std::string prefix = kIdPrefix;
    const size_t at = bytes.find(prefix, from);
    if (at == std::string::npos || at + prefix.size() + 16 > from + count) return {};
    const std::string id = bytes.substr(at + prefix.size(), 16);
    return id.find_first_not_of("0123456789abcdef") == std::string::npos ? id : std::string();
}

// Why the WAL beside `path` is not the file's own, or "" when it is (or when nothing tells).
std::string foreignWal(const std::string& path) {
    const std::string image = readFile(path);
    const size_t page = headerPageSize(image);
    if (page == 0 || image.size() < page) return {};
    const std::string own = idIn(image, 0, page);
    if (own.empty()) return {};  // a file from before the name, or a fresh one
    const std::string wal = readFile(path + "-wal");
    const WalFrames frames = readWal(wal, page);
    auto first = frames.committed.find(1);
    if (first == frames.committed.end()) return {};
    // A first page that names nothing says nothing: its schema may have outgrown the page.
    const std::string theirs = idIn(wal, first->second, page);
    if (theirs.empty() || theirs == own) return {};
    return "it is the WAL of file " + theirs + ", this is " + own;
}

// For a file we can read but not write (a read-only folder): the player keeps this
// session's view of their progress, and nothing is written.
sqlite3* readOnlyCopy(const std::string& path) {
    auto copy = [](const std::string& name, int flags) -> sqlite3* {
        sqlite3* db = nullptr;
        sqlite3* memory = nullptr;
        if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | flags, nullptr) == SQLITE_OK &&
            integrityCheck(db).verdict == Verdict::healthy) {
            memory = copyToMemory(db);
        }
        closeDb(db);
        return memory;
    };
    if (sqlite3* memory = copy(path, 0)) return memory;
    // A WAL file cannot be read where its -shm index can be neither found nor created (a
    // read-only folder). After a killed game the WAL holds the last saves: it is replayed
    // into memory here. With no WAL left (a clean quit), the file alone holds everything, and
    // it can be read as an unchanging file.
    std::error_code error;
    if (std::filesystem::file_size(path + "-wal", error) > 0 && !error) {
        if (sqlite3* memory = walReplayedInMemory(path)) return memory;
        logWarn("store: cannot read %s with its WAL here; starting from the defaults", path.c_str());
        return openMemory();
    }
    if (sqlite3* memory = copy(fileUri(path) + "?immutable=1", SQLITE_OPEN_URI)) return memory;
    return openMemory();
}

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

// Renames `path` and its sidecars to `path.bad-<unix time>` (with `fileToo` false only its
// WAL and the WAL's index), never onto an existing file. Returns the new name (the WAL's is
// that name with "-wal"), or "" if nothing could be moved.
std::string moveAside(const std::string& path, bool fileToo = true) {
    std::string stamp = path + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = stamp;
    auto taken = [](const std::string& name) {
        if (exists(name)) return true;
        for (const char* sidecar : sidecars) {
            if (exists(name + sidecar)) return true;
        }
        return false;
    };
    for (int n = 2; taken(target); ++n) target = stamp + "." + std::to_string(n);

    for (const char* sidecar : sidecars) {
        if (!fileToo && std::strcmp(sidecar, "-journal") == 0) continue;
        std::string from = path + sidecar;
        if (std::rename(from.c_str(), (target + sidecar).c_str()) != 0 && errno != ENOENT) {
            logWarn("store: cannot move %s aside (%s)", from.c_str(), std::strerror(errno));
            return {};
        }
    }
    if (fileToo && std::rename(path.c_str(), target.c_str()) != 0) {
        logWarn("store: cannot move %s aside (%s)", path.c_str(), std::strerror(errno));
        return {};
    }
    return target;
}

// Brings back the WAL (and its index) that moveAside(path, false) moved to `aside`.
void putWalBack(const std::string& aside, const std::string& path) {
    std::error_code ignored;
    // An index made while the file was tried alone must not be taken for the WAL's.
    std::filesystem::remove(path + "-shm", ignored);
    for (const char* sidecar : {"-wal", "-shm"}) {
        if (exists(aside + sidecar) && std::rename((aside + sidecar).c_str(), (path + sidecar).c_str()) != 0)
            logWarn("store: cannot bring %s%s back (%s)", aside.c_str(), sidecar, std::strerror(errno));
    }
}

bool hasWal(const std::string& path) {
    std::error_code error;
    return std::filesystem::file_size(path + "-wal", error) > 0 && !error;
}

// The file at `path` as SQLite opens it, and what it is to the store.
enum class Found {
    writable,    // healthy, ours, of this format, set up for saves
    damaged,     // bad bytes, or a healthy file that is not ours
    unreadable,  // cannot be read here (permissions, the WAL's index, an I/O error)
    cannotOpen,  // not even opened (a missing folder)
    newer,       // ours, of a newer format: only read
    readOnly,    // healthy and ours, but no save can land in it
};
struct Opened {
    Found found;
    sqlite3* db;  // open except for cannotOpen (and after damaged: closed)
    std::string detail;
    // The failure may come from the WAL beside the file (so the file may work without it);
    // false where it says nothing about the WAL (a lock held by another process, a missing folder).
    bool walMayCause;
    bool badBytes = false;  // damaged: its bytes, not a healthy file of someone else's
    bool passing = false;   // a failure that may pass (a full disk, an I/O error): worth trying again later
};

bool passingFailure(int code) {
    code &= 0xff;
    return code == SQLITE_FULL || code == SQLITE_IOERR;
}

Opened openFile(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        Opened result{Found::cannotOpen, nullptr, db ? sqlite3_errmsg(db) : "out of memory", false};
        closeDb(db);
        return result;
    }
    sqlite3_busy_timeout(db, 2000);
    // Until we know we keep this file, closing it must not checkpoint its WAL into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    auto walCause = [](int code) {
        code &= 0xff;
        return code == SQLITE_CANTOPEN || code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_READONLY;
    };

    Check check = integrityCheck(db);
    // A healthy file that is not ours (another program's database, or our file with
    // someone else's WAL replayed over it) is kept aside as a damaged one would be.
    int version = 0;
    bool foreign = false;
    if (check.verdict == Verdict::healthy && userVersion(db, version)) {
        std::string why;
        if (!isOurs(db, version, why)) check = {Verdict::damaged, why}, foreign = true;
    }
    if (check.verdict == Verdict::damaged) {
        closeDb(db);
        return {Found::damaged, nullptr, check.detail, true, !foreign};
    }
    if (check.verdict == Verdict::unreadable || !userVersion(db, version)) {
        std::string detail = check.verdict == Verdict::unreadable ? check.detail : sqlite3_errmsg(db);
        const int code = sqlite3_errcode(db);
        return {Found::unreadable, db, detail, walCause(code), false, passingFailure(code)};
    }
    if (version > Store::formatVersion) return {Found::newer, db, std::to_string(version), false};
    if (sqlite3_db_readonly(db, "main") == 1) return {Found::readOnly, db, "the file is read-only", true};
    std::string error;
    int code = SQLITE_OK;
    if (!setUp(db, version, error, code))
        return {Found::readOnly, db, error, walCause(code), false, passingFailure(code)};
    return {Found::writable, db, {}, false};
}

// What can still be read of the prefs of a damaged file of ours, row by row: the table is read
// from both ends by row and through its index from both ends by key (a damaged page stops a
// scan, and the scan from the other end reads up to it), so one bad page costs only its rows.
std::map<std::string, int32_t> salvagePrefs(const std::string& path) {
    std::map<std::string, int32_t> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        closeDb(db);
        db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            closeDb(db);
            return rows;
        }
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Reads on where the file is shorter than its header says (nothing is written through it).
    exec(db, "PRAGMA writable_schema = ON");
    // Only from a file that says it is ours: another application's rows are not the player's.
    int id = -1, version = -1;
    if (!pragmaInt(db, "PRAGMA application_id", id) || !pragmaInt(db, "PRAGMA user_version", version) ||
        !(id == Store::applicationId || (id == 0 && version == 1))) {
        closeDb(db);
        return rows;
    }
    std::set<sqlite3_int64> seen;               // rowids read
    auto take = [&](sqlite3_stmt* statement) {  // columns: rowid, key, value
        seen.insert(sqlite3_column_int64(statement, 0));
        if (sqlite3_column_type(statement, 1) != SQLITE_TEXT || sqlite3_column_type(statement, 2) != SQLITE_INTEGER)
            return;
        sqlite3_int64 value = sqlite3_column_int64(statement, 2);
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return;
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        rows.emplace(std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, 1))),
                     static_cast<int32_t>(value));
    };
    for (const char* sql : {"SELECT rowid, key, value FROM prefs NOT INDEXED ORDER BY rowid",
                            "SELECT rowid, key, value FROM prefs NOT INDEXED ORDER BY rowid DESC"}) {
        if (Statement statement = prepare(db, sql)) {
            while (sqlite3_step(statement.get()) == SQLITE_ROW) take(statement.get());
        }
    }
    // Rows the table scans could not reach, found through the index, each read on its own.
    std::vector<sqlite3_int64> more;
    for (const char* sql : {"SELECT rowid FROM prefs INDEXED BY sqlite_autoindex_prefs_1 ORDER BY key",
                            "SELECT rowid FROM prefs INDEXED BY sqlite_autoindex_prefs_1 ORDER BY key DESC"}) {
        if (Statement statement = prepare(db, sql)) {
            while (sqlite3_step(statement.get()) == SQLITE_ROW) {
                if (!seen.count(sqlite3_column_int64(statement.get(), 0)))
                    more.push_back(sqlite3_column_int64(statement.get(), 0));
            }
        }
    }
    if (Statement lookup = prepare(db, "SELECT rowid, key, value FROM prefs NOT INDEXED WHERE rowid = ?1")) {
        for (sqlite3_int64 rowid : more) {
            sqlite3_bind_int64(lookup.get(), 1, rowid);
            if (sqlite3_step(lookup.get()) == SQLITE_ROW) take(lookup.get());
            sqlite3_reset(lookup.get());
        }
    }
    closeDb(db);
    return rows;
}

std::unique_ptr<Store>& current() {
    static std::unique_ptr<Store> instance;
    return instance;
}

}  // namespace

Store::Store(std::string path, sqlite3* db, bool inMemoryOnly)
    : path_(std::move(path)), db_(db), inMemoryOnly_(inMemoryOnly) {}

Store::~Store() {
    closeDb(db_);
}

std::unique_ptr<Store> Store::open(const std::string& path) {
    // `memory` is a database already in memory (a copy of the file), or null for a fresh one.
    auto inMemory = [&path](sqlite3* memory) {
        if (!memory) memory = openMemory();
        if (memory) memory = withOurPrefs(memory, path);
        std::unique_ptr<Store> store(new Store(path, memory, true));
        store->load();
        return store;
    };
    if (path.empty()) return inMemory(nullptr);

    // The values read from a damaged file, saved into the fresh one that takes its place.
    std::map<std::string, int32_t> salvaged;
    auto withSalvaged = [&salvaged](std::unique_ptr<Store> store) {
        if (salvaged.empty()) return store;
        store->pending_ = salvaged;
        if (!store->save()) logWarn("store: the values read from the damaged file are kept in memory only");
        return store;
    };
    // Two rounds at most: the file as found, then a fresh one if that had to be moved aside.
    bool walTried = false;
    // A WAL beside the file that is another file's own (another progress file of this game):
    // replaying it would put that file's progress in place of this one's.
    if (hasWal(path)) {
        if (const std::string why = foreignWal(path); !why.empty()) {
            const std::string aside = moveAside(path, false);
            if (!aside.empty()) {
                walTried = true;
                logWarn(
                    "store: the WAL beside %s is not its own (%s); kept it as %s-wal and opened the file as it "
                    "stands",
                    path.c_str(), why.c_str(), aside.c_str());
            }
        }
    }
    for (int round = 0; round < 2; ++round) {
        Opened file = openFile(path);
        // A WAL that cannot be replayed, or whose pages make the file unusable, must not cost
        // the player the file itself: the file is tried as it stands, with its WAL kept aside.
        if (file.found != Found::writable && file.walMayCause && !walTried && hasWal(path)) {
            walTried = true;
            closeDb(file.db);
            const std::string aside = moveAside(path, false);
            if (!aside.empty()) {
                Opened alone = openFile(path);
                if (alone.found == Found::writable) {
                    logWarn(
                        "store: the WAL beside %s cannot be used (%s); kept it as %s-wal and opened the file as "
                        "it stands",
                        path.c_str(), file.detail.c_str(), aside.c_str());
                    file = alone;
                } else {
                    closeDb(alone.db);
                    putWalBack(aside, path);
                }
            }
            if (file.found != Found::writable) file = openFile(path);
        }
        if (file.found == Found::cannotOpen) {
            logWarn("store: cannot open %s (%s); progress is kept in memory and lost on quit", path.c_str(),
                    file.detail.c_str());
            return withSalvaged(inMemory(nullptr));
        }
        sqlite3* db = file.db;
        if (file.found == Found::damaged) {
            std::string aside = round == 0 ? moveAside(path) : std::string();
            if (aside.empty()) {
                if (round == 0 && file.badBytes) salvaged = salvagePrefs(path);
                logWarn(
                    "store: %s is damaged (%s) and stays where it is; progress (%zu values read from it) is kept "
                    "in memory",
                    path.c_str(), file.detail.c_str(), salvaged.size());
                return withSalvaged(inMemory(nullptr));
            }
            if (file.badBytes) salvaged = salvagePrefs(aside);
            if (salvaged.empty()) {
                logWarn("store: %s is damaged (%s); kept it as %s and starting from the defaults", path.c_str(),
                        file.detail.c_str(), aside.c_str());
            } else {
                logWarn(
                    "store: %s is damaged (%s); kept it as %s and starting afresh from the %zu values still "
                    "read from it",
                    path.c_str(), file.detail.c_str(), aside.c_str(), salvaged.size());
            }
            continue;
        }
        // A failure that may pass (a full disk) leaves the store trying the file again at later saves.
        auto retrying = [&file](std::unique_ptr<Store> store) {
            store->retryDisk_ = file.passing;
            store->lastTry_ = std::chrono::steady_clock::now();
            return store;
        };
        if (file.found == Found::unreadable) {
            logWarn("store: cannot use %s (%s); progress is kept in memory%s", path.c_str(), file.detail.c_str(),
                    file.passing ? ", and the file is tried again at later saves" : " and lost on quit");
            closeDb(db);
            return retrying(withSalvaged(inMemory(readOnlyCopy(path))));
        }
        if (file.found == Found::newer) {
            logWarn(
                "store: %s has format %s, newer than this game's %d; leaving it untouched and "
                "playing on a copy in memory",
                path.c_str(), file.detail.c_str(), formatVersion);
            sqlite3* memory = copyToMemory(db);
            closeDb(db);
            return withSalvaged(inMemory(memory));
        }
        if (file.found == Found::readOnly) {
            logWarn("store: cannot write %s (%s); progress is kept in memory%s", path.c_str(), file.detail.c_str(),
                    file.passing ? ", and the file is tried again at later saves" : " and lost on quit");
            sqlite3* memory = copyToMemory(db);
            closeDb(db);
            return retrying(withSalvaged(inMemory(memory)));
        }
        // The file is ours from here on: closing may fold the WAL back in as usual.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        // Every commit, the saves and the game's other records alike, is told to the platform
        // (a browser writes its files through to IndexedDB). The hook takes the place of
        // SQLite's own automatic checkpoint, so it checkpoints as that would.
        sqlite3_wal_hook(
            db,
            [](void*, sqlite3* d, const char* name, int pages) {
                if (pages >= 1000) sqlite3_wal_checkpoint_v2(d, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
                dataWritten();
                return SQLITE_OK;
            },
            nullptr);
        std::unique_ptr<Store> store(new Store(path, db, false));
        store->load();
        return withSalvaged(std::move(store));
    }
    return withSalvaged(inMemory(nullptr));
}

void Store::load() {
    if (!db_) return;
    Statement statement = prepare(db_, "SELECT key, value FROM prefs");
    if (!statement) {
        logWarn("store: cannot read the prefs of %s (%s)", path_.c_str(), sqlite3_errmsg(db_));
        return;
    }
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        std::string key(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement.get(), 0)));
        sqlite3_int64 value = sqlite3_column_int64(statement.get(), 1);
        // The game only ever writes 32-bit integers; anything else did not come from us,
        // and the key reads as unset rather than as some truncated number.
        if (sqlite3_column_type(statement.get(), 1) != SQLITE_INTEGER || value < std::numeric_limits<int32_t>::min() ||
            value > std::numeric_limits<int32_t>::max()) {
            logWarn("store: ignoring \"%s\" in %s, not a 32-bit integer", key.c_str(), path_.c_str());
            continue;
        }
        saved_[key] = static_cast<int32_t>(value);
    }
}

bool Store::has(const std::string& key) const {
    return pending_.count(key) || saved_.count(key);
}

int32_t Store::getInt(const std::string& key, int32_t fallback) const {
    if (auto it = pending_.find(key); it != pending_.end()) return it->second;
    if (auto it = saved_.find(key); it != saved_.end()) return it->second;
    return fallback;
}

void Store::setInt(const std::string& key, int32_t value) {
    pending_[key] = value;
}

bool Store::writePending(const char* what) {
    Statement insert = prepare(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES (?1, ?2)");
    if (!insert) {
        logWarn("store: save to %s failed while preparing %s (%s)", inMemoryOnly_ ? "memory" : path_.c_str(), what,
                sqlite3_errmsg(db_));
        return false;
    }
    for (const auto& [key, value] : pending_) {
        sqlite3_bind_text(insert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert.get(), 2, value);
        if (sqlite3_step(insert.get()) != SQLITE_DONE) {
            logWarn("store: save to %s failed while writing %s (%s)", inMemoryOnly_ ? "memory" : path_.c_str(), what,
                    sqlite3_errmsg(db_));
            return false;
        }
        sqlite3_reset(insert.get());
    }
    return true;
}

// The file could not be written at start for a reason that may pass (a full disk): at most every
// few seconds a save opens it again, and once it can be written the session goes on there,
// this session's values (the file's as read, and everything set since) saved into it.
void Store::tryDiskAgain() {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastTry_ < std::chrono::seconds(2)) return;
    lastTry_ = now;
    std::unique_ptr<Store> disk = open(path_);
    if (disk->inMemoryOnly()) return;
    logWarn("store: %s can be written now; this session's progress goes on there", path_.c_str());
    for (const auto& [key, value] : saved_) pending_.emplace(key, value);  // what was set since stays on top
    std::swap(db_, disk->db_);
    saved_ = std::move(disk->saved_);
    inMemoryOnly_ = false;
    retryDisk_ = false;
}

bool Store::save() {
    if (batchDepth_ > 0) return true;  // the batch's end saves
    if (retryDisk_ && inMemoryOnly_) tryDiskAgain();
    if (pending_.empty()) return true;
    if (db_) {
        auto fail = [this](const char* what) {
            logWarn("store: save to %s failed while %s (%s)", inMemoryOnly_ ? "memory" : path_.c_str(), what,
                    sqlite3_errmsg(db_));
            if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
            return false;  // the writes stay pending, the next save tries them again
        };
        if (!exec(db_, "BEGIN IMMEDIATE")) return fail("starting");
        if (!writePending("a save")) {
            if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
            return false;
        }
        if (!inMemoryOnly_ && !exec(db_, kRewriteFirstPage)) return fail("naming the file");
        if (!exec(db_, "COMMIT")) return fail("committing");
    }
    for (const auto& [key, value] : pending_) saved_[key] = value;
    pending_.clear();
    return true;
}

Store::Batch::Batch(Store& s) : store_(s) {
    if (store_.batchDepth_++ > 0) return;
    if (store_.retryDisk_ && store_.inMemoryOnly_) store_.tryDiskAgain();
    store_.batchTransaction_ = store_.db_ && sqlite3_get_autocommit(store_.db_) && exec(store_.db_, "BEGIN IMMEDIATE");
    if (store_.db_ && !store_.batchTransaction_)
        logWarn("store: cannot start one transaction for an action (%s); its writes are saved one by one",
                sqlite3_errmsg(store_.db_));
}

Store::Batch::~Batch() {
    if (--store_.batchDepth_ == 0) store_.endBatch();
}

bool Store::endBatch() {
    if (!batchTransaction_) return save();
    batchTransaction_ = false;
    bool ok = writePending("an action");
    if (ok && !inMemoryOnly_ && !exec(db_, kRewriteFirstPage)) {
        logWarn("store: save to %s failed while naming the file (%s)", path_.c_str(), sqlite3_errmsg(db_));
        ok = false;
    }
    if (ok && !exec(db_, "COMMIT")) {
        logWarn("store: save to %s failed while committing an action (%s)", inMemoryOnly_ ? "memory" : path_.c_str(),
                sqlite3_errmsg(db_));
        ok = false;
    }
    if (!ok) {
        if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
        return false;  // the writes stay pending, the next save tries them again
    }
    for (const auto& [key, value] : pending_) saved_[key] = value;
    pending_.clear();
    return true;
}

std::vector<std::string> Store::keys() const {
    std::vector<std::string> result;
    result.reserve(saved_.size() + pending_.size());
    auto a = saved_.begin();
    auto b = pending_.begin();
    // Both maps are sorted: merge them, a key in both counted once.
    while (a != saved_.end() || b != pending_.end()) {
        if (b == pending_.end() || (a != saved_.end() && a->first < b->first)) {
            result.push_back((a++)->first);
        } else {
            if (a != saved_.end() && a->first == b->first) ++a;
            result.push_back((b++)->first);
        }
    }
    return result;
}

bool Store::inMemoryOnly() const {
    return inMemoryOnly_;
}

const std::string& Store::path() const {
    return path_;
}

sqlite3* Store::handle() {
    return db_;
}

Store& store() {
    std::unique_ptr<Store>& instance = current();
    if (!instance) instance = Store::open("");
    return *instance;
}

void setStore(std::unique_ptr<Store> s) {
    current() = std::move(s);
}

}  // namespace engine
