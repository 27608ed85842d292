/*
 * Wraps SQLite statements on the progress file's connection, which belongs to the engine's store.
 * A statement is prepared, bound, then run or stepped through, and finalised when destroyed. One
 * that could not be prepared stays null, and its methods then do nothing or return false, zero or
 * an empty text, so callers can chain them unchecked.
 */
#include "game/services/local_records.h"

#include <sqlite3.h>

#include "engine/log.h"
#include "engine/store.h"

namespace game {

namespace {
sqlite3* db() {
    return engine::store().handle();
}
}  // namespace

SqlStatement::SqlStatement(const char* sql) : sql_(sql) {
    sqlite3* d = db();
    if (!d) {
        engine::logOnce("local records: the progress file is not open; nothing is kept");
        return;
    }
    if (sqlite3_prepare_v2(d, sql, -1, &statement_, nullptr) != SQLITE_OK) {
        engine::logWarn("local records: cannot prepare \"%s\": %s", sql, sqlite3_errmsg(d));
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(statement_);
}

SqlStatement& SqlStatement::bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the value may be a temporary. Parameters
    // count from 1, columns from 0.
    if (statement_)
        sqlite3_bind_text(statement_, index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
}

SqlStatement& SqlStatement::bind(int index, std::int64_t value) {
    if (statement_) sqlite3_bind_int64(statement_, index, value);
    return *this;
}

bool SqlStatement::run() {
    if (!statement_) return false;
    int rc;
    // Rows are stepped over and discarded; only the final code matters.
    while ((rc = sqlite3_step(statement_)) == SQLITE_ROW) {
    }
    if (rc == SQLITE_DONE) return true;
    engine::logWarn("local records: \"%s\" failed: %s", sql_.c_str(), sqlite3_errmsg(sqlite3_db_handle(statement_)));
    return false;
}

// False means either the end or a failure, which is logged.
bool SqlStatement::next() {
    if (!statement_) return false;
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE)
        engine::logWarn("local records: \"%s\" failed: %s", sql_.c_str(),
                        sqlite3_errmsg(sqlite3_db_handle(statement_)));
    return false;
}

std::int64_t SqlStatement::integer(int column) const {
    return statement_ ? sqlite3_column_int64(statement_, column) : 0;
}

std::string SqlStatement::text(int column) const {
    const unsigned char* t = statement_ ? sqlite3_column_text(statement_, column) : nullptr;
    // Copied at once, because SQLite's pointer does not outlive the next step. NULL reads as an
    // empty text.
    return t ? reinterpret_cast<const char*>(t) : "";
}

bool execRecords(const char* sql) {
    sqlite3* d = db();
    if (!d) {
        engine::logOnce("local records: the progress file is not open; nothing is kept");
        return false;
    }
    char* message = nullptr;
    if (sqlite3_exec(d, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    engine::logWarn("local records: \"%s\" failed: %s", sql, message ? message : sqlite3_errmsg(d));
    // SQLite allocated the message, so SQLite must free it; null is allowed.
    sqlite3_free(message);
    return false;
}

}  // namespace game
