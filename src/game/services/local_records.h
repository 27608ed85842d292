#pragma once
// Records of the desktop services (the leaderboard, the reminder schedule) kept in the
// progress file beside the store's own table. Every statement is fixed SQL text; values go
// through bound parameters only.

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace game {

class SqlStatement {
public:
    // Prepared on the progress file; not ok() (and one log line) when it cannot be.
    explicit SqlStatement(const char* sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool ok() const { return statement_ != nullptr; }
    SqlStatement& bind(int index, const std::string& value);
    SqlStatement& bind(int index, std::int64_t value);
    // Runs it to its end (statements that write); false and a log line on failure.
    bool run();
    // Steps to the next row (statements that read).
    bool next();
    std::int64_t integer(int column) const;
    std::string text(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
    std::string sql_;
};

// Runs fixed SQL text with no parameters (table set-up, transactions); false and a log
// line on failure.
bool execRecords(const char* sql);

}  // namespace game
