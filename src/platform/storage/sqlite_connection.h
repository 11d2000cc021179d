#pragma once

// Thin RAII layer over the SQLite C interface, used by the settings store only. Errors come
// back as codes and messages; nothing here throws.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace bv::storage {

class SqliteStatement {
public:
    SqliteStatement() = default;
    explicit SqliteStatement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    explicit operator bool() const { return stmt_ != nullptr; }

    // The bound text must stay alive until reset(): it is bound without a copy.
    void bindText(int index, std::string_view text);
    void bindInt(int index, std::int64_t value);

    // Returns the SQLite result code (SQLITE_ROW, SQLITE_DONE or an error).
    int step();
    // Clears bindings and rewinds, ready for the next use.
    void reset();

    int columnType(int column) const;
    std::int64_t columnInt(int column) const;
    std::string columnText(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
};

class SqliteConnection {
public:
    SqliteConnection() = default;
    SqliteConnection(SqliteConnection&& other) noexcept;
    SqliteConnection& operator=(SqliteConnection&& other) noexcept;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection();

    // Opens (creating if absent) the database file, or with `readOnly` an existing one for
    // reading. A symbolic link at `path` is never followed. Returns the SQLite result code.
    // `immutable` (read-only only): the file is read as it is, without the WAL index, which a
    // store in a folder we cannot write has no way to create.
    int open(const std::filesystem::path& path, int busyTimeoutMs, bool readOnly = false, bool immutable = false);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // Runs statements that take no parameters. Returns the SQLite result code.
    int exec(const char* sql);
    // Prepares a persistent statement; an empty statement on failure (see errorMessage()).
    SqliteStatement prepare(const char* sql);

    int errorCode() const;
    std::string errorMessage() const;

private:
    sqlite3* db_ = nullptr;
};

// True for result codes that mean "someone else holds the file right now", as opposed to a
// file that is damaged or unusable.
bool isSqliteBusy(int code);
// SQLITE_CORRUPT or SQLITE_NOTADB: the file is damaged, a retry cannot succeed.
bool isSqliteDamaged(int code);

}  // namespace bv::storage
