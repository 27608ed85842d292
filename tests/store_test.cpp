#include "engine/store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "host.h"

namespace fs = std::filesystem;
using engine::Store;

namespace {

// A file that cannot be opened gives an empty string and no error, so callers that must tell a
// missing file from an empty one check fs::exists as well.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The old content is dropped first, and the stream's destructor flushes and closes, so the bytes
// are in the file once this returns.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string randomBytes(size_t count, unsigned seed) {
    // The standard fixes the output of mt19937 for a given seed, so the same junk is written on
    // each run and a failure can be repeated.
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

// Runs SQL on a file through a plain connection. With keepWal the connection closes without
// folding its WAL back in, so the last writes live only in the -wal file, as after a crash.
void runSql(const std::string& path, const char* sql, bool keepWal = false) {
    sqlite3* db = nullptr;
    // A fatal assertion in a helper leaves the helper alone; the calling test carries on with its
    // next line.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // SQLite normally folds the WAL into the main file and deletes it when the last connection
    // closes. The flag has to be set before sqlite3_close to stop that.
    if (keepWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // The message is allocated by SQLite and must go back to it. It stays null on success, which
    // sqlite3_free accepts.
    sqlite3_free(error);
    sqlite3_close(db);
}

// The rows of a query, joined by "; " (or the error, so that a failure reads clearly).
std::string query(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        return std::string("error: ") + sqlite3_errmsg(db);
    }
    std::string rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // Column 0 is the one read, so a query for several values joins them in SQL, as in key ||
        // '=' || value. The pointer dies at the next step, hence the immediate copy into rows.
        const unsigned char* text = sqlite3_column_text(statement, 0);
        if (!rows.empty()) rows += "; ";
        rows += text ? reinterpret_cast<const char*>(text) : "NULL";
    }
    // An unfinished statement would hold its read transaction open and keep the connection from
    // closing.
    sqlite3_finalize(statement);
    return rows;
}

// A store full enough that pages in its middle hold real rows.
void writeBigStore(const std::string& path) {
    // Each key has 9 characters of prefix and 60 hex digits, 69 in all. 3000 of them take about
    // 207,000 bytes in the table and as much again in the primary key's index, roughly 100 pages
    // of 4096 bytes. The plain close folds the WAL in, so all of this is in the main file.
    runSql(path,
           "PRAGMA journal_mode=WAL;"
           "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
           "PRAGMA user_version=1;"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
           "  INSERT INTO prefs SELECT printf('key%05d-%s', i, hex(randomblob(30))), i FROM n;");
}

// The files a damaged store was moved to (not their -wal/-shm companions).
std::vector<std::string> asideFiles(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        // Companions share the prefix of the file they belong to, so without this filter one
        // damaged store could count as two or three.
        bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.starts_with("store.db.bad-") && !companion) found.push_back(entry.path().string());
    }
    return found;
}

// Writes the checksums of a WAL file again (its header's and each frame's, in the order its
// magic number says), so that a change made to its bytes reads as SQLite's own.
void checksumWal(std::string& wal) {
    auto get = [&](size_t at) {
        return uint32_t(uint8_t(wal[at])) << 24 | uint32_t(uint8_t(wal[at + 1])) << 16 |
               uint32_t(uint8_t(wal[at + 2])) << 8 | uint32_t(uint8_t(wal[at + 3]));
    };
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) wal[at + i] = char(v >> (24 - 8 * i));
    };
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
    put(24, s0);
    put(28, s1);
    const size_t page = get(8);
    for (size_t frame = 32; frame + 24 + page <= wal.size(); frame += 24 + page) {
        sum(frame, 8);
        sum(frame + 24, page);
        wal.replace(frame + 8, 8, wal, 16, 8);  // the header's salt
        put(frame + 16, s0);
        put(frame + 20, s1);
    }
}

// The WAL files a store kept aside alone (the file beside them stayed).
std::vector<std::string> walsAside(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const std::string file = entry.path().string();
        if (name.starts_with("store.db.bad-") && name.ends_with("-wal") && !fs::exists(file.substr(0, file.size() - 4)))
            found.push_back(file);
    }
    return found;
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process id and test name keep test runs that go on side by side out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("tessarine-store-" + std::to_string(getpid()) + "-" + test);
        // A killed run may have left a folder under the same name, and its files would change what
        // open() finds. Nothing happens if there is none.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        // The read-only test takes the write permission off this folder, and without it the files
        // inside could not be deleted. The error_code overloads keep a failed cleanup from
        // throwing.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir, ignored);
    }
    std::string file(const std::string& name = "store.db") const { return (dir / name).string(); }

    fs::path dir;
};

TEST_F(StoreTest, SavedValuesSurviveReopenAndUnsavedOnesDoNot) {
    // Quotes and SQL in a key must reach the file as plain text.
    const std::string tricky = "it's\"; DROP TABLE prefs; --";
    {
        auto s = Store::open(file());
        EXPECT_FALSE(s->inMemoryOnly());
        EXPECT_EQ(s->path(), file());
        EXPECT_FALSE(s->has("level"));
        // An absent key gives the caller's fallback.
        EXPECT_EQ(s->getInt("level", 7), 7);

        s->setInt("level", 3);
        // The two ends of the 32-bit range would expose a value narrowed or wrapped on its way
        // through the file.
        s->setInt("min", INT32_MIN);
        s->setInt("max", INT32_MAX);
        s->setInt(tricky, 5);
        EXPECT_EQ(s->getInt("level", 0), 3) << "a write reads back before it is saved";
        EXPECT_TRUE(s->save());
        // Saving a key that already has a row must replace it: the reopened store has to answer 4,
        // not 3.
        s->setInt("level", 4);
        EXPECT_TRUE(s->save());

        // These two writes are dropped with the store at the end of the block. If destruction
        // saved them, the reopened store would answer 99.
        s->setInt("level", 99);
        s->setInt("unsaved", 1);
        EXPECT_TRUE(s->has("unsaved"));
        // Pending and saved keys are merged in ascending order; the tricky key begins with 'i' and
        // so comes before "level".
        EXPECT_EQ(s->keys(), (std::vector<std::string>{tricky, "level", "max", "min", "unsaved"}));
    }
    auto s = Store::open(file());
    EXPECT_EQ(s->getInt("level", 0), 4);
    EXPECT_EQ(s->getInt("min", 0), INT32_MIN);
    EXPECT_EQ(s->getInt("max", 0), INT32_MAX);
    EXPECT_EQ(s->getInt(tricky, 0), 5);
    EXPECT_FALSE(s->has("unsaved"));
    EXPECT_EQ(s->keys(), (std::vector<std::string>{tricky, "level", "max", "min"}));

    // These are asked through the store's own handle because synchronous belongs to a connection
    // and is not recorded in the file. Another connection would report its own setting.
    EXPECT_EQ(query(s->handle(), "PRAGMA user_version"), "1");
    EXPECT_EQ(query(s->handle(), "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(query(s->handle(), "PRAGMA synchronous"), "2");  // FULL
}

TEST_F(StoreTest, FailedSaveWritesNothingAndKeepsItsWritesForTheNext) {
    auto s = Store::open(file());
    s->setInt("a", 1);
    ASSERT_TRUE(s->save());

    // A trigger that refuses one key makes the save fail halfway through its writes.
    runSql(file(),
           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'b' "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    s->setInt("a", 2);
    s->setInt("b", 3);
    EXPECT_FALSE(s->save());
    EXPECT_EQ(s->getInt("b", 0), 3) << "the game keeps seeing what it set";
    EXPECT_EQ(query(s->handle(), "SELECT key || '=' || value FROM prefs ORDER BY key"), "a=1")
        << "a failed save leaves the previous one whole";

    runSql(file(), "DROP TRIGGER refuse;");
    EXPECT_TRUE(s->save());
    s.reset();
    s = Store::open(file());
    EXPECT_EQ(s->getInt("a", 0), 2);
    EXPECT_EQ(s->getInt("b", 0), 3);
}

// An action's writes (its saves and its other records) reach the file in one commit: until
// the outermost batch ends another reader sees none of them, then all of them.
TEST_F(StoreTest, ABatchIsOneTransaction) {
    auto s = Store::open(file());
    int commits = 0;
    sqlite3_commit_hook(
        s->handle(), [](void* n) { return ++*static_cast<int*>(n), 0; }, &commits);
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &reader), SQLITE_OK);
    {
        Store::Batch outer(*s);
        s->setInt("status", 4);
        EXPECT_TRUE(s->save());
        {
            Store::Batch inner(*s);
            s->setInt("coins", 15);
            s->save();
        }
        ASSERT_EQ(
            sqlite3_exec(s->handle(), "CREATE TABLE other(x); INSERT INTO other VALUES (1)", nullptr, nullptr, nullptr),
            SQLITE_OK);
        EXPECT_EQ(commits, 0);
        EXPECT_EQ(query(reader, "SELECT count(*) FROM prefs"), "0");
    }
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(query(reader, "SELECT key || '=' || value FROM prefs ORDER BY key"), "coins=15; status=4");
    EXPECT_EQ(query(reader, "SELECT x FROM other"), "1");
    sqlite3_close(reader);
}

// A damaged file is kept aside as it was, and a fresh one takes its place with the values that
// can still be read from it: its prefs rows, row by row (keys "keyNNNNN-..." hold NNNNN).
TEST_F(StoreTest, DamagedFileIsKeptAsideAndAFreshOneKeepsWhatCanStillBeRead) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> damage;
        size_t least = 0, most = 0;  // how many values the fresh file starts with
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const std::string& path) {
             writeBytes(path, randomBytes(8192, 1));
             writeBytes(path + "-wal", randomBytes(4096, 2));
             writeBytes(path + "-shm", randomBytes(32768, 3));
         }},
        {"junk pages in the middle, last save still in the WAL",
         [](const std::string& path) {
             writeBigStore(path);
             runSql(path, "INSERT INTO prefs VALUES('late', 1);", true);
             std::string bytes = readBytes(path);
             ASSERT_GT(bytes.size(), 40u * 4096);
             bytes.replace(20 * 4096, 3 * 4096, randomBytes(3 * 4096, 4));
             writeBytes(path, bytes);
             ASSERT_TRUE(fs::exists(path + "-wal"));
         },
         2500, 3000},
        {"cut short",
         [](const std::string& path) {
             writeBigStore(path);
             fs::resize_file(path, fs::file_size(path) / 2);
         },
         1000, 2999},
        {"our other table's first page zeroed",
         [](const std::string& path) {
             {
                 auto s = Store::open(path);
                 for (int i = 1; i <= 10; ++i) s->setInt("key0000" + std::to_string(i - 1) + "-won", i - 1);
                 ASSERT_TRUE(s->save());
                 ASSERT_EQ(sqlite3_exec(s->handle(),
                                        "CREATE TABLE reminders(at INTEGER, text TEXT);"
                                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                                        "  INSERT INTO reminders SELECT i, hex(randomblob(40)) FROM n;",
                                        nullptr, nullptr, nullptr),
                           SQLITE_OK);
             }
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
             const int page = std::stoi(query(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'reminders'"));
             sqlite3_close(db);
             std::string bytes = readBytes(path);
             ASSERT_GE(bytes.size(), size_t(page) * 4096);
             bytes.replace(size_t(page - 1) * 4096, 4096, std::string(4096, '\0'));
             writeBytes(path, bytes);
         },
         10, 10},
        {"an index out of step with its table",
         [](const std::string& path) {
             {
                 auto s = Store::open(path);
                 for (const char* key : {"alpha", "level", "omega"}) s->setInt(key, 1);
                 ASSERT_TRUE(s->save());
             }
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
             const int page =
                 std::stoi(query(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_prefs_1'"));
             sqlite3_close(db);
             // The index's copy of one key changes; the page stays well formed.
             std::string bytes = readBytes(path);
             const size_t at = bytes.find("level", size_t(page - 1) * 4096);
             ASSERT_LT(at, size_t(page) * 4096);
             bytes[at + 1] = 'f';
             writeBytes(path, bytes);
         },
         3, 3},
        // Healthy SQLite files that this game did not write.
        {"another program's database",
         [](const std::string& path) { runSql(path, "CREATE TABLE t(x); INSERT INTO t VALUES (1);"); }},
        {"another application's id on our table",
         [](const std::string& path) {
             runSql(path,
                    "PRAGMA application_id = 7; PRAGMA user_version = 1;"
                    "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);");
         }},
        {"a newer format without our stamp",
         [](const std::string& path) {
             runSql(path, "PRAGMA user_version = 2; CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);");
         }},
        // Files where no save could land.
        {"our format with a prefs table of another shape",
         [](const std::string& path) { runSql(path, "PRAGMA user_version = 1; CREATE TABLE prefs(a);"); }},
        {"our stamp with a trigger that refuses every save",
         [](const std::string& path) {
             runSql(path,
                    "PRAGMA application_id = 1415934835; PRAGMA user_version = 1;"
                    "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                    "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path folder = dir / std::to_string(&c - cases);
        fs::create_directories(folder);
        std::string path = (folder / "store.db").string();
        c.damage(path);
        std::string bytes = readBytes(path);
        bool hadWal = fs::exists(path + "-wal");
        bool hadShm = fs::exists(path + "-shm");
        std::string wal = readBytes(path + "-wal");

        {
            auto s = Store::open(path);
            EXPECT_FALSE(s->inMemoryOnly());
            const std::vector<std::string> keys = s->keys();
            EXPECT_GE(keys.size(), c.least);
            EXPECT_LE(keys.size(), c.most);
            for (const std::string& key : keys) {
                if (key.starts_with("key")) {
                    EXPECT_EQ(s->getInt(key, -1), std::stoi(key.substr(3, 5))) << key;
                }
            }
            EXPECT_EQ(query(s->handle(), "PRAGMA integrity_check"), "ok");
            EXPECT_EQ(query(s->handle(), "SELECT count(*) FROM prefs"), std::to_string(keys.size()))
                << "what was read is in the fresh file";
            s->setInt("level", 2);
            EXPECT_TRUE(s->save());
        }
        std::vector<std::string> aside = asideFiles(folder);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), bytes) << "the damaged file is kept as it was";
        // Opening a WAL file may create empty companions; those that were there must follow it.
        if (hadWal) {
            EXPECT_EQ(readBytes(aside[0] + "-wal"), wal);
        }
        if (hadShm) {
            EXPECT_TRUE(fs::exists(aside[0] + "-shm"));
        }

        auto s = Store::open(path);
        EXPECT_EQ(s->getInt("level", 0), 2) << "the fresh file works as a store";
        EXPECT_EQ(asideFiles(folder).size(), 1u);
    }
}

// A WAL that cannot be replayed, or that is not this file's, goes aside alone: the file opens as
// it stands, on the disk, and takes saves.
TEST_F(StoreTest, WalThatCannotBeUsedIsKeptAsideAndTheFileOpensAsItStands) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path, std::string& wal)> wal;
    };
    // Each starts from our file holding level 3, with a WAL from a killed game holding level 4
    // and a table made after it (so that the WAL holds the file's first page too).
    const Case cases[] = {
        {"another database's WAL",
         [](const std::string& path, std::string& wal) {
             const std::string other = path + ".other";
             runSql(other, "PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES (1);", true);
             wal = readBytes(other + "-wal");
             for (const char* end : {"", "-wal", "-shm"}) fs::remove(other + end);
         }},
        {"a WAL of a version SQLite does not know",
         [](const std::string&, std::string& wal) {
             wal[7] = 0x19;  // 3007000 is the only version
             checksumWal(wal);
         }},
        {"a WAL whose first page says the file may only be read",
         [](const std::string&, std::string& wal) {
             const size_t page = 4096;
             size_t frame = 32;
             while (frame + 24 + page <= wal.size() && wal.compare(frame, 4, std::string("\0\0\0\1", 4)) != 0)
                 frame += 24 + page;
             ASSERT_LE(frame + 24 + page, wal.size()) << "no frame of the first page";
             wal[frame + 24 + 18] = 3;  // the write version: a later SQLite's
             checksumWal(wal);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path folder = dir / std::to_string(&c - cases);
        fs::create_directories(folder);
        const std::string path = (folder / "store.db").string();
        {
            auto s = Store::open(path);
            s->setInt("level", 3);
            ASSERT_TRUE(s->save());
        }
        runSql(path, "INSERT OR REPLACE INTO prefs VALUES ('level', 4); CREATE TABLE later(x);", true);
        std::string wal = readBytes(path + "-wal");
        ASSERT_GT(wal.size(), 32u);
        c.wal(path, wal);
        writeBytes(path + "-wal", wal);
        fs::remove(path + "-shm");
        const std::string bytes = readBytes(path);
        {
            auto s = Store::open(path);
            EXPECT_FALSE(s->inMemoryOnly());
            EXPECT_EQ(s->getInt("level", 0), 3);
            s->setInt("level", 5);
            EXPECT_TRUE(s->save());
        }
        EXPECT_TRUE(asideFiles(folder).empty()) << "the file itself stays";
        std::vector<std::string> aside = walsAside(folder);
        EXPECT_EQ(aside.size(), 1u);
        if (!aside.empty()) {
            EXPECT_EQ(readBytes(aside[0]), wal);
        }
        EXPECT_EQ(Store::open(path)->getInt("level", 0), 5);
    }
}

// The WAL another progress file of this game left when its game was killed, put beside ours:
// it goes aside alone, and ours opens with its own progress. Our own WAL after a kill replays.
TEST_F(StoreTest, WalOfAnotherProgressFileGoesAsideAndOursOpensAsItStands) {
    SKIP_WITHOUT_PROCESSES();
    // A game that saves and is killed before it closes the file: its last saves are in the WAL.
    auto killedAfterSaving = [](const std::string& path, int32_t wins, int32_t coins) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto s = Store::open(path).release();
            s->setInt("wins", wins);
            s->setInt("coins", coins);
            _exit(s->save() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_GT(fs::file_size(path + "-wal"), 0u);
    };
    const std::string ours = file(), theirs = file("other.db");
    {
        auto s = Store::open(ours);
        s->setInt("wins", 10);
        s->setInt("coins", 123);
        ASSERT_TRUE(s->save());
    }
    Store::open(theirs);
    killedAfterSaving(theirs, 5, 77);
    const std::string wal = readBytes(theirs + "-wal");
    writeBytes(ours + "-wal", wal);
    {
        auto s = Store::open(ours);
        EXPECT_FALSE(s->inMemoryOnly());
        EXPECT_EQ(s->getInt("wins", 0), 10);
        EXPECT_EQ(s->getInt("coins", 0), 123);
    }
    EXPECT_TRUE(asideFiles(dir).empty());
    std::vector<std::string> aside = walsAside(dir);
    EXPECT_EQ(aside.size(), 1u);
    if (!aside.empty()) {
        EXPECT_EQ(readBytes(aside[0]), wal);
    }

    killedAfterSaving(ours, 11, 130);
    auto s = Store::open(ours);
    EXPECT_EQ(s->getInt("wins", 0), 11);
    EXPECT_EQ(s->getInt("coins", 0), 130);
    EXPECT_EQ(walsAside(dir).size(), 1u);
}

// Files written before the stamp (format 1 with our table) stay the player's: read as they
// are and stamped; a new file is stamped at once.
TEST_F(StoreTest, OurFilesFromBeforeTheStampStayThePlayersAndAreStamped) {
    runSql(file(),
           "PRAGMA journal_mode=WAL; PRAGMA user_version = 1;"
           "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
           "INSERT INTO prefs VALUES ('pbl', 40);");
    for (const std::string& path : {file(), file("new.db")}) {
        SCOPED_TRACE(path);
        auto s = Store::open(path);
        EXPECT_FALSE(s->inMemoryOnly());
        EXPECT_EQ(query(s->handle(), "PRAGMA application_id"), std::to_string(Store::applicationId));
        s->setInt("level", 2);
        EXPECT_TRUE(s->save());
    }
    EXPECT_TRUE(asideFiles(dir).empty());
    EXPECT_EQ(Store::open(file())->getInt("pbl", 0), 40);
    EXPECT_EQ(Store::open(file())->getInt("level", 0), 2);
}

TEST_F(StoreTest, NewerFormatIsLeftUntouchedAndPlayedOnACopyInMemory) {
    {
        auto s = Store::open(file());
        s->setInt("level", 5);
        ASSERT_TRUE(s->save());
    }
    // A later version of the game wrote this file and was killed before folding its WAL in:
    // closing a connection on it must not do that for it either.
    runSql(file(), "PRAGMA user_version=2; INSERT OR REPLACE INTO prefs VALUES('level', 6);", true);
    ASSERT_TRUE(fs::exists(file() + "-wal"));
    // These snapshots come after the newer format was written and before the store opens it, so
    // any change found later was made by the store.
    const std::string bytes = readBytes(file());
    const std::string wal = readBytes(file() + "-wal");
    // The time would also give away a rewrite with identical bytes.
    const auto written = fs::last_write_time(file());

    {
        auto s = Store::open(file());
        EXPECT_TRUE(s->inMemoryOnly());
        // The 6 is in the WAL, so the copy in memory has to include what the WAL holds.
        EXPECT_EQ(s->getInt("level", 0), 6);
        EXPECT_EQ(query(s->handle(), "PRAGMA user_version"), "2");
        s->setInt("level", 9);
        EXPECT_TRUE(s->save());
        EXPECT_EQ(s->getInt("level", 0), 9);
        // The in-memory database itself must take the save; getInt alone could be answering from a
        // pending write.
        EXPECT_EQ(query(s->handle(), "SELECT value FROM prefs WHERE key = 'level'"), "9");
    }
    EXPECT_EQ(readBytes(file()), bytes);
    EXPECT_EQ(readBytes(file() + "-wal"), wal);
    EXPECT_EQ(fs::last_write_time(file()), written);
    EXPECT_TRUE(asideFiles(dir).empty());
    // A fresh open goes back to the file and finds 6; the 9 was gone with the copy.
    EXPECT_EQ(Store::open(file())->getInt("level", 0), 6);
}

// The copy in memory of a newer format's file takes saves whatever shape its prefs table has:
// the rows that still read as a key and a 32-bit integer are kept, the file is left as it was.
TEST_F(StoreTest, NewerFormatWithPrefsOfAnotherShapeIsAWorkingStoreInMemory) {
    struct Case {
        const char* name;
        const char* schema;
        int32_t level;  // what "level" reads as from the copy (0: unset)
    };
    const Case cases[] = {
        {"a misspelt column",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, vaule INTEGER NOT NULL);"
         "INSERT INTO prefs VALUES ('level', 4);",
         0},
        {"a column more",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL, changed INTEGER NOT NULL);"
         "INSERT INTO prefs VALUES ('level', 4, 100);",
         4},
        {"no primary key",
         "CREATE TABLE prefs(key TEXT, value);"
         "INSERT INTO prefs VALUES ('level', 4), ('level', 'x');",
         4},
        {"a trigger that refuses every save",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); INSERT INTO prefs VALUES ('level', 4);"
         "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;",
         4},
        {"a view of that name", "CREATE TABLE t(key, value); CREATE VIEW prefs AS SELECT * FROM t;", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(std::to_string(&c - cases) + ".db");
        runSql(path, (std::string("PRAGMA application_id = 1415934835; PRAGMA user_version = 2;") + c.schema).c_str());
        const std::string bytes = readBytes(path);
        {
            auto s = Store::open(path);
            EXPECT_TRUE(s->inMemoryOnly());
            EXPECT_EQ(s->getInt("level", 0), c.level);
            s->setInt("level", 9);
            {
                Store::Batch action(*s);
                s->setInt("coins", 3);
                s->save();
            }
            EXPECT_TRUE(s->save());
            EXPECT_EQ(query(s->handle(), "SELECT key || '=' || value FROM prefs ORDER BY key"), "coins=3; level=9");
            EXPECT_EQ(query(s->handle(), "PRAGMA user_version"), "2");
        }
        EXPECT_EQ(readBytes(path), bytes);
    }
    EXPECT_TRUE(asideFiles(dir).empty());
}

// A file that only a later SQLite may write (its header says so) is read, and played in memory.
TEST_F(StoreTest, FileOnlyALaterSqliteMayWriteIsPlayedInMemoryWithItsProgress) {
    {
        auto s = Store::open(file());
        s->setInt("level", 6);
        ASSERT_TRUE(s->save());
    }
    std::string bytes = readBytes(file());
    bytes[18] = 3;  // the write version
    writeBytes(file(), bytes);
    {
        auto s = Store::open(file());
        EXPECT_TRUE(s->inMemoryOnly());
        EXPECT_EQ(s->getInt("level", 0), 6);
        s->setInt("level", 7);
        EXPECT_TRUE(s->save());
        EXPECT_EQ(query(s->handle(), "SELECT value FROM prefs WHERE key = 'level'"), "7");
    }
    EXPECT_EQ(readBytes(file()), bytes);
}

TEST_F(StoreTest, FolderThatCannotHoldAFileLeavesTheStoreInMemory) {
    writeBytes(dir / "plain-file", "not a folder");
    // One path lacks its folder, and the other has a regular file where a folder is needed.
    const std::string paths[] = {file("missing/store.db"), file("plain-file/store.db")};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        auto s = Store::open(path);
        EXPECT_TRUE(s->inMemoryOnly());
        s->setInt("level", 8);
        EXPECT_TRUE(s->save());
        EXPECT_EQ(s->getInt("level", 0), 8);
        EXPECT_EQ(s->keys(), std::vector<std::string>{"level"});
    }
    // open() must not create the folder it misses.
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_EQ(readBytes(dir / "plain-file"), "not a folder");
}

// A read-only folder: the progress shows, and nothing is written. After a clean quit the file
// holds it all; after a killed game the last saves are in a WAL without its -shm index, which
// SQLite cannot make there.
TEST_F(StoreTest, ReadOnlyFolderKeepsProgressVisibleInMemory) {
    SKIP_WITHOUT_PROCESSES();
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "after a killed game" : "after a clean quit");
        const fs::path folder = dir / (killed ? "killed" : "clean");
        fs::create_directories(folder);
        const std::string path = (folder / "store.db").string();
        {
            auto s = Store::open(path);
            s->setInt("level", 5);
            s->setInt("coins", 40);
            ASSERT_TRUE(s->save());
        }
        if (killed) {
            runSql(path, "INSERT OR REPLACE INTO prefs VALUES ('level', 6); CREATE TABLE reminders(x);", true);
            runSql(path, "INSERT OR REPLACE INTO prefs VALUES ('coins', 41);", true);
            fs::remove(path + "-shm");
            ASSERT_TRUE(fs::exists(path + "-wal"));
        }
        const std::string bytes = readBytes(path);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Root writes anywhere; as nobody this folder and file are read-only.
            if (geteuid() == 0 && setuid(65534) != 0) _exit(8);
            auto s = Store::open(path);
            int faults = 0;
            if (!s->inMemoryOnly()) faults |= 1;
            if (s->getInt("level", 0) != (killed ? 6 : 5) || s->getInt("coins", 0) != (killed ? 41 : 40)) faults |= 2;
            s->setInt("level", 7);
            if (!s->save() || s->getInt("level", 0) != 7) faults |= 4;
            _exit(faults);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "1: claims to reach the disk, 2: lost the saved progress, 4: save failed in memory, 8: setuid";
        EXPECT_EQ(readBytes(path), bytes);
        EXPECT_FALSE(fs::exists(path + "-shm"));
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    }
}

// A disk with no room at start leaves the session in memory with the progress as read; once there
// is room again, a later save goes to the file, with everything of the session.
TEST_F(StoreTest, DiskFullAtStartIsTriedAgainOnceThereIsRoom) {
    SKIP_WITHOUT_PROCESSES();
    {
        auto s = Store::open(file());
        s->setInt("level", 6);
        ASSERT_TRUE(s->save());
    }
    const uintmax_t size = fs::file_size(file());
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No file may grow past its size now: as a full disk, writes fail.
        signal(SIGXFSZ, SIG_IGN);
        rlimit room{};
        if (getrlimit(RLIMIT_FSIZE, &room) != 0) _exit(32);
        rlimit full = room;
        full.rlim_cur = size;
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) _exit(32);
        auto s = Store::open(file());
        int faults = 0;
        if (!s->inMemoryOnly()) faults |= 1;
        if (s->getInt("level", 0) != 6) faults |= 2;
        s->setInt("level", 7);
        if (!s->save()) faults |= 4;
        if (setrlimit(RLIMIT_FSIZE, &room) != 0) _exit(32);
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        {
            Store::Batch action(*s);
            s->setInt("coins", 9);
            s->save();
        }
        if (s->inMemoryOnly()) faults |= 8;
        if (s->getInt("level", 0) != 7 || s->getInt("coins", 0) != 9) faults |= 16;
        _exit(faults);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: reached a full disk, 2: lost the saved progress, 4: save failed in memory, "
           "8: never went back to the file, 16: lost the session's values, 32: rlimit";
    auto s = Store::open(file());
    EXPECT_EQ(s->getInt("level", 0), 7);
    EXPECT_EQ(s->getInt("coins", 0), 9);
}

TEST_F(StoreTest, KilledWriterNeverLosesAnAcknowledgedSave) {
    SKIP_WITHOUT_PROCESSES();
    const std::string path = file();
    std::mt19937 random(20260101);
    std::uniform_int_distribution<int> delayMs(0, 40);
    int32_t onDisk = 0;
    int acknowledged = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The writer: each number is reported only once the save that holds it returned.
            close(fds[0]);
            auto s = Store::open(path);
            for (int32_t n = s->getInt("k", 0) + 1;; ++n) {
                s->setInt("k", n);
                if (!s->save()) _exit(2);
                if (write(fds[1], &n, sizeof n) != sizeof n) _exit(3);
            }
        }
        close(fds[1]);

        // Keep the pipe drained while the writer runs, then kill it mid-stride.
        std::string reports;
        auto readSome = [&](int timeoutMs) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0) return false;
            char buffer[4096];
            ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got > 0) reports.append(buffer, static_cast<size_t>(got));
            return got > 0;
        };
        // The kill lands after the writer's first acknowledged save, however loaded the
        // machine is, and then at a random moment of its stride.
        readSome(10000);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs(random));
        while (true) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            readSome(static_cast<int>(left.count()));
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself";
        while (readSome(-1)) {
        }
        close(fds[0]);

        ASSERT_EQ(reports.size() % sizeof(int32_t), 0u);
        int32_t last = onDisk;
        for (size_t at = 0; at < reports.size(); at += sizeof(int32_t)) {
            int32_t n;
            std::memcpy(&n, reports.data() + at, sizeof n);
            ASSERT_EQ(n, last + 1);
            last = n;
            ++acknowledged;
        }

        auto s = Store::open(path);
        ASSERT_FALSE(s->inMemoryOnly());
        EXPECT_EQ(query(s->handle(), "PRAGMA quick_check"), "ok");
        int32_t value = s->getInt("k", 0);
        // The save in flight at the kill may or may not have landed; nothing older is lost.
        EXPECT_GE(value, last);
        EXPECT_LE(value, last + 1);
        onDisk = value;
    }
    EXPECT_TRUE(asideFiles(dir).empty());
    EXPECT_GE(acknowledged, 20) << "the writer acknowledged no save before a kill";
}

TEST(StoreGlobalTest, InMemoryUntilTheGameSetsOne) {
    // Clears whatever an earlier test left, so the next call to store() has to make its own.
    engine::setStore(nullptr);
    Store& lazy = engine::store();
    EXPECT_TRUE(lazy.inMemoryOnly());
    lazy.setInt("x", 1);
    EXPECT_TRUE(lazy.save());
    EXPECT_EQ(&engine::store(), &lazy);

    auto own = Store::open("");
    // Taken before the move, which leaves own null.
    Store* raw = own.get();
    engine::setStore(std::move(own));
    EXPECT_EQ(&engine::store(), raw);
    // The "x" set on the earlier store must not carry over.
    EXPECT_FALSE(engine::store().has("x"));
    engine::setStore(nullptr);
}

}  // namespace
