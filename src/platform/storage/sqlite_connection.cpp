/*
 * Wraps SQLite database handles and prepared statements so that each has one owner, which releases
 * it on destruction or when another is moved in. A connection is opened first, then runs plain SQL
 * or prepares statements; a statement is bound, stepped until its rows are read, and reset before
 * its next use. Failures come back as result codes, which two helpers sort into busy and damaged.
 */
#include "platform/storage/sqlite_connection.h"

#include <sqlite3.h>

#include <cctype>

#include <utility>

namespace bv::storage {

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        // The statement held so far is finalized before the pointer is overwritten, or it would
        // leak; finalizing null is a no-op.
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::bindText(int index, std::string_view text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

void SqliteStatement::bindInt(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
}

int SqliteStatement::step() { return sqlite3_step(stmt_); }

void SqliteStatement::reset() {
    // sqlite3_reset keeps the bindings, so they are cleared separately; otherwise the statement
    // would still point at text the caller may now free.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int SqliteStatement::columnType(int column) const { return sqlite3_column_type(stmt_, column); }

std::int64_t SqliteStatement::columnInt(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string SqliteStatement::columnText(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    // The size is asked for after the text because sqlite3_column_text may convert the value to
    // UTF-8, which changes its byte count. Using it keeps embedded NULs; a NULL column gives an
    // empty string.
    const int size = sqlite3_column_bytes(stmt_, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)) {}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept {
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

SqliteConnection::~SqliteConnection() { close(); }

namespace {

// "file:" URI of a path, every byte that could mean something in a URI percent-encoded.
std::string fileUri(const std::filesystem::path& path, const char* query) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    // Bytes are taken as unsigned so that those above 127 are valid for isalnum and index kHex
    // correctly. A '?' (0x3F) gives digits 3 and 15, hence "%3F", and cannot start the query
    // early.
    for (const unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?" + query;
}

}  // namespace

int SqliteConnection::open(const std::filesystem::path& path, int busyTimeoutMs, bool readOnly, bool immutable) {
    close();
    // NOFOLLOW: a link planted at the store's path must not send our writes elsewhere.
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    std::string name = path.string();
    if (immutable) {
        flags |= SQLITE_OPEN_URI;
        name = fileUri(path, "immutable=1");
    }
    const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    // SQLite usually hands back a handle even when opening fails; it is kept so errorMessage() can
    // explain the failure, and close() releases it.
    if (db_ != nullptr) {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, busyTimeoutMs);
    }
    return rc;
}

void SqliteConnection::close() {
    // Statements are finalized by their owners first; close_v2 tolerates stragglers.
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

int SqliteConnection::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

SqliteStatement SqliteConnection::prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return {};
    }
    return SqliteStatement(stmt);
}

int SqliteConnection::errorCode() const {
    return db_ != nullptr ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
}

std::string SqliteConnection::errorMessage() const {
    return db_ != nullptr ? std::string(sqlite3_errmsg(db_)) : std::string("not open");
}

bool isSqliteBusy(int code) {
    // Extended codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and
    // 517 & 0xff is 5, SQLITE_BUSY.
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool isSqliteDamaged(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace bv::storage
